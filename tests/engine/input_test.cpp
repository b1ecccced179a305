// The camera's screen/world mapping with letterboxing, its rays, and the touch
// tracker's phases.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

namespace qw {
namespace {

// Each case's name also becomes the suffix of a generated test name, so it must be unique and made
// of letters, digits and underscores only.
struct ScreenSize {
    const char* name;
    int w, h;
};

// Test names and failures show the case by its name.
void PrintTo(const ScreenSize& c, std::ostream* os) { *os << c.name; }

// Every TEST_P body below runs once per screen with a freshly built camera. No insets are passed
// here, so the whole screen is available to the canvas.
class CameraScreens : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override { cam.setScreenSize(GetParam().w, GetParam().h); }
    Camera cam;
};

TEST_P(CameraScreens, ScreenToWorldAndBackIsTheSamePoint) {
    // The points include the canvas centre and two opposite corners (±540, ±960), and some have a
    // depth other than zero.
    const Vec3 points[] = {{0, 0, 0}, {-540, 960, 0}, {540, -960, 5}, {123.25f, -456.5f, -2}, {-1.5f, 700, 0}};
    for (const Vec3& w : points) {
        const Vec3 back = cam.screenToWorld(cam.worldToScreen(w));
        // x and y pass through a scale and an offset, so they need a tolerance in world units. On
        // the 9 x 16 screen one pixel spans 120 world units, which magnifies any rounding done in
        // pixels.
        EXPECT_NEAR(back.x, w.x, 1e-2f);
        EXPECT_NEAR(back.y, w.y, 1e-2f);
        // Depth must come back exactly: the mapping may not scale or shift z.
        EXPECT_EQ(back.z, w.z);
    }
}

// Worked example for the 1000 x 1000 screen: the scale is the smaller of 1000/1080 and 1000/1920,
// about 0.521. The canvas is then 562.5 pixels wide and 1000 high, leaving margins of 218.75 left
// and right and none above or below.
TEST_P(CameraScreens, TheCanvasFitsCentredAndTouchesTwoEdges) {
    const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
    const Vec3 topLeft = cam.worldToScreen({-Camera::kReferenceWidth / 2, Camera::kReferenceHeight / 2, 0});
    const Vec3 bottomRight = cam.worldToScreen({Camera::kReferenceWidth / 2, -Camera::kReferenceHeight / 2, 0});
    const Vec3 centre = cam.worldToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, w / 2, 1e-3f);
    EXPECT_NEAR(centre.y, h / 2, 1e-3f);
    // Inside the window, the same margin on opposite sides.
    EXPECT_GE(topLeft.x, -1e-3f);
    EXPECT_GE(topLeft.y, -1e-3f);
    EXPECT_LE(bottomRight.x, w + 1e-3f);
    EXPECT_LE(bottomRight.y, h + 1e-3f);
    EXPECT_NEAR(topLeft.x, w - bottomRight.x, 1e-3f);
    EXPECT_NEAR(topLeft.y, h - bottomRight.y, 1e-3f);
    // As large as fits: no margin on at least one axis.
    EXPECT_TRUE(std::fabs(topLeft.x) < 1e-3f || std::fabs(topLeft.y) < 1e-3f);
    // Uniform: the canvas keeps its shape.
    EXPECT_NEAR((bottomRight.x - topLeft.x) / (bottomRight.y - topLeft.y),
                Camera::kReferenceWidth / Camera::kReferenceHeight, 1e-4f);
    // Screen y grows downwards, world y upwards.
    EXPECT_LT(topLeft.y, bottomRight.y);
}

TEST_P(CameraScreens, ARayStartsInFrontOfTheCanvasAndPointsIntoTheScreen) {
    // An off-centre point, so swapped or mirrored axes would show. On the 1920 x 1080 screen it
    // lands at x = 576, inside the left bar that ends at 656.25, so rays must also work outside
    // the canvas.
    const Vec2 screen{GetParam().w * 0.3f, GetParam().h * 0.8f};
    const Ray r = cam.screenPointToRay(screen);
    const Vec3 onCanvas = cam.screenToWorld({screen.x, screen.y, 0});
    EXPECT_FLOAT_EQ(r.origin.x, onCanvas.x);
    EXPECT_FLOAT_EQ(r.origin.y, onCanvas.y);
    // A negative start combined with direction +z means the ray travels towards the canvas plane
    // at z = 0.
    EXPECT_LT(r.origin.z, 0.f);
    EXPECT_EQ(r.direction, (Vec3{0, 0, 1}));
}
// The sizes cover screens limited by width (TallPhone), by height (Square, Landscape) and ones
// that match the reference shape exactly (Reference, SmallPhone, Tiny).
INSTANTIATE_TEST_SUITE_P(Screens, CameraScreens,
                         ::testing::Values(ScreenSize{"Reference", 1080, 1920}, ScreenSize{"SmallPhone", 720, 1280},
                                           ScreenSize{"TallPhone", 1080, 2400}, ScreenSize{"Square", 1000, 1000},
                                           ScreenSize{"Landscape", 1920, 1080}, ScreenSize{"Tiny", 9, 16}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Camera, ATallPhoneGetsBarsAboveAndBelow) {
    Camera cam;
    cam.setScreenSize(1080, 2400);
    // Width allows a scale of 1080/1080 = 1 and height 2400/1920 = 1.25; the smaller wins. The
    // spare 2400 - 1920 = 480 pixels are split into two bars of 240.
    EXPECT_FLOAT_EQ(cam.scale(), 1.f);
    EXPECT_FLOAT_EQ(cam.offset().x, 0.f);
    EXPECT_FLOAT_EQ(cam.offset().y, 240.f);
    const Vec3 w = cam.screenToWorld({540, 240, 0});  // top of the canvas
    EXPECT_FLOAT_EQ(w.x, 0.f);
    EXPECT_FLOAT_EQ(w.y, 960.f);
}

// Screens of every shape a phone, a tablet or a window has, with and without
// a notch and a home bar: the design area fits inside the safe area, centred
// in it, and the canvas is the safe area in world units.
struct SafeAreaCase {
    const char* name;
    int w, h;
    // Insets are in screen pixels, while the canvas below is in world units.
    SafeInsets safe;
    // For PhoneWithNotchAndHomeBar the safe height is 2532 - 141 - 102 = 2289 pixels and the scale
    // 1170/1080 = 1.0833, so the canvas is 2289 / 1.0833 = 2112.9 units high.
    Vec2 canvas;  // worked out by hand
};
void PrintTo(const SafeAreaCase& c, std::ostream* os) { *os << c.name; }

class CameraSafeArea : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(CameraSafeArea, TheDesignAreaFitsTheSafeAreaAndTheCanvasIsIt) {
    const SafeAreaCase& c = GetParam();
    Camera cam;
    cam.setScreenSize(c.w, c.h, c.safe);
    // The expected sizes are rounded to one decimal, hence the wide tolerance.
    EXPECT_NEAR(cam.canvasSize().x, c.canvas.x, 0.05f);
    EXPECT_NEAR(cam.canvasSize().y, c.canvas.y, 0.05f);
    // The canvas's corners are the safe area's, on the screen.
    const Vec3 topLeft = cam.worldToScreen({-c.canvas.x / 2, c.canvas.y / 2, 0});
    const Vec3 bottomRight = cam.worldToScreen({c.canvas.x / 2, -c.canvas.y / 2, 0});
    // World (0, 0) is the centre of the safe area, not of the screen. With 141 pixels cut from the
    // top and 102 from the bottom it sits at y = 1285.5 instead of 1266, and only then do both
    // corners match their insets.
    EXPECT_NEAR(topLeft.x, c.safe.left, 0.05f);
    EXPECT_NEAR(topLeft.y, c.safe.top, 0.05f);
    EXPECT_NEAR(bottomRight.x, c.w - c.safe.right, 0.05f);
    EXPECT_NEAR(bottomRight.y, c.h - c.safe.bottom, 0.05f);
    // The whole screen is the safe area and its insets.
    const Vec3 screenTopLeft = cam.worldToScreen({cam.screenMin().x, cam.screenMax().y, 0});
    // screenMin and screenMax are world positions, so the bottom of the screen is the smaller y
    // and each corner mixes one value from each.
    const Vec3 screenBottomRight = cam.worldToScreen({cam.screenMax().x, cam.screenMin().y, 0});
    EXPECT_NEAR(screenTopLeft.x, 0, 0.05f);
    EXPECT_NEAR(screenTopLeft.y, 0, 0.05f);
    EXPECT_NEAR(screenBottomRight.x, c.w, 0.05f);
    EXPECT_NEAR(screenBottomRight.y, c.h, 0.05f);
}
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraSafeArea,
    ::testing::Values(SafeAreaCase{"Reference", 1080, 1920, {}, {1080, 1920}},
                      SafeAreaCase{"Phone19_5x9", 1170, 2532, {}, {1080, 2337.2f}},
                      SafeAreaCase{"PhoneWithNotchAndHomeBar", 1170, 2532, {141, 0, 102, 0}, {1080, 2112.9f}},
                      SafeAreaCase{"Tablet3x4", 1536, 2048, {}, {1440, 1920}},
                      SafeAreaCase{"Landscape16x9", 1920, 1080, {}, {3413.3f, 1920}},
                      SafeAreaCase{"Landscape21x9WithSideNotch", 2520, 1080, {0, 0, 63, 132}, {4508.3f, 1920}},
                      SafeAreaCase{"Tall9x21", 900, 2100, {}, {1080, 2520}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Camera, InsetsThatLeaveNoRoomAreIgnored) {
    Camera cam;
    // 150 + 100 exceeds the height of 200, so the whole set of insets is dropped and the full
    // screen is used: the scale is 100/1080 and the canvas height 200 x 1080/100 = 2160.
    cam.setScreenSize(100, 200, {150, 0, 100, 0});
    EXPECT_EQ(cam.safeInsets(), SafeInsets{});
    EXPECT_FLOAT_EQ(cam.canvasSize().y, 2160.f);
    // One negative inset is enough to discard the set.
    cam.setScreenSize(100, 200, {-5, 0, 0, 0});
    EXPECT_EQ(cam.safeInsets(), SafeInsets{});
}

// ---------------------------------------------------------------------------
// Touch tracker
// ---------------------------------------------------------------------------

std::vector<TouchPhase> phases(const Input& in) {
    // Keeps the order of in.touches, so comparing the result also checks the order of the fingers.
    std::vector<TouchPhase> out;
    for (const Touch& t : in.touches) out.push_back(t.phase);
    return out;
}

TEST(TouchTracker, ADownAndUpBetweenTwoFramesStillBeginsThenEnds) {
    TouchTracker tracker;
    Input in;
    tracker.down(0, {100, 200});
    // This position is never reported: Began shows where the finger went down and Ended where it
    // came up.
    tracker.move(0, {110, 210});
    tracker.up(0, {120, 230});
    tracker.buildFrame(in);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches[0].position, (Vec2{100, 200})) << "where the finger went down";
    // No new event has arrived, yet the held-back up is delivered now. The touch count stays at
    // one because each build replaces the previous list.
    tracker.buildFrame(in);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[0].position, (Vec2{120, 230})) << "where it came up";
    // Ended is reported for one frame only, after which the finger is forgotten.
    tracker.buildFrame(in);
    EXPECT_TRUE(in.touches.empty());
    EXPECT_FALSE(tracker.anyDown());
}

TEST(TouchTracker, MovedOnlyInFramesWhereTheFingerMoved) {
    TouchTracker tracker;
    Input in;
    struct Step {
        bool move;
        Vec2 to;
        TouchPhase expected;
    };
    // Finger 3 is the only touch, at index 0, so the fingerId check below can't pass by returning
    // the index.
    tracker.down(3, {10, 10});
    const Step steps[] = {{false, {}, TouchPhase::Began},
                          {false, {}, TouchPhase::Stationary},
                          {true, {15, 10}, TouchPhase::Moved},
                          {true, {15, 10}, TouchPhase::Stationary},  // moved to where it already was
                          {false, {}, TouchPhase::Stationary},
                          {true, {15, 40}, TouchPhase::Moved},
                          {true, {16, 41}, TouchPhase::Moved}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Events go in before the frame is built, so each step's phase describes what happened
        // since the previous build.
        if (steps[i].move) tracker.move(3, steps[i].to);
        tracker.buildFrame(in);
        ASSERT_EQ(in.touches.size(), 1u) << i;
        EXPECT_EQ(in.touches[0].phase, steps[i].expected) << "frame " << i;
        EXPECT_EQ(in.touches[0].fingerId, 3);
    }
    EXPECT_EQ(in.touches[0].position, (Vec2{16, 41}));
}

TEST(TouchTracker, FingersKeepTheirOwnPhases) {
    TouchTracker tracker;
    Input in;
    tracker.down(0, {0, 0});
    tracker.buildFrame(in);
    // Finger 1's down arrives before finger 0's move, but finger 0 is still listed first: the list
    // does not follow the order of events.
    tracker.down(1, {50, 50});
    tracker.move(0, {5, 0});
    tracker.buildFrame(in);
    EXPECT_EQ(phases(in), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Began}));
    // Lifting and cancelling end a touch with different phases, and both leave the list on the
    // following build.
    tracker.up(0, {5, 0});
    tracker.cancel(1);
    tracker.buildFrame(in);
    EXPECT_EQ(phases(in), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Cancelled}));
    tracker.buildFrame(in);
    EXPECT_TRUE(in.touches.empty());
}

TEST(TouchTracker, TwoQuickTapsOfOneFingerBetweenTwoFramesStayTwoTaps) {
    // A stalled frame: down, up, down, up all arrive before the next one.
    TouchTracker tracker;
    Input in;
    tracker.down(0, {10, 10});
    tracker.up(0, {10, 10});
    tracker.down(0, {20, 20});
    tracker.up(0, {20, 20});
    std::vector<std::pair<TouchPhase, Vec2>> seen;
    // Four phases need four frames; the two extra ones show that nothing is reported twice.
    for (int frame = 0; frame < 6; ++frame) {
        tracker.buildFrame(in);
        ASSERT_LE(in.touches.size(), 1u) << "one phase per finger a frame";
        for (const Touch& t : in.touches) seen.push_back({t.phase, t.position});
    }
    // The second Began has to wait until the first tap's Ended is out, and each tap keeps its own
    // position.
    const std::vector<std::pair<TouchPhase, Vec2>> expected{{TouchPhase::Began, {10, 10}},
                                                            {TouchPhase::Ended, {10, 10}},
                                                            {TouchPhase::Began, {20, 20}},
                                                            {TouchPhase::Ended, {20, 20}}};
    EXPECT_EQ(seen, expected);
}

TEST(TouchTracker, AnUpForAFingerThatIsNotDownIsIgnored) {
    TouchTracker tracker;
    Input in;
    tracker.up(7, {1, 1});
    // A move without a down must not start a touch either.
    tracker.move(7, {2, 2});
    tracker.buildFrame(in);
    EXPECT_TRUE(in.touches.empty());
}

}  // namespace
}  // namespace qw
