// Picking (2D ray casts, screen to local points) and the UI event system:
// presses, covering elements, text fields.
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace qw::test {
namespace {

// -- picking --------------------------------------------------------------------

class Picking : public EngineTest {
protected:
    // Placed by its centre, with the collider's own size left unset, so the collider covers the
    // object's rectangle: a box at (50, 50) sized 100 by 100 is hit from 0 to 100 on both axes.
    // Without a parent the object is a root. Boxes made later in the same tree lie on top, so the
    // order of calls in a test matters.
    GameObject& box(const std::string& name, Vec2 pos, Vec2 size, ObjectId parent = {}) {
        GameObject& o = scene->create(name, parent);
        o.rect.anchoredPosition = pos;
        o.rect.sizeDelta = size;
        o.add<BoxCollider2D>();
        return o;
    }
    // What a ray from this world point, through the camera, hits.
    ObjectId hitAt(Vec2 world) {
        // The point goes to pixels and back out as a ray, so a hit depends on both camera
        // conversions agreeing. A miss comes back as an empty ObjectId, which the cases below
        // write as {}.
        const Vec3 screen = scene->camera().worldToScreen({world.x, world.y, 0});
        const Ray r = scene->camera().screenPointToRay(screen.xy());
        return raycast2D(*scene, r.origin, r.direction);
    }
};

TEST_F(Picking, RaycastHitsTheTopmostColliderAndMissesEmptySpace) {
    // Created first but on a canvas that sorts above the rest.
    GameObject& overlayRoot = scene->create("OverlayRoot");
    // Overlay and Under both cover (-300, 0), and Under is created later. The sorting order of the
    // root canvas has to outweigh creation order for Overlay to win there.
    overlayRoot.add<Canvas>().sortingOrder = 10;
    const ObjectId overlay = box("Overlay", {-300, 0}, {100, 100}, overlayRoot.id()).id();
    GameObject& world = scene->create("World");
    world.rect.sizeDelta = {1080, 1920};
    const ObjectId back = box("Back", {0, 0}, {400, 400}, world.id()).id();
    const ObjectId front = box("Front", {50, 50}, {100, 100}, world.id()).id();
    // Spans x from -450 to -150, so it overlaps Back, whose left edge is at -200. The probes keep
    // clear of that strip: (-420, 0) lies left of both Overlay and Back, and (-100, -150) is on
    // Back alone.
    const ObjectId under = box("Under", {-300, 0}, {300, 300}, world.id()).id();
    struct Case {
        Vec2 at;
        ObjectId expected;
    };
    // The points at 99 and 101 sit one unit either side of Front's corner at (100, 100), which
    // pins the edge: inside it Front wins, just outside the ray falls through to Back. The last
    // two points lie beyond all the boxes.
    const Case cases[] = {{{50, 50}, front},    {{99, 99}, front},     {{-100, -150}, back}, {{101, 101}, back},
                          {{-300, 0}, overlay}, {{-420, 0}, under},    {{450, 450}, {}},     {{0, 800}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << ", " << c.at.y);
        EXPECT_EQ(hitAt(c.at), c.expected);
    }
}

// A layer with an element of its own, a backdrop drawn before it and a panel
// drawn after it, half over it: only the panel keeps a touch from the layer.
TEST_F(Picking, ALayerIsReachedUnlessSomethingDrawnAboveItTakesTheTouch) {
    // Siblings draw in the order they are made, so the calls below set what lies above the layer:
    // Backdrop comes before it, Panel and Veil after. These are images rather than colliders, and
    // raycastTarget decides whether one of them takes touches.
    auto element = [&](const std::string& name, Vec2 pos, Vec2 size, ObjectId parent, bool target = true) {
        GameObject& o = scene->create(name, parent);
        o.rect.anchoredPosition = pos;
        o.rect.sizeDelta = size;
        o.add<Image>().raycastTarget = target;
        return o.id();
    };
    GameObject& root = scene->create("Root");
    root.rect.sizeDelta = {1080, 1920};
    element("Backdrop", {0, 0}, {1080, 1920}, root.id());
    const ObjectId layer = element("Layer", {0, 0}, {800, 800}, root.id());
    // A child of the layer draws over it, yet a touch on it still counts as reaching the layer,
    // because it belongs to the layer's own subtree.
    element("Piece", {-200, 0}, {100, 100}, layer);
    // Covers x from 100 to 500 while the layer ends at 400. So (300, 0) is over both and (450, 0)
    // is over the panel alone, and both are refused.
    element("Panel", {300, 0}, {400, 400}, root.id());
    element("Veil", {-300, 300}, {100, 100}, root.id(), false);
    auto screen = [&](Vec2 world) { return scene->camera().worldToScreen({world.x, world.y, 0}).xy(); };
    struct Case {
        Vec2 at;
        bool reached;
    };
    // The question is whether something above the layer takes the touch, not whether the layer
    // lies under the point. That is why (0, 900), above the layer's top edge at 400, and (0,
    // 5000), off the screen, both count as reached.
    const Case cases[] = {{{-200, 0}, true},   // its own piece
                          {{0, -300}, true},   // its own image
                          {{0, 900}, true},    // only the backdrop, drawn before it
                          {{300, 0}, false},   // the panel over it
                          {{450, 0}, false},   // the panel beside it
                          {{-300, 300}, true}, // a veil that takes no touches
                          {{0, 5000}, true}};  // off everything
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << ", " << c.at.y);
        EXPECT_EQ(reachesLayer(*scene, layer, screen(c.at)), c.reached);
    }
}

TEST_F(Picking, DisabledAndInactiveCollidersAreNotHit) {
    const ObjectId back = box("Back", {0, 0}, {400, 400}).id();
    GameObject& front = box("Front", {0, 0}, {100, 100});
    // Front must be the one hit to begin with, or the later hits on Back would not show that
    // switching Front off had any effect.
    ASSERT_EQ(hitAt({0, 0}), front.id());
    front.get<BoxCollider2D>()->enabled = false;
    EXPECT_EQ(hitAt({0, 0}), back);
    front.get<BoxCollider2D>()->enabled = true;
    // The collider is enabled again first, so this hit on Back is down to the inactive object and
    // not to the component's flag.
    front.setActive(false);
    EXPECT_EQ(hitAt({0, 0}), back);
    scene->get(back)->get<BoxCollider2D>()->enabled = false;
    EXPECT_EQ(hitAt({0, 0}), ObjectId{});
}

TEST_F(Picking, ColliderSizeOffsetAndRotationCount) {
    GameObject& sized = box("Sized", {0, 0}, {400, 400});
    auto* c = sized.get<BoxCollider2D>();
    // A size set on the collider replaces the object's 400 by 400 rectangle, and the offset moves
    // it off the centre. The box now spans 90 to 110 across and -10 to 10 up, so (105, 5) hits and
    // the object's own centre misses.
    c->size = {20, 20};
    c->offset = {100, 0};
    EXPECT_EQ(hitAt({105, 5}), sized.id());
    EXPECT_EQ(hitAt({0, 0}), ObjectId{}) << "the collider's own box, not the object's rectangle";

    GameObject& bar = box("Bar", {0, -400}, {200, 10});
    // Both probes would give the opposite answer without the turn. Unturned, the bar spans y from
    // -405 to -395 and x from -100 to 100, which misses (0, -320) and holds (60, -400).
    bar.rect.rotation = 90;  // now 10 wide and 200 tall
    EXPECT_EQ(hitAt({0, -320}), bar.id());
    EXPECT_EQ(hitAt({60, -400}), ObjectId{});
}

// One object under one parent, with a screen point and the local point it must map to. Positions
// are in world units with y up, rotations in degrees anticlockwise, and screen points in pixels
// from the top left with y down.
struct LocalPointCase {
    const char* name;
    int screenW, screenH;
    Vec2 parentPos;
    float parentRotation;
    Vec2 pos;
    float rotation;
    Vec2 scale;
    Vec2 screen;  // worked out by hand from the placement
    Vec2 local;
};

class LocalPoint : public EngineTest, public ::testing::WithParamInterface<LocalPointCase> {};

TEST_P(LocalPoint, ScreenPointToLocalPointInRectangle) {
    const LocalPointCase& c = GetParam();
    // The camera's scale and bars follow from the screen size, so the same world point falls on
    // other pixels in each shape. At 1080 by 2400 the spare 480 pixels are split evenly, which
    // moves y from 890 to 1130.
    scene->camera().setScreenSize(c.screenW, c.screenH);
    GameObject& parent = scene->create("parent");
    parent.rect.anchoredPosition = c.parentPos;
    parent.rect.rotation = c.parentRotation;
    GameObject& o = scene->create("o", parent.id());
    o.rect.anchoredPosition = c.pos;
    o.rect.rotation = c.rotation;
    o.rect.localScale = {c.scale.x, c.scale.y, 1};
    Vec2 local;
    // The conversion undoes the placement from the outside in: screen to world, then the parent,
    // then the object. HalfTurnHalfSize checked forwards: (40, -20) halved is (20, -10), half a
    // turn makes it (-20, 10), and moved by (-200, 300) it is world (-220, 310), which is screen
    // (320, 650).
    ASSERT_TRUE(screenPointToLocalPointInRectangle(*scene, o, c.screen, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
}
// Local (10, 5) scaled by (2, 3) is (20, 15), turned 90 degrees (-15, 20),
// moved by (100, 50) it is world (85, 70): screen (540 + 85, 960 - 70).
INSTANTIATE_TEST_SUITE_P(
    Placements, LocalPoint,
    ::testing::Values(
        LocalPointCase{"Plain", 1080, 1920, {0, 0}, 0, {0, 0}, 0, {1, 1}, {550, 955}, {10, 5}},
        LocalPointCase{"RotatedScaled", 1080, 1920, {0, 0}, 0, {100, 50}, 90, {2, 3}, {625, 890}, {10, 5}},
        LocalPointCase{"HalfTurnHalfSize", 1080, 1920, {0, 0}, 0, {-200, 300}, 180, {0.5f, 0.5f}, {320, 650},
                       {40, -20}},
        // The same as RotatedScaled on a half-size screen.
        LocalPointCase{"HalfScreen", 540, 960, {0, 0}, 0, {100, 50}, 90, {2, 3}, {312.5f, 445}, {10, 5}},
        // A tall screen adds a 240-pixel bar on top.
        LocalPointCase{"TallScreen", 1080, 2400, {0, 0}, 0, {100, 50}, 90, {2, 3}, {625, 1130}, {10, 5}},
        // Parent turned 90 at (0, 0): the child at (100, 0) sits at world (0, 100);
        // its local (10, 0) is world (0, 110).
        LocalPointCase{"TurnedParent", 1080, 1920, {0, 0}, 90, {100, 0}, 0, {1, 1}, {540, 850}, {10, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Picking, AZeroScaleRectangleHasNoLocalPoint) {
    GameObject& o = scene->create("flat");
    // With no width the placement cannot be inverted: many local points share one world point. The
    // screen point used is the centre, right on the object, so the refusal comes from the scale
    // and not from a miss.
    o.rect.localScale = {0, 1, 1};
    Vec2 local{7, 7};
    EXPECT_FALSE(screenPointToLocalPointInRectangle(*scene, o, {540, 960}, local));
}

// -- the UI event system -------------------------------------------------------------

using UiEvents = UiTest;

enum class Act { Down, Move, Up };
struct TouchStep {
    Act act;
    bool onButton;  // else 300 pixels below it
};
// A gesture as a list of touch steps, one frame apiece, and the number of presses it must end in.
struct PressCase {
    const char* name;
    std::vector<TouchStep> steps;
    int presses;
};

class ButtonPresses : public UiEvents, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPresses, FireOnReleaseOverTheSameButton) {
    const Made b = button("B", {0, 0});
    bool heldSeen = false;
    for (const TouchStep& s : GetParam().steps) {
        // The offset is in world units, where y grows upwards, so -300 is below the button.
        const Vec2 at = screenOf(b.id, s.onButton ? Vec2{} : Vec2{0, -300});
        switch (s.act) {
            case Act::Down: engine.touches().down(0, at); break;
            case Act::Move: engine.touches().move(0, at); break;
            case Act::Up: engine.touches().up(0, at); break;
        }
        step();
        // Gathered over the whole gesture, because the release clears the held state and a look at
        // the end would find nothing.
        heldSeen = heldSeen || b.button->pressed;
        if (s.act != Act::Up) {
            EXPECT_EQ(*b.presses, 0) << "nothing fires before the release";
        }
    }
    // One more frame, so that a press arriving late or a second one from the same release would
    // show in the count.
    step();
    EXPECT_EQ(*b.presses, GetParam().presses);
    EXPECT_FALSE(b.button->pressed);
    if (GetParam().steps.front().onButton) {
        EXPECT_TRUE(heldSeen) << "shown held while the finger is down on it";
    }
    // A press also selects the button. Gestures that end without one make no claim about the
    // selection.
    if (GetParam().presses) {
        EXPECT_EQ(scene().selectedObject, b.id);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonPresses,
    ::testing::Values(
        PressCase{"Tap", {{Act::Down, true}, {Act::Up, true}}, 1},
        PressCase{"ReleasedElsewhere", {{Act::Down, true}, {Act::Move, false}, {Act::Up, false}}, 0},
        PressCase{"PressedElsewhereReleasedOnIt", {{Act::Down, false}, {Act::Move, true}, {Act::Up, true}}, 0},
        PressCase{"OffAndBackOn", {{Act::Down, true}, {Act::Move, false}, {Act::Move, true}, {Act::Up, true}}, 1}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(UiEvents, ADownAndUpBetweenTwoFramesIsAPress) {
    const Made b = button("B", {0, 0});
    engine.touches().down(0, screenOf(b.id));
    engine.touches().up(0, screenOf(b.id));
    // Both events are already queued, but a frame does not take a down and its up together: the
    // first step handles the down and the second the up. Merging them would lose the tap.
    step();
    EXPECT_EQ(*b.presses, 0);
    step();
    EXPECT_EQ(*b.presses, 1);
}

TEST_F(UiEvents, TwoQuickTapsInOneStalledFrameAreTwoPresses) {
    const Made b = button("B", {0, 0});
    const Vec2 at = screenOf(b.id);
    for (int i = 0; i < 2; ++i) {
        engine.touches().down(0, at);
        engine.touches().up(0, at);
    }
    // Two taps are four events. With a frame for each, four steps are enough, and the fifth would
    // expose a press too many.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(*b.presses, 2);
}

struct SwallowCase {
    const char* name;
    bool nested;  // the switched-off button inside the other, else stacked above it
};

class NonInteractable : public UiEvents, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(NonInteractable, AButtonThatIsOffSwallowsThePress) {
    const Made other = button("Other", {0, 0});
    // Made second, so it lies over the other button in both layouts. Nested, the other button is
    // also its parent, where a press passed up the tree would end.
    const Made off = button("Off", {0, 0}, GetParam().nested ? other.id : ObjectId{});
    off.button->interactable = false;
    engine.touches().down(0, screenOf(off.id));
    step();
    // Read between the down and the up, while a held button would still show it. Neither may look
    // pressed, since nothing is going to fire.
    const bool shownHeld = off.button->pressed || other.button->pressed;
    engine.touches().up(0, screenOf(off.id));
    step();
    EXPECT_EQ(*other.presses, 0);
    EXPECT_EQ(*off.presses, 0);
    EXPECT_FALSE(shownHeld);
    // The same tap with the button switched on reaches it and still leaves the other alone. This
    // shows that it was on top all along and that the earlier press was swallowed, not missed.
    off.button->interactable = true;
    tap(screenOf(off.id));
    EXPECT_EQ(*off.presses, 1);
    EXPECT_EQ(*other.presses, 0);
}
INSTANTIATE_TEST_SUITE_P(Layouts, NonInteractable,
                         ::testing::Values(SwallowCase{"Stacked", false}, SwallowCase{"Nested", true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct CoverCase {
    const char* name;
    int how;  // 0 a plain image, 1 not a raycast target, 2 inactive, 3 a disabled image
    bool pressed;
};

class CoveredButton : public UiEvents, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveredButton, IsPressedOnlyWhenTheCoverLetsTouchesThrough) {
    const Made b = button("B", {0, 0});
    GameObject& cover = scene().create("Cover", canvas);
    cover.rect.sizeDelta = {600, 600};
    Image& image = cover.add<Image>();
    // Case 0 has no branch: the image stays as created, enabled and taking touches, and that is
    // the one cover that blocks the button beneath it.
    switch (GetParam().how) {
        case 1: image.raycastTarget = false; break;
        case 2: cover.setActive(false); break;
        case 3: image.enabled = false; break;
    }
    tap(screenOf(b.id));
    EXPECT_EQ(*b.presses, GetParam().pressed ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Covers, CoveredButton,
                         ::testing::Values(CoverCase{"Image", 0, false}, CoverCase{"NotARaycastTarget", 1, true},
                                           CoverCase{"Inactive", 2, true}, CoverCase{"DisabledImage", 3, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(UiEvents, AHitOnAButtonsChildPressesTheButton) {
    const Made b = button("B", {0, 0});
    GameObject& caption = scene().create("Caption", b.id);
    caption.rect.sizeDelta = {150, 60};
    Label& label = caption.add<Label>();
    label.text = "Next";
    // Makes the caption the topmost thing under the finger, so the press has to climb from the
    // child to its parent button. The accessible name also comes from this text, not from the
    // object's name "B".
    label.raycastTarget = true;
    tap(screenOf(b.id));
    EXPECT_EQ(*b.presses, 1);
    EXPECT_EQ(accessibleName(*scene().get(b.id)), "Next");
}

TEST_F(UiEvents, ABindingCallsItsMethodByNameWithTheArgument) {
    const Made b = button("B", {0, 0});
    GameObject& receiver = scene().create("Receiver");
    Probe& p = receiver.add<Probe>();
    // Bindings run in the order they were added. The first passes an int and the second an empty
    // argument, and the probe records the method name with what it received.
    b.button->onClick.push_back({receiver.id(), "TakeInt", 4});
    b.button->onClick.push_back({receiver.id(), "Ping", {}});
    tap(screenOf(b.id));
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0].method, "TakeInt");
    EXPECT_EQ(p.calls[0].arg, Arg(4));
    EXPECT_EQ(p.calls[1].method, "Ping");
}

class TextFields : public UiEvents {
protected:
    TextFields() {
        GameObject& o = scene().create("Answer", canvas);
        o.rect.anchoredPosition = {0, 300};
        o.rect.sizeDelta = {600, 120};
        // Images take touches by default, so this gives a tap on the field something to land on.
        o.add<Image>();
        field = &o.add<InputField>();
        GameObject& r = scene().create("Receiver");
        receiver = &r.add<Probe>();
        // The field passes its own object's id, so a test can tell that the argument set here is
        // the one delivered on submit.
        field->onSubmit.push_back({r.id(), "TakeObject", o.id()});
        fieldId = o.id();
    }
    // The string is the typing of a single frame. It replaces what was set for that frame, and the
    // step then hands it to whatever has focus.
    void type(const std::string& text) {
        engine.nextInput().typedText = text;
        step();
    }
    InputField* field = nullptr;
    Probe* receiver = nullptr;
    ObjectId fieldId;
};

TEST_F(TextFields, TakeFocusOnTapReceiveTypingAndSubmitOnEnter) {
    // Typing without focus is dropped, not kept for later: after the tap the text starts at "4",
    // not at "lost4".
    type("lost");  // nothing has focus yet
    EXPECT_EQ(field->text, "");
    tap(screenOf(fieldId));
    EXPECT_TRUE(field->focused());
    type("4");
    type("2x");
    EXPECT_EQ(field->text, "42x");
    engine.nextInput().backspace = true;
    step();
    EXPECT_EQ(field->text, "42");
    EXPECT_TRUE(receiver->calls.empty());
    engine.nextInput().enter = true;
    step();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].method, "TakeObject");
    EXPECT_EQ(receiver->calls[0].arg, Arg(fieldId));
    // Enter submits but leaves the field selected.
    EXPECT_EQ(scene().selectedObject, fieldId);
}

// A phone's predictive keyboard sends the word as it grows, then commits it:
// the field shows each step and takes the committed word once.
TEST_F(TextFields, AComposedWordShowsAsItGrowsAndJoinsTheTextOnceCommitted) {
    tap(screenOf(fieldId));
    type("I ");
    for (const char* word : {"n", "no", "n", "no"}) {
        engine.nextInput().composing = word;
        step();
        EXPECT_EQ(field->text, "I ");
        EXPECT_EQ(field->shownText(), std::string("I ") + word);
    }
    engine.nextInput().typedText = "no";
    engine.nextInput().composing = "";
    step();
    EXPECT_EQ(field->text, "I no");
    EXPECT_EQ(field->shownText(), "I no");
    // A frame without news of the word leaves it as it was.
    engine.nextInput().composing = "ye";
    // The first step delivers "ye" and the second brings no composition at all, which must not be
    // taken for an empty one.
    step();
    step();
    EXPECT_EQ(field->shownText(), "I noye");
    // Out of focus the half-made word is not shown.
    tap(screenOf(fieldId, {0, -600}));
    EXPECT_EQ(field->shownText(), "I no");
}

TEST_F(TextFields, ATapElsewhereTakesTheFocusAway) {
    tap(screenOf(fieldId));
    ASSERT_TRUE(field->focused());
    // The field is centred at y 300 and is 120 high, so 600 lower is y -300, well clear of it.
    // Both the typing and the Enter that follow must then go nowhere.
    tap(screenOf(fieldId, {0, -600}));
    EXPECT_FALSE(field->focused());
    type("9");
    engine.nextInput().enter = true;
    step();
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(TextFields, ANonInteractableFieldTakesNoFocus) {
    field->interactable = false;
    tap(screenOf(fieldId));
    EXPECT_FALSE(field->focused());
    type("1");
    EXPECT_EQ(field->text, "");
}

struct TypingCase {
    const char* name;
    ContentType type;
    int limit;
    const char* typed;
    const char* expected;
    bool shakes;  // something was refused, visibly
};

class FieldTyping : public TextFields, public ::testing::WithParamInterface<TypingCase> {};

// What a field cannot take it refuses with a shake, and takes nothing more
// while it shakes: the rest of the same typing never joins what came before.
TEST_P(FieldTyping, KeepsWhatTheFieldAccepts) {
    field->contentType = GetParam().type;
    field->characterLimit = GetParam().limit;
    tap(screenOf(fieldId));
    // The whole string arrives in one frame and is taken character by character. For "-1-2" the
    // sign and the 1 are kept, the second sign is refused and starts the shake, and the 2 is
    // dropped because the field is already shaking, leaving "-1". In "a1b2" the first letter is
    // refused, so nothing is kept.
    type(GetParam().typed);
    EXPECT_EQ(field->text, GetParam().expected);
    EXPECT_EQ(field->shaking(), GetParam().shakes);
}
// The limit case types four characters of two bytes each against a limit of 3: six bytes are kept,
// where counting bytes would stop inside the second character. Control characters are dropped
// without a refusal, so the "b" after the tab still gets in and there is no shake.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTyping,
    ::testing::Values(TypingCase{"Standard", ContentType::Standard, 24, "Ab 1!", "Ab 1!", false},
                      TypingCase{"IntegerRefusesLetters", ContentType::IntegerNumber, 24, "a1b2", "", true},
                      TypingCase{"IntegerSignOnlyFirst", ContentType::IntegerNumber, 24, "-1-2", "-1", true},
                      TypingCase{"AlphanumericRefusesPunctuation", ContentType::Alphanumeric, 24, "a b!1", "a", true},
                      TypingCase{"LimitCountsCharacters", ContentType::Standard, 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                 "\xC3\xA9\xC3\xA9\xC3\xA9", true},
                      TypingCase{"ControlCharactersDropped", ContentType::Standard, 24, "a\tb\n", "ab", false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(TextFields, BackspaceRemovesAWholeCharacter) {
    tap(screenOf(fieldId));
    // The last character is two bytes long. Removing a single byte would leave half of it behind
    // the "a".
    type("a\xC3\xA9");
    engine.nextInput().backspace = true;
    step();
    EXPECT_EQ(field->text, "a");
}

}  // namespace
}  // namespace qw::test
