// The per-piece data a puzzle reads: the positions recorded at load, and the
// snap radius that the offset setter measures from two points in the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "puzzles/pieces/properties.h"

namespace qw {
namespace {

// Makes an object whose anchored position is measured from its parent. Without a parent the
// position is its world position, so a root at (10, 20) is read back as (10, 20, 0).
GameObject& at(Scene& s, const char* name, Vec2 pos, ObjectId parent = {}) {
    GameObject& o = s.create(name, parent);
    o.rect.anchoredPosition = pos;
    return o;
}

TEST(SnapRadiusDeathTest, IsZeroBeforeAnyOffsetSetterAndThenNothingSnaps) {
    // A process of its own, so no other test's setter has run before.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // OT_Offset is static and outlives each test. The "threadsafe" style starts the test binary
    // again for the child, where a plain fork would copy whatever radius an earlier test had left.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto inAFreshProcess = [] {
        Properties piece;
        piece.TargetPosition = {3, 4, 0};
        const bool fresh = Properties::OT_Offset == 0.f;
        // The piece is tried exactly on its target, at distance 0. The comparison is strict, so
        // even that is not inside a radius of 0.
        const bool snaps = piece.isWithinSnapRadius({3, 4, 0});
        // The exit code is the only thing the parent process sees of the child, so both findings
        // go into it: 0 only if the radius was 0 and nothing snapped.
        std::exit(fresh && !snaps ? 0 : 1);
    };
    EXPECT_EXIT(inAFreshProcess(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The points are in the canvas's own units, the radius in world units; canvasScale is the factor
// between them.
struct RadiusCase {
    Vec2 point1, point2;
    float canvasScale;
    float radius;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RadiusCase.
void PrintTo(const RadiusCase& c, std::ostream* os) {
    *os << "points (" << c.point1.x << ", " << c.point1.y << ") and (" << c.point2.x << ", " << c.point2.y
        << ") on a canvas scaled " << c.canvasScale << ": radius " << c.radius;
}

class OffsetSetterRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(OffsetSetterRadius, IsTheWorldDistanceBetweenItsPoints) {
    const RadiusCase c = GetParam();
    Log log;
    Scene s(log, nullptr);
    GameObject& canvas = s.create("Canvas");
    canvas.rect.localScale = {c.canvasScale, c.canvasScale, 1};
    GameObject& host = s.create("OffsetSetter");
    auto& setter = host.add<OffsetSetter>();
    setter.Point1 = at(s, "Point1", c.point1, canvas.id()).id();
    setter.Point2 = at(s, "Point2", c.point2, canvas.id()).id();
    // The first two cases both expect 0.5. Without this reset a setter that did nothing would pass
    // the second on the radius left by the first.
    Properties::OT_Offset = 0;
    // The setter measures when it starts, so both points must be assigned before this call.
    s.runStarts();
    EXPECT_FLOAT_EQ(Properties::OT_Offset, c.radius);
}

// The pair (0, 0) and (30, 40) gives 50, which only the straight-line distance does. Under a scale
// of 2, points 0.25 apart give 0.5; under 0.5, points 110 apart give 55.
INSTANTIATE_TEST_SUITE_P(SnapRadius, OffsetSetterRadius,
                         ::testing::Values(RadiusCase{{0, 0}, {0.5f, 0}, 1, 0.5f},
                                           RadiusCase{{10, 10}, {10, 10.5f}, 1, 0.5f},
                                           RadiusCase{{0, 0}, {30, 40}, 1, 50},
                                           RadiusCase{{0, 0}, {0.25f, 0}, 2, 0.5f},
                                           RadiusCase{{0, 0}, {110, 0}, 0.5f, 55}));

struct DropCase {
    Vec3 offset;  // from the target
    bool snaps;
};
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << "dropped (" << c.offset.x << ", " << c.offset.y << ") from the target: " << (c.snaps ? "snaps" : "no snap");
}

class DropNearTarget : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropNearTarget, SnapsOnlyStrictlyInsideHalfAUnit) {
    Log log;
    Scene s(log, nullptr);
    GameObject& host = s.create("OffsetSetter");
    auto& setter = host.add<OffsetSetter>();
    setter.Point1 = at(s, "Point1", {0, 0}).id();
    setter.Point2 = at(s, "Point2", {0.5f, 0}).id();
    GameObject& target = at(s, "Target", {10, 20});
    GameObject& pieceObject = at(s, "Piece", {-200, 0});
    auto& piece = pieceObject.add<Properties>();
    piece.HasTargetPosition = true;
    piece.Target = target.id();
    s.runStarts();
    // Target and HasTargetPosition must be set by now, because this call copies the target's world
    // position into TargetPosition.
    piece.initialization();
    // 0.5 has an exact float value, so the boundary cases below test the strict comparison and not
    // rounding.
    ASSERT_EQ(Properties::OT_Offset, 0.5f);
    ASSERT_EQ(piece.TargetPosition, (Vec3{10, 20, 0}));
    EXPECT_EQ(piece.isWithinSnapRadius(piece.TargetPosition + GetParam().offset), GetParam().snaps);
}

// The offset (0.29, 0.4) is about 0.494 long and snaps, while a length of exactly 0.5 does not,
// whether to the right, up or left.
INSTANTIATE_TEST_SUITE_P(SnapRadius, DropNearTarget,
                         ::testing::Values(DropCase{{0, 0, 0}, true}, DropCase{{0.49f, 0, 0}, true},
                                           DropCase{{0, -0.49f, 0}, true}, DropCase{{0.29f, 0.4f, 0}, true},
                                           DropCase{{0.5f, 0, 0}, false}, DropCase{{0, 0.5f, 0}, false},
                                           DropCase{{-0.5f, 0, 0}, false}, DropCase{{0.51f, 0, 0}, false},
                                           DropCase{{40, 0, 0}, false}));

TEST(SnapRadius, TheLastSetterToStartWinsAndAMissingPointChangesNothing) {
    Log log;
    Scene s(log, nullptr);
    auto setterWith = [&](const char* name, float apart) {
        auto& setter = s.create(name).add<OffsetSetter>();
        setter.Point1 = at(s, "P1", {0, 0}).id();
        setter.Point2 = at(s, "P2", {apart, 0}).id();
        return &setter;
    };
    // The radius is shared by all pieces and each setter overwrites it: First leaves 3, then
    // Second leaves 7.
    setterWith("First", 3);
    setterWith("Second", 7);
    s.runStarts();
    EXPECT_EQ(Properties::OT_Offset, 7.f);

    // Only Point1 is given. The setter must then log its object's name and leave the radius at 7.
    auto& broken = s.create("Broken").add<OffsetSetter>();
    broken.Point1 = at(s, "P1", {0, 0}).id();
    s.runStarts();
    EXPECT_EQ(Properties::OT_Offset, 7.f);
    EXPECT_TRUE(log.contains("OffsetSetter on Broken is missing a reference point"));
}

// World positions add the parent's: the piece is at (100, -50) + (-20, 10) = (80, -40), its goal
// at (130, -10) and the loose piece at (105, -45).
TEST(PieceInitialization, RecordsItsOwnAndItsTargetsWorldPositions) {
    Log log;
    Scene s(log, nullptr);
    GameObject& puzzle = at(s, "Puzzle", {100, -50});
    GameObject& target = at(s, "Goal", {30, 40}, puzzle.id());
    GameObject& withTarget = at(s, "Piece", {-20, 10}, puzzle.id());
    auto& placed = withTarget.add<Properties>();
    placed.HasTargetPosition = true;
    placed.Target = target.id();
    auto& box = withTarget.add<BoxCollider2D>();
    GameObject& loose = at(s, "Loose", {5, 5}, puzzle.id());
    auto& free = loose.add<Properties>();
    free.Target = target.id();  // set, but no target position is wanted
    // Values unlike any position in the scene, so that an overwrite would be noticed.
    free.TargetPosition = {4, 5, 6};
    s.runStarts();

    placed.initialization();
    free.initialization();
    EXPECT_EQ(placed.OriginalPosition, (Vec3{80, -40, 0}));
    EXPECT_EQ(placed.TargetPosition, (Vec3{130, -10, 0}));
    EXPECT_TRUE(box.enabled) << "the collider is set up anew, not left off";
    EXPECT_EQ(free.OriginalPosition, (Vec3{105, -45, 0}));
    EXPECT_EQ(free.TargetPosition, (Vec3{4, 5, 6}));

    // Moving a piece afterwards does not touch what was recorded.
    withTarget.rect.anchoredPosition = {300, 300};
    EXPECT_EQ(placed.OriginalPosition, (Vec3{80, -40, 0}));
}

}  // namespace
}  // namespace qw
