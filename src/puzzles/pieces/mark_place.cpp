// The right mark's place beside its answer.
#include "puzzles/pieces/mark_place.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

namespace {

constexpr float kMinScale = 0.3f;   // below this a tick no longer reads as one
constexpr float kGoodScale = 0.6f;  // big enough not to look for a bigger place
constexpr float kGap = 14;          // between the mark and what it sits beside
constexpr float kCardMargin = 16;   // the card's rounded corners stay clear
constexpr float kPushStep = 10;     // how far at a time a spot moves off a panel's edge

bool takesPresses(const GameObject& o) { return o.get<Button>() || o.get<InputField>(); }

Box boxOf(const Affine& m, const Rect& r) {
    const Vec2 c[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x + r.w, r.y + r.h}),
                       m.apply({r.x, r.y + r.h})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.minX = std::min(b.minX, p.x); b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y); b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// Where a mark may lie on the card: inside its margin, clear of every shown
// button and field, of `also` and of the room's texts and reveal, and wholly
// under or wholly clear of a panel that will come up over the card.
struct Room {
    Box bounds;
    std::vector<Box> keepClear;
    std::optional<Box> cover;
    Room(const GameObject& card, const MarkRoom& room, std::optional<Box> also) : cover(room.cover) {
        bounds = boxOf(Affine{}, card.localRect());
        bounds.minX += kCardMargin; bounds.minY += kCardMargin;
        bounds.maxX -= kCardMargin; bounds.maxY -= kCardMargin;
        if (also) keepClear.push_back(*also);
        card.scene().walkFrom(card.id(), [&](GameObject& o) {
            if (o.id() != card.id() && takesPresses(o)) keepClear.push_back(boxIn(card, o));
            return true;
        });
        keepClear.insert(keepClear.end(), room.texts.begin(), room.texts.end());
        keepClear.insert(keepClear.end(), room.shown.begin(), room.shown.end());
    }
    bool fits(Vec2 c, float half) const {
        const Box m{c.x - half, c.y - half, c.x + half, c.y + half};
        if (!m.inside(bounds)) return false;
        for (const Box& k : keepClear)
            if (m.overlaps(k)) return false;
        return !cover || m.inside(*cover) || !m.overlaps(*cover);
    }
};

}  // namespace

Box boxIn(const GameObject& space, const GameObject& o) {
    const Vec3 s = o.localScale();
    auto full = [](float v) { return v == 0 ? 1.f : v; };
    const Affine own = Affine::trs(o.localPosition(), o.rect.rotation, {full(s.x), full(s.y)});
    const GameObject* parent = o.scene().get(o.parent());
    const Affine world = parent ? parent->worldMatrix() * own : own;
    return boxOf(space.worldMatrix().inverse() * world, o.localRect());
}

MarkSpot markSpotBeside(const GameObject& card, const GameObject& anchor, float markSize, const MarkRoom& room) {
    const Box a = boxIn(card, anchor);
    const Room free(card, room, a);
    const float cx = (a.minX + a.maxX) / 2, cy = (a.minY + a.maxY) / 2;
    // Away from the anchor on each side, `push` further than the gap.
    auto centreAt = [&](int side, float half, float push) -> Vec2 {
        switch (side) {
            case 0: return {a.maxX + kGap + push + half, cy};
            case 1: return {cx, a.minY - kGap - push - half};
            case 2: return {a.minX - kGap - push - half, cy};
            default: return {cx, a.maxY + kGap + push + half};
        }
    };
    auto fits = [&](Vec2 c, float half) { return free.fits(c, half); };

    // The first side, in order, with room for a mark of a good size wins;
    // failing that the biggest mark anywhere, among equals the nearest, then
    // the side first named.
    MarkSpot best{centreAt(0, markSize * kMinScale / 2, 0), 0};
    const float farthest = room.cover ? markSize : 0;
    for (float push = 0; push <= farthest + 1e-3f; push += kPushStep)
        for (int side = 0; side < 4; ++side)
            for (float s = 1; s > best.scale + 1e-4f && s >= kMinScale - 1e-4f; s -= 0.05f)
                if (fits(centreAt(side, markSize * s / 2, push), markSize * s / 2)) {
                    best = {centreAt(side, markSize * s / 2, push), s};
                    if (s >= kGoodScale) return best;
                    break;
                }
    if (best.scale == 0) best.scale = kMinScale;
    return best;
}

MarkSpot markSpotNear(const GameObject& card, Vec2 place, float markSize, const MarkRoom& room) {
    const Room free(card, room, std::nullopt);
    constexpr int kTurns = 24;  // directions tried at each distance
    // The nearest spot wins; at one distance a bigger mark before a smaller.
    for (float d = 0; d <= 2 * markSize + 1e-3f; d += kPushStep)
        for (int k = 0; k < (d == 0 ? 1 : kTurns); ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kTurns;
            const Vec2 c{place.x + d * std::cos(angle), place.y + d * std::sin(angle)};
            for (float s = 1; s >= kGoodScale - 1e-4f; s -= 0.05f)
                if (free.fits(c, markSize * s / 2)) return {c, s};
        }
    return {place, 1};
}

}  // namespace qw
