// What an image draws: a vector shape, a PNG file or a colour emoji. A plain
// value, read by the template loader and drawn by the renderer.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace qw {

// A vector shape, a PNG file or a colour emoji, drawn to fill its rectangle.
struct Sprite {
    enum class Kind { None, Rect, RoundRect, Circle, Polygon, Line, Png, Emoji };
    Kind kind = Kind::Rect;
    float radius = 0;            // round rectangle corner radius, reference pixels
    std::vector<Vec2> points;    // polygon/line points, 0..1 across the rectangle, y up
    float lineWidth = 8;         // lines and outlines, reference pixels
    bool outline = false;        // polygon, circle, rect drawn as an outline only
    bool closed = false;         // a line that joins its last point to its first
    std::string file;            // PNG under assets/
    std::string emoji;           // UTF-8 emoji text
    bool operator==(const Sprite&) const = default;
};

}  // namespace qw
