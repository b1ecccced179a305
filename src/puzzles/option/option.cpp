#include "puzzles/option/option.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "puzzles/choice.h"
#include "puzzles/pieces/properties.h"

namespace qw {

const FieldTable& OptionChoiceController::Fields() {
    using O = OptionChoiceController;
    static const FieldTable t({field("JoinFrom", &O::JoinFrom), field("JoinLine", &O::JoinLine)},
                              &PuzzleController::Fields());
    return t;
}

const MethodTable* OptionChoiceController::methods() const {
    static const MethodTable t({bind<&OptionChoiceController::selectOption>("SelectOption")},
                               PuzzleController::methods());
    return &t;
}

// Options stay pressable after any answer: each press is judged by itself.
void OptionChoiceController::selectOption() {
    chooseOption(*this, info().mark);
}

namespace {
// How far from the dot's edge a finger may land and still take it up, in the
// dot's reference pixels: a dot is smaller than a fingertip.
constexpr float kFingertip = 50;

bool within(const Scene& s, ObjectId o, ObjectId root) {
    for (const GameObject* g = s.get(o); g; g = s.get(g->parent()))
        if (g->id() == root) return true;
    return false;
}
}  // namespace

void OptionChoiceController::Update() {
    Scene& s = scene();
    if (!takesAnswers()) {
        endJoin();
        return;
    }
    const auto& touches = s.input().touches;
    if (joining_) {
        const auto it = std::find_if(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == joinFinger_; });
        if (it == touches.end()) return;  // the finger rests where it was
        if (it->phase == TouchPhase::Began) {
            endJoin();  // that finger was lost and has come down again: a new touch
        } else if (it->phase == TouchPhase::Cancelled) {
            endJoin();
        } else if (it->phase == TouchPhase::Ended) {
            endJoin();
            // Let go over an option of this puzzle: chosen as a tap chooses it.
            const ObjectId hit = pressHandlerFor(s, uiHit(s, it->position));
            GameObject* option = s.get(hit);
            Button* b = option ? option->get<Button>() : nullptr;
            const bool ours = b && option->get<Properties>() && within(s, hit, gameObjectId()) &&
                              reachesLayer(s, gameObjectId(), it->position);
            if (ours && b->interactable && b->enabled) b->press();
        } else {
            drawJoin(it->position);
        }
        if (joining_ || it->phase != TouchPhase::Began) return;
    }
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Began || !reachesLayer(s, gameObjectId(), t.position)) continue;
        // A touch that lands on a button is that button's press.
        if (s.getComponent<Button>(pressHandlerFor(s, uiHit(s, t.position)))) continue;
        const GameObject* dot = s.get(JoinFrom);
        Vec2 local;
        if (!dot || !dot->activeInHierarchy() || !screenPointToLocalPointInRectangle(s, *dot, t.position, local))
            continue;
        const Rect r = dot->localRect();
        if (local.x < r.x - kFingertip || local.x > r.x + r.w + kFingertip || local.y < r.y - kFingertip ||
            local.y > r.y + r.h + kFingertip)
            continue;
        joining_ = true;
        joinFinger_ = t.fingerId;
        drawJoin(t.position);
        return;
    }
}

void OptionChoiceController::drawJoin(Vec2 screen) {
    Scene& s = scene();
    GameObject* line = s.get(JoinLine);
    const GameObject* dot = s.get(JoinFrom);
    GameObject* parent = line ? s.get(line->parent()) : nullptr;
    if (!line || !dot || !parent) return;
    Vec2 to;
    if (!screenPointToLocalPointInRectangle(s, *parent, screen, to)) return;
    const Affine world = parent->worldMatrix();
    const Vec2 from = world.inverse().apply(dot->worldPosition().xy());
    const float dx = to.x - from.x, dy = to.y - from.y;
    // The line runs corner to corner of its own rectangle, from the dot's
    // corner to the finger's.
    line->rect.sizeDelta = {std::max(std::abs(dx), 1.f), std::max(std::abs(dy), 1.f)};
    const Vec2 middle = world.apply({(from.x + to.x) / 2, (from.y + to.y) / 2});
    line->setWorldPosition({middle.x, middle.y, line->worldPosition().z});
    if (auto* img = line->get<Image>()) {
        const Vec2 start{dx >= 0 ? 0.f : 1.f, dy >= 0 ? 0.f : 1.f};
        img->sprite.points = {start, {1 - start.x, 1 - start.y}};
        img->fillAmount = 1;
    }
    line->setActive(true);
}

void OptionChoiceController::endJoin() {
    joining_ = false;
    if (GameObject* line = scene().get(JoinLine)) line->setActive(false);
}

}  // namespace qw
