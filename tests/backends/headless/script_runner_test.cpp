// Playing scripts in-process on the real main scene: what each command does to
// the game, and what each kind of failure says.
#include "backends/headless/script_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

#include "backends/store/sqlite_store.h"
#include "backends/temp_dir.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "game/hint_economy.h"

namespace qw {

namespace {

// Short scripts run on a headless game, and the tests judge them by exit status, by the wording of
// the failure and by what is left in the preferences and the scene. Played hands script text
// straight to one ScriptRunner, so a second play in a test goes on in the game the first one left.
// ScriptFile goes through runScript with a file on disk, where the status is 0 for a pass, 1 for a
// failed step, 2 for a script that cannot be read or is refused, and 3 for a data folder already
// in use. The default preference values are checked on their own, without a game.
bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// One game, played by one or more scripts in a row.
class Played : public testing::Test {
protected:
    // Parses the text and runs it on the shared runner, returning 0 for a pass and 1 for a failed
    // step. The parse check is an EXPECT, so a badly written script is reported with its line but
    // still handed to the runner.
    int play(const std::string& text) {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.ok()) << script.errorLine << ": " << script.error;
        return runner.run(script);
    }
    // The fallback of -99 is a value no test stores, so it tells a key that was never written from
    // one holding the game's default. An untouched HintKey reads -99 here, though the game treats
    // it as 2.
    int pref(const char* key, int fallback = -99) { return rt.prefs().getInt(key, fallback); }
    // Null when no field has the focus, so callers check before using it.
    InputField* focused() { return rt.scene().getComponent<InputField>(rt.scene().focusedField); }

    // The order of these members matters: the runner is built from the three above it, so it must
    // be declared last, and it is then destroyed first.
    HeadlessRuntime rt;
    std::ostringstream out;
    test::TempDir shots;
    ScriptRunner runner{rt, "t.play", shots.file("shots"), out};
};

TEST_F(Played, PreferencesAreStoredBeforeTheGameBoots) {
    ASSERT_EQ(play("pref-int PuzzleNumber 4\npref-string SoundIs \"OFF\"\nwait 1\nexpect-puzzle 4"), 0) << runner.failure();
    EXPECT_EQ(pref("PuzzleNumber"), 4);
    EXPECT_EQ(rt.prefs().getString("SoundIs", ""), "OFF");
}

// No command here needs a running game, so the runner has to boot it by itself at the end of the
// script. The value is read from the component as well, which shows that the game picked up the
// stored 5.
TEST_F(Played, AScriptOfPreferencesAloneStillStartsTheGame) {
    ASSERT_EQ(play("pref-int HintKey 5"), 0) << runner.failure();
    EXPECT_TRUE(runner.booted());
    ASSERT_NE(GameManager::instance, nullptr);
    const auto* hints = rt.scene().getComponent<HintEconomy>(GameManager::instance->gameObjectId());
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->hintKey(), 5);
}

// Half a second is 60 frames, so a script runs at 120 frames a second. The second script adds a
// single frame in total: 0.001 s is a fraction of a frame yet still costs one, and a wait of 0
// costs none.
TEST_F(Played, WaitAdvancesWholeFrames) {
    ASSERT_EQ(play("wait 0.5"), 0) << runner.failure();
    EXPECT_EQ(rt.scene().frameCount(), 60u);
    ASSERT_EQ(play("wait 0.001\nwait 0"), 0) << runner.failure();
    EXPECT_EQ(rt.scene().frameCount(), 61u);
}

// Two seconds reach midnight and the third gives 00:00:01, so waiting moves the system clock along
// with the frames.
TEST_F(Played, TheClockRunsOnWithGameTime) {
    ASSERT_EQ(play("clock 23:59:58\nwait 3"), 0) << runner.failure();
    const LocalTime t = rt.system().localTime();
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 1);
}

// Script coordinates count down from the top of the screen, so y 105 lies in the top bar. The tap
// opens the hint panel and spends one hint, taking HintKey from its default 2 to 1.
TEST_F(Played, TapPressesWhatIsUnderThePoint) {
    ASSERT_EQ(play("wait 1\ntap 670 105\nwait 1\nexpect-text \"💡 Hint\""), 0) << runner.failure();
    EXPECT_EQ(pref("HintKey"), 1);
}

TEST_F(Played, PressTapsTheNamedElement) {
    ASSERT_EQ(play("wait 1\npress \"Hint\"\nwait 1\nexpect-text \"💡 Hint\""), 0) << runner.failure();
    EXPECT_EQ(pref("HintKey"), 1);
}

TEST_F(Played, PressOnACoveredElementFailsAndPressesNothing) {
    // The hint panel lies over the whole screen, top bar included.
    EXPECT_EQ(play("wait 1\npress \"Hint\"\nwait 1\npress \"Skip\""), 1);
    // The failure gives the point that was tried and the path of what lies over it, so a script's
    // author can see which panel to close first.
    EXPECT_TRUE(contains(runner.failure(), "t.play:4: press \"Skip\": its centre (830, 105) is covered by Main/Canvas/HintShowPanel"))
        << runner.failure();
    // The default 2 less the hint spent by the first press. With the puzzle still at 1, this shows
    // that the refused press on Skip had no effect.
    EXPECT_EQ(pref("HintKey"), 1);
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 1);
}

TEST_F(Played, PressOnAMissingElementListsWhatCanBePressed) {
    EXPECT_EQ(play("wait 1\npress \"Nope\""), 1);
    EXPECT_TRUE(contains(runner.failure(), "t.play:2: press \"Nope\": no visible element has that name; pressable: "))
        << runner.failure();
    EXPECT_TRUE(contains(runner.failure(), "\"Hint\", \"Skip\", \"Reload\"")) << runner.failure();
}

// A fresh game has entry 5 locked. It is on screen, so the failure must differ from the one for a
// name that is not there.
TEST_F(Played, PressOnALockedGalleryEntrySaysItIsNotInteractable) {
    EXPECT_EQ(play("wait 1\npress \"Levels\"\nwait 0.5\npress \"5\""), 1);
    EXPECT_TRUE(contains(runner.failure(), "t.play:4: press \"5\": it is visible but not interactable")) << runner.failure();
}

// While the field is empty its prompt counts as visible text, and typing replaces it. With no
// focus yet, type picks the one visible field and leaves the focus there for the next script.
TEST_F(Played, TypeFocusesTheOnlyFieldAndSubmitSendsTheAnswer) {
    ASSERT_EQ(play("pref-int PuzzleNumber 4\nwait 1\nexpect-text \"Type your answer\"\ntype \"12\"\nexpect-text \"12\""), 0)
        << runner.failure();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->text, "12");
    // Typing again goes on in the field that has the focus.
    ASSERT_EQ(play("wait 1\ntype \"3\"\nexpect-text \"123\"\nexpect-no-text \"Type your answer\""), 0) << runner.failure();
    // Emptied directly so that the focus stays: the next type then gives "8", the right answer,
    // and not "1238".
    focused()->text.clear();
    ASSERT_EQ(play("type \"8\"\nsubmit\nwait 1"), 0) << runner.failure();
    EXPECT_EQ(pref("PuzzleNumber4IsCompleted"), 1);
}

TEST_F(Played, TypeWithNoFieldOnScreenFails) {
    EXPECT_EQ(play("wait 1\ntype \"hello\""), 1);
    EXPECT_EQ(runner.failure(), "t.play:2: type \"hello\": no text field has focus and there is no visible one");
}

// Pressing Hint takes the keyboard away; the field behind the panel cannot
// be tapped, so a script cannot type into it either.
TEST_F(Played, TypeBehindAPanelFailsAndTypesNothing) {
    EXPECT_EQ(play("pref-int PuzzleNumber 4\npref-int HintKey 3\nwait 1\npress \"Type your answer\"\ntype \"8\"\n"
                   "press \"Hint\"\nwait 1\ntype \"8\""),  // the panel at rest over the field
              1);
    EXPECT_EQ(runner.failure(), "t.play:8: type \"8\": no text field has focus and the one on screen, "
                                "\"Type your answer\", is covered by Main/Canvas/HintShowPanel/Body");
    EXPECT_EQ(focused(), nullptr);
    // Found by its path, since nothing has the focus any more. The text must still be "8"; a
    // second keystroke getting through would make it "88".
    auto* field = rt.scene().find("Main/Canvas/PuzzleHolder/P4/AnswerBar/Field")->get<InputField>();
    EXPECT_EQ(field->text, "8");
}

// Puzzle 4 has a field on screen, but submit does not pick it the way type does: it needs a focus
// that is already there.
TEST_F(Played, SubmitWithNoFocusedFieldFails) {
    EXPECT_EQ(play("pref-int PuzzleNumber 4\nwait 1\nsubmit"), 1);
    EXPECT_TRUE(contains(runner.failure(), "t.play:3: submit: no text field has focus")) << runner.failure();
}

TEST_F(Played, TiltHoldsAndKeyUTurnsThePhoneOver) {
    ASSERT_EQ(play("tilt 0.5 0.25 -0.5\nwait 0.1"), 0) << runner.failure();
    EXPECT_FLOAT_EQ(rt.scene().input().acceleration.x, 0.5f);
    EXPECT_FLOAT_EQ(rt.scene().input().acceleration.y, 0.25f);
    EXPECT_FLOAT_EQ(rt.scene().input().acceleration.z, -0.5f);
    // Upside down from a tilt that is already that way up turns it upright.
    ASSERT_EQ(play("key U\nwait 0.1"), 0) << runner.failure();
    // The key replaces the tilt instead of negating it, so y goes from 0.25 to -1 and not to
    // -0.25. Any positive y counts as upside down here, and -1 is upright.
    EXPECT_FLOAT_EQ(rt.scene().input().acceleration.y, -1.f);
    ASSERT_EQ(play("key U\nwait 0.1"), 0) << runner.failure();
    EXPECT_FLOAT_EQ(rt.scene().input().acceleration.y, 1.f);
    EXPECT_FLOAT_EQ(rt.scene().input().acceleration.x, 0.f);
}

TEST_F(Played, DragMovesOneStepAFrameAndTheListFollowsTheFinger) {
    // Entry 28 is unlocked so that the drag starts on something that could be pressed; on a locked
    // entry the checks below would pass even if a scroll did press.
    ASSERT_EQ(play("pref-int PuzzleNumber28IsUnlocked 1\nwait 1\npress \"Levels\"\nwait 0.5"), 0) << runner.failure();
    const uint64_t before = rt.scene().frameCount();
    // From entry 28 up the screen by 1200 pixels.
    ASSERT_EQ(play("drag 540 1500 540 300 0.5"), 0) << runner.failure();
    // Half a second at 120 frames a second is 60 moves of 20 pixels each, plus one frame for the
    // press and one for the release.
    EXPECT_EQ(rt.scene().frameCount() - before, 62u);  // down, 60 moves, up
    GameObject* entries = rt.scene().find("Main/Canvas/GalleryPanel/Viewport/Entries");
    ASSERT_NE(entries, nullptr);
    // The finger travels from y 1500 to y 300, and the list must move by the same 1200 pixels.
    EXPECT_NEAR(entries->rect.anchoredPosition.y, 1200.f, 0.5f);
    EXPECT_EQ(GameManager::instance->loadedPuzzleNumber(), 1);  // a scroll presses nothing
    // Still unwritten, so no entry was chosen even for a moment.
    EXPECT_EQ(pref("PuzzleNumber"), -99);
}

// The finger moves about 22 pixels and stays on the Hint button, which is short enough to count as
// a press and not a scroll.
TEST_F(Played, AShortDragThatEndsOnItsButtonPressesIt) {
    ASSERT_EQ(play("wait 1\ndrag 660 100 680 110 0.1\nwait 1\nexpect-text \"💡 Hint\""), 0) << runner.failure();
    EXPECT_EQ(pref("HintKey"), 1);
}

TEST_F(Played, AFailedExpectTextListsTheVisibleTexts) {
    EXPECT_EQ(play("wait 1\nexpect-text \"Nope\""), 1);
    EXPECT_TRUE(contains(runner.failure(), "t.play:2: expected the text \"Nope\" on screen; visible texts: \"Puzzle 1\""))
        << runner.failure();
    EXPECT_TRUE(contains(runner.failure(), "\"Levels\", \"☰\", \"Menu\", \"2\"")) << runner.failure();
}

TEST_F(Played, HiddenPanelsShowNoText) {
    ASSERT_EQ(play("wait 1\nexpect-no-text \"Out of hints\"\nexpect-no-text \"🔒 locked    🧩 under way    ✅ solved\""), 0)
        << runner.failure();
}

TEST_F(Played, AFailedExpectNoTextNamesWhereTheTextShows) {
    EXPECT_EQ(play("wait 1\nexpect-no-text \"Skip\""), 1);
    EXPECT_EQ(runner.failure(),
              "t.play:2: expected no text \"Skip\" on screen, but Main/Canvas/TopBar/SkipButton/Caption shows it at (830, 160)");
}

TEST_F(Played, ExpectPuzzleSaysWhichIsLoaded) {
    EXPECT_EQ(play("wait 1\nexpect-puzzle 1\nexpect-puzzle 3"), 1);
    EXPECT_EQ(runner.failure(), "t.play:3: expected puzzle 3, found puzzle 1");
}

// There is no wait after Reload, so the check meets the game in the middle of loading. The message
// adds this because the puzzle it found may be about to change.
TEST_F(Played, ExpectPuzzleSaysWhenAPuzzleIsStillLoading) {
    EXPECT_EQ(play("wait 1\npress \"Reload\"\nexpect-puzzle 2"), 1);
    EXPECT_EQ(runner.failure(), "t.play:3: expected puzzle 2, found puzzle 1 (a puzzle is still loading)");
}

// None of these keys is set by the script, so each expectation falls back to the table behind
// defaultPrefInt and defaultPrefString. Reading them with pref() would give -99 for an unwritten
// key instead.
TEST_F(Played, ExpectPrefReadsMissingKeysAsTheirDefaults) {
    ASSERT_EQ(play("expect-pref-int PuzzleNumber 1\nexpect-pref-int HintKey 2\nexpect-pref-int PuzzleNumber9IsCompleted 0\n"
                   "expect-pref-string RateUsPressed \"false\"\nexpect-pref-string MusicIs \"ON\"\n"
                   "expect-pref-string Anything \"\""),
              0)
        << runner.failure();
}

TEST_F(Played, AFailedExpectPrefSaysWhatIsStored) {
    EXPECT_EQ(play("expect-pref-int HintKey 5"), 1);
    EXPECT_EQ(runner.failure(), "t.play:1: expected HintKey = 5, found 2 (not stored: the default)");
}

// A stored value is reported without the note about defaults, so the two cases can be told apart.
TEST_F(Played, AFailedExpectPrefStringQuotesBothValues) {
    EXPECT_EQ(play("pref-string SoundIs \"OFF\"\nexpect-pref-string SoundIs \"ON\""), 1);
    EXPECT_EQ(runner.failure(), "t.play:2: expected SoundIs = \"ON\", found \"OFF\"");
}

TEST_F(Played, TheFirstFailureStopsTheScript) {
    EXPECT_EQ(play("wait 1\nexpect-puzzle 9\npress \"Hint\""), 1);
    EXPECT_TRUE(contains(runner.failure(), "t.play:2:")) << runner.failure();
    EXPECT_EQ(pref("HintKey"), -99);
}

TEST_F(Played, ScreenshotWritesAPngIntoTheFolderItMakes) {
    ASSERT_EQ(play("wait 1\nscreenshot first"), 0) << runner.failure();
    const std::vector<char> png = test::readBytes(shots.file("shots/first.png"));
    // Must be an ASSERT, because the next check reads three bytes from offset 1. A PNG begins with
    // an eight-byte signature that has the letters PNG in that place.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.data() + 1, 3), "PNG");
}

// Rectangles read left, top, width x height. Entry 2 spans x 250 to 430, and its lock, 60 wide
// from 310, is centred in it at 340. Entry 1 is open in a fresh game and entry 2 is not, which
// gives both states in one dump.
TEST_F(Played, DumpListsVisibleElementsWithNameKindRectangleAndState) {
    ASSERT_EQ(play("wait 1\npress \"Levels\"\nwait 0.5\ndump"), 0) << runner.failure();
    const std::string d = out.str();
    EXPECT_TRUE(contains(d, "t.play:4: dump at")) << d;
    EXPECT_TRUE(contains(d, "button \"1\" [50, 300, 180 x 200] interactable  Main/Canvas/GalleryPanel/Viewport/Entries/Entry1"))
        << d;
    EXPECT_TRUE(contains(d, "button \"2\" [250, 300, 180 x 200] not interactable")) << d;
    EXPECT_TRUE(contains(d, "label \"Close\"")) << d;
    EXPECT_TRUE(contains(d, "image \"🔒\" [310, 395, 60 x 60]  Main/Canvas/GalleryPanel/Viewport/Entries/Entry2/Status/Image"))
        << d;
    EXPECT_FALSE(contains(d, "Out of hints")) << d;
}

TEST(DefaultPrefs, AreTheGamesOwn) {
    EXPECT_EQ(defaultPrefInt("PuzzleNumber"), 1);
    EXPECT_EQ(defaultPrefInt("HintKey"), 2);
    EXPECT_EQ(defaultPrefInt("PuzzleNumber12IsUnlocked"), 0);
    EXPECT_EQ(defaultPrefInt("Unknown"), 0);
    EXPECT_EQ(defaultPrefString("RateUsPressed"), "false");
    for (const char* k : {"SoundIs", "MusicIs", "VibrationIs"}) EXPECT_EQ(defaultPrefString(k), "ON") << k;
    EXPECT_EQ(defaultPrefString("Unknown"), "");
}

// The command's whole path: a file on disk, exit codes and messages.
class ScriptFile : public testing::Test {
protected:
    // Writes the script in binary mode, so its line endings reach the parser unchanged, and
    // empties both streams so that a test with several runs can compare the output of the latest
    // alone. An empty dataDir makes the run start from a fresh game.
    int run(const std::string& text, const std::string& dataDir = "") {
        const std::string file = dir.file("s.play");
        std::ofstream(file, std::ios::binary) << text;
        ScriptOptions o;
        o.file = file;
        o.dataDir = dataDir;
        o.screenshotsDir = dir.file("shots");
        out.str("");
        err.str("");
        return runScript(o, out, err);
    }
    std::string file() const { return dir.file("s.play"); }

    test::TempDir dir;
    std::ostringstream out, err;
};

TEST_F(ScriptFile, PassesWithExitZeroAndNoComplaint) {
    EXPECT_EQ(run("wait 1\nexpect-puzzle 1\n"), 0);
    EXPECT_EQ(err.str(), "");
}

// The blank line is counted, so the number in the message matches what an editor shows.
TEST_F(ScriptFile, AFailedExpectationExitsOneNamingTheLine) {
    EXPECT_EQ(run("wait 1\n\nexpect-puzzle 9\n"), 1);
    EXPECT_EQ(err.str(), file() + ":3: expected puzzle 9, found puzzle 1\n");
}

TEST_F(ScriptFile, AnUnknownCommandExitsTwoBeforePlaying) {
    EXPECT_EQ(run("wait 1\n# fine\njump 3\n"), 2);
    EXPECT_EQ(err.str(), file() + ":3: unknown command jump\n");
}

// The first pref-int is accepted because nothing has run yet; the wait starts the game and closes
// that stage. Breaking the order is an error in the script, hence 2 and not the 1 of a failed
// expectation.
TEST_F(ScriptFile, APreferenceAfterTheGameStartedExitsTwo) {
    EXPECT_EQ(run("pref-int HintKey 4\nwait 1\npref-int HintKey 5\n"), 2);
    EXPECT_EQ(err.str(), file() + ":3: pref-int must come before every other command: the game has already started\n");
}

TEST_F(ScriptFile, AMissingFileExitsTwo) {
    ScriptOptions o;
    o.file = dir.file("nowhere.play");
    EXPECT_EQ(runScript(o, out, err), 2);
    EXPECT_EQ(err.str(), o.file + ": the script cannot be read\n");
}

TEST_F(ScriptFile, OnlyARegularFileIsReadAsAScript) {
    const std::string folder = dir.file("folder.play"), fifo = dir.file("pipe.play");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Set a blocked reader free after a while, so a fault fails the test
    // instead of hanging the suite.
    std::thread unblock([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Opening a FIFO for writing without blocking fails when nobody is reading, and then there
        // is nothing to close. If runScript is stuck opening it, this open succeeds and lets it
        // go, and the close gives it end of file.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    for (const auto& [file, kind] : {std::pair{folder, "a folder"}, std::pair{fifo, "a FIFO"}}) {
        ScriptOptions o;
        o.file = file;
        err.str("");
        // Keep the checks in this loop as EXPECT: an ASSERT would return before the join, and
        // destroying a thread that is still joinable ends the whole process.
        EXPECT_EQ(runScript(o, out, err), 2);
        EXPECT_EQ(err.str(), file + ": the script cannot be read (it is " + kind + ", not a regular file)\n");
    }
    unblock.join();
}

TEST_F(ScriptFile, ADataFolderIsKeptForTheNextRun) {
    const std::string data = dir.file("data");
    // Spends one hint, 2 to 1, and the next run must find that 1 in the same folder.
    ASSERT_EQ(run("wait 1\npress \"Hint\"\nwait 1\npress \"Close\"\nwait 1\n", data), 0) << err.str();
    EXPECT_EQ(run("wait 1\nexpect-pref-int HintKey 1\nexpect-text \"1\"\n", data), 0) << err.str();
    // Without the folder every run starts fresh.
    EXPECT_EQ(run("expect-pref-int HintKey 2\n"), 0) << err.str();
}

TEST_F(ScriptFile, ASecondGameOnTheSameDataFolderIsRefusedBeforePlaying) {
    const std::string data = dir.file("data");
    Log log;
    // Holding the store open stands in for a running game; the folder stays taken until the reset
    // below.
    auto playing = SqlitePreferenceStore::open(data, log);
    playing->setInt("HintKey", 5);
    EXPECT_EQ(run("wait 1\npress \"Hint\"\nwait 1\n", data), 3);
    EXPECT_NE(err.str().find("another Quizzlewick is already playing with the data folder " + data), std::string::npos)
        << err.str();
    EXPECT_EQ(out.str(), "");
    playing.reset();
    // The folder is free again and still holds 5, not 4, so the refused run spent no hint.
    EXPECT_EQ(run("expect-pref-int HintKey 5\n", data), 0) << err.str();
}

}  // namespace

}  // namespace qw
