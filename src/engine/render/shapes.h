// Image sprites as triangles. Every vector shape is tessellated in its object's
// local space (reference pixels, y up), so one affine transform places, rotates
// or mirrors it; the SDL renderer only maps the vertices to the screen. Smooth
// edges come from a feather: a ring one device pixel wide whose outer
// vertices carry the colour at zero alpha.
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/sprite.h"

namespace qw {

struct MeshVertex {
    Vec2 pos;
    Vec2 uv;  // texture coordinates, v = 0 at the top edge; zero for plain shapes
    float alpha = 1;  // share of the colour's alpha: 0 on a feather's outer edge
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

// Device pixels a slanted feather spans. The renderer lands every vertex on a
// whole pixel; a ring √2 pixels wide keeps a whole pixel between its two edges
// along the axis it runs closest to, where one pixel could round away to none.
inline constexpr float kSlantedFeather = 1.41421356f;

// Sum of the unsigned triangle areas, reference pixels squared.
float meshArea(const Mesh& m);
// The same with each triangle weighted by its mean vertex alpha: how much
// colour the mesh lays down, feathers included.
float meshCoverage(const Mesh& m);
// Shoelace area: positive for counter-clockwise points (y up).
float signedArea(std::span<const Vec2> points);

// Points given 0..1 across `r` (y up), placed in r's space.
std::vector<Vec2> placePoints(Rect r, std::span<const Vec2> unit);

// Segments for an arc of `radians` at `radiusPx` screen pixels, fine enough
// that no chord strays more than `tolerancePx` pixels; between 2 and 128.
int arcSegments(float radiusPx, float radians, float tolerancePx = 0.25f);

// A quad over the rectangle with uv from uvMin at its top-left corner to uvMax
// at its bottom-right (u right, v down). Corners go top-left, top-right,
// bottom-right, bottom-left, split along the first diagonal: the order in
// which SDL's software renderer recognises an upright quad and copies or
// fills it as a rectangle instead of rasterising two triangles.
void addRect(Mesh& out, Rect r, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
// Contours run counter-clockwise. The radius is clamped to half the shorter side.
std::vector<Vec2> roundRectContour(Rect r, float radius, int cornerSegments);
std::vector<Vec2> ellipseContour(Rect r, int segments);
// A convex contour as triangles between its own points.
void addConvex(Mesh& out, std::span<const Vec2> contour);
// A filled round rectangle as five upright rectangles and four corner fans
// meeting edge to edge, so that most of its area can be filled as rectangles.
void addRoundRect(Mesh& out, Rect r, float radius, int cornerSegments);
// A ring just outside a closed contour (either winding): alpha 1 on the
// contour, 0 on its outer edge. `pixel` is one device pixel in local units:
// edges along the axes of an `upright` shape fade over one, the others over
// kSlantedFeather of them. Sharp corners are mitred up to a limit. With an
// `overlap` the slanted ring starts that far inside the contour.
void addFeather(Mesh& out, std::span<const Vec2> contour, float pixel, float overlap = 0, bool upright = false);
// The points with every edge longer than `maxPiece` cut into equal pieces no
// longer than that; when `upright`, edges along the axes stay whole.
std::vector<Vec2> cutLongEdges(std::span<const Vec2> points, bool closed, float maxPiece, bool upright);
// Any simple polygon, convex or not, in either winding, by ear clipping. A
// self-intersecting polygon still gets triangles (a fan of what is left), just
// not an exact cover. Returns false when it has no area at all.
bool addPolygon(Mesh& out, std::span<const Vec2> points);
// A stroke `width` wide centred on the points, with mitred joins (bevelled at
// sharp turns) and flat ends. With a `feather` (local units, one device pixel)
// both sides and both ends fade over that width, centred on the stroke's edge
// so that it keeps its weight; a stroke thinner than the feather becomes a
// fainter one feather wide instead of vanishing between pixels.
void addPolyline(Mesh& out, std::span<const Vec2> points, float width, bool closed, float feather = 0);

// The first `fraction` (0..1) of a polyline's length; a closed line counts its
// closing segment. The result is an open polyline.
std::vector<Vec2> polylinePrefix(std::span<const Vec2> points, bool closed, float fraction);
// Keeps the parts of the triangles with minX <= x <= maxX, interpolating uv and alpha.
void clipMeshX(Mesh& m, float minX, float maxX);

// How a sprite's edges are drawn.
struct EdgeStyle {
    float feather = 0;         // local units of one device pixel, for the fading edges; 0 for hard edges
    float maxPiece = 0;        // local units: slanted edges are cut this short; 0 leaves them whole
    bool upright = true;       // local axes run along the screen's, so straight edges need no cuts
    bool translucent = false;  // nothing may be drawn twice
};

// The triangles of a vector sprite (rect, round rect, circle, polygon, line)
// filling `r`, with the Image's fill amount applied: shapes are cut off from
// the left, lines drawn up to that share of their length. `pixelsPerUnit`
// (screen pixels per reference pixel) decides how finely curves are cut.
// Texture sprites (PNG, emoji) and None add nothing.
void tessellateSprite(Mesh& out, const Sprite& sprite, Rect r, float fillAmount, float pixelsPerUnit,
                      EdgeStyle edges = {});

}  // namespace qw
