/*
 * Drives a headless game for tests: a name is resolved to an id, the id to a point on screen, and
 * that point is tapped. Puzzles are loaded through the game manager, so the game must be booted
 * first. The remaining helpers give question labels, output paths, SDL video and bounding boxes.
 */
#include "support/test_support.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "backends/screen_query.h"
#include "game/game_manager.h"

namespace qw::test {

Vec2 screenCentre(HeadlessRuntime& rt, ObjectId id) {
    GameObject* o = rt.scene().get(id);
    return o ? screenRect(rt.scene(), *o).centre() : Vec2{-1, -1};
}

ObjectId findByName(HeadlessRuntime& rt, const std::string& name) { return findPressable(rt.scene(), name); }

bool press(HeadlessRuntime& rt, const std::string& name) {
    const ObjectId id = findByName(rt, name);
    if (id.isNone()) return false;
    // True says that a tap was sent, not that the element acted on it.
    rt.tap(screenCentre(rt, id));
    return true;
}

ObjectId settleOnPuzzle(HeadlessRuntime& rt, int n) {
    GameManager& gm = *GameManager::instance;
    gm.setPuzzleNumber(n);
    gm.onReload();
    rt.advance(0.6);
    return gm.loadedPuzzle();
}

std::vector<std::string> questionLabels(int n) {
    switch (n) {
        case 20: return {"Question", "LetterO", "Letter1", "Letter2", "Letter3"};
        case 21: return {"Question", "Word"};
        case 39: return {"Question", "Misteak", "QuestionEnd"};
        default: return {"Question"};
    }
}

std::string outputPath(const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(QW_TEST_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

std::string startOffscreenVideo() {
    // The final 0 keeps a driver already chosen in the environment. This must come before SDL's
    // video starts, which reads it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? "" : SDL_GetError();
}

void stopOffscreenVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

Rect boundingBox(const Affine& m, const Rect& r) {
    // The bounds start inside out, so the first corner replaces them all. All four corners count,
    // since a turn can make any of them the outermost: a 4 by 2 box turned a quarter becomes 2 by
    // 4.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        const Vec2 w = m.apply(c);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qw::test
