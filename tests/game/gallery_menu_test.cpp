// The sliding gallery (each puzzle locked, under way or completed, and a jump
// to any unlocked one) and the menu with its three switches.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "game/flow_fixture.h"
#include "backends/screen_query.h"
#include "game/gallery_entry.h"

namespace qw {
namespace {

using test::Facade;
using test::FlowGame;

// Plays the real game through a scripted fixture and checks what the gallery and the menu show,
// store and sound. The helpers find a gallery entry by its number and turn its sprite, button and
// panel position into plain values, so the tests compare states instead of scene objects. A
// typical test fills the store, boots, lets simulated time pass until the first puzzle has
// settled, opens a panel, acts, and advances again before checking. Each test builds its own game,
// so no state passes from one to the next. Times matter throughout: panels slide for 0.3 s, and a
// chosen puzzle flips in only after a second.
enum class Shown { Locked, Underway, Completed, Other };

// Every gallery entry, in the order the gallery holds them.
std::vector<GameObject*> entries(FlowGame& g) {
    std::vector<GameObject*> all;
    g.rt.scene().walkFrom(g.gallery().GalleryPanel, [&](GameObject& o) {
        if (o.get<GalleryEntry>()) all.push_back(&o);
        return true;
    }, true);
    return all;
}

// Searches the scene afresh on each call, so the result is current even after a reload. It is null
// when no entry has the number, and the helpers below use it unchecked, so pass only numbers the
// gallery holds.
GameObject* entry(FlowGame& g, int n) {
    for (GameObject* o : entries(g))
        if (o->get<GalleryEntry>()->number == n) return o;
    return nullptr;
}

Label* numberLabel(FlowGame& g, int n) {
    return g.rt.scene().getComponent<Label>(entry(g, n)->get<GalleryEntry>()->NumberLabel);
}

// Recognises the state by comparing the entry's sprite with the gallery's own three. A sprite that
// matches none gives Other, so a missing or wrong picture fails the comparison instead of passing
// for a real state.
Shown status(FlowGame& g, int n) {
    const Sprite& s = g.rt.scene().getComponent<Image>(entry(g, n)->get<GalleryEntry>()->StatusImage)->sprite;
    if (s == g.gallery().Locked) return Shown::Locked;
    if (s == g.gallery().Underway) return Shown::Underway;
    if (s == g.gallery().Completed) return Shown::Completed;
    return Shown::Other;
}

bool pressable(FlowGame& g, int n) { return entry(g, n)->get<Button>()->interactable; }

float galleryX(FlowGame& g) { return g.get(g.gallery().GalleryPanel)->rect.anchoredPosition.x; }
float menuX(FlowGame& g) { return g.get(g.gallery().MenuPanel)->rect.anchoredPosition.x; }

// Needs the top bar to be reachable, as it presses the button there. The 0.4 s outlasts the 0.3 s
// slide, so the position must be exactly 0. A failed ASSERT here returns only from this helper; a
// caller that must stop as well has to wrap the call in ASSERT_NO_FATAL_FAILURE.
void openGallery(FlowGame& g) {
    ASSERT_TRUE(g.press("Levels"));
    g.rt.advance(0.4);
    ASSERT_EQ(galleryX(g), 0.f);
}

TEST(Gallery, EmptyStoreShowsPuzzleOneUnderWayAndTheRestLocked) {
    FlowGame g;
    ASSERT_TRUE(g.start());
    // Checked before the loop, which looks up entries 1 to 78 and relies on finding them.
    ASSERT_EQ(entries(g).size(), 78u);
    openGallery(g);
    for (int n = 1; n <= 78; ++n) {
        EXPECT_EQ(numberLabel(g, n)->text, std::to_string(n));
        EXPECT_EQ(status(g, n), n == 1 ? Shown::Underway : Shown::Locked) << "puzzle " << n;
        EXPECT_EQ(pressable(g, n), n == 1) << "puzzle " << n;
    }
    // A tap on a locked entry does nothing.
    const ObjectId loaded = g.gm().loadedPuzzle();
    g.rt.tap(test::screenCentre(g.rt, entry(g, 2)->id()));
    // Longer than the second a choice waits before its puzzle flips in, so a tap wrongly taken as
    // a choice would show by now.
    g.rt.advance(1.5);
    EXPECT_EQ(g.gm().puzzleNumber(), 1);
    // Comparing the object and not just the number also catches puzzle 1 being reloaded as itself.
    EXPECT_EQ(g.gm().loadedPuzzle(), loaded);
    EXPECT_EQ(galleryX(g), 0.f);
}

// Raw stored values for puzzle 20 and the state they must produce.
struct FlagCase {
    int unlocked;
    int completed;
    Shown shown;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << "unlocked " << c.unlocked << " completed " << c.completed; }

class GalleryFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(GalleryFlags, UnlockCountsWhenNonZeroAndCompletionOnlyAtOne) {
    const FlagCase c = GetParam();
    FlowGame g;
    g.prefs().setInt(keys::unlocked(20), c.unlocked);
    g.prefs().setInt(keys::completed(20), c.completed);
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(0.3);
    openGallery(g);
    EXPECT_EQ(status(g, 20), c.shown);
    // Follows from the picture alone: whatever is not shown as locked can be pressed, completed
    // puzzles included.
    EXPECT_EQ(pressable(g, 20), c.shown != Shown::Locked);
}

// The odd values mark the edges of the rule. Completed 1 with unlocked 0 stays locked, so
// completion alone opens nothing. Unlocked 5 or -1 counts as unlocked, being non-zero, while
// completed 5 still shows under way, because only exactly 1 means completed.
INSTANTIATE_TEST_SUITE_P(Gallery, GalleryFlags,
                         ::testing::Values(FlagCase{0, 0, Shown::Locked}, FlagCase{0, 1, Shown::Locked},
                                           FlagCase{1, 0, Shown::Underway}, FlagCase{5, 0, Shown::Underway},
                                           FlagCase{-1, 0, Shown::Underway}, FlagCase{1, 5, Shown::Underway},
                                           FlagCase{1, 1, Shown::Completed}, FlagCase{5, 1, Shown::Completed}));

// What the gallery shows after a step of play, opened the way the player can
// open it then.
struct ProgressCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Puzzles 1 up to each bound get the flag 1 in the store; a bound of 0 writes none.
    int unlockedUpTo, completedUpTo, puzzle;
    std::function<void(FlowGame&)> play;  // from the settled puzzle to the open gallery
    std::vector<std::pair<int, Shown>> shown;
    int pressableEntry;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class GalleryProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(GalleryProgress, ShowsWhatWasPlayed) {
    const ProgressCase& c = GetParam();
    FlowGame g;
    for (int n = 1; n <= c.unlockedUpTo; ++n) g.prefs().setInt(keys::unlocked(n), 1);
    for (int n = 1; n <= c.completedUpTo; ++n) g.prefs().setInt(keys::completed(n), 1);
    g.prefs().setInt(keys::kPuzzleNumber, c.puzzle);
    // Sets the hints explicitly, so the Skip case does not depend on the starting amount.
    g.prefs().setInt(keys::kHintKey, 2);
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(0.3);
    // The ASSERTs inside play leave only the lambda; this wrapper ends the test too, so the states
    // are not checked on a gallery that never opened.
    ASSERT_NO_FATAL_FAILURE(c.play(g));
    for (const auto& [n, shown] : c.shown) EXPECT_EQ(status(g, n), shown) << "puzzle " << n;
    EXPECT_TRUE(pressable(g, c.pressableEntry));
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, GalleryProgress,
    ::testing::Values(
        // After completing five and before Next: five completed, six under way.
        ProgressCase{"CompletedFiveBeforeNext", 5, 4, 5,
                     [](FlowGame& g) {
                         // The store starts with 1 to 5 unlocked and 1 to 4 completed. Solving 5
                         // completes it and unlocks 6, which gives the expected row: 4 and 5
                         // completed, 6 under way, 7 locked.
                         ASSERT_TRUE(g.solve());
                         g.gallery().onGallery();  // the completion panel covers the top bar
                         g.rt.advance(0.4);
                     },
                     {{4, Shown::Completed}, {5, Shown::Completed}, {6, Shown::Underway}, {7, Shown::Locked}},
                     6},
        // A skipped puzzle shows under way, not completed.
        ProgressCase{"SkippedThree", 3, 0, 3,
                     [](FlowGame& g) {
                         // Skipping 3 unlocks 4 but leaves 3 without its completion flag, so both
                         // show under way and 5 stays locked.
                         ASSERT_TRUE(g.press("Skip"));
                         g.rt.advance(0.3);
                         openGallery(g);
                     },
                     {{3, Shown::Underway}, {4, Shown::Underway}, {5, Shown::Locked}},
                     4}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Choosing an entry makes its puzzle current at once; the puzzle on screen
// stays for a second while the gallery slides away, then flips to it, be it
// another puzzle or the one being played (which is then reloaded).
struct ChoiceCase {
    const char* name;
    int unlockedUpTo, playing, chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class GalleryChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(GalleryChoice, MakesThePuzzleCurrentAndFlipsToItAfterOneSecond) {
    const ChoiceCase c = GetParam();
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = c.playing, .unlockedUpTo = c.unlockedUpTo}));
    openGallery(g);
    const ObjectId before = g.gm().loadedPuzzle();
    // Drops the sounds of start-up and of opening the gallery, so the lists below hold only what
    // the choice causes.
    g.rt.audio().plays.clear();
    ASSERT_TRUE(g.press(std::to_string(c.chosen)));
    // Read before any time passes: the store changes with the press, not with the later flip. The
    // fallback 0 is no puzzle's number, so a missing key fails too.
    EXPECT_EQ(g.prefs().getInt(keys::kPuzzleNumber, 0), c.chosen);
    EXPECT_EQ(g.rt.audio().plays, (std::vector<std::string>{"Click", "Slide"})) << "the gallery slides away";
    g.rt.advance(0.4);
    EXPECT_LT(galleryX(g), -1000.f);
    g.rt.advance(0.5);  // 0.9 s after the choice
    EXPECT_EQ(g.gm().loadedPuzzle(), before);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), c.playing);
    EXPECT_EQ(g.puzzleScaleX(), 1.f);
    // Now 1.4 s after the choice, which covers the one-second wait and the flip itself.
    g.rt.advance(0.5);
    // When the chosen puzzle is the one being played, the number stays 1 throughout, and only the
    // new object id proves the reload.
    EXPECT_NE(g.gm().loadedPuzzle(), before);
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), c.chosen);
    // One slide for the gallery leaving and one for the puzzle flipping in.
    EXPECT_EQ(g.plays("Slide"), 2);
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryChoice,
                         ::testing::Values(ChoiceCase{"ThePuzzleBeingPlayed", 1, 1, 1},
                                           ChoiceCase{"AnotherUnlockedPuzzle", 9, 9, 4}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Gallery, AnEntryOpensThePuzzleItWasMadeForWhateverItsLabelSays) {
    FlowGame g;
    ASSERT_TRUE(g.start({.unlockedUpTo = 9}));
    openGallery(g);
    numberLabel(g, 4)->text = "77";
    // Entry 77 carries the same text but is locked, as only 1 to 9 are open. The stored 4
    // therefore shows that the number comes from the entry and not from its label.
    ASSERT_TRUE(g.press("77"));
    EXPECT_EQ(g.prefs().getInt(keys::kPuzzleNumber, 0), 4);
}

Label* recordLabel(FlowGame& g, int n) {
    return g.rt.scene().getComponent<Label>(entry(g, n)->get<GalleryEntry>()->RecordLabel);
}

TEST(Gallery, ThePuzzleBeingPlayedIsMarkedInColourAndInWords) {
    FlowGame g;
    for (int n = 1; n <= 5; ++n) g.prefs().setInt(keys::unlocked(n), 1);
    g.prefs().setInt(keys::completed(5), 1);
    g.prefs().setInt(keys::kPuzzleNumber, 5);
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(0.3);
    openGallery(g);
    // Kept as the unmarked colour, to compare entry 5 with once the mark has left it.
    const Color plain = entry(g, 4)->get<Image>()->color;
    EXPECT_EQ(entry(g, 5)->get<Image>()->color, g.gallery().CurrentEntryColor);
    EXPECT_NE(plain, g.gallery().CurrentEntryColor);
    EXPECT_EQ(recordLabel(g, 5)->text, "▶ playing");
    EXPECT_EQ(recordLabel(g, 4)->text, "");

    // Another puzzle chosen: the mark moves with it at the next opening.
    ASSERT_TRUE(g.press("3"));
    g.rt.advance(1.5);
    openGallery(g);
    EXPECT_EQ(entry(g, 3)->get<Image>()->color, g.gallery().CurrentEntryColor);
    EXPECT_EQ(entry(g, 5)->get<Image>()->color, plain);
    // Asks only that the playing words are gone, because entry 5 is completed and its label may
    // say something else.
    EXPECT_NE(recordLabel(g, 5)->text, "▶ playing");
}

TEST(Gallery, ALockedEntryPressedSaysWhyAndOpensNothing) {
    FlowGame g;
    ASSERT_TRUE(g.start({.puzzle = 3, .unlockedUpTo = 3}));
    openGallery(g);
    ASSERT_FALSE(pressable(g, 9));
    Label* notice = g.rt.scene().getComponent<Label>(g.gallery().LockedNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->gameObject().activeInHierarchy());

    // The entry's button is not interactable, so the tap goes by screen position. The notice must
    // show at once, with no time advanced.
    g.rt.tap(screenRect(g.rt.scene(), *entry(g, 9)).centre());
    EXPECT_TRUE(notice->gameObject().activeInHierarchy());
    EXPECT_EQ(notice->text, "🔒 Puzzle 9 opens once you solve or skip puzzle 8.");
    EXPECT_EQ(g.prefs().getInt(keys::kPuzzleNumber, 0), 3);

    // A second locked entry a second later keeps its own text for its full time.
    g.rt.advance(1.5);
    g.rt.tap(screenRect(g.rt.scene(), *entry(g, 7)).centre());
    EXPECT_EQ(notice->text, "🔒 Puzzle 7 opens once you solve or skip puzzle 6.");
    // This is 3 s after the first tap but 1.5 s after the second. A timer left over from the first
    // tap would have hidden the notice by now; at 3 s after the second tap it must be gone.
    g.rt.advance(1.5);
    EXPECT_TRUE(notice->gameObject().activeInHierarchy());
    g.rt.advance(1.5);
    EXPECT_FALSE(notice->gameObject().activeInHierarchy());
    EXPECT_EQ(g.gm().loadedPuzzleNumber(), 3);
}

TEST(Gallery, EveryOpeningShowsTheLatestProgress) {
    FlowGame g;
    ASSERT_TRUE(g.start());
    openGallery(g);
    EXPECT_EQ(status(g, 1), Shown::Underway);
    EXPECT_EQ(status(g, 2), Shown::Locked);
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.4);
    EXPECT_EQ(galleryX(g), -1080.f);

    // Progress is made in the same running game, so the second opening passes only if the entries
    // are refreshed on opening and not just at start-up.
    ASSERT_TRUE(g.solveAndGoOn());
    openGallery(g);
    EXPECT_EQ(status(g, 1), Shown::Completed);
    EXPECT_EQ(status(g, 2), Shown::Underway);
    EXPECT_TRUE(pressable(g, 2));
}

TEST(Gallery, SlidesInAndOutOverAThirdOfASecond) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    EXPECT_EQ(galleryX(g), -1080.f) << "put off-screen at start-up";
    EXPECT_EQ(menuX(g), -1080.f);
    g.rt.advance(0.3);
    g.rt.audio().plays.clear();
    g.gallery().onGallery();
    EXPECT_EQ(g.rt.audio().plays, (std::vector<std::string>{"Click", "Slide"}));
    // Half of the slide: strictly between both ends, which rules out a panel that jumps or has not
    // started.
    g.rt.advance(0.15);
    EXPECT_GT(galleryX(g), -1080.f);
    EXPECT_LT(galleryX(g), 0.f);
    g.rt.advance(0.15);
    EXPECT_EQ(galleryX(g), 0.f);
    g.gallery().onGalleryPanelClose();
    g.rt.advance(0.3);
    EXPECT_EQ(galleryX(g), -1080.f);
    EXPECT_TRUE(g.get(g.gallery().GalleryPanel)->activeSelf()) << "the panels are moved, never deactivated";
}

// The menu opens and closes the same with a facade (which is asked for the
// settings-screen interstitial) and without one.
struct MenuCase {
    const char* name;
    Facade facade;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuOpening : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuOpening, OpensWithTheSettingsInterstitialAndCloses) {
    FlowGame g(GetParam().facade);
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(0.3);
    g.rt.audio().plays.clear();
    ASSERT_TRUE(g.press("Menu"));
    // Without a facade there is no recorder to ask, and the remaining checks must hold all the
    // same.
    if (g.ads) {
        EXPECT_EQ(g.ads->calls, std::vector<std::string>{"OnSettingsScreen"});
    }
    EXPECT_EQ(g.rt.audio().plays, (std::vector<std::string>{"Click", "Slide"}));
    g.rt.advance(0.3);
    EXPECT_EQ(menuX(g), 0.f);
    ASSERT_TRUE(g.press("Close"));
    g.rt.advance(0.3);
    EXPECT_EQ(menuX(g), -1080.f);
    // The list was not cleared after opening, so it holds both pairs: click and slide for opening,
    // then again for closing.
    EXPECT_EQ(g.rt.audio().plays, (std::vector<std::string>{"Click", "Slide", "Click", "Slide"}));
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuOpening,
                         ::testing::Values(MenuCase{"WithAFacade", Facade::Recording},
                                           MenuCase{"WithoutAFacade", Facade::None}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Menu, TheSwitchButtonsToggleTheStoreAndTheirOffMarks) {
    FlowGame g;
    ASSERT_TRUE(g.start());
    ASSERT_TRUE(g.press("Menu"));
    g.rt.advance(0.4);
    struct Switch {
        const char* button;
        const char* key;
        const char* mark;
    };
    const Switch switches[] = {
        {"Sound", keys::kSoundIs, "Canvas/MenuPanel/Switches/SoundButton/SoundIcon/OffMark"},
        {"Music", keys::kMusicIs, "Canvas/MenuPanel/Switches/MusicButton/MusicIcon/OffMark"},
        {"Vibration", keys::kVibrationIs, "Canvas/MenuPanel/Switches/VibrationButton/VibrationIcon/OffMark"},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.button);
        GameObject* mark = g.find(s.mark);
        ASSERT_NE(mark, nullptr);
        // With nothing stored the switch counts as on, so its off mark starts hidden.
        EXPECT_FALSE(mark->activeSelf());
        ASSERT_TRUE(g.press(s.button));
        // The empty fallback equals neither ON nor OFF, so a press that stores nothing fails.
        EXPECT_EQ(g.prefs().getString(s.key, ""), "OFF");
        EXPECT_TRUE(mark->activeSelf());
        // The second press also puts the switch back on before the next one is tried.
        ASSERT_TRUE(g.press(s.button));
        EXPECT_EQ(g.prefs().getString(s.key, ""), "ON");
        EXPECT_FALSE(mark->activeSelf());
    }
    // Counts over all six presses of the loop, so a vibration added to any other press would fail
    // here.
    EXPECT_EQ(g.rt.haptics().vibrations, 1);
}

}  // namespace
}  // namespace qw
