// The frame loop of a runtime with a real clock: a still scene draws nothing
// once it has settled and runs no frames either; every kind of change brings
// frames and a drawn picture; a long sleep never makes anything jump; hidden,
// the game runs nothing and its sound is paused.
#include "backends/frame_loop.h"

#include <algorithm>
#include <cmath>

#include "backends/headless/recording_audio.h"
#include "engine/engine_fixture.h"
#include "engine/ui/scroll_rect.h"

namespace qw::test {
namespace {

class FrameLoopTest : public UiTest {
public:
    using UiTest::scene;
    using UiTest::screenOf;
    FrameLoopTest() : loop(engine) {
        platform.audio = &audio;
        scene().targetFrameRate = 60;
        GameObject& l = scene().create("Caption", canvas);
        label = &l.add<Label>();
        label->text = "Still";
        ok = button("Ok", {0, -300});
    }

    // Plays the runtime's part for `seconds` of its clock: sleeps as long as
    // the loop says, wakes it, and runs the frames it asks for.
    void live(double seconds) {
        const double end = now + seconds;
        for (int guard = 0; guard < 100000; ++guard) {
            const double wait = loop.timeout(now);
            if (now + wait > end) break;
            now += wait;
            loop.wake(now);
            if (beforeNextWake) std::exchange(beforeNextWake, nullptr)();
            if (loop.step(now, [&] { ++drawn; })) ++presented;
        }
        now = end;
    }
    // What happens in the runtime when a finger taps at `at` (down, a frame, up).
    void tapAt(Vec2 at) {
        loop.wake(now);
        engine.touches().down(0, at);
        loop.inputArrived();
        live(0.05);
        engine.touches().up(0, at);
        loop.inputArrived();
    }
    int framesIn(double seconds) {
        const uint64_t before = loop.framesRun();
        live(seconds);
        return static_cast<int>(loop.framesRun() - before);
    }
    int drawsIn(double seconds) {
        const int before = drawn;
        live(seconds);
        return drawn - before;
    }

    RecordingAudioDevice audio;
    FrameLoop loop;
    double now = 1000;  // the runtime's clock starts anywhere
    int drawn = 0, presented = 0;
    std::function<void()> beforeNextWake;  // runs once, right after the next wake
    Label* label = nullptr;
    Made ok;
};

TEST_F(FrameLoopTest, AStillSceneDrawsOnceAndThenRunsNothing) {
    live(0.5);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(loop.settled());
    EXPECT_EQ(framesIn(30), 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(loop.timeout(now), FrameLoop::kForever);
}

TEST_F(FrameLoopTest, InputThatChangesNothingRunsAFrameButDrawsNothing) {
    live(1);
    loop.inputArrived();  // a key nobody listens to
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_EQ(drawn, 1);
}

// Each kind of change, made to a settled scene, brings at least one drawn
// frame; then the scene settles again and the drawing stops.
struct ChangeCase {
    const char* name;
    std::function<void(FrameLoopTest&)> change;
    double watch;   // seconds to live after the change
    int minDraws;   // drawn frames expected in that time, at least
};

class FrameLoopChanges : public FrameLoopTest, public ::testing::WithParamInterface<ChangeCase> {};

Sequence changeLater(Label* label, double seconds) {
    co_await WaitSeconds{seconds};
    label->text = "Later";
}
Sequence changeAtEndOfFrame(Label* label) {
    co_await EndOfFrame{};
    label->text = "After the render";
}

const ChangeCase kChanges[] = {
    {"Tween", [](FrameLoopTest& t) {
         auto& f = t;
         f.scene().tween(tweenTo(TweenKind::Scale, f.scene().find("Canvas/Caption")->id(), {2, 2, 1}, 0.5f));
     }, 1.0, 25},
    {"DelayedTween", [](FrameLoopTest& t) {
         auto& f = t;
         f.scene().tween(tweenTo(TweenKind::Scale, f.scene().find("Canvas/Caption")->id(), {2, 2, 1}, 0.5f, 2.f));
     }, 3.0, 25},
    {"SequenceAfterSeconds", [](FrameLoopTest& t) {
         auto& f = t;
         GameObject* c = f.scene().find("Canvas/Caption");
         f.scene().startSequence(c->get<Label>()->id(), changeLater(c->get<Label>(), 3.0));
     }, 4.0, 1},
    {"TextChangedAfterTheRender", [](FrameLoopTest& t) {
         auto& f = t;
         GameObject* c = f.scene().find("Canvas/Caption");
         f.scene().startSequence(c->get<Label>()->id(), changeAtEndOfFrame(c->get<Label>()));
     }, 0.5, 1},
    {"DeferredDestruction", [](FrameLoopTest& t) {
         auto& f = t;
         f.scene().destroy(f.scene().find("Canvas/Caption")->id(), 2.0f);
     }, 3.0, 1},
    {"TapOnAButton", [](FrameLoopTest& t) {
         auto& f = t;
         f.tapAt(f.screenOf(f.scene().find("Canvas/Ok")->id()));
     }, 0.5, 2},  // pressed shade on, then off
    {"CaretOfAFocusedField", [](FrameLoopTest& t) {
         auto& f = t;
         GameObject& o = f.scene().create("Field", f.scene().find("Canvas")->id());
         o.rect.sizeDelta = {600, 120};
         o.add<InputField>().focus();
     }, 3.0, 6},  // on and off every half second
    {"WindowExposed", [](FrameLoopTest& t) { t.loop.pictureLost(); }, 0.5, 1},
    {"Particles", [](FrameLoopTest& t) {
         auto& f = t;
         GameObject& o = f.scene().create("Confetti", f.scene().find("Canvas")->id());
         auto& fx = o.add<ParticleEffect>();
         fx.duration = 0.5f;
         fx.play();
     }, 5.0, 60},
};

TEST_P(FrameLoopChanges, ChangeDrawsThenSettles) {
    const ChangeCase& c = GetParam();
    live(1);
    ASSERT_TRUE(loop.settled());
    const int drawsBefore = drawn;
    beforeNextWake = [&] { c.change(*this); };
    loop.inputArrived();  // the change is made as the runtime wakes
    live(c.watch);
    EXPECT_GE(drawn - drawsBefore, c.minDraws);
    if (std::string(c.name) != "CaretOfAFocusedField") {
        live(5);  // whatever moved has stopped by now
        EXPECT_TRUE(loop.settled());
        EXPECT_EQ(drawsIn(30), 0);
    } else {
        // A blinking caret wakes the loop twice a second, no more.
        EXPECT_LE(framesIn(10), 22);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameLoopChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(FrameLoopTest, ATimerFiresOnTimeAfterASleep) {
    live(1);
    std::vector<double> at;
    ok.button->listeners.push_back([&] { at.push_back(scene().time()); });
    Probe& p = scene().create("Timer", canvas).add<Probe>();
    live(0.1);
    scene().invoke(call<&Probe::Ping>(p), 5.0f);
    const double asked = scene().time();
    loop.inputArrived();
    live(0.1);
    EXPECT_EQ(p.callsTo("Ping").size(), 0u);
    live(6);
    ASSERT_EQ(p.callsTo("Ping").size(), 1u);
    EXPECT_NEAR(p.callsTo("Ping")[0].time - asked, 5.0, 1.0 / 60 + 1e-6);
    EXPECT_LE(loop.framesRun(), 8u);  // the first screen, the change, the timer: not 6 s of frames
}

TEST_F(FrameLoopTest, ATweenStartedAfterTenSecondsIdleRunsItsFullLength) {
    GameObject* caption = scene().find("Canvas/Caption");
    ok.button->listeners.push_back(
        [&] { scene().tween(tweenTo(TweenKind::Scale, caption->id(), {2, 2, 1}, 1.0f, 0, Curve::Linear)); });
    live(10);
    ASSERT_TRUE(loop.settled());
    tapAt(screenOf(ok.id));
    live(0.5);
    const float halfway = caption->rect.localScale.x;
    EXPECT_GT(halfway, 1.3f);
    EXPECT_LT(halfway, 1.7f);
    live(0.6);
    EXPECT_FLOAT_EQ(caption->rect.localScale.x, 2.f);
    EXPECT_EQ(*ok.presses, 1);
}

TEST_F(FrameLoopTest, ATweenStartedByCodeRightAfterTheWakeRunsItsFullLength) {
    GameObject* caption = scene().find("Canvas/Caption");
    live(10);
    loop.wake(now);
    scene().tween(tweenTo(TweenKind::Scale, caption->id(), {2, 2, 1}, 1.0f, 0, Curve::Linear));
    loop.inputArrived();
    live(0.5);
    EXPECT_GT(caption->rect.localScale.x, 1.3f);
    EXPECT_LT(caption->rect.localScale.x, 1.7f);
}

TEST_F(FrameLoopTest, HiddenRunsNothingPausesTheSoundAndGoesOnWhereItWas) {
    GameObject* caption = scene().find("Canvas/Caption");
    live(1);
    loop.wake(now);
    scene().tween(tweenTo(TweenKind::Scale, caption->id(), {2, 2, 1}, 1.0f, 0, Curve::Linear));
    loop.inputArrived();
    live(0.5);
    const float before = caption->rect.localScale.x;
    loop.setHidden(true);
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(loop.timeout(now), FrameLoop::kForever);
    const int draws = drawn;
    EXPECT_EQ(framesIn(60), 0);
    EXPECT_EQ(drawn, draws);
    EXPECT_FLOAT_EQ(caption->rect.localScale.x, before);
    EXPECT_GT(before, 1.3f);
    EXPECT_LT(before, 1.7f);

    loop.setHidden(false);
    EXPECT_FALSE(audio.paused());
    live(1.0 / 60);
    EXPECT_GE(drawn, draws + 1);  // drawn afresh at once
    EXPECT_NEAR(caption->rect.localScale.x, before, 0.05f);
    live(0.6);
    EXPECT_FLOAT_EQ(caption->rect.localScale.x, 2.f);
}

TEST_F(FrameLoopTest, WhileSomethingMovesFramesComeAtTheTargetRate) {
    live(1);
    loop.wake(now);
    scene().tween(tweenTo(TweenKind::Rotate, scene().find("Canvas/Caption")->id(), {0, 0, 90}, 1.0f));
    loop.inputArrived();
    const int frames = framesIn(1.0);
    EXPECT_GE(frames, 58);
    EXPECT_LE(frames, 62);
}

// The runtime's part as the desktop plays it, on a clock whose every sleep
// ends `late` seconds after it was asked to: the whole milliseconds asleep
// until an event, then short sleeps up to the deadline (FrameLoop::coarseWaitMs).
// Returns the frames run in `seconds`.
int framesSleepingAsTheDesktop(FrameLoop& loop, double& now, double seconds, double late) {
    const uint64_t before = loop.framesRun();
    const double end = now + seconds;
    while (now < end) {
        const double wait = loop.timeout(now);
        if (wait == FrameLoop::kForever) break;
        const double deadline = now + wait;
        if (const int ms = FrameLoop::coarseWaitMs(wait); ms > 0) now += ms / 1000.0 + late;
        while (now < deadline) now += std::min(deadline - now, FrameLoop::kFineSleep) + late;
        loop.wake(now);
        loop.step(now, [] {});
    }
    return static_cast<int>(loop.framesRun() - before);
}

// While something moves, 120 frames a second come in 120 a second of the
// loop's own clock, though every sleep of the runtime wakes a little late and
// frames take their time; the scene's clock keeps up with the runtime's.
TEST_F(FrameLoopTest, WhileSomethingMovesTheFramesHoldTheirPaceThoughWakeUpsComeLate) {
    scene().targetFrameRate = 120;
    live(1);
    for (const double late : {0.0, 0.00005, 0.0003, 0.0008}) {
        loop.wake(now);
        scene().tween(tweenTo(TweenKind::Rotate, scene().find("Canvas/Caption")->id(), {0, 0, 90}, 3.0f));
        loop.inputArrived();
        framesSleepingAsTheDesktop(loop, now, 0.2, late);
        const double sceneBefore = scene().time();
        const int frames = framesSleepingAsTheDesktop(loop, now, 2.0, late);
        EXPECT_GE(frames, 239) << late * 1000 << " ms late";
        EXPECT_LE(frames, 241) << late * 1000 << " ms late";
        EXPECT_NEAR(scene().time() - sceneBefore, 2.0, 0.01) << late * 1000 << " ms late";
        live(3);
    }
    // Asleep, the same runtime does not wake 5,000 times a second: a timer
    // 0.4 s away is slept in one piece but for its last millisecond or two.
    EXPECT_EQ(FrameLoop::coarseWaitMs(0.4), 399);
    EXPECT_EQ(FrameLoop::coarseWaitMs(FrameLoop::kForever), -1);
    EXPECT_EQ(FrameLoop::coarseWaitMs(0.0015), 0);
}

// A browser runs a frame from inside the touch's end, where a button's press
// may open the keyboard or read the clipboard: the frame that takes the
// release runs there, even right after the last one.
TEST_F(FrameLoopTest, AFrameInsideTheGestureRunsEvenRightAfterTheLast) {
    live(1);
    loop.wake(now);
    scene().tween(tweenTo(TweenKind::Rotate, scene().find("Canvas/Caption")->id(), {0, 0, 90}, 1.0f));
    loop.inputArrived();
    ASSERT_TRUE(loop.step(now, [] {}));
    const uint64_t ran = loop.framesRun();
    engine.touches().down(0, screenOf(ok.id));
    loop.inputArrived();
    EXPECT_FALSE(loop.step(now + 0.004, [] {}));  // paced: too soon for the next
    EXPECT_EQ(loop.framesRun(), ran);
    loop.hurry();
    loop.step(now + 0.005, [] {});
    EXPECT_EQ(loop.framesRun(), ran + 1);
    // Only that one: the next waits for its time again.
    loop.inputArrived();
    loop.step(now + 0.006, [] {});
    EXPECT_EQ(loop.framesRun(), ran + 1);
}

TEST_F(FrameLoopTest, SettleRunsTheFirstScreenToItsEndWithoutDrawing) {
    GameObject* caption = scene().find("Canvas/Caption");
    caption->rect.localScale = {0, 1, 1};
    scene().tween(tweenTo(TweenKind::Scale, caption->id(), {1, 1, 1}, 0.3f));
    loop.settle(1.0);
    EXPECT_EQ(drawn, 0);
    EXPECT_FLOAT_EQ(caption->rect.localScale.x, 1.f);
    EXPECT_EQ(loop.timeout(now), 0.0);
    live(0.01);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(loop.settled());
}

TEST(PictureFingerprint, FollowsWhatIsDrawn) {
    Log log;
    Scene scene(log, nullptr);
    GameObject& o = scene.create("Box");
    Image& img = o.add<Image>();
    const uint64_t a = pictureFingerprint(scene);
    EXPECT_EQ(pictureFingerprint(scene), a);
    img.color = Color::red();
    const uint64_t b = pictureFingerprint(scene);
    EXPECT_NE(b, a);
    o.rect.anchoredPosition.x += 1;
    EXPECT_NE(pictureFingerprint(scene), b);
    o.rect.anchoredPosition.x -= 1;
    EXPECT_EQ(pictureFingerprint(scene), b);
    o.setActive(false);
    EXPECT_NE(pictureFingerprint(scene), b);
    scene.camera().setScreenSize(100, 200);
    o.setActive(true);
    EXPECT_NE(pictureFingerprint(scene), b);
}

}  // namespace
}  // namespace qw::test
