// Image sprites as triangles. Every vector shape is tessellated in its object's
// local space (reference pixels, y up), so one affine transform places, rotates
// or mirrors it; the SDL renderer only maps the vertices to the screen.
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

struct MeshVertex {
    Vec2 pos;
    Vec2 uv;  // texture coordinates, v = 0 at the top edge; zero for plain shapes
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle
    void clear() {
        vertices.clear();
        indices.clear();
    }
    size_t triangleCount() const { return indices.size() / 3; }
};

// Sum of the unsigned triangle areas, reference pixels squared.
float meshArea(const Mesh& m);
// Shoelace area: positive for counter-clockwise points (y up).
float signedArea(std::span<const Vec2> points);

// Points given 0..1 across `r` (y up), placed in r's space.
std::vector<Vec2> placePoints(Rect r, std::span<const Vec2> unit);

// Segments for an arc of `radians` at `radiusPx` screen pixels, fine enough
// that no chord strays more than a quarter pixel; between 2 and 128.
int arcSegments(float radiusPx, float radians);

// A quad over the rectangle with uv from uvMin at its top-left corner to uvMax
// at its bottom-right (u right, v down). Corners go top-left, top-right,
// bottom-right, bottom-left, split along the first diagonal: the order in
// which SDL's software renderer recognises an upright quad and copies or
// fills it as a rectangle instead of rasterising two triangles.
void addRect(Mesh& out, Rect r, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
// Contours run counter-clockwise. The radius is clamped to half the shorter side.
std::vector<Vec2> roundRectContour(Rect r, float radius, int cornerSegments);
std::vector<Vec2> ellipseContour(Rect r, int segments);
// A convex contour as a fan around its centroid.
void addConvex(Mesh& out, std::span<const Vec2> contour);
// A filled round rectangle as three upright rectangles and four corner fans,
// so that most of its area can be filled as rectangles.
void addRoundRect(Mesh& out, Rect r, float radius, int cornerSegments);
// Any simple polygon, convex or not, in either winding, by ear clipping. A
// self-intersecting polygon still gets triangles (a fan of what is left), just
// not an exact cover. Returns false when it has no area at all.
bool addPolygon(Mesh& out, std::span<const Vec2> points);
// A stroke `width` wide centred on the points, with mitred joins (bevelled at
// sharp turns) and flat ends.
void addPolyline(Mesh& out, std::span<const Vec2> points, float width, bool closed);

// The first `fraction` (0..1) of a polyline's length; a closed line counts its
// closing segment. The result is an open polyline.
std::vector<Vec2> polylinePrefix(std::span<const Vec2> points, bool closed, float fraction);
// Keeps the parts of the triangles with minX <= x <= maxX, interpolating uv.
void clipMeshX(Mesh& m, float minX, float maxX);

// The triangles of a vector sprite (rect, round rect, circle, polygon, line)
// filling `r`, with the Image's fill amount applied: shapes are cut off from
// the left, lines drawn up to that share of their length. `pixelsPerUnit`
// (screen pixels per reference pixel) decides how finely curves are cut.
// Texture sprites (PNG, emoji) and None add nothing.
void tessellateSprite(Mesh& out, const Sprite& sprite, Rect r, float fillAmount, float pixelsPerUnit);

}  // namespace qw
