// The scene's lifecycle, weak handles after each kind of destroy, and calls by
// name (direct and delayed).
#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace qw::test {
namespace {

using SceneLifecycle = EngineTest;

// Awake lines are written by runStarts, not by probeObject, so the handlers below can still be set
// after creation. The batch must be awakened in full before its first start: if each object was
// awakened and started in turn, the list would read a:1, b:2, c:3.
TEST_F(SceneLifecycle, AWholeBatchIsCreatedBeforeAnyOfItStarts) {
    // Each start looks for its siblings' creation, as a game's set-up would.
    std::vector<std::string> seenAtStart;
    for (const char* tag : {"a", "b", "c"}) {
        probeObject(tag).onStart = [&](Probe& p) {
            seenAtStart.push_back(p.tag + ":" + std::to_string(journal.countPrefix("Awake ")));
        };
    }
    scene->runStarts();
    EXPECT_EQ(seenAtStart, (std::vector<std::string>{"a:3", "b:3", "c:3"}));
    for (const char* tag : {"a", "b", "c"}) {
        EXPECT_EQ(journal.count(std::string("Awake ") + tag), 1);
        EXPECT_EQ(journal.count(std::string("Start ") + tag), 1);
    }
}

// Frame 1 starts and updates a, whose update creates late. Late has to wait for the starts of
// frame 2, then updates in frames 2 and 3, so three frames give it two update lines.
TEST_F(SceneLifecycle, StartComesBeforeTheFirstUpdateAndOnlyOnce) {
    Probe& a = probeObject("a");
    // Made during a's first update: it must not update in that frame.
    a.onUpdate = [&](Probe&) {
        if (scene->frameCount() == 1) probeObject("late");
    };
    frames(3);
    EXPECT_LT(journal.indexOf("Start a"), journal.indexOf("Update a@1"));
    EXPECT_EQ(journal.indexOf("Update late@1"), -1);
    // Checked first because indexOf gives -1 for a missing line, which would let the comparison
    // with "Update late@2" pass.
    ASSERT_NE(journal.indexOf("Start late"), -1);
    EXPECT_LT(journal.indexOf("Update a@1"), journal.indexOf("Start late"));
    EXPECT_LT(journal.indexOf("Start late"), journal.indexOf("Update late@2"));
    EXPECT_EQ(journal.count("Start a"), 1);
    EXPECT_EQ(journal.count("Start late"), 1);
    EXPECT_EQ(journal.countPrefix("Update late@"), 2);
}

// One runStarts call has to go on until the starts create nothing more. Probe 0 creates level 1 in
// its start, level 1 creates level 2, and so on to level 5; a single sweep over the components
// known at the beginning would leave the deeper levels for later.
TEST_F(SceneLifecycle, ATemplateChainMadeInStartsIsStartedBeforeTheFirstFrame) {
    // Every probe in the chain instantiates the next level in its start.
    constexpr int kDepth = 5;
    for (int i = 1; i <= kDepth; ++i)
        scratch.write("Chain" + std::to_string(i), R"({"name": "C", "components": [{"type": "Probe", "tag": ")" +
                                                       std::to_string(i) + R"("}]})");
    // A named std::function, since it hands itself on to the probe it creates. The copies stored
    // there still refer to this variable, so it must outlive the starts.
    std::function<void(Probe&)> chain = [&](Probe& p) {
        const int next = std::stoi(p.tag) + 1;
        if (next > kDepth) return;
        const LoadResult r = loader.instantiate(*scene, "Chain" + std::to_string(next), p.gameObjectId());
        ASSERT_TRUE(r) << r.error;
        // In time because instantiate returns before the new probe's start has run; that start
        // comes later in the same runStarts call.
        scene->get(r.root)->get<Probe>()->onStart = chain;
    };
    Probe& first = probeObject("0");
    first.onStart = chain;
    scene->runStarts();
    for (int i = 0; i <= kDepth; ++i) EXPECT_EQ(journal.count("Start " + std::to_string(i)), 1) << i;
    frames(1);
    for (int i = 0; i <= kDepth; ++i)
        EXPECT_LT(journal.indexOf("Start " + std::to_string(i)), journal.indexOf("Update " + std::to_string(i) + "@1"));
}

struct InactiveCase {
    const char* name;
    bool parentInactive;  // else the object itself
};

class InactiveStart : public EngineTest, public ::testing::WithParamInterface<InactiveCase> {};

// The probe sits on the child in both cases; only the switched object differs. With the parent
// switched off the child's own flag stays on, so starts and updates must look at the parents too.
TEST_P(InactiveStart, ComponentsStartWhenTheirObjectIsActivated) {
    GameObject& parent = scene->create("parent");
    GameObject& child = scene->create("child", parent.id());
    probe(child, "c");
    GameObject& switched = GetParam().parentInactive ? parent : child;
    switched.setActive(false);
    frames(3);
    EXPECT_EQ(journal.indexOf("Start c"), -1);
    EXPECT_EQ(journal.countPrefix("Update c@"), 0);

    switched.setActive(true);
    frames(1);
    EXPECT_EQ(journal.count("Start c"), 1);
    // Frames go on counting while the object is off: three have passed, so its first update is in
    // frame 4.
    EXPECT_EQ(journal.count("Update c@4"), 1);
    EXPECT_LT(journal.indexOf("Start c"), journal.indexOf("Update c@4"));

    // Off and on again: no second start.
    switched.setActive(false);
    switched.setActive(true);
    frames(1);
    EXPECT_EQ(journal.count("Start c"), 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, InactiveStart,
                         ::testing::Values(InactiveCase{"Self", false}, InactiveCase{"Parent", true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Destroying p takes c with it, and each must write OnDestroy once. Both lived through one frame
// and keep one update line; other goes on and ends with 1 + 2 = 3.
TEST_F(SceneLifecycle, ComponentsEndWithTheirObjectAndItsChildren) {
    Probe& parent = probeObject("p");
    Probe& child = probeObject("c", parent.gameObjectId());
    probeObject("other");
    frames(1);
    const ObjectId childId = child.gameObjectId();
    scene->destroyImmediate(parent.gameObjectId());
    EXPECT_EQ(journal.count("OnDestroy p"), 1);
    EXPECT_EQ(journal.count("OnDestroy c"), 1);
    EXPECT_EQ(journal.count("OnDestroy other"), 0);
    EXPECT_EQ(scene->get(childId), nullptr);
    scene->destroyImmediate(childId);  // already gone: nothing more
    frames(2);
    EXPECT_EQ(journal.count("OnDestroy c"), 1);
    EXPECT_EQ(journal.countPrefix("Update p@"), 1);
    EXPECT_EQ(journal.countPrefix("Update c@"), 1);
    EXPECT_EQ(journal.countPrefix("Update other@"), 3);
}

// Only a component that was awakened gets an OnDestroy. runStarts awakens early and live; late is
// added afterwards and destroyed before the next starts, so it leaves no Awake, Start or OnDestroy
// line.
TEST_F(SceneLifecycle, AComponentDestroyedBeforeItWasCreatedIsNotEnded) {
    Probe& early = probeObject("early");
    Probe& live = probeObject("live");
    scene->runStarts();
    Probe& late = probeObject("late", live.gameObjectId());
    scene->destroyImmediate(early.gameObjectId());
    scene->destroyImmediate(late.gameObjectId());
    EXPECT_EQ(journal.count("OnDestroy early"), 1);
    EXPECT_EQ(journal.count("Awake late"), 0);
    EXPECT_EQ(journal.count("OnDestroy late"), 0);
    frames(1);
    EXPECT_EQ(journal.count("Start late"), 0);
    EXPECT_EQ(journal.countPrefix("Update live@"), 1);
}

// The journal outlives the scene, so lines written while the scene is torn down can be read
// afterwards. b hangs under c and so could be reached twice, by itself and through its parent; it
// must still end only once.
TEST_F(SceneLifecycle, TheSceneEndsEveryComponentLeft) {
    probeObject("a");
    probeObject("b", probeObject("c").gameObjectId());
    scene->runStarts();
    scene.reset();
    for (const char* tag : {"a", "b", "c"}) EXPECT_EQ(journal.count(std::string("OnDestroy ") + tag), 1) << tag;
}

// Both refused moves would close a loop: a under its grandchild c, and b under itself. A refusal
// writes one log message and changes nothing, so parents, roots and paths read as before.
TEST_F(SceneLifecycle, AnObjectCannotGoUnderItselfOrItsOwnChildren) {
    GameObject& a = scene->create("a");
    GameObject& b = scene->create("b", a.id());
    GameObject& c = scene->create("c", b.id());
    const size_t lines = log.lines().size();
    scene->setParent(a.id(), c.id());
    scene->setParent(b.id(), b.id());
    ASSERT_EQ(log.lines().size(), lines + 2) << "one message for each refusal";
    EXPECT_NE(log.lines().back().find("b"), std::string::npos);
    EXPECT_EQ(a.parent(), ObjectId{});
    EXPECT_EQ(b.parent(), a.id());
    EXPECT_EQ(c.parent(), b.id());
    EXPECT_EQ(scene->roots(), (std::vector<ObjectId>{a.id()}));
    EXPECT_EQ(scene->find("a/b/c"), &c);
    // A legal move still works: c up to the root list, then under a first.
    scene->setParent(c.id(), {});
    scene->setParent(c.id(), a.id(), 0);
    EXPECT_EQ(a.children(), (std::vector<ObjectId>{c.id(), b.id()}));
    int visited = 0;
    // The count bounds the walk in case a loop got into the tree: the callback stops returning
    // true at the hundredth visit. With the tree intact it is called three times.
    scene->walk([&](GameObject&) { return ++visited < 100; });
    EXPECT_EQ(visited, 3);
}

// ---------------------------------------------------------------------------
// Weak handles after each kind of destroy
// ---------------------------------------------------------------------------

enum class DestroyKind { Immediate, EndOfFrame, Delayed };

struct DestroyCase {
    const char* name;
    DestroyKind kind;
    float delay;
    float dt;
    int framesUntilGone;  // 0: at once
};

class HandlesAfterDestroy : public EngineTest, public ::testing::WithParamInterface<DestroyCase> {};

// Follows object and component handles through a destroy, frame by frame. The loop stops at the
// first frame after which an object handle reads as none, and gone() then demands that the others
// went in that same frame. Waiting for gone() itself would hide objects that vanish one frame
// apart.
TEST_P(HandlesAfterDestroy, ReadAsNoneAtTheRightMoment) {
    const DestroyCase& c = GetParam();
    GameObject& parent = scene->create("parent");
    GameObject& child = scene->create("child", parent.id());
    GameObject& grandchild = scene->create("grandchild", child.id());
    const ObjectId ids[] = {parent.id(), child.id(), grandchild.id()};
    Probe& p = probe(child, "c");
    const ComponentId component = p.id();
    // The probe must have been awakened, or its end would write no OnDestroy line.
    scene->runStarts();
    const size_t before = scene->objectCount();

    // Seen from inside the frame: an end-of-frame destroy keeps the object
    // through the render step.
    bool aliveAtRender = false;
    switch (c.kind) {
        case DestroyKind::Immediate: scene->destroyImmediate(ids[0]); break;
        case DestroyKind::EndOfFrame: scene->destroy(ids[0]); break;
        case DestroyKind::Delayed: scene->destroy(ids[0], c.delay); break;
    }
    int frame = 0;
    auto gone = [&] {
        for (ObjectId id : ids)
            if (scene->get(id)) return false;
        return scene->get<Probe>(component) == nullptr;
    };
    auto anyGone = [&] {
        for (ObjectId id : ids)
            if (!scene->get(id)) return true;
        return false;
    };
    while (!anyGone() && frame < 1000) {
        ++frame;
        // The callback runs at the render step and overwrites the flag each frame, so the flag
        // ends up holding the state in the last frame, the one at whose end the objects go.
        scene->frame(c.dt, [&] { aliveAtRender = scene->get(ids[2]) != nullptr; });
    }
    EXPECT_TRUE(gone()) << "the parent, its children and its components go together";
    EXPECT_EQ(frame, c.framesUntilGone);
    EXPECT_EQ(scene->objectCount(), before - 3);
    if (c.framesUntilGone > 0) {
        EXPECT_TRUE(aliveAtRender);
    }
    EXPECT_EQ(journal.count("OnDestroy c"), 1);
    // Nothing found by path either.
    EXPECT_EQ(scene->find("parent/child"), nullptr);
}
// The frame counts are the delay divided by the frame time, rounded up: 0.5 s at 1/60 is 30
// frames, 0.4 s at 1/120 is 48, and 0.21 s at 1/60 is 12.6, so 13.
INSTANTIATE_TEST_SUITE_P(Kinds, HandlesAfterDestroy,
                         ::testing::Values(DestroyCase{"Immediate", DestroyKind::Immediate, 0, 1.f / 60, 0},
                                           DestroyCase{"EndOfFrame", DestroyKind::EndOfFrame, 0, 1.f / 60, 1},
                                           DestroyCase{"HalfSecondAt60", DestroyKind::Delayed, 0.5f, 1.f / 60, 30},
                                           DestroyCase{"HalfSecondAt10", DestroyKind::Delayed, 0.5f, 0.1f, 5},
                                           DestroyCase{"PointFourAt120", DestroyKind::Delayed, 0.4f, 1.f / 120, 48},
                                           DestroyCase{"OddDelayAt60", DestroyKind::Delayed, 0.21f, 1.f / 60, 13}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// An id holds more than its slot's index. Once the slot is reused, fresh has the same index as old
// but compares unequal, so lookups through old ids give null and whatever was queued for the old
// object finds no target.
TEST_F(SceneLifecycle, AReusedSlotDoesNotReviveAnOldHandle) {
    GameObject& old = scene->create("old");
    Probe& oldProbe = probe(old, "old");
    const ObjectId oldId = old.id();
    const ComponentId oldComponent = oldProbe.id();
    scene->invoke(call<&Probe::Ping>(oldProbe), 0.1f);
    scene->destroy(oldId, 0.2f);  // still pending when the slot is reused
    scene->destroyImmediate(oldId);
    frames(1);  // frees the memory, so the slot is free

    GameObject& fresh = scene->create("fresh");
    Probe& freshProbe = probe(fresh, "fresh");
    ASSERT_EQ(fresh.id().index, oldId.index) << "the test needs the slot to be reused";
    EXPECT_NE(fresh.id(), oldId);
    EXPECT_EQ(scene->get(oldId), nullptr);
    EXPECT_EQ(scene->get<Probe>(oldComponent), nullptr);
    EXPECT_EQ(scene->get(fresh.id()), &fresh);

    // The old object's pending destroy and delayed call must not reach the new one.
    EXPECT_FALSE(scene->sendMessage(oldId, "Ping"));
    frames(30);
    EXPECT_NE(scene->get(fresh.id()), nullptr);
    EXPECT_TRUE(freshProbe.calls.empty());
}

// ---------------------------------------------------------------------------
// Calls by name
// ---------------------------------------------------------------------------

using CallsByName = EngineTest;

// A message to an object goes to the first of its components that has the method; Image has none
// of these and is passed over. A message to a component id skips that search, which is how the
// second probe is reached.
TEST_F(CallsByName, TheFirstComponentThatAnswersGetsTheArgument) {
    GameObject& o = scene->create("o");
    o.add<Image>();  // answers nothing
    Probe& first = probe(o, "first");
    Probe& second = probe(o, "second");
    const ObjectId other = scene->create("other").id();
    struct Case {
        const char* method;
        Arg arg;
    };
    const Case cases[] = {{"Ping", {}}, {"TakeFloat", 2.5f}, {"TakeInt", 7}, {"TakeText", std::string("hi")},
                          {"TakeObject", other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_TRUE(scene->sendMessage(o.id(), c.method, c.arg));
        ASSERT_FALSE(first.calls.empty());
        EXPECT_EQ(first.calls.back().method, c.method);
        EXPECT_EQ(first.calls.back().arg, c.arg);
    }
    EXPECT_EQ(first.calls.size(), std::size(cases));
    EXPECT_TRUE(second.calls.empty());
    // Addressed to the second component directly, it is the one called.
    EXPECT_TRUE(scene->sendMessage(second.id(), "TakeInt", 3));
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].arg, Arg(3));
}

// The argument is converted to the parameter's type: int 4 arrives as 4.0, and 9.75 as 9, with the
// fraction cut off, not rounded.
TEST_F(CallsByName, ANumberReachesAMethodOfTheOtherNumberKind) {
    Probe& p = probeObject("p");
    scene->sendMessage(p.gameObjectId(), "TakeFloat", 4);
    scene->sendMessage(p.gameObjectId(), "TakeInt", 9.75f);
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0].arg, Arg(4.f));
    EXPECT_EQ(p.calls[1].arg, Arg(9));
}

struct UnansweredCase {
    const char* name;
    bool byComponent;
};

class UnansweredCall : public EngineTest, public ::testing::WithParamInterface<UnansweredCase> {};

// Both ways of addressing a call have to fail alike: sendMessage returns false, adds one log line
// and leaves the object alone. The probe sits on a nested object, so the line must hold the path
// and not just the name.
TEST_P(UnansweredCall, WritesOneDebugLineNamingMethodAndObjectAndDoesNothing) {
    GameObject& root = scene->create("Canvas");
    GameObject& o = scene->create("Panel", root.id());
    Probe& p = probe(o, "p");
    const size_t before = log.lines().size();
    const bool answered = GetParam().byComponent ? scene->sendMessage(p.id(), "Vanish", 1.f)
                                                 : scene->sendMessage(o.id(), "Vanish", 1.f);
    EXPECT_FALSE(answered);
    ASSERT_EQ(log.lines().size(), before + 1);
    const std::string& line = log.lines().back();
    EXPECT_NE(line.find("Vanish"), std::string::npos) << line;
    EXPECT_NE(line.find("Canvas/Panel"), std::string::npos) << line;
    EXPECT_TRUE(p.calls.empty());
    EXPECT_NE(scene->get(o.id()), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Targets, UnansweredCall,
                         ::testing::Values(UnansweredCase{"ByObject", false}, UnansweredCase{"ByComponent", true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A target that is gone differs from a live one without the method: sendMessage returns false in
// both cases, but here it adds nothing to the log.
TEST_F(CallsByName, ACallOnADestroyedObjectEndsSilently) {
    Probe& p = probeObject("p");
    const ObjectId id = p.gameObjectId();
    const ComponentId cid = p.id();
    scene->destroyImmediate(id);
    const size_t before = log.lines().size();
    EXPECT_FALSE(scene->sendMessage(id, "Ping"));
    EXPECT_FALSE(scene->sendMessage(cid, "Ping"));
    EXPECT_EQ(log.lines().size(), before);
}

// ---------------------------------------------------------------------------
// Typed calls and delayed calls
// ---------------------------------------------------------------------------

// A method and arguments that do not fit are refused when the code compiles.
template <auto M, class... A>
constexpr bool callCompiles = requires(const Probe& p, A... a) { call<M>(p, a...); };
// callCompiles turns false only when the fault shows in the declaration of call itself, in its
// constraints or parameter types. An error deeper in its body would not turn it false, so checks
// on the arguments have to stay in the declaration.
static_assert(callCompiles<&Probe::Ping>);
static_assert(!callCompiles<&Probe::Ping, int>, "no argument for a method that takes none");
static_assert(callCompiles<&Probe::TakeFloat, int>, "a number converts");
static_assert(!callCompiles<&Probe::TakeFloat>, "an argument is needed");
static_assert(!callCompiles<&Probe::TakeText, ObjectId>, "an object is not a text");
static_assert(callCompiles<&Probe::TakeImage, ObjectId>, "a component parameter is passed as its object");
static_assert(!callCompiles<&Probe::TakeImage, Image*>, "not as a pointer that may dangle");
template <auto M>
constexpr bool valueCallCompiles = requires(const Probe& p) { valueCall<M>(p); };
static_assert(valueCallCompiles<&Probe::TakeFloat>);
static_assert(!valueCallCompiles<&Probe::TakeInt>, "a value update takes a float");
static_assert(!valueCallCompiles<&Probe::Ping>);

using DelayedCalls = EngineTest;

// A component parameter travels as an object id, and the Image is looked up only when the call
// runs. pictured has one, so the method gets it; bare has none, so the method still runs, and the
// probe records ObjectId{}.
TEST_F(DelayedCalls, ACallCarriesItsArgumentAndFindsAComponentParameterWhenItRuns) {
    Probe& p = probeObject("p");
    p.updates = false;
    GameObject& pictured = scene->create("pictured");
    Image& image = pictured.add<Image>();
    const ObjectId bare = scene->create("bare").id();
    scene->invoke(call<&Probe::TakeText>(p, "hi"), 0);
    scene->invoke(call<&Probe::TakeInt>(p, 7), 0);
    scene->invoke(call<&Probe::TakeImage>(p, pictured.id()), 0);
    scene->invoke(call<&Probe::TakeImage>(p, bare), 0);
    frames(1);
    ASSERT_EQ(p.calls.size(), 4u);
    EXPECT_EQ(p.calls[0].arg, Arg(std::string("hi")));
    EXPECT_EQ(p.calls[1].arg, Arg(7));
    EXPECT_EQ(p.calls[2].arg, Arg(image.gameObjectId()));
    EXPECT_EQ(p.calls[3].arg, Arg(ObjectId{})) << "no image there: the method is handed none";
}

TEST_F(DelayedCalls, FireAfterTheirDelayInOrder) {
    Probe& p = probeObject("p");
    p.updates = false;
    constexpr float dt = 0.05f;
    struct Asked {
        const char* method;  // told apart by method
        Call call;
        float delay;
    };
    // Asked for in this order; "TakeText" and "TakeObject" are due together.
    const Asked asked[] = {{"TakeFloat", call<&Probe::TakeFloat>(p, 1.f), 0.3f},
                           {"Ping", call<&Probe::Ping>(p), 0.1f},
                           {"TakeText", call<&Probe::TakeText>(p, "t"), 0.2f},
                           {"TakeObject", call<&Probe::TakeObject>(p, ObjectId{}), 0.2f},
                           {"TakeInt", call<&Probe::TakeInt>(p, 1), 0.f}};
    for (const Asked& a : asked) scene->invoke(a.call, a.delay);
    frames(10, dt);
    std::vector<std::string> order;
    for (const auto& c : p.calls) order.push_back(c.method);
    EXPECT_EQ(order, (std::vector<std::string>{"TakeInt", "Ping", "TakeText", "TakeObject", "TakeFloat"}));
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.method);
        const auto calls = p.callsTo(a.method);
        ASSERT_EQ(calls.size(), 1u);
        // The first frame whose time reaches the delay.
        const uint64_t expected = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(a.delay / dt - 1e-3)));
        // With frames of 0.05 s, 0.1 s is frame 2, 0.2 s frame 4 and 0.3 s frame 6; a delay of 0
        // is raised to frame 1. Taking 1e-3 off the quotient keeps a value such as 6.0000001 from
        // being rounded up to 7.
        EXPECT_EQ(calls[0].frame, expected);
        EXPECT_GE(calls[0].time + 1e-6, a.delay);
    }
}

// Within one frame the due times decide: Ping at 0.1, TakeText and TakeInt both at 0.3 in the
// order asked, TakeFloat at 0.4. TakeObject, due at 0.9, waits for the second long frame, which
// brings the time to 1.0.
TEST_F(DelayedCalls, DueInOneLongFrameFireInTheOrderOfTheirTimes) {
    Probe& p = probeObject("p");
    scene->invoke(call<&Probe::TakeFloat>(p, 1.f), 0.4f);
    scene->invoke(call<&Probe::Ping>(p), 0.1f);
    scene->invoke(call<&Probe::TakeText>(p, "t"), 0.3f);
    scene->invoke(call<&Probe::TakeInt>(p, 1), 0.3f);
    scene->invoke(call<&Probe::TakeObject>(p, ObjectId{}), 0.9f);
    frames(1, 0.5f);  // a stall: four of them are due at once
    std::vector<std::string> order;
    for (const auto& c : p.calls) order.push_back(c.method);
    EXPECT_EQ(order, (std::vector<std::string>{"Ping", "TakeText", "TakeInt", "TakeFloat"}));
    frames(1, 0.5f);
    ASSERT_EQ(p.calls.size(), 5u);
    EXPECT_EQ(p.calls.back().method, "TakeObject");
}

// Destroying the object after 0.1 s leaves its call, due at 0.2 s, without a target. The
// survivor's call with the same delay shows that such a call does fire when its object is there.
TEST_F(DelayedCalls, DoNotFireAfterTheirObjectIsDestroyed) {
    Probe& p = probeObject("p");
    Probe& survivor = probeObject("s");
    const ObjectId id = p.gameObjectId();
    scene->invoke(call<&Probe::Ping>(p), 0.2f);
    scene->invoke(call<&Probe::Ping>(survivor), 0.2f);
    frames(6);  // 0.1 s
    scene->destroy(id);
    frames(60);
    EXPECT_EQ(journal.count("call p Ping"), 0);
    EXPECT_EQ(journal.count("call s Ping"), 1);
}

}  // namespace
}  // namespace qw::test
