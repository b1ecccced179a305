#include "engine/render/shapes.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include <ostream>

namespace qw {
namespace {

bool insidePolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::vector<Vec2> star(int spikes, float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < spikes * 2; ++i) {
        const float a = std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / spikes;
        const float r = i % 2 ? inner : outer;
        out.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
    return out;
}

float maxX(const Mesh& m) {
    float x = -1e9f;
    for (const auto& v : m.vertices) x = std::max(x, v.pos.x);
    return x;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
};

// Test names and failures show the case by its name.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PolygonCover : public ::testing::TestWithParam<PolygonCase> {};

// Triangles that sum to the polygon's area and all lie inside it cover it
// exactly: any overlap or spill would break one of the two.
TEST_P(PolygonCover, TrianglesCoverThePolygonExactly) {
    const PolygonCase& c = GetParam();
    Mesh m;
    ASSERT_TRUE(addPolygon(m, c.points));
    EXPECT_LE(m.triangleCount(), c.points.size() - 2);
    EXPECT_NEAR(meshArea(m), std::fabs(signedArea(c.points)), 1e-4f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec2 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
                   d = m.vertices[m.indices[i + 2]].pos;
        const Vec2 centroid = (a + b + d) * (1.f / 3);
        EXPECT_TRUE(insidePolygon(centroid, c.points)) << c.name << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonCover,
    ::testing::Values(PolygonCase{"triangle", {{0, 0}, {1, 0}, {0.5f, 1}}},
                      PolygonCase{"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
                      PolygonCase{"five-point star", star(5, 0.5f, 0.2f)},
                      PolygonCase{"eight-point star", star(8, 0.5f, 0.3f)},
                      PolygonCase{"L shape", {{0, 0}, {1, 0}, {1, 0.3f}, {0.3f, 0.3f}, {0.3f, 1}, {0, 1}}},
                      PolygonCase{"comb", {{0, 0}, {1, 0}, {1, 1}, {0.8f, 1}, {0.8f, 0.2f}, {0.6f, 0.2f},
                                            {0.6f, 1}, {0.4f, 1}, {0.4f, 0.2f}, {0.2f, 0.2f}, {0.2f, 1}, {0, 1}}},
                      PolygonCase{"square with a collinear point", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}}),
    [](const auto& tp) {
        std::string n = tp.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Shapes, PolygonWithoutAreaAddsNothing) {
    Mesh m;
    const std::vector<Vec2> line{{0, 0}, {0.5f, 0.5f}, {1, 1}};
    EXPECT_FALSE(addPolygon(m, line));
    EXPECT_EQ(m.triangleCount(), 0u);
}

TEST(Shapes, CurvesApproachTheirTrueArea) {
    const Rect r{-100, -50, 200, 100};
    Mesh ellipse;
    addConvex(ellipse, ellipseContour(r, 128));
    EXPECT_NEAR(meshArea(ellipse), std::numbers::pi_v<float> * 100 * 50, 0.002f * 100 * 50 * 3.1416f);
    const float roundArea = 200 * 100 - (4 - std::numbers::pi_v<float>) * 30 * 30;
    Mesh round;
    addConvex(round, roundRectContour(r, 30, 32));
    EXPECT_NEAR(meshArea(round), roundArea, 5.f);
    Mesh pieces;  // the same shape as rectangles and corner fans
    addRoundRect(pieces, r, 30, 32);
    EXPECT_NEAR(meshArea(pieces), meshArea(round), 0.5f);
    Mesh square;
    addConvex(square, roundRectContour(r, 0, 8));
    EXPECT_FLOAT_EQ(meshArea(square), 200 * 100);
}

TEST(Shapes, ArcSegmentsGrowWithRadiusWithinBounds) {
    EXPECT_EQ(arcSegments(0.1f, 6.28f), 2);
    EXPECT_LT(arcSegments(10, 6.28f), arcSegments(100, 6.28f));
    EXPECT_EQ(arcSegments(1e6f, 6.28f), 128);
}

TEST(Shapes, StrokeOfAnLHasTheAreaOfItsTwoArms) {
    // A mitred right-angle join adds the outer corner square and loses the
    // inner overlap, which are the same size.
    const std::vector<Vec2> path{{0, 0}, {100, 0}, {100, 100}};
    Mesh m;
    addPolyline(m, path, 10, false);
    EXPECT_NEAR(meshArea(m), 2 * 100 * 10, 1e-2f);
}

TEST(Shapes, ClosedStrokeOfARectangleIsItsFrame) {
    Mesh m;
    addPolyline(m, roundRectContour({5, 5, 190, 90}, 0, 0), 10, true);
    EXPECT_NEAR(meshArea(m), 200 * 100 - 180 * 80, 1e-2f);
}

TEST(Shapes, PolylinePrefixFollowsTheLength) {
    const std::vector<Vec2> path{{0, 0}, {100, 0}, {100, 100}};
    const auto half = polylinePrefix(path, false, 0.5f);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half.back(), (Vec2{100, 0}));
    const auto most = polylinePrefix(path, false, 0.75f);
    ASSERT_EQ(most.size(), 3u);
    EXPECT_NEAR(most.back().y, 50, 1e-4f);
    // Closed: the way back to the start counts; a triangle of sides 100, 100, 141.
    const auto loop = polylinePrefix(path, true, 1.0f);
    EXPECT_EQ(loop.back(), (Vec2{0, 0}));
    EXPECT_EQ(polylinePrefix(path, false, 0).size(), 1u);
}

TEST(Shapes, RectUvsRunLeftToRightTopToBottom) {
    Mesh m;
    addRect(m, {0, 0, 10, 20});
    for (const auto& v : m.vertices) {
        EXPECT_FLOAT_EQ(v.uv.x, v.pos.x / 10);
        EXPECT_FLOAT_EQ(v.uv.y, 1 - v.pos.y / 20);  // v = 0 at the top (largest y)
    }
    // Top-left first, then clockwise on the screen, split along its first diagonal.
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].pos, (Vec2{0, 20}));
    EXPECT_EQ(m.vertices[1].pos, (Vec2{10, 20}));
    EXPECT_EQ(m.vertices[2].pos, (Vec2{10, 0}));
    EXPECT_EQ(m.vertices[3].pos, (Vec2{0, 0}));
    EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    Mesh part;
    addRect(part, {0, 0, 10, 20}, {0.25f, 0}, {0.5f, 1});
    EXPECT_EQ(part.vertices[0].uv, (Vec2{0.25f, 0}));
    EXPECT_EQ(part.vertices[2].uv, (Vec2{0.5f, 1}));
}

TEST(Shapes, ClippingKeepsTheBandAndInterpolatesUv) {
    Mesh m;
    addRect(m, {0, 0, 100, 50});
    clipMeshX(m, 20, 70);
    EXPECT_NEAR(meshArea(m), 50 * 50, 1e-3f);
    for (const auto& v : m.vertices) {
        EXPECT_GE(v.pos.x, 20 - 1e-4f);
        EXPECT_LE(v.pos.x, 70 + 1e-4f);
        EXPECT_NEAR(v.uv.x, v.pos.x / 100, 1e-5f);
    }
}

struct FillCase {
    const char* name;
    Sprite::Kind kind;
    std::vector<Vec2> points;
    float fill;
    float expectedArea;  // of the 200 x 100 rectangle at the origin
};

// Test names and failures show the case by its name.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class SpriteFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SpriteFill, FillAmountCutsTheShape) {
    const FillCase& c = GetParam();
    Sprite s;
    s.kind = c.kind;
    s.points = c.points;
    s.lineWidth = 10;
    const Rect r{0, 0, 200, 100};
    Mesh m;
    tessellateSprite(m, s, r, c.fill, 4);
    EXPECT_NEAR(meshArea(m), c.expectedArea, c.expectedArea * 0.002f + 1e-3f) << c.name;
    if (c.kind != Sprite::Kind::Line && c.fill > 0) {
        EXPECT_LE(maxX(m), 200 * c.fill + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SpriteFill,
    ::testing::Values(FillCase{"rect_full", Sprite::Kind::Rect, {}, 1, 200 * 100},
                      FillCase{"rect_quarter", Sprite::Kind::Rect, {}, 0.25f, 50 * 100},
                      FillCase{"rect_none", Sprite::Kind::Rect, {}, 0, 0},
                      FillCase{"circle_half", Sprite::Kind::Circle, {}, 0.5f, std::numbers::pi_v<float> * 100 * 50 / 2},
                      // Symmetric about its vertical axis, so half the fill is half the star.
                      FillCase{"star_half", Sprite::Kind::Polygon, star(5, 0.5f, 0.2f), 0.5f,
                               std::fabs(signedArea(placePoints({0, 0, 200, 100}, star(5, 0.5f, 0.2f)))) / 2},
                      FillCase{"line_full", Sprite::Kind::Line, {{0, 0.5f}, {1, 0.5f}}, 1, 200 * 10},
                      FillCase{"line_tenth", Sprite::Kind::Line, {{0, 0.5f}, {1, 0.5f}}, 0.1f, 20 * 10}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Shapes, OutlineLeavesTheMiddleOpen) {
    Sprite s;
    s.kind = Sprite::Kind::Rect;
    s.outline = true;
    s.lineWidth = 10;
    Mesh m;
    tessellateSprite(m, s, {0, 0, 200, 100}, 1, 1);
    EXPECT_NEAR(meshArea(m), 200 * 100 - 180 * 80, 1e-2f);
    // Thicker than the shape: the filled shape.
    s.lineWidth = 150;
    tessellateSprite(m, s, {0, 0, 200, 100}, 1, 1);
    EXPECT_NEAR(meshArea(m), 200 * 100, 1e-2f);
}

// Smooth edges: a feather of one device pixel (here one unit) around fills
// and along strokes.
struct StrokeCoverCase {
    const char* name;
    float width;
};

// Test names and failures show the case by its name.
void PrintTo(const StrokeCoverCase& c, std::ostream* os) { *os << c.name; }

class FeatheredStroke : public ::testing::TestWithParam<StrokeCoverCase> {};

// The fade straddles the edge, so a stroke lays down as much colour as its
// width says (plus half a fade at each end), down to hairlines.
TEST_P(FeatheredStroke, LaysDownItsWidthOfColour) {
    const float w = GetParam().width;
    const std::vector<Vec2> path{{0, 0}, {100, 0}};
    Mesh m;
    addPolyline(m, path, w, false, 1);
    EXPECT_NEAR(meshCoverage(m), w * (100 + 1), w * 0.01f);
    float reach = 0, peak = 0;
    for (const auto& v : m.vertices) {
        reach = std::max(reach, std::fabs(v.pos.y));
        peak = std::max(peak, v.alpha);
    }
    EXPECT_NEAR(reach, std::max(w, 1.f) / 2 + 0.5f, 1e-4f);
    EXPECT_NEAR(peak, std::min(w, 1.f), 1e-5f);  // thinner than the fade: fainter, not gone
}

INSTANTIATE_TEST_SUITE_P(Shapes, FeatheredStroke,
                         ::testing::Values(StrokeCoverCase{"thick", 12}, StrokeCoverCase{"one_pixel", 1},
                                           StrokeCoverCase{"hairline", 0.4f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Shapes, FeatherFadesOutwardWhicheverWayTheContourRuns) {
    const std::vector<Vec2> ccw{{0, 0}, {100, 20}, {60, 90}};
    const std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
    for (const auto* contour : {&ccw, &cw}) {
        Mesh m;
        addFeather(m, *contour, 1);
        ASSERT_GT(m.triangleCount(), 0u);
        for (const auto& v : m.vertices)
            if (v.alpha == 0) {
                EXPECT_FALSE(insidePolygon(v.pos, ccw)) << v.pos.x << "," << v.pos.y;
            }
        // About half the ring's area in colour: a linear fade, √2 pixels wide
        // off a slanted edge.
        float perimeter = 0;
        for (size_t i = 0; i < ccw.size(); ++i) perimeter += (ccw[(i + 1) % 3] - ccw[i]).length();
        EXPECT_NEAR(meshCoverage(m), perimeter * kSlantedFeather / 2, perimeter * 0.1f);
    }
}

TEST(Shapes, UprightFeatherEdgesAreHalfAlphaStrips) {
    Mesh m;
    addFeather(m, roundRectContour({0, 0, 100, 50}, 0, 0), 1, 0, true);
    // Four strips and four quarter-pixel corners, all of one alpha each.
    EXPECT_NEAR(meshCoverage(m), (2 * 100 + 2 * 50) * 0.5f + 4 * 0.25f, 1e-3f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const float a = m.vertices[m.indices[i]].alpha;
        EXPECT_EQ(m.vertices[m.indices[i + 1]].alpha, a);
        EXPECT_EQ(m.vertices[m.indices[i + 2]].alpha, a);
    }
}

TEST(Shapes, LongSlantedEdgesAreCutShort) {
    const std::vector<Vec2> square = roundRectContour({0, 0, 100, 100}, 0, 0);
    EXPECT_EQ(cutLongEdges(square, true, 30, true).size(), 4u);   // along the axes: whole
    EXPECT_EQ(cutLongEdges(square, true, 30, false).size(), 16u);  // turned: four pieces a side
    const std::vector<Vec2> slope{{0, 0}, {60, 80}};
    const auto cut = cutLongEdges(slope, false, 30, true);
    ASSERT_EQ(cut.size(), 5u);  // 100 long: four pieces of 25
    EXPECT_NEAR((cut[1] - cut[0]).length(), 25, 1e-4f);
    EXPECT_EQ(cut.back(), slope.back());
}

TEST(Shapes, FeatheredFillKeepsItsSolidShape) {
    Sprite s;
    s.kind = Sprite::Kind::Circle;
    const Rect r{0, 0, 200, 100};
    Mesh hard, soft;
    tessellateSprite(hard, s, r, 1, 1);
    tessellateSprite(soft, s, r, 1, 1, {1, 0, true, false});
    Mesh solid;
    for (size_t i = 0; i < soft.indices.size(); i += 3) {
        bool full = true;
        for (int k = 0; k < 3; ++k) full = full && soft.vertices[soft.indices[i + k]].alpha >= 1;
        if (!full) continue;
        for (int k = 0; k < 3; ++k) {
            solid.vertices.push_back(soft.vertices[soft.indices[i + k]]);
            solid.indices.push_back(static_cast<int>(solid.vertices.size()) - 1);
        }
    }
    EXPECT_NEAR(meshArea(solid), std::numbers::pi_v<float> * 100 * 50, 0.01f * 100 * 50 * 3.1416f);
    EXPECT_NEAR(meshArea(hard), meshArea(solid), 0.01f * meshArea(hard));
    EXPECT_GT(meshCoverage(soft), meshArea(solid));
}

}  // namespace
}  // namespace qw
