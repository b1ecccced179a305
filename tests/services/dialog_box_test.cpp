// The dialog box and the rate-us prompt: the layouts a dialog takes from its
// captions and picture, how it pops in, slides out and goes, what its buttons
// do by the dialog's name, and where the facade puts it.
#include <gtest/gtest.h>

#include "engine/ui/events.h"
#include "platform/prefs_keys.h"
#include "services_fixture.h"

namespace qw {
namespace {

using test::ServicesWorld;

// Presses the button directly, without a hit test, but insists that it is active in the scene, so
// a hidden button fails the test. A failed ASSERT leaves only this helper, which is enough to keep
// a null button from being used; the calling test runs on.
void press(ServicesWorld& w, ObjectId button) {
    auto* b = w.scene().getComponent<Button>(button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->gameObject().activeInHierarchy());
    b->press();
}

// False both for an object that has gone and for one that is inactive itself or under an inactive
// parent.
bool active(ServicesWorld& w, ObjectId id) {
    GameObject* o = w.scene().get(id);
    return o && o->activeInHierarchy();
}

TEST(DialogBox, AddHintsHasNoPictureAndOneCentredButtonAndGoesOnOK) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    ads.showDialogBox("AddHints", "Hint..!", "You have received 1 hint", "OK", "");
    ASSERT_EQ(w.dialogs().size(), 1u);
    DialogBox* d = w.dialogs()[0];
    EXPECT_EQ(d->gameObject().name, "AddHints");
    EXPECT_EQ(w.text(d->heading), "Hint..!");
    EXPECT_EQ(w.text(d->description), "You have received 1 hint");
    // With no picture beside it the text moves to the middle, as the only button does below.
    EXPECT_EQ(w.scene().get(d->description)->rect.anchoredPosition.x, 0.f);
    EXPECT_FALSE(active(w, d->displayImage));
    EXPECT_FALSE(active(w, d->negativeButton));
    EXPECT_TRUE(active(w, d->positiveButton));
    EXPECT_EQ(w.scene().get(d->positiveButton)->rect.anchoredPosition.x, 0.f);
    EXPECT_EQ(w.caption(d->positiveButton), "OK");
    // No frame has run yet, so the panel is still at the start of its pop-in, at scale 0.
    EXPECT_EQ(w.scene().get(d->dialog)->rect.localScale, (Vec3{0, 0, 0}));
    w.advance(0.6);
    EXPECT_EQ(w.scene().get(d->dialog)->rect.localScale, (Vec3{1, 1, 0}));  // z stays 0
    // The ids are kept because the dialog is about to be destroyed: looking up an id afterwards
    // gives null, while d would dangle.
    const ObjectId root = d->gameObjectId();
    const ObjectId panel = d->dialog;
    press(w, d->positiveButton);
    // 0.2 s is inside the 0.3 s slide, so the panel still exists and has moved; another 0.15 s
    // makes 0.35 and it is gone.
    w.advance(0.2);
    ASSERT_NE(w.scene().get(panel), nullptr);
    EXPECT_GT(w.scene().get(panel)->rect.anchoredPosition.y, 100.f);  // sliding up
    w.advance(0.15);
    EXPECT_EQ(w.scene().get(root), nullptr);  // gone 0.3 s after it started closing
    // That line is written for a dialog that closes by itself, which this one must not do.
    EXPECT_FALSE(w.log.contains("hello"));
}

TEST(DialogBox, AnEmptyPositiveCaptionHidesBothButtonsAndClosesAfterTwoSeconds) {
    ServicesWorld w;
    // The empty positive caption decides alone: "Cancel" is passed for the other button, yet both
    // stay hidden.
    w.facade().showDialogBox("Saved", "Saved", "Your picture is in the outbox", "", "Cancel");
    EXPECT_TRUE(w.log.contains("hello"));
    DialogBox* d = w.dialogs().at(0);
    EXPECT_TRUE(d->autoDestruct);
    EXPECT_FALSE(active(w, d->positiveButton));
    EXPECT_FALSE(active(w, d->negativeButton));
    const ObjectId root = d->gameObjectId();
    // The close starts at 2 s and takes 0.3 s. At 1.9 s the dialog is untouched, at 2.1 it is
    // leaving but still exists, and at 2.4 it has gone.
    w.advance(1.9);
    EXPECT_NE(w.scene().get(root), nullptr);
    w.advance(0.2);  // closing since 2 s
    EXPECT_NE(w.scene().get(root), nullptr);
    w.advance(0.3);
    EXPECT_EQ(w.scene().get(root), nullptr);
}

TEST(DialogBox, APositiveCaptionOfNoneKeepsTheButtonsAndNeverClosesByItself) {
    ServicesWorld w;
    // No caption at all is not the same as an empty one: nullopt leaves both buttons in place, and
    // only an empty string asks for the self-closing layout.
    w.facade().showDialogBox("Notice", "Heads up", "Something", std::nullopt, "No", nullptr);
    EXPECT_FALSE(w.log.contains("hello"));
    DialogBox* d = w.dialogs().at(0);
    EXPECT_FALSE(d->autoDestruct);
    EXPECT_TRUE(active(w, d->positiveButton));
    EXPECT_TRUE(active(w, d->negativeButton));
    // Twice the 2 s after which a self-closing dialog would start to leave.
    w.advance(4);
    EXPECT_EQ(w.dialogs().size(), 1u);
}

TEST(DialogBox, APictureShowsOnlyWhereTheDialogAllowsIt) {
    struct Case {
        const char* name;
        bool allowed;
    };
    Sprite star;
    star.kind = Sprite::Kind::Emoji;
    star.emoji = "🌟";
    for (const Case c : {Case{"allowed", true}, Case{"not allowed", false}}) {
        ServicesWorld w;
        // The template is instantiated directly because showDisplayImage has to be set before
        // setDialogBoxDetails chooses the layout; the facade's showDialogBox does both steps in
        // one call.
        const LoadResult made = w.scene().templates()->instantiate(w.scene(), "PREFABS/DialogBox", w.canvas);
        auto* d = w.scene().getComponent<DialogBox>(made.root);
        ASSERT_NE(d, nullptr);
        d->showDisplayImage = c.allowed;
        // The template's own position, read before the details are set. A dialog with a picture
        // keeps it, one without moves its text to 0.
        const float describedAt = w.scene().get(d->description)->rect.anchoredPosition.x;
        d->setDialogBoxDetails("Picture", "h", "t", std::string("OK"), "No", &star);
        auto* img = w.scene().getComponent<Image>(d->displayImage);
        EXPECT_EQ(active(w, d->displayImage), c.allowed) << c.name;
        // Where pictures are not allowed the sprite must not be put on the image either, not just
        // hidden with it.
        EXPECT_EQ(img->hasOverrideSprite && img->overrideSprite == star, c.allowed) << c.name;
        EXPECT_EQ(w.scene().get(d->description)->rect.anchoredPosition.x, c.allowed ? describedAt : 0.f) << c.name;
    }
}

TEST(DialogBox, ButtonsActByTheDialogsName) {
    // States for each name whether either button closes the dialog. "Anything" stands for a name
    // with no action of its own, for which both buttons do nothing.
    struct Case {
        const char* name;
        bool positiveCloses, negativeCloses;
    };
    const Case cases[] = {
        {"AddHints", true, false},       {"VideoNotAvailable", true, true}, {"Consent", false, true},
        {"FreeGrenades", false, true},   {"FreeHealthKits", false, true},   {"Anything", false, false},
    };
    for (const Case& c : cases) {
        // A press may close the dialog, so each of the twelve pairs of name and button starts in a
        // fresh world.
        for (const bool positive : {true, false}) {
            ServicesWorld w;
            // Both captions are filled in, even for names usually shown with one button, because
            // press() refuses a hidden button.
            w.facade().showDialogBox(c.name, "h", "t", "Yes", "No");
            DialogBox* d = w.dialogs().at(0);
            w.advance(0.6);
            press(w, positive ? d->positiveButton : d->negativeButton);
            // Longer than the 0.3 s a closing dialog takes to go, so a dialog still there was not
            // closing.
            w.advance(0.4);
            const bool closes = positive ? c.positiveCloses : c.negativeCloses;
            EXPECT_EQ(w.dialogs().size(), closes ? 0u : 1u) << c.name << (positive ? " positive" : " negative");
        }
    }
}

// Escape and the Back key answer a dialog as its way out does: the negative
// button, or the only button of a one-button dialog; a dialog whose buttons
// do nothing by its name stays.
TEST(DialogBox, EscapeAndBackPressTheDialogsWayOut) {
    struct Case {
        const char* name;
        const char* positive;
        const char* negative;
        bool closes;
    };
    // An empty negative caption makes a one-button dialog, where Back has to use the positive
    // button; the others have a negative button to press. "Anything" comes in both forms, as
    // neither closes.
    const Case cases[] = {
        {"AddHints", "OK", "", true},          // "You have received 1 hint"
        {"VideoNotAvailable", "OK", "", true},
        {"RateUs", "Yes", "No", true},
        {"Consent", "OK", "Cancel", true},
        {"Anything", "OK", "", false},
        {"Anything", "Yes", "No", false},
    };
    for (const Case& c : cases) {
        ServicesWorld w;
        w.facade().showDialogBox(c.name, "h", "t", c.positive, c.negative);
        w.advance(0.6);
        // Back goes in through the engine's input and is picked up while time advances, so the
        // whole path from key to button is covered, unlike with press().
        w.engine.nextInput().back = true;
        w.advance(0.4);
        EXPECT_EQ(w.dialogs().size(), c.closes ? 0u : 1u) << c.name << " with \"" << c.negative << "\"";
        // For RateUs, Back must act as No. Pressing Yes would close the dialog just as well, so
        // only the list of opened pages tells the two apart.
        EXPECT_TRUE(w.system.openedUrls.empty()) << c.name << ": Back never says Yes to the store";
    }
}

// With reduce motion the panel is whole from the first frame, so a tap on a
// button's near edge is a tap on it; closing hides the dialog at once.
TEST(DialogBox, WithReduceMotionItIsThereAtOnceAndGoneAtOnce) {
    for (const bool calm : {false, true}) {
        ServicesWorld w;
        w.prefs.setString(keys::kReduceMotion, calm ? "ON" : "OFF");
        w.facade().showRateUsDialog();
        DialogBox* d = w.dialogs().at(0);
        w.frames(1);
        const Vec3 scale = w.scene().get(d->dialog)->rect.localScale;
        const GameObject& yes = *w.scene().get(d->positiveButton);
        Vec2 corners[4];
        worldCorners(yes, corners);
        // A point 10 units in from the corner's side and halfway up the button, turned into screen
        // coordinates for the hit test. It lies on the button only when the panel has its full
        // size.
        const Vec2 edge = w.scene().camera().worldToScreen({corners[0].x + 10, (corners[0].y + corners[2].y) / 2, 0}).xy();
        const ObjectId hit = pressHandlerFor(w.scene(), uiHit(w.scene(), edge));
        if (!calm) {
            // One frame into the pop-in the panel is under half its size. The hit test is only
            // checked with reduce motion on, so this case ends here.
            EXPECT_LT(scale.x, 0.5f) << "popping in";
            continue;
        }
        EXPECT_EQ(scale, (Vec3{1, 1, 0}));
        EXPECT_EQ(hit, d->positiveButton);
        const ObjectId heading = d->heading;
        press(w, d->negativeButton);
        w.frames(1);
        // The object still exists after one frame but can no longer be seen: reduce motion hides
        // the dialog at once, and its removal follows within the next 0.3 s.
        ASSERT_NE(w.scene().get(heading), nullptr);
        EXPECT_FALSE(isVisible(w.scene(), *w.scene().get(heading)));
        // A dialog that is hidden but not yet removed must not catch the Back key.
        EXPECT_EQ(topmostCancel(w.scene()), ObjectId{}) << "nothing left for Back";
        w.advance(0.3);
        EXPECT_TRUE(w.dialogs().empty());
    }
}

TEST(rateUs, YesOpensTheStorePageRecordsTheAcceptanceAndClosesForGood) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    ads.showRateUsDialog();
    DialogBox* d = w.dialogs().at(0);
    EXPECT_EQ(w.text(d->heading), "RATE US?");
    EXPECT_EQ(w.text(d->description), "your feedback will be very useful for us");
    EXPECT_EQ(w.caption(d->positiveButton), "Yes");
    EXPECT_EQ(w.caption(d->negativeButton), "No");
    w.advance(0.6);
    press(w, d->positiveButton);
    // The leaving dialog's button is still active, so the press does reach it. Without a guard in
    // the dialog the page would open twice and two events would be sent.
    press(w, d->positiveButton);  // a second tap on the leaving dialog does nothing more
    EXPECT_EQ(w.system.openedUrls,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quizzlewick.game"});
    EXPECT_EQ(w.analytics.events, (std::vector<RecordingAnalytics::Entry>{{"RateUs Yes Presssed", "", 0}}));
    EXPECT_EQ(w.prefs.getString(keys::kRateUsPressed, "false"), "true");
    w.advance(0.4);
    EXPECT_TRUE(w.dialogs().empty());
    // The stored acceptance is looked at when the prompt is asked for, so the call does nothing
    // from now on.
    ads.showRateUsDialog();
    EXPECT_TRUE(w.dialogs().empty());
}

TEST(rateUs, NoClosesLogsAndLeavesThePromptToComeBack) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    ads.showRateUsDialog();
    w.advance(0.6);
    press(w, w.dialogs().at(0)->negativeButton);
    w.advance(0.4);
    EXPECT_TRUE(w.dialogs().empty());
    EXPECT_EQ(w.analytics.events, (std::vector<RecordingAnalytics::Entry>{{"RateUs No Presssed", "", 0}}));
    // No leaves the key absent and does not write "false", so the prompt is free to come again.
    EXPECT_FALSE(w.prefs.hasKey(keys::kRateUsPressed));
    EXPECT_TRUE(w.system.openedUrls.empty());
    ads.showRateUsDialog();
    EXPECT_EQ(w.dialogs().size(), 1u);
}

TEST(rateUs, TwoPromptsInQuickSuccessionStackAndEachClosesOnItsOwnButtons) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    ads.showRateUsDialog();
    ads.showRateUsDialog();
    ASSERT_EQ(w.dialogs().size(), 2u);
    DialogBox* below = w.dialogs()[0];
    DialogBox* above = w.dialogs()[1];
    // Kept to tell the two prompts apart after one has gone, as both have the same name and texts.
    const ObjectId belowId = below->gameObjectId();
    w.advance(0.6);
    press(w, above->negativeButton);
    w.advance(0.4);
    ASSERT_EQ(w.dialogs().size(), 1u);
    // The lower prompt must survive the upper one's close: each button acts on its own dialog, not
    // on whichever was opened first or last.
    EXPECT_EQ(w.dialogs()[0]->gameObjectId(), belowId);
    press(w, w.dialogs()[0]->negativeButton);
    w.advance(0.4);
    EXPECT_TRUE(w.dialogs().empty());
    // One event for each No.
    EXPECT_EQ(w.analytics.events.size(), 2u);
}

TEST(rateUs, TheStorePageNeedsNoFacadeButThenRecordsNothing) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    ads.showRateUsDialog();
    DialogBox* d = w.dialogs().at(0);
    // The dialog outlives the facade, so its buttons must work with a null instance: the page
    // opens without it, while the stored answer and the event are skipped.
    w.scene().destroyImmediate(ads.gameObjectId());
    ASSERT_EQ(AdsManager::instance, nullptr);
    w.frames(1);
    press(w, d->positiveButton);
    EXPECT_EQ(w.system.openedUrls.size(), 1u);
    EXPECT_FALSE(w.prefs.hasKey(keys::kRateUsPressed));
    EXPECT_TRUE(w.analytics.events.empty());
    // d may still be used here because no frame has run since the press; the dialog is closing but
    // has not been destroyed.
    EXPECT_TRUE(d->closing());
}

TEST(rateUs, AStorePageTheSystemCannotOpenWritesOneLineAndTheDialogStillCloses) {
    ServicesWorld w;
    w.system.launchSucceeds = false;
    w.facade().showRateUsDialog();
    w.frames(1);
    press(w, w.dialogs().at(0)->positiveButton);
    int lines = 0;
    // Lines are counted, not just looked for, so that a failure reported twice would show.
    for (const auto& l : w.log.lines()) lines += l.find("could not open") != std::string::npos;
    EXPECT_EQ(lines, 1);
    w.advance(0.4);
    EXPECT_TRUE(w.dialogs().empty());
}

TEST(findCanvas, TheLastCanvasAboveMinus1000WinsAndALostOneIsFoundAgain) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    GameObject& low = w.scene().create("Low");
    // Exactly -1000 is not above the limit, so this canvas is out.
    low.add<Canvas>().sortingOrder = -1000;
    GameObject& high = w.scene().create("High");
    high.add<Canvas>().sortingOrder = 5;
    GameObject& hidden = w.scene().create("Hidden");
    // The highest order of all, but the object is switched off below, so it must be passed over
    // for the one with order 5.
    hidden.add<Canvas>().sortingOrder = 9;
    hidden.setActive(false);
    ads.findCanvas();
    EXPECT_EQ(ads.getCanvas(), high.id());
    // The facade now holds the id of a canvas that has gone. showDialogBox has to notice that and
    // search again, which leaves the fixture's own canvas.
    w.scene().destroyImmediate(high.id());
    ads.showDialogBox("AddHints", "h", "t", "OK", "");
    EXPECT_EQ(ads.getCanvas(), w.canvas);
    EXPECT_EQ(w.dialogs().size(), 1u);
}

TEST(findCanvas, WithNoUsableCanvasNothingIsShownAndOneLineSaysWhy) {
    ServicesWorld w;
    AdsManager& ads = w.facade();
    // Puts the fixture's canvas below the limit, so the search finds none.
    w.scene().get(w.canvas)->get<Canvas>()->sortingOrder = -2000;
    const size_t objects = w.scene().objectCount();
    ads.showDialogBox("AddHints", "h", "t", "OK", "");
    // The same number of objects means the dialog was never built, not built and left without a
    // parent.
    EXPECT_EQ(w.scene().objectCount(), objects);
    EXPECT_TRUE(w.log.contains("no canvas to show \"AddHints\""));
}

}  // namespace
}  // namespace qw
