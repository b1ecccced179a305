#include "support/test_support.h"

#include <filesystem>

namespace qw::test {

Vec2 screenCentre(HeadlessRuntime& rt, ObjectId id) {
    GameObject* o = rt.scene().get(id);
    if (!o) return {-1, -1};
    Vec2 c[4];
    worldCorners(*o, c);
    const Vec2 mid = (c[0] + c[2]) * 0.5f;
    const Vec3 s = rt.scene().camera().worldToScreen({mid.x, mid.y, 0});
    return {s.x, s.y};
}

ObjectId findByName(HeadlessRuntime& rt, const std::string& name) {
    ObjectId found;
    walkInDrawOrder(rt.scene(), [&](GameObject& o) {
        const bool interactive = o.get<Button>() || o.get<InputField>();
        if (interactive && isVisible(rt.scene(), o) && accessibleName(o) == name) {
            auto* b = o.get<Button>();
            if (!b || b->interactable) found = o.id();
        }
        return true;
    });
    return found;
}

bool press(HeadlessRuntime& rt, const std::string& name) {
    const ObjectId id = findByName(rt, name);
    if (id.isNone()) return false;
    rt.tap(screenCentre(rt, id));
    return true;
}

std::string outputPath(const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(QW_TEST_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

}  // namespace qw::test
