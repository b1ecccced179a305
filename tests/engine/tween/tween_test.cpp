// Tweens: exact end values, the curves, one running tween per kind and object,
// ping-pong, callbacks by name, destroyed targets and timing to the frame.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include <cmath>
#include <tuple>
#include <utility>

#include "engine/engine_fixture.h"

namespace qw {

// Found by argument lookup beside Curve, so test names and failures say the curve.
const char* curveName(Curve c) {
    switch (c) {
        case Curve::Linear: return "Linear";
        case Curve::EaseOutExpo: return "EaseOutExpo";
        case Curve::EaseOutBack: return "EaseOutBack";
        case Curve::EaseOutBounce: return "EaseOutBounce";
        case Curve::EaseOutBackGentle: return "EaseOutBackGentle";
    }
    // Only a value outside the listed enumerators gets here. The switch has no default label, so a
    // compiler that warns about unhandled enumerators can point out a newly added curve.
    return "unknown";
}
void PrintTo(Curve c, std::ostream* os) { *os << curveName(c); }

}  // namespace qw

namespace qw::test {
namespace {

using Tweens = EngineTest;

// Fields not set here, such as from, delay, pingPong and the two callbacks, keep their TweenDef
// defaults. Tests set them on the returned copy, which must happen before it goes to scene->tween.
// Which parts of `to` count depends on the kind: a value tween ends on to.x and a rotation on
// to.z.
TweenDef tweenOf(ObjectId target, TweenKind kind, Vec3 to, float duration, Curve curve = Curve::EaseOutExpo) {
    TweenDef d;
    d.target = target;
    d.kind = kind;
    d.to = to;
    d.duration = duration;
    d.curve = curve;
    return d;
}

// -- curves -----------------------------------------------------------------

struct CurvePoint {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    Curve curve;
    float t;
    float expected;
};

// Test names and failures show the case by its name.
void PrintTo(const CurvePoint& c, std::ostream* os) { *os << c.name; }

class CurveValues : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurveValues, MatchTheirDefinition) {
    const CurvePoint& p = GetParam();
    // The back curves follow 1 + (s + 1)(t - 1)^3 + s(t - 1)^2. For Gentle25, with s = 1.1, that
    // is 1 - 2.1 * 0.421875 + 1.1 * 0.5625 = 0.7328125. BounceRising lies on the first parabola:
    // 7.5625 * 0.2^2 = 0.3025.
    EXPECT_NEAR(ease(p.curve, p.t), p.expected, 1e-5f) << "t = " << p.t;
}
// Reference values of the standard curves: ease-out exponential is
// 1 - 2^(-10 t); ease-out-back overshoots with s = 1.70158; the bounce lands on
// 1 at t = 1/2.75, 2/2.75 and 2.5/2.75 and comes back to 0.75, 0.9375, 0.984375
// half-way between.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveValues,
    ::testing::Values(CurvePoint{"Linear25", Curve::Linear, 0.25f, 0.25f},
                      CurvePoint{"Linear70", Curve::Linear, 0.7f, 0.7f},
                      CurvePoint{"Expo10", Curve::EaseOutExpo, 0.1f, 0.5f},
                      CurvePoint{"Expo20", Curve::EaseOutExpo, 0.2f, 0.75f},
                      CurvePoint{"Expo50", Curve::EaseOutExpo, 0.5f, 0.96875f},
                      CurvePoint{"Back25", Curve::EaseOutBack, 0.25f, 0.8174097f},
                      CurvePoint{"Back50", Curve::EaseOutBack, 0.5f, 1.0876975f},
                      CurvePoint{"Back75", Curve::EaseOutBack, 0.75f, 1.0641366f},
                      CurvePoint{"Gentle25", Curve::EaseOutBackGentle, 0.25f, 0.7328125f},
                      CurvePoint{"Gentle50", Curve::EaseOutBackGentle, 0.5f, 1.0125f},
                      CurvePoint{"BounceRising", Curve::EaseOutBounce, 0.2f, 0.3025f},
                      CurvePoint{"BounceFirstLanding", Curve::EaseOutBounce, 1.f / 2.75f, 1.f},
                      CurvePoint{"BounceFirstTop", Curve::EaseOutBounce, 1.5f / 2.75f, 0.75f},
                      CurvePoint{"BounceSecondTop", Curve::EaseOutBounce, 2.25f / 2.75f, 0.9375f},
                      CurvePoint{"BounceLastTop", Curve::EaseOutBounce, 2.625f / 2.75f, 0.984375f}),
    [](const auto& tp) { return std::string(tp.param.name); });

class EveryCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(EveryCurve, StartsAtZeroAndEndsAtOneExactly) {
    // Equality rather than a tolerance, because a formula alone can miss its ends: 1 - 2^(-10 t)
    // at t = 1 is only 0.99902. A tween that stopped there would leave its object just short of
    // the target.
    EXPECT_EQ(ease(GetParam(), 0.f), 0.f);
    EXPECT_EQ(ease(GetParam(), 1.f), 1.f);
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(ease(GetParam(), -0.5f), 0.f);
    EXPECT_EQ(ease(GetParam(), 1.5f), 1.f);
}
// The curves are listed by hand, so a new enumerator is covered only once it is added here and
// given its own name in curveName.
INSTANTIATE_TEST_SUITE_P(Curves, EveryCurve,
                         ::testing::Values(Curve::Linear, Curve::EaseOutExpo, Curve::EaseOutBack, Curve::EaseOutBounce,
                                           Curve::EaseOutBackGentle),
                         [](const auto& tp) { return std::string(curveName(tp.param)); });

// The highest value a curve reaches, and where.
std::pair<float, float> peakOf(Curve c) {
    // Starting from 0 with a strict comparison keeps the earliest sample when several share the
    // maximum, so peakAt is the first place the peak is reached.
    float peak = 0, peakAt = 0;
    // Samples 1001 points, both ends included. A smooth maximum is flat at its top, so a step of
    // 0.001 misses the true peak by far less than the 1e-3 the callers allow.
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.f;
        if (ease(c, t) > peak) {
            peak = ease(c, t);
            peakAt = t;
        }
    }
    return {peak, peakAt};
}

TEST(EaseOutBack, OvershootsByTenPercentInTheMiddle) {
    const auto [peak, peakAt] = peakOf(Curve::EaseOutBack);
    // s = 1.70158 is the overshoot that peaks 10% past the end.
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    // The slope is zero at t = 1 - 2s / (3(s + 1)), which for s = 1.70158 is about 0.58. The wide
    // bounds only rule out a peak sitting at either end.
    EXPECT_GT(peakAt, 0.3f);
    EXPECT_LT(peakAt, 0.9f);
}

TEST(EaseOutBackGentle, OvershootsByUnderFivePercentInTheMiddle) {
    const auto [peak, peakAt] = peakOf(Curve::EaseOutBackGentle);
    // s = 1.1 peaks 4 s^3 / (27 (s + 1)^2) past the end.
    EXPECT_NEAR(peak, 1.0447f, 1e-3f);
    // With s = 1.1 the same slope condition puts the peak at about t = 0.65, a little later than
    // on the stronger curve.
    EXPECT_GT(peakAt, 0.3f);
    EXPECT_LT(peakAt, 0.9f);
}

// Checks a plain TweenDef, since tweenOf always writes the curve itself and would hide a changed
// default.
TEST(EaseOutExpo, IsTheDefaultCurve) { EXPECT_EQ(TweenDef{}.curve, Curve::EaseOutExpo); }

// -- end values ---------------------------------------------------------------

struct EndCase {
    const char* name;
    TweenKind kind;
    // Scale compares all three parts, MoveAnchored only x and y, Rotate only z, and Move takes it
    // as a world position.
    Vec3 to;
    Curve curve;
    float duration;
    bool nested;  // under a moved, rotated and scaled parent
};

// EngineTest already brings in the gtest test base, so the parameter comes through
// WithParamInterface. TestWithParam would add a second such base and make the class ambiguous.
class TweenEnds : public EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEnds, OnTheirTargetValue) {
    const EndCase& c = GetParam();
    // Keeps its default value in the cases that are not nested and is then handed to create as it
    // is, so no moved parent gets in the way of the exact world position check.
    ObjectId parent;
    if (c.nested) {
        GameObject& p = scene->create("parent");
        p.rect.anchoredPosition = {37.5f, -12.25f};
        p.rect.rotation = 30;
        p.rect.localScale = {1.5f, 0.75f, 1};
        parent = p.id();
    }
    GameObject& o = scene->create("o", parent);
    // Every start value differs from the targets in the table, so a tween that did nothing would
    // fail. Values such as 3.3 have no exact float form, which gives an interpolated end the
    // chance to miss its target by a rounding step.
    o.rect.anchoredPosition = {3.3f, 4.4f};
    o.rect.rotation = 10;
    o.rect.localScale = {0.3f, 0.3f, 0.3f};
    const TweenId id = scene->tween(tweenOf(o.id(), c.kind, c.to, c.duration, c.curve));
    // Truncation can drop a part frame, and the two extra frames make up for it: 0.2 s gives 12 +
    // 2 = 14 frames. A tween running clearly late would still be caught by the isRunning check.
    frames(static_cast<int>(c.duration * 60) + 2);
    EXPECT_FALSE(scene->tweens().isRunning(id));
    switch (c.kind) {
        case TweenKind::Scale: EXPECT_EQ(o.localScale(), c.to); break;
        case TweenKind::MoveAnchored: EXPECT_EQ(o.rect.anchoredPosition, c.to.xy()); break;
        // The angle is compared as stored, so 180 and -33.3 must arrive unchanged, not as an
        // equivalent angle a full turn away.
        case TweenKind::Rotate: EXPECT_EQ(o.rect.rotation, c.to.z); break;
        case TweenKind::Move: {
            const Vec3 w = o.worldPosition();
            if (c.nested) {  // through the parent's matrix and back: as close as floats allow
                EXPECT_NEAR(w.x, c.to.x, 1e-3f);
                EXPECT_NEAR(w.y, c.to.y, 1e-3f);
                EXPECT_NEAR(w.z, c.to.z, 1e-3f);
            } else {
                EXPECT_EQ(w, c.to);
            }
            break;
        }
        // A value tween changes nothing on the object that could be read back; its end is checked
        // through the update callback in ValueTweenEnds.
        case TweenKind::Value: break;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenEnds,
    ::testing::Values(EndCase{"Scale", TweenKind::Scale, {1.1f, 0.7f, 1.3f}, Curve::EaseOutExpo, 0.2f, false},
                      EndCase{"ScaleBack", TweenKind::Scale, {1, 1, 1}, Curve::EaseOutBack, 0.5f, false},
                      EndCase{"ScaleToZeroLinear", TweenKind::Scale, {0, 0, 0}, Curve::Linear, 0.2f, true},
                      EndCase{"MoveWorld", TweenKind::Move, {123.4f, -56.7f, 0}, Curve::EaseOutExpo, 0.5f, false},
                      EndCase{"MoveWorldNested", TweenKind::Move, {-310.1f, 77.7f, 2}, Curve::EaseOutBounce, 0.3f, true},
                      EndCase{"MoveAnchored", TweenKind::MoveAnchored, {-0.1f, 960.3f, 0}, Curve::EaseOutBack, 0.3f,
                              true},
                      EndCase{"Rotate", TweenKind::Rotate, {0, 0, 180}, Curve::EaseOutExpo, 1.f, false},
                      EndCase{"RotateBounce", TweenKind::Rotate, {0, 0, -33.3f}, Curve::EaseOutBounce, 0.4f, true}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct ValueRange {
    float from, to;
};

// "0.01 to 0.4"; as a test name "From0_01To0_4", "FromMinus540To0".
void PrintTo(const ValueRange& r, std::ostream* os) { *os << r.from << " to " << r.to; }
std::string rangeName(const ValueRange& r) {
    // Test names allow neither a sign nor a dot, so the sign becomes a word and the dot an
    // underscore. Stream output is used because it drops trailing zeros: 0.01 gives "0.01", where
    // std::to_string would give "0.010000".
    auto word = [](float v) {
        std::ostringstream out;
        out << std::abs(v);
        std::string s = out.str();
        for (char& ch : s)
            if (ch == '.') ch = '_';
        return (v < 0 ? "Minus" : "") + s;
    };
    return "From" + word(r.from) + "To" + word(r.to);
}

class ValueTweenEnds : public EngineTest, public ::testing::WithParamInterface<std::tuple<Curve, ValueRange>> {};

TEST_P(ValueTweenEnds, TheLastUpdatePassesExactlyTheEndValue) {
    const auto [curve, range] = GetParam();
    Probe& p = probeObject("p");
    // A value tween runs between two plain numbers: `from` has its own field, while the end
    // travels in the x part of `to`.
    TweenDef d = tweenOf(p.gameObjectId(), TweenKind::Value, {range.to, 0, 0}, 0.3f, curve);
    d.from = range.from;
    d.onUpdate = valueCall<&Probe::TakeFloat>(p);
    scene->tween(d);
    // Runs far past the 18 frames the tween needs, so an update sent after the end would show up
    // as a higher count.
    frames(60);
    const auto calls = p.callsTo("TakeFloat");
    // Must be an ASSERT, because the lines below call back() on the list, which is undefined when
    // it is empty.
    ASSERT_EQ(calls.size(), 18u) << "one update a frame for 0.3 s at 60 frames a second";
    EXPECT_EQ(std::get<float>(calls.back().arg), range.to);
    EXPECT_EQ(calls.back().frame, 18u);
}
// Among the ranges, ones where from + (to - from) * 1 is not `to` in floats.
INSTANTIATE_TEST_SUITE_P(CurvesAndRanges, ValueTweenEnds,
                         ::testing::Combine(::testing::Values(Curve::Linear, Curve::EaseOutExpo, Curve::EaseOutBack,
                                                              Curve::EaseOutBounce),
                                            ::testing::Values(ValueRange{0.01f, 0.4f}, ValueRange{0.4f, 0},
                                                              ValueRange{0.7f, 0.1f}, ValueRange{1.1f, 0.35f},
                                                              ValueRange{-540, 0})),
                         [](const auto& tp) {
                             return std::string(curveName(std::get<0>(tp.param))) + rangeName(std::get<1>(tp.param));
                         });

TEST_F(Tweens, AValueTweenFromHighToZeroEndsOnZero) {
    // The game deactivates a panel when its fade reaches exactly 0.
    Probe& p = probeObject("p");
    TweenDef d = tweenOf(p.gameObjectId(), TweenKind::Value, {0, 0, 0}, 0.3f);
    d.from = 0.4f;
    d.delay = 0.3f;
    d.onUpdate = valueCall<&Probe::TakeFloat>(p);
    scene->tween(d);
    // Delay and duration together take 0.6 s, or 36 frames, which leaves 14 frames in which a
    // stray late update would be seen.
    frames(50);
    const auto calls = p.callsTo("TakeFloat");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::get<float>(calls.back().arg), 0.f);
    // The small slack covers rounding in the scene time, which may land a hair below 0.3 on the
    // right frame.
    EXPECT_GE(calls.front().time + 1e-6, 0.3) << "nothing before the delay";
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_LE(std::get<float>(calls[i].arg), std::get<float>(calls[i - 1].arg)) << "ease-out expo never turns back";
}

// -- one tween per kind and object ------------------------------------------------

// The update a value tween of the case calls: none, TakeFloat or TakeAlpha.
enum class Update { None, Float, Alpha };

struct ReplaceCase {
    const char* name;
    TweenKind first, second;
    Update firstUpdate;
    Update secondUpdate;
    bool replaces;
};

class TweenReplacement : public EngineTest, public ::testing::WithParamInterface<ReplaceCase> {};

// The table spells out what counts as the same kind: Move and MoveAnchored replace each other, and
// two value tweens clash only when they call the same update method.
TEST_P(TweenReplacement, ANewTweenEndsTheRunningOneOfItsKindOnly) {
    const ReplaceCase& c = GetParam();
    Probe& p = probeObject("p");
    p.updates = false;
    Probe& watcher = probeObject("w");
    watcher.updates = false;
    // Each completion tells the watcher which tween it was.
    auto make = [&](TweenKind kind, Update update, Vec3 to, float duration, int which) {
        TweenDef d = tweenOf(p.gameObjectId(), kind, to, duration, Curve::Linear);
        if (update == Update::Float) d.onUpdate = valueCall<&Probe::TakeFloat>(p);
        if (update == Update::Alpha) d.onUpdate = valueCall<&Probe::TakeAlpha>(p);
        d.onComplete = call<&Probe::TakeInt>(watcher, which);
        return d;
    };
    const TweenId first = scene->tween(make(c.first, c.firstUpdate, {5, 5, 5}, 1.f, 1));
    frames(12);  // 0.2 s
    const TweenId second = scene->tween(make(c.second, c.secondUpdate, {2, 2, 2}, 0.2f, 2));
    // Checked before another frame runs: the replacement must take effect inside the tween call
    // itself, not at the next update.
    EXPECT_EQ(scene->tweens().isRunning(first), !c.replaces);
    EXPECT_TRUE(scene->tweens().isRunning(second));
    frames(90);
    std::vector<int> completed;
    for (const auto& call : watcher.callsTo("TakeInt")) completed.push_back(std::get<int>(call.arg));
    // The first tween would end at frame 60, the second starts after frame 12 and ends at frame
    // 24. Side by side they therefore complete as 2, 1. A replaced tween must not call its
    // completion at all, which leaves only 2.
    EXPECT_EQ(completed, (c.replaces ? std::vector<int>{2} : std::vector<int>{2, 1}));
}
INSTANTIATE_TEST_SUITE_P(
    Pairs, TweenReplacement,
    ::testing::Values(
        ReplaceCase{"ScaleThenScale", TweenKind::Scale, TweenKind::Scale, Update::None, Update::None, true},
        ReplaceCase{"MoveThenMove", TweenKind::Move, TweenKind::Move, Update::None, Update::None, true},
        ReplaceCase{"MoveThenAnchoredMove", TweenKind::Move, TweenKind::MoveAnchored, Update::None, Update::None, true},
        ReplaceCase{"RotateThenRotate", TweenKind::Rotate, TweenKind::Rotate, Update::None, Update::None, true},
        ReplaceCase{"ValueThenSameUpdate", TweenKind::Value, TweenKind::Value, Update::Float, Update::Float, true},
        ReplaceCase{"ScaleThenMove", TweenKind::Scale, TweenKind::Move, Update::None, Update::None, false},
        ReplaceCase{"MoveThenRotate", TweenKind::Move, TweenKind::Rotate, Update::None, Update::None, false},
        ReplaceCase{"ScaleThenValue", TweenKind::Scale, TweenKind::Value, Update::None, Update::Float, false},
        ReplaceCase{"ValueThenOtherUpdate", TweenKind::Value, TweenKind::Value, Update::Float, Update::Alpha, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Tweens, ATweenOnAnotherObjectIsNotEnded) {
    GameObject& a = scene->create("a");
    GameObject& b = scene->create("b");
    const TweenId ta = scene->tween(tweenOf(a.id(), TweenKind::Scale, {2, 2, 2}, 1.f));
    const TweenId tb = scene->tween(tweenOf(b.id(), TweenKind::Scale, {3, 3, 3}, 1.f));
    EXPECT_TRUE(scene->tweens().isRunning(ta));
    EXPECT_TRUE(scene->tweens().isRunning(tb));
    frames(70);
    EXPECT_EQ(a.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(b.localScale(), (Vec3{3, 3, 3}));
}

TEST_F(Tweens, ValueTweensWithDifferentUpdatesRunSideBySide) {
    Probe& p = probeObject("p");
    // The end values 1 and 100 are far apart, so callbacks swapped between the two tweens would
    // fail the final checks.
    TweenDef f = tweenOf(p.gameObjectId(), TweenKind::Value, {1, 0, 0}, 0.5f, Curve::Linear);
    f.onUpdate = valueCall<&Probe::TakeFloat>(p);
    TweenDef i = tweenOf(p.gameObjectId(), TweenKind::Value, {100, 0, 0}, 0.5f, Curve::Linear);
    i.onUpdate = valueCall<&Probe::TakeAlpha>(p);
    scene->tween(f);
    scene->tween(i);
    frames(40);
    const auto floats = p.callsTo("TakeFloat");
    const auto alphas = p.callsTo("TakeAlpha");
    ASSERT_EQ(floats.size(), 30u);
    ASSERT_EQ(alphas.size(), 30u);
    for (size_t k = 0; k < floats.size(); ++k) EXPECT_EQ(floats[k].frame, alphas[k].frame);
    EXPECT_EQ(std::get<float>(floats.back().arg), 1.f);
    EXPECT_EQ(std::get<float>(alphas.back().arg), 100.f);
}

// -- ping-pong -------------------------------------------------------------------

TEST_F(Tweens, PingPongGoesBackAndForthAndNeverCompletes) {
    Probe& p = probeObject("p");
    p.updates = false;
    GameObject& o = p.gameObject();
    TweenDef d = tweenOf(o.id(), TweenKind::Scale, {2, 2, 2}, 0.5f, Curve::Linear);
    d.pingPong = true;
    // Set only to prove it is never called: the probe's call list has to be empty after all the
    // legs.
    d.onComplete = call<&Probe::Ping>(p);
    const TweenId id = scene->tween(d);
    std::vector<float> xs;
    for (int i = 0; i < 600; ++i) {  // ten seconds: twenty half-second legs
        scene->frame(1.f / 60);
        xs.push_back(o.localScale().x);
    }
    EXPECT_TRUE(scene->tweens().isRunning(id));
    EXPECT_TRUE(p.calls.empty());
    int turns = 0;
    for (size_t i = 2; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], 1.f - 1e-4f);
        EXPECT_LE(xs[i], 2.f + 1e-4f);
        // Two neighbouring steps with opposite signs multiply to a negative number, which marks a
        // turn. Twenty legs have 19 turns between them, and the bound of 18 leaves room for one
        // that falls on two equal samples and gives a product of 0.
        if ((xs[i] - xs[i - 1]) * (xs[i - 1] - xs[i - 2]) < 0) ++turns;
    }
    EXPECT_GE(turns, 18) << "a turn at each end of each half-second leg";
    // Half-way up the first leg, at the top, half-way down.
    EXPECT_NEAR(xs[14], 1.5f, 0.02f);
    // Index i holds the state after i + 1 frames, so 29 is 0.5 s, the end of the first leg. One
    // frame moves the scale by 1/30, about 0.033, so the 0.02 tolerance fails a tween that is a
    // single frame off.
    EXPECT_NEAR(xs[29], 2.f, 0.02f);
    EXPECT_NEAR(xs[44], 1.5f, 0.02f);
    EXPECT_NEAR(xs[59], 1.f, 0.02f);
}

// -- callbacks ---------------------------------------------------------------

TEST_F(Tweens, CompletionCallsItsMethodWithAnObjectArgument) {
    Probe& controller = probeObject("controller");
    GameObject& indication = scene->create("indication", controller.gameObjectId());
    indication.rect.localScale = {0, 0, 0};
    TweenDef d = tweenOf(indication.id(), TweenKind::Scale, {1, 1, 1}, 0.2f);
    d.onComplete = call<&Probe::TakeObject>(controller, indication.id());
    scene->tween(d);
    // One frame short of the 12 that 0.2 s takes, so an early completion is caught here. The 30
    // frames that follow show that it comes once and is not repeated.
    frames(11);
    EXPECT_TRUE(controller.callsTo("TakeObject").empty());
    frames(30);
    const auto calls = controller.callsTo("TakeObject");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg, Arg(indication.id()));
    EXPECT_EQ(calls[0].frame, 12u);
    EXPECT_EQ(indication.localScale(), (Vec3{1, 1, 1})) << "the end value is in place when the callback runs";
}

TEST_F(Tweens, ACallbackReachesItsOwnComponentNotTheFirstOnItsObject) {
    // Two components of one object answer the same method; each tween's
    // completion and update go to the one it was made for.
    GameObject& o = scene->create("o");
    Probe& first = probe(o, "first");
    Probe& second = probe(o, "second");
    TweenDef turn = tweenOf(o.id(), TweenKind::Rotate, {0, 0, 90}, 0.1f);
    turn.onComplete = call<&Probe::Ping>(second);
    scene->tween(turn);
    TweenDef fade = tweenOf(o.id(), TweenKind::Value, {1, 0, 0}, 0.1f);
    fade.onUpdate = valueCall<&Probe::TakeFloat>(second);
    scene->tween(fade);
    frames(10);
    EXPECT_EQ(second.callsTo("Ping").size(), 1u);
    // 0.1 s at 60 frames a second makes 6 updates; the remaining 4 of the 10 frames must add none.
    EXPECT_EQ(second.callsTo("TakeFloat").size(), 6u);
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(Tweens, UpdatesPassTheCurrentValue) {
    Probe& p = probeObject("p");
    TweenDef d = tweenOf(p.gameObjectId(), TweenKind::Value, {-200, 0, 0}, 0.5f, Curve::Linear);
    d.from = 100;
    d.onUpdate = valueCall<&Probe::TakeFloat>(p);
    scene->tween(d);
    frames(30);
    const auto calls = p.callsTo("TakeFloat");
    ASSERT_EQ(calls.size(), 30u);
    for (const auto& c : calls) {
        // The tween is asked for at time 0, so the call's time is also the time elapsed. At 0.25 s
        // the value is 100 - 300 * 0.5 = -50. A frame moves it by 10, so the tolerance cannot hide
        // a value that is one frame off.
        const float expected = 100 + (-300) * static_cast<float>(c.time / 0.5);
        EXPECT_NEAR(std::get<float>(c.arg), expected, 1e-2f) << "at " << c.time;
    }
}

// -- destroyed targets ---------------------------------------------------------------

struct DestroyedCase {
    const char* name;
    TweenKind kind;
    bool destroyReceiver;  // the completion's receiver instead of the tweened object
};

class TweenOfDestroyed : public EngineTest, public ::testing::WithParamInterface<DestroyedCase> {};

TEST_P(TweenOfDestroyed, EndsSilently) {
    const DestroyedCase& c = GetParam();
    Probe& target = probeObject("target");
    Probe& receiver = probeObject("receiver");
    TweenDef d = tweenOf(target.gameObjectId(), c.kind, {1, 1, 1}, 0.3f);
    d.onUpdate = valueCall<&Probe::TakeFloat>(target);
    d.onComplete = call<&Probe::Ping>(receiver);
    const TweenId id = scene->tween(d);
    // Stops a third of the way through the 18 frames, so the tween is still running when one of
    // the objects goes.
    frames(6);
    const size_t updates = target.callsTo("TakeFloat").size();
    // The id is read before the destruction, and the checks afterwards use the journal instead of
    // the probes, because one of the two probes goes away with its object.
    const ObjectId gone = c.destroyReceiver ? receiver.gameObjectId() : target.gameObjectId();
    const size_t logBefore = log.lines().size();
    scene->destroyImmediate(gone);
    frames(60);
    EXPECT_EQ(log.lines().size(), logBefore) << "no message about the missing object";
    EXPECT_EQ(journal.count("call receiver Ping"), 0);
    // When only the receiver is gone, the tweened object still exists and the move may run to its
    // end. These checks therefore apply just to a destroyed target, whose updates must stop at the
    // number counted before.
    if (!c.destroyReceiver) {
        EXPECT_FALSE(scene->tweens().isRunning(id));
        EXPECT_EQ(journal.countPrefix("call target TakeFloat"), static_cast<int>(updates));
    }
    // Holds for both situations: a tween that lost its target is dropped, and one that lost its
    // receiver still finishes within the 60 frames and leaves the list.
    EXPECT_EQ(scene->tweens().count(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, TweenOfDestroyed,
                         ::testing::Values(DestroyedCase{"ScaleTarget", TweenKind::Scale, false},
                                           DestroyedCase{"ValueTarget", TweenKind::Value, false},
                                           DestroyedCase{"MoveReceiver", TweenKind::Move, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// -- timing ----------------------------------------------------------------------------

struct TimingCase {
    const char* name;
    float dt;
    int askedAtFrame;     // the tween is asked for right after this frame
    bool askedInUpdate;   // or from a per-frame handler during the next one
    float duration;
    float delay;
};

class TweenTiming : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, CompletesAtTheFrameWhereTimeReachesItsEnd) {
    const TimingCase& c = GetParam();
    Probe& p = probeObject("p");
    double askedAt = -1;
    // Shared by both ways of asking. It notes the scene time at the moment of the request, which
    // is the last frame's time between frames and the current frame's time inside a handler.
    auto ask = [&] {
        askedAt = scene->time();
        TweenDef d = tweenOf(p.gameObjectId(), TweenKind::Scale, {2, 2, 2}, c.duration);
        d.delay = c.delay;
        d.onComplete = call<&Probe::Ping>(p);
        scene->tween(d);
    };
    // The frame count at the moment of the request. Asking from the handler after 37 frames
    // happens during frame 38, hence the added 1.
    const uint64_t askFrame = static_cast<uint64_t>(c.askedAtFrame) + (c.askedInUpdate ? 1 : 0);
    if (c.askedInUpdate)
        p.onUpdate = [&](Probe&) {
            // Comparing for equality makes the handler ask exactly once. A second request would
            // replace the first tween and push the completion back.
            if (scene->frameCount() == askFrame) ask();
        };
    frames(c.askedAtFrame, c.dt);
    if (!c.askedInUpdate) ask();
    // Ten frames beyond the expected end let a late or repeated completion show. For WithDelayAt30
    // that is 0.7 s, or about 21 frames, plus 10.
    frames(static_cast<int>((c.duration + c.delay) / c.dt) + 10, c.dt);
    const auto pings = p.callsTo("Ping");
    ASSERT_EQ(pings.size(), 1u);
    // The first frame whose time is at or past askedAt + delay + duration.
    const double end = askedAt + c.delay + c.duration;
    EXPECT_GE(pings[0].time + 1e-6, end);
    // Together with the check above this pins a single frame. OddDurationAt60 is asked at 5/60 s
    // and ends at 0.2933 s: frame 17, at 0.2833 s, is too early, and frame 18, at 0.3 s, is the
    // first one past it.
    EXPECT_LT(pings[0].time - c.dt, end - 1e-6) << "not a frame later";
    // Rounds up to whole frames: 0.21 s at 60 is 12.6, so 13. The 1e-3 is taken off first because
    // a quotient meant to be 12 can come out slightly above it, and ceil would then give 13.
    const auto framesToEnd = static_cast<uint64_t>(std::ceil((c.delay + c.duration) / c.dt - 1e-3));
    // The frame of the request does not count towards the duration, even when asked from a
    // handler: PointTwoAt120InUpdate asks in frame 38 and completes in 38 + 24 = 62.
    EXPECT_EQ(pings[0].frame, askFrame + framesToEnd);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTiming,
    ::testing::Values(TimingCase{"PointTwoAt60", 1.f / 60, 0, false, 0.2f, 0},
                      TimingCase{"PointTwoAt60AfterASecond", 1.f / 60, 60, false, 0.2f, 0},
                      TimingCase{"PointTwoAt120InUpdate", 1.f / 120, 37, true, 0.2f, 0},
                      TimingCase{"OddDurationAt60", 1.f / 60, 5, false, 0.21f, 0},
                      TimingCase{"WithDelayAt30", 1.f / 30, 3, true, 0.5f, 0.2f},
                      TimingCase{"LongRunAt120", 1.f / 120, 7200, true, 0.3f, 0.3f},
                      TimingCase{"TenthsAt10", 0.1f, 2, false, 0.3f, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace qw::test
