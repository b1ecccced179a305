// Where the right mark stands: beside what it judges (the answer display, the
// option pressed), never over it, over a button or off the puzzle's card.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"

namespace qw {

class GameObject;

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
    bool inside(const Box& o) const { return minX >= o.minX && maxX <= o.maxX && minY >= o.minY && maxY <= o.maxY; }
};

// An object's rectangle in `space`'s local coordinates, as drawn at full
// size: a button still waiting at zero scale (Continue) counts as it will show.
Box boxIn(const GameObject& space, const GameObject& o);

struct MarkSpot {
    Vec2 centre;      // in the card's local space
    float scale = 1;  // of a mark `markSize` wide at scale one
};

// What else the mark keeps to, in the card's local space: texts it must not
// cover (the question), what the reveal will show (the mark stays up through
// it), and a panel that will come up over the card, whose edge must not cut
// the mark: it lies wholly under the panel or wholly clear.
struct MarkRoom {
    std::vector<Box> texts;
    std::vector<Box> shown;
    std::optional<Box> cover;
};

// A spot against one side of `anchor` where a square mark fits inside
// `card`, clear of the anchor, of every shown button and field on the card
// and of `room`: the first side (right, below, left, above: where the eye goes
// after reading it) with room for a good-sized mark, else the side with room
// for the biggest. A spot that only the panel's edge spoils moves away from
// the anchor, by up to a mark's width, until it clears the edge. With no room
// anywhere the smallest mark goes to the anchor's right.
MarkSpot markSpotBeside(const GameObject& card, const GameObject& anchor, float markSize,
                        const MarkRoom& room = {});

// The spot nearest `place` (in the card's local space, where a template put
// the mark) at which a mark of at least a good size fits on the card clear of
// its buttons and fields and of `room`: the place itself when it fits there.
// With no such spot within two marks' widths the mark stays at the place.
MarkSpot markSpotNear(const GameObject& card, Vec2 place, float markSize, const MarkRoom& room = {});

}  // namespace qw
