// Timed sequences: where in the frame each kind of wait resumes, and that a
// sequence ends with its owner.
#include "engine/sequence.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace qw::test {
namespace {

using Sequences = EngineTest;

// Sets a flag when the coroutine's frame is destroyed, finished or not.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Sequence steps(Journal& j, Scene& s, WaitRequest wait, int count) {
    for (int i = 1; i <= count; ++i) {
        j.note("step " + std::to_string(i) + "@" + std::to_string(s.frameCount()));
        if (i == count) break;
        switch (wait.kind) {
            case WaitKind::Seconds: co_await WaitSeconds{wait.seconds}; break;
            case WaitKind::NextFrame: co_await NextFrame{}; break;
            case WaitKind::EndOfFrame: co_await EndOfFrame{}; break;
            case WaitKind::None: break;
        }
    }
}

TEST_F(Sequences, TheFirstStepRunsAtOnce) {
    Probe& owner = probeObject("owner");
    scene->startSequence(owner.id(), steps(journal, *scene, {WaitKind::NextFrame, 0}, 3));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"step 1@0"}));
}

struct PhaseCase {
    const char* name;
    WaitRequest wait;
    float dt;
    // The second step's frame and the journal lines just around it.
    uint64_t frame;
    const char* lineBefore;
    const char* lineAfter;
};

class SequencePhases : public EngineTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(SequencePhases, ResumeInTheirPhaseOfTheFrame) {
    const PhaseCase& c = GetParam();
    Probe& owner = probeObject("owner");
    // The owner's update marks the per-frame handlers; a value tween it asks
    // for every frame marks the tween step; the render marks itself.
    owner.onUpdate = [&](Probe& p) {
        TweenDef t;
        t.target = p.gameObjectId();
        t.kind = TweenKind::Value;
        t.onUpdate = valueCall<&Probe::TakeFloat>(p);
        t.duration = 10;
        p.scene().tween(t);
    };
    scene->runStarts();
    scene->startSequence(owner.id(), steps(journal, *scene, c.wait, 3));
    for (int i = 0; i < 40; ++i)
        scene->frame(c.dt, [&] { journal.note("render@" + std::to_string(scene->frameCount())); });
    const std::string step2 = "step 2@" + std::to_string(c.frame);
    const int at = journal.indexOf(step2);
    ASSERT_GT(at, 0) << step2;
    ASSERT_LT(at + 1, static_cast<int>(journal.lines.size()));
    EXPECT_EQ(journal.lines[at - 1], c.lineBefore);
    EXPECT_EQ(journal.lines[at + 1], c.lineAfter);
    EXPECT_EQ(journal.countPrefix("step 2@"), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Waits, SequencePhases,
    ::testing::Values(
        // Due sequences come after the per-frame handlers and before the tweens.
        PhaseCase{"NextFrame", {WaitKind::NextFrame, 0}, 1.f / 60, 1, "Update owner@1", "call owner TakeFloat"},
        PhaseCase{"WaitQuarterSecondAt60", {WaitKind::Seconds, 0.25}, 1.f / 60, 15, "Update owner@15",
                  "call owner TakeFloat"},
        PhaseCase{"WaitPointThreeAt10", {WaitKind::Seconds, 0.3}, 0.1f, 3, "Update owner@3", "call owner TakeFloat"},
        // End of frame: after the render, before the next frame's handlers.
        PhaseCase{"EndOfFrame", {WaitKind::EndOfFrame, 0}, 1.f / 60, 1, "render@1", "Update owner@2"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Sequences, EachWaitTakesItsOwnFrames) {
    Probe& owner = probeObject("owner");
    owner.updates = false;
    auto seq = [](Journal& j, Scene& s) -> Sequence {
        j.note("a@" + std::to_string(s.frameCount()));
        co_await NextFrame{};
        j.note("b@" + std::to_string(s.frameCount()));
        co_await NextFrame{};
        j.note("c@" + std::to_string(s.frameCount()));
        co_await EndOfFrame{};
        j.note("d@" + std::to_string(s.frameCount()));
        co_await WaitSeconds{0.1};
        j.note("e@" + std::to_string(s.frameCount()));
    };
    frames(2);
    Journal marks;
    scene->startSequence(owner.id(), seq(marks, *scene));
    frames(20);
    // 0.1 s after frame 4 at 60 frames per second is frame 10.
    EXPECT_EQ(marks.lines, (std::vector<std::string>{"a@2", "b@3", "c@4", "d@4", "e@10"}));
}

TEST_F(Sequences, OneStartedByAFrameHandlerWaitsForTheNextFrame) {
    Probe& owner = probeObject("owner");
    Journal marks;
    owner.onUpdate = [&](Probe& p) {
        if (p.scene().frameCount() == 3) p.scene().startSequence(p.id(), steps(marks, p.scene(), {WaitKind::NextFrame, 0}, 3));
    };
    frames(8);
    EXPECT_EQ(marks.lines, (std::vector<std::string>{"step 1@3", "step 2@4", "step 3@5"}));
}

struct OwnerEndCase {
    const char* name;
    int how;      // 0 immediate, 1 end of frame, 2 after 0.05 s, 3 from inside the sequence
    int resumes;  // steps taken in all: one at start, then one per frame until the owner goes
};

class SequenceOwnerEnds : public EngineTest, public ::testing::WithParamInterface<OwnerEndCase> {};

TEST_P(SequenceOwnerEnds, TheSequenceIsNotResumedAndItsFrameIsFreed) {
    Probe& owner = probeObject("owner");
    owner.updates = false;
    const ObjectId ownerId = owner.gameObjectId();
    bool freed = false;
    int resumed = 0;
    const int how = GetParam().how;
    auto seq = [](Scene& s, ObjectId self, bool* freedFlag, int* count, bool destroySelf) -> Sequence {
        FrameGuard guard{freedFlag};
        for (;;) {
            ++*count;
            if (destroySelf && *count == 3) s.destroyImmediate(self);
            co_await NextFrame{};
        }
    };
    const SequenceHandle h = scene->startSequence(owner.id(), seq(*scene, ownerId, &freed, &resumed, how == 3));
    frames(2);
    EXPECT_EQ(resumed, 3);
    switch (how) {
        case 0: scene->destroyImmediate(ownerId); break;
        case 1: scene->destroy(ownerId); break;
        case 2: scene->destroy(ownerId, 0.05f); break;
        case 3: break;
    }
    frames(10);
    EXPECT_EQ(resumed, GetParam().resumes);
    EXPECT_EQ(scene->get(ownerId), nullptr);
    EXPECT_FALSE(scene->isRunning(h));
    EXPECT_TRUE(freed) << "the coroutine frame is destroyed with its owner";
}
INSTANTIATE_TEST_SUITE_P(Ways, SequenceOwnerEnds,
                         // Started at frame 0, the owner goes after frame 2 (at once),
                         // at the end of frame 3, at the end of frame 5 (2/60 s + 0.05 s),
                         // or inside its own third step.
                         ::testing::Values(OwnerEndCase{"Immediate", 0, 3}, OwnerEndCase{"EndOfFrame", 1, 4},
                                           OwnerEndCase{"Delayed", 2, 6}, OwnerEndCase{"FromInside", 3, 3}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Sequences, OnesStillWaitingAreFreedWithTheScene) {
    Probe& owner = probeObject("owner");
    bool freed = false;
    auto seq = [](bool* flag) -> Sequence {
        FrameGuard guard{flag};
        co_await WaitSeconds{100};
    };
    scene->startSequence(owner.id(), seq(&freed));
    frames(2);
    EXPECT_FALSE(freed);
    scene.reset();
    EXPECT_TRUE(freed);
}

TEST_F(Sequences, HandlesCompareAndStopRunningWhenTheSequenceEnds) {
    Probe& owner = probeObject("owner");
    owner.updates = false;
    EXPECT_TRUE(SequenceHandle{}.isNone());
    const SequenceHandle a = scene->startSequence(owner.id(), steps(journal, *scene, {WaitKind::NextFrame, 0}, 3));
    const SequenceHandle b = scene->startSequence(owner.id(), steps(journal, *scene, {WaitKind::Seconds, 1.0}, 2));
    const SequenceHandle copy = a;
    EXPECT_FALSE(a.isNone());
    EXPECT_NE(a, b);
    EXPECT_EQ(copy, a);
    EXPECT_TRUE(scene->isRunning(a));
    EXPECT_TRUE(scene->isRunning(b));
    frames(1);
    EXPECT_TRUE(scene->isRunning(a)) << "a has one more step";
    frames(1);
    EXPECT_FALSE(scene->isRunning(a)) << "a took its last step in frame 2";
    EXPECT_TRUE(scene->isRunning(b));
    scene->stopSequence(b);
    EXPECT_FALSE(scene->isRunning(b));
    frames(120);
    EXPECT_EQ(journal.countPrefix("step 2@"), 1) << "only a's second step; b was stopped";
    EXPECT_FALSE(scene->isRunning(SequenceHandle{}));
}

TEST_F(Sequences, AFinishedSequenceIsDoneAtOnce) {
    Probe& owner = probeObject("owner");
    const SequenceHandle h = scene->startSequence(owner.id(), steps(journal, *scene, {WaitKind::None, 0}, 1));
    EXPECT_FALSE(scene->isRunning(h));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"step 1@0"}));
}

}  // namespace
}  // namespace qw::test
