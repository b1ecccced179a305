// The gesture state machine, fed touches frame by frame on a bare scene: the
// transitions, the pinch and pan deltas with their infinities and NaNs, and
// three fingers freezing everything.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "input/input_controller.h"

namespace qw {
namespace {

using S = CurrentStatus;
using P = TouchPhase;
constexpr float kInf = InputController::kInf;

Touch touch(int finger, float x, float y, P phase) { return Touch{finger, {x, y}, phase}; }

// Screen pixels, origin top left; the camera maps (540, 960) to world (0, 0).
// A 200 x 200 collider sits at the world origin: screen x 440..640, y 860..1060.
struct Rig {
    Rig() {
        GameObject& box = scene.create("Box");
        box.rect.sizeDelta = {200, 200};
        box.add<BoxCollider2D>();
        boxId = box.id();
        ic = &scene.create("InputController").add<InputController>();
        scene.runStarts();
    }
    void frame(std::vector<Touch> touches) {
        scene.input().touches = std::move(touches);
        scene.frame(1.f / 120);
    }
    Log log;
    Scene scene{log, nullptr};
    ObjectId boxId;
    InputController* ic = nullptr;
};

TEST(InputController, StartsAtNoFingerAndAsksFor120FramesASecond) {
    Rig r;
    EXPECT_EQ(r.scene.targetFrameRate, 120);
    EXPECT_EQ(InputController::instance, r.ic);
    EXPECT_EQ(r.ic->currentStatus, S::NoFinger);
    EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{kInf, kInf, kInf}));
    EXPECT_EQ(r.ic->LastFingerTouchPosition, (Vec3{kInf, kInf, kInf}));
    for (int i = 0; i < 3; ++i) {
        r.frame({});
        EXPECT_EQ(r.ic->currentStatus, S::NoFinger);
        EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{kInf, kInf, kInf}));
        EXPECT_TRUE(r.ic->underLyingObject.isNone());
    }
}

TEST(InputController, PicksNoColliderUnderAPanelDrawnOverIt) {
    Rig r;
    GameObject& panel = r.scene.create("Panel");
    panel.rect.anchoredPosition = {100, 0};  // over the box's right half: screen x 540..840
    panel.rect.sizeDelta = {300, 300};
    panel.add<Image>();
    r.frame({touch(0, 600, 960, P::Began)});
    EXPECT_TRUE(r.ic->underLyingObject.isNone()) << "the panel keeps the touch";
    r.frame({touch(0, 600, 960, P::Ended)});
    r.frame({});
    r.frame({touch(0, 480, 960, P::Began)});
    EXPECT_EQ(r.ic->underLyingObject, r.boxId) << "the box shows beside the panel";
}

struct Step {
    std::vector<Touch> touches;
    S expected;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Test names and failures show the case by its name.
void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

const Touch kOnBox = touch(0, 540, 960, P::Began);

class Transitions : public ::testing::TestWithParam<Scenario> {};

TEST_P(Transitions, FollowTheTableFrameByFrame) {
    Rig r;
    int i = 0;
    for (const Step& step : GetParam().steps) {
        r.frame(step.touches);
        EXPECT_EQ(r.ic->currentStatus, step.expected) << "frame " << i;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputController, Transitions,
    ::testing::Values(
        Scenario{"Tap",
                 {{{kOnBox}, S::DraggingStart}, {{touch(0, 540, 960, P::Ended)}, S::DraggingEnd}, {{}, S::NoFinger}}},
        Scenario{"Drag",
                 {{{kOnBox}, S::DraggingStart},
                  {{touch(0, 560, 960, P::Moved)}, S::Dragging},
                  {{touch(0, 560, 960, P::Stationary)}, S::Dragging},
                  {{touch(0, 560, 960, P::Ended)}, S::DraggingEnd},
                  {{}, S::NoFinger}}},
        Scenario{"CancelChangesNothing",
                 {{{kOnBox}, S::DraggingStart},
                  {{touch(0, 540, 960, P::Cancelled)}, S::DraggingStart},
                  {{touch(0, 560, 960, P::Moved)}, S::Dragging},
                  {{touch(0, 560, 960, P::Cancelled)}, S::Dragging}}},
        Scenario{"SecondFingerWhileAnObjectIsPicked",
                 {{{kOnBox}, S::DraggingStart},
                  {{touch(0, 540, 960, P::Stationary)}, S::Dragging},
                  {{touch(0, 540, 960, P::Stationary), touch(1, 900, 960, P::Began)}, S::DraggingEnd}}},
        Scenario{"SecondFingerWithNothingPicked",
                 {{{touch(0, 100, 100, P::Began)}, S::DraggingStart},
                  {{touch(0, 120, 100, P::Moved)}, S::Dragging},
                  {{touch(0, 120, 100, P::Stationary), touch(1, 300, 100, P::Began)}, S::Dragging}}},
        Scenario{"BothFingersLandTogether",
                 {{{}, S::NoFinger},
                  {{touch(0, 500, 960, P::Began), touch(1, 580, 960, P::Began)}, S::NoFinger},
                  {{touch(0, 480, 960, P::Moved), touch(1, 600, 960, P::Moved)}, S::Zooming}}},
        Scenario{"PinchThenOneFingerDragsOn",
                 {{{touch(0, 100, 100, P::Began)}, S::DraggingStart},
                  {{touch(0, 100, 100, P::Stationary), touch(1, 300, 100, P::Began)}, S::DraggingStart},
                  {{touch(0, 80, 100, P::Moved), touch(1, 320, 100, P::Moved)}, S::Zooming},
                  {{touch(0, 80, 100, P::Stationary), touch(1, 320, 100, P::Stationary)}, S::Zooming},
                  {{touch(0, 80, 100, P::Stationary), touch(1, 320, 100, P::Ended)}, S::Zooming},
                  {{touch(0, 80, 100, P::Stationary)}, S::Dragging}}},
        Scenario{"AnyStateToDraggingStart",
                 {{{touch(0, 100, 100, P::Began), touch(1, 300, 100, P::Began)}, S::NoFinger},
                  {{touch(0, 80, 100, P::Moved), touch(1, 320, 100, P::Moved)}, S::Zooming},
                  {{kOnBox}, S::DraggingStart}}},
        Scenario{"ThreeFingersChangeNothing",
                 {{{kOnBox}, S::DraggingStart},
                  {{touch(0, 540, 960, P::Moved), touch(1, 700, 960, P::Began), touch(2, 800, 960, P::Began)},
                   S::DraggingStart},
                  {{touch(0, 500, 960, P::Moved), touch(1, 750, 960, P::Moved), touch(2, 800, 960, P::Moved)},
                   S::DraggingStart}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(InputController, OneFingerTracksItsWorldAndScreenPositions) {
    Rig r;
    r.frame({touch(0, 600, 900, P::Began)});
    EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{60, 60, 0}));
    EXPECT_EQ(r.ic->LastFingerTouchPosition, (Vec3{600, 900, 0}));
    EXPECT_EQ(r.ic->underLyingObject, r.boxId);
    r.frame({touch(0, 900, 100, P::Moved)});
    EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{360, 860, 0}));
    EXPECT_EQ(r.ic->LastFingerTouchPosition, (Vec3{900, 100, 0}));
    EXPECT_EQ(r.ic->underLyingObject, r.boxId) << "dragged off the object, it stays picked";
    EXPECT_EQ(r.ic->lastHover, InputController::Hover::Left);
    r.frame({touch(0, 900, 100, P::Ended)});
    EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{360, 860, 0}));
    r.frame({});
    EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{kInf, kInf, kInf}));
    EXPECT_EQ(r.ic->LastFingerTouchPosition, (Vec3{kInf, kInf, kInf}));
    EXPECT_TRUE(r.ic->underLyingObject.isNone());
}

TEST(InputController, ATouchOnEmptySpacePicksNothingForTheWholeDrag) {
    Rig r;
    r.frame({touch(0, 100, 100, P::Began)});
    EXPECT_TRUE(r.ic->underLyingObject.isNone());
    r.frame({touch(0, 540, 960, P::Moved)});  // over the object now
    EXPECT_TRUE(r.ic->underLyingObject.isNone());
    r.frame({touch(0, 540, 960, P::Ended)});
    EXPECT_TRUE(r.ic->underLyingObject.isNone());
}

TEST(InputController, APickedObjectDestroyedSinceCountsAsNone) {
    Rig r;
    r.frame({kOnBox});
    ASSERT_EQ(r.ic->underLyingObject, r.boxId);
    r.scene.destroyImmediate(r.boxId);
    r.frame({touch(0, 540, 960, P::Stationary)});
    EXPECT_TRUE(r.ic->underLyingObject.isNone());
    // With nothing picked, a second finger no longer ends the drag.
    r.frame({touch(0, 540, 960, P::Stationary), touch(1, 700, 960, P::Began)});
    EXPECT_EQ(r.ic->currentStatus, S::Dragging);
}

TEST(InputController, ASecondFingerLandingResetsThePinchAndPicksAtTheMidpoint) {
    Rig r;
    r.frame({touch(0, 100, 100, P::Began)});
    r.frame({touch(0, 440, 960, P::Moved)});
    r.ic->ZoomingFactor = 9;
    r.ic->PanningFactor = {9, 9, 9};
    r.frame({touch(0, 440, 960, P::Stationary), touch(1, 640, 960, P::Began)});
    EXPECT_EQ(r.ic->ZoomingFactor, 0.f);
    EXPECT_EQ(r.ic->PanningFactor, (Vec3{0, 0, 0}));
    EXPECT_EQ(r.ic->LastFinger0Position, (Vec3{-100, 0, 0}));
    EXPECT_EQ(r.ic->LastFinger1Position, (Vec3{100, 0, 0}));
    EXPECT_EQ(r.ic->FingerMeanPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(r.ic->underLyingObject, r.boxId);
    EXPECT_EQ(r.ic->LastFingerTouchPosition, (Vec3{440, 960, 0})) << "not updated on two-finger frames";
}

enum class Outcome { Pinch, Pan, Nothing };

struct MoveCase {
    const char* name;
    Vec2 move0, move1;  // screen pixels; y down
    Outcome outcome;
    float zoom;         // Pinch: the new ZoomingFactor
    Vec3 pan;           // Pan: the new PanningFactor (world, y up)
};

// Test names and failures show the case by its name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class TwoFingerMove : public ::testing::TestWithParam<MoveCase> {};

// Fingers land at world (-140, 0) and (160, 0), 300 apart, on empty space.
TEST_P(TwoFingerMove, PinchesPansOrLeavesEverythingByTheSignsOfTheRatios) {
    const MoveCase c = GetParam();
    Rig r;
    const Vec2 a{400, 960}, b{700, 960};
    r.frame({touch(0, a.x, a.y, P::Began)});
    r.frame({touch(0, a.x, a.y, P::Stationary), touch(1, b.x, b.y, P::Began)});
    // Values that no branch would write, so that "nothing set" shows.
    r.ic->currentStatus = S::Dragging;
    r.ic->ZoomingFactor = 123;
    r.ic->PanningFactor = {7, 7, 7};
    const Vec2 a2 = a + c.move0, b2 = b + c.move1;
    auto phase = [](Vec2 m) { return m.x == 0 && m.y == 0 ? P::Stationary : P::Moved; };
    r.frame({touch(0, a2.x, a2.y, phase(c.move0)), touch(1, b2.x, b2.y, phase(c.move1))});

    switch (c.outcome) {
        case Outcome::Pinch:
            EXPECT_EQ(r.ic->currentStatus, S::Zooming);
            EXPECT_NEAR(r.ic->ZoomingFactor, c.zoom, 1e-3f);
            EXPECT_EQ(r.ic->PanningFactor, (Vec3{7, 7, 7}));
            break;
        case Outcome::Pan:
            EXPECT_EQ(r.ic->currentStatus, S::Dragging);
            EXPECT_EQ(r.ic->ZoomingFactor, 123.f);
            EXPECT_EQ(r.ic->PanningFactor, c.pan);
            break;
        case Outcome::Nothing:
            EXPECT_EQ(r.ic->currentStatus, S::Dragging);
            EXPECT_EQ(r.ic->ZoomingFactor, 123.f);
            EXPECT_EQ(r.ic->PanningFactor, (Vec3{7, 7, 7}));
            break;
    }
    EXPECT_EQ(r.ic->LastFinger0Position, (Vec3{a2.x - 540, 960 - a2.y, 0}));
    EXPECT_EQ(r.ic->LastFinger1Position, (Vec3{b2.x - 540, 960 - b2.y, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    InputController, TwoFingerMove,
    ::testing::Values(
        MoveCase{"SpreadAlongX", {-20, 0}, {20, 0}, Outcome::Pinch, 40, {}},
        MoveCase{"CloseAlongX", {20, 0}, {-20, 0}, Outcome::Pinch, -40, {}},
        MoveCase{"BothUpAndRight", {10, -10}, {10, -10}, Outcome::Pan, 0, {10, 10, 0}},
        MoveCase{"BothExactlyAlongX", {10, 0}, {10, 0}, Outcome::Nothing, 0, {}},  // ry is 0/0
        MoveCase{"OnlyFinger0RightAlongX", {10, 0}, {0, 0}, Outcome::Nothing, 0, {}},  // rx +inf, ry NaN
        MoveCase{"OnlyFinger0LeftAlongX", {-10, 0}, {0, 0}, Outcome::Pinch, 10, {}},   // rx -inf
        MoveCase{"Finger0RightAndUpFinger1Up", {10, -10}, {0, -10}, Outcome::Pan, 0, {5, 10, 0}},  // rx +inf
        MoveCase{"Finger0LeftAndUpFinger1Up", {-10, -10}, {0, -10}, Outcome::Pinch, 10, {}},  // rx -inf
        MoveCase{"NeitherAlongXOppositeY", {0, -10}, {0, 10}, Outcome::Pinch, 0.6659f, {}},  // rx NaN, ry < 0
        MoveCase{"NeitherAlongXSameY", {0, -10}, {0, -10}, Outcome::Nothing, 0, {}}),  // rx NaN, ry 1
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(InputController, ReleasingOneFingerOfAPinchZeroesTheDeltas) {
    Rig r;
    r.frame({touch(0, 100, 100, P::Began)});
    r.frame({touch(0, 100, 100, P::Stationary), touch(1, 300, 100, P::Began)});
    r.frame({touch(0, 80, 100, P::Moved), touch(1, 320, 100, P::Moved)});
    ASSERT_EQ(r.ic->currentStatus, S::Zooming);
    ASSERT_NE(r.ic->ZoomingFactor, 0.f);
    r.ic->PanningFactor = {1, 2, 3};
    r.frame({touch(0, 80, 100, P::Stationary), touch(1, 320, 100, P::Ended)});
    EXPECT_EQ(r.ic->ZoomingFactor, 0.f);
    EXPECT_EQ(r.ic->PanningFactor, (Vec3{0, 0, 0}));
    EXPECT_EQ(r.ic->currentStatus, S::Zooming);
}

TEST(InputController, ThreeFingersFreezeEveryFieldUntilOneIsLifted) {
    Rig r;
    r.frame({touch(0, 500, 960, P::Began)});
    r.frame({touch(0, 500, 960, P::Stationary), touch(1, 700, 960, P::Began)});
    r.frame({touch(0, 480, 960, P::Moved), touch(1, 720, 960, P::Moved)});
    const InputController& ic = *r.ic;
    struct Fields {
        S status;
        ObjectId under;
        Vec3 mean, pan, lastTouch, last0, last1;
        float zoom;
        InputController::Hover hover;
        bool operator==(const Fields&) const = default;
    };
    auto fields = [&] {
        return Fields{ic.currentStatus, ic.underLyingObject, ic.FingerMeanPosition, ic.PanningFactor,
                      ic.LastFingerTouchPosition, ic.LastFinger0Position, ic.LastFinger1Position,
                      ic.ZoomingFactor, ic.lastHover};
    };
    const Fields before = fields();
    r.frame({touch(0, 480, 960, P::Stationary), touch(1, 720, 960, P::Stationary), touch(2, 900, 100, P::Began)});
    EXPECT_TRUE(fields() == before);
    r.frame({touch(0, 300, 900, P::Moved), touch(1, 900, 960, P::Moved), touch(2, 950, 100, P::Moved)});
    EXPECT_TRUE(fields() == before);
    r.frame({touch(0, 300, 900, P::Stationary), touch(1, 900, 960, P::Stationary), touch(2, 950, 100, P::Ended)});
    EXPECT_TRUE(fields() == before);
    // Two fingers again: the controller reads them once more.
    r.frame({touch(0, 280, 900, P::Moved), touch(1, 920, 960, P::Moved)});
    EXPECT_EQ(ic.LastFinger0Position, (Vec3{-260, 60, 0}));
    EXPECT_EQ(ic.currentStatus, S::Zooming);
}

}  // namespace
}  // namespace qw
