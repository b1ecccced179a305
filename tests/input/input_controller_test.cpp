// The input controller on a bare scene: the frame rate it asks for when it
// starts, and the singleton it sets and clears.
#include "input/input_controller.h"

#include <gtest/gtest.h>

#include "engine/scene.h"

namespace qw {
namespace {

TEST(InputController, AsksFor120FramesASecondWhenItStarts) {
    Log log;
    Scene scene{log, nullptr};
    InputController& ic = scene.create("InputController").add<InputController>();
    const int before = scene.targetFrameRate;
    EXPECT_NE(before, 120) << "the scene's own rate, until the controller starts";
    EXPECT_EQ(InputController::instance, nullptr);
    scene.runStarts();
    EXPECT_EQ(scene.targetFrameRate, 120);
    EXPECT_EQ(InputController::instance, &ic);
    // The rate holds for the whole game: frames, touches and all.
    scene.input().touches = {Touch{0, {540, 960}, TouchPhase::Began}};
    scene.frame(1.f / 120);
    scene.input().touches = {};
    scene.frame(1.f / 120);
    EXPECT_EQ(scene.targetFrameRate, 120);
}

TEST(InputController, ClearsTheSingletonWhenDestroyedButNotAnotherOnes) {
    Log log;
    Scene scene{log, nullptr};
    GameObject& first = scene.create("First");
    InputController& one = first.add<InputController>();
    scene.runStarts();
    ASSERT_EQ(InputController::instance, &one);
    GameObject& second = scene.create("Second");
    InputController& two = second.add<InputController>();
    scene.runStarts();
    ASSERT_EQ(InputController::instance, &two);
    scene.destroyImmediate(first.id());
    EXPECT_EQ(InputController::instance, &two) << "the older one leaves the newer one in place";
    scene.destroyImmediate(second.id());
    EXPECT_EQ(InputController::instance, nullptr);
}

}  // namespace
}  // namespace qw
