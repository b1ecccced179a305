/*
 * Turns the scene into what a player could see or press. visibleTexts and visiblePressTargets walk
 * the scene in drawing order and keep what passes isVisible; findPressable then narrows the
 * targets by isInteractable and accessible name. Results carry object ids, which findPressable
 * looks up again in the same scene.
 */
#include "backends/screen_query.h"

#include <algorithm>

#include "engine/ui/events.h"

namespace qw {

ScreenRect screenRect(const Scene& scene, const GameObject& o) {
    Vec2 c[4];
    worldCorners(o, c);
    // Starts inside out, so the first corner sets all four limits and the order of the corners
    // does not matter.
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec2& w : c) {
        const Vec3 s = scene.camera().worldToScreen({w.x, w.y, 0});
        r.x0 = std::min(r.x0, s.x);
        r.y0 = std::min(r.y0, s.y);
        r.x1 = std::max(r.x1, s.x);
        r.y1 = std::max(r.y1, s.y);
    }
    return r;
}

bool isPressTarget(const GameObject& o) { return o.get<Button>() || o.get<InputField>(); }

bool isInteractable(const GameObject& o) {
    if (auto* b = o.get<Button>()) return b->enabled && b->interactable;
    if (auto* f = o.get<InputField>()) return f->enabled && f->interactable;
    return false;
}

std::string shownText(const InputField& field) {
    std::string typed = field.shownText();
    return typed.empty() ? field.placeholder : typed;
}

std::vector<ShownText> visibleTexts(const Scene& scene) {
    std::vector<ShownText> texts;
    walkInDrawOrder(scene, [&](GameObject& o) {
        if (!isVisible(scene, o)) return true;
        // A label faded to alpha 0.001 or less counts as not shown, even when its object passes
        // isVisible.
        if (auto* l = o.get<Label>(); l && l->enabled && l->color.a > 0.001f && !l->text.empty())
            texts.push_back({l->text, o.id()});
        if (auto* f = o.get<InputField>(); f && f->enabled && !shownText(*f).empty())
            texts.push_back({shownText(*f), o.id()});
        return true;
    });
    return texts;
}

std::vector<ObjectId> visiblePressTargets(const Scene& scene) {
    std::vector<ObjectId> found;
    walkInDrawOrder(scene, [&](GameObject& o) {
        if (isPressTarget(o) && isVisible(scene, o)) found.push_back(o.id());
        return true;
    });
    return found;
}

ObjectId findPressable(const Scene& scene, const std::string& name) {
    // Targets come in drawing order, so overwriting on each match leaves the one drawn last. With
    // no match the default id is returned.
    ObjectId top;
    for (ObjectId id : visiblePressTargets(scene)) {
        const GameObject* o = scene.get(id);
        if (isInteractable(*o) && accessibleName(*o) == name) top = id;
    }
    return top;
}

}  // namespace qw
