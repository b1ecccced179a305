// The comfort settings: reduce motion takes the flip, the celebration and the
// pop-in out of the game without moving any moment of play, follows the
// platform until the player chooses, and the text size reaches the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "backends/temp_dir.h"
#include "game/flow_fixture.h"
#include "game/player_settings.h"
#include "game/transfer_code.h"
#include "support/troubled_files.h"

namespace qw {
namespace {

using test::FlowGame;

struct SwapTrace {
    int framesToNextPuzzle = 0;   // from the press of Next until puzzle 2 is loaded
    int framesToPanelBody = 0;    // from the solve until the completion panel's body starts to show
    bool puzzleScaledBetween = false;  // a frame with the puzzle neither flat nor whole
    bool bodyScaledBetween = false;
    bool bodyOvershot = false;
    bool celebrated = false;
};

SwapTrace playThroughASwap(bool reduce) {
    FlowGame g;
    if (reduce) g.prefs().setString(keys::kReduceMotion, "ON");
    EXPECT_EQ(g.boot(), "");
    g.rt.advance(1.5);
    SwapTrace t;
    EXPECT_TRUE(g.press("Solve"));
    const ObjectId panel = g.modals().Panel;
    for (int f = 0; f < 600 && g.bodyScale(panel) != 1.f; ++f) {
        g.rt.frames(1);
        const float s = g.bodyScale(panel);
        if (s == 0.f) ++t.framesToPanelBody;
        t.bodyScaledBetween |= s > 0.f && s < 1.f;
        t.bodyOvershot |= s > 1.f;
        if (auto* ps = g.rt.scene().getComponent<ParticleEffect>(g.gm().PS)) t.celebrated |= ps->isPlaying();
    }
    g.rt.advance(0.5);
    EXPECT_TRUE(g.press("Next"));
    for (int f = 0; f < 600 && g.gm().loadedPuzzleNumber() != 2; ++f) {
        g.rt.frames(1);
        const float s = g.puzzleScaleX();
        t.puzzleScaledBetween |= s > 0.f && s < 1.f;
        ++t.framesToNextPuzzle;
    }
    for (int f = 0; f < 60; ++f) {
        g.rt.frames(1);
        const float s = g.puzzleScaleX();
        t.puzzleScaledBetween |= s > 0.f && s < 1.f;
    }
    return t;
}

TEST(ReduceMotion, NoFlipNoCelebrationNoPopInAndTheSameTimings) {
    const SwapTrace full = playThroughASwap(false), calm = playThroughASwap(true);
    EXPECT_TRUE(full.puzzleScaledBetween);
    EXPECT_TRUE(full.bodyScaledBetween);
    EXPECT_TRUE(full.celebrated);
    EXPECT_FALSE(calm.puzzleScaledBetween) << "the puzzle flips";
    EXPECT_FALSE(calm.bodyScaledBetween) << "the panel body pops in";
    EXPECT_FALSE(calm.bodyOvershot);
    EXPECT_FALSE(calm.celebrated) << "confetti";
    EXPECT_EQ(calm.framesToNextPuzzle, full.framesToNextPuzzle);
    EXPECT_EQ(calm.framesToPanelBody, full.framesToPanelBody);
}

TEST(ReduceMotion, TheGalleryIsThereAtOnceAndGoneAtOnce) {
    FlowGame g;
    g.prefs().setString(keys::kReduceMotion, "ON");
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(1.5);
    ASSERT_TRUE(g.press("Levels"));
    g.rt.frames(1);
    EXPECT_EQ(g.get(g.gallery().GalleryPanel)->rect.anchoredPosition.x, 0.f);
    g.gallery().onGalleryPanelClose();
    g.rt.frames(1);
    EXPECT_LT(g.get(g.gallery().GalleryPanel)->rect.anchoredPosition.x, -1000.f);
}

TEST(ReduceMotion, FollowsThePlatformUntilThePlayerChooses) {
    struct Case {
        const char* stored;  // nullptr: never chosen
        bool platformAsks, expected;
    };
    const Case cases[] = {{nullptr, false, false}, {nullptr, true, true}, {"OFF", true, false},
                          {"ON", false, true},     {"on", true, true},    {"on", false, false}};
    for (const Case& c : cases) {
        FlowGame g;
        g.rt.system().reducedMotion = c.platformAsks;
        if (c.stored) g.prefs().setString(keys::kReduceMotion, c.stored);
        ASSERT_EQ(g.boot(), "");
        EXPECT_EQ(PlayerSettings::reduceMotion(g.rt.scene()), c.expected)
            << (c.stored ? c.stored : "unset") << ", platform " << c.platformAsks;
    }
    // The menu's switch writes the player's choice over the platform's.
    FlowGame g;
    g.rt.system().reducedMotion = true;
    ASSERT_EQ(g.boot(), "");
    ASSERT_TRUE(g.press("Menu"));
    g.rt.advance(0.5);
    ASSERT_TRUE(g.press("Reduce motion"));
    EXPECT_EQ(g.prefs().getString(keys::kReduceMotion, ""), "OFF");
    EXPECT_FALSE(PlayerSettings::reduceMotion(g.rt.scene()));
}

TEST(TextSize, TheStoredSizeReachesTheSceneAndTheMenu) {
    struct Case {
        const char* stored;
        float scale;
        const char* caption;
    };
    const Case cases[] = {{"normal", 1.f, "Text size: normal"},
                          {"large", 1.2f, "Text size: large"},
                          {"largest", 1.4f, "Text size: largest"},
                          {"LARGEST", 1.f, "Text size: normal"},
                          {"", 1.f, "Text size: normal"}};
    for (const Case& c : cases) {
        FlowGame g;
        g.prefs().setString(keys::kTextSize, c.stored);
        ASSERT_EQ(g.boot(), "");
        EXPECT_FLOAT_EQ(g.rt.scene().textScale, c.scale) << c.stored;
        const GameObject* caption = g.find("Canvas/MenuPanel/Switches/TextSizeButton/Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->get<Label>()->text, c.caption) << c.stored;
    }
}

// A code brings its text size and reduce motion with it: they hold from the
// moment Yes is pressed, without a restart, on the scene and in the menu.
TEST(PlayerSettingsFromACode, TheCodesTextSizeAndMotionApplyAtOnce) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(1.5);
    StoreContents theirs = g.prefs().contents();
    theirs.values[keys::kTextSize] = std::string("largest");
    theirs.values[keys::kReduceMotion] = std::string("ON");
    ASSERT_EQ(g.rt.scene().textScale, 1.f);
    ASSERT_FALSE(PlayerSettings::reduceMotion(g.rt.scene()));

    ASSERT_TRUE(g.openFromMenu("Enter a code"));
    auto* field = g.find("Canvas/CodePanel/Body/Field")->get<InputField>();
    field->typeText(encodeTransferCode(theirs));
    ASSERT_TRUE(g.press("OK"));
    g.rt.advance(0.5);
    ASSERT_TRUE(g.press("Yes"));
    g.rt.advance(0.5);
    ASSERT_TRUE(g.press("Save notice"));  // the word that the code was taken in, over the top bar

    EXPECT_FLOAT_EQ(g.rt.scene().textScale, 1.4f);
    EXPECT_TRUE(PlayerSettings::reduceMotion(g.rt.scene()));
    EXPECT_EQ(g.find("Canvas/MenuPanel/Switches/TextSizeButton/Caption")->get<Label>()->text, "Text size: largest");
    EXPECT_EQ(g.find("Canvas/MenuPanel/Switches/ReduceMotionButton/Caption")->get<Label>()->text,
              "Reduce motion: on");

    // Undo brings the player's own back as promptly.
    ASSERT_TRUE(g.openFromMenu("Enter a code"));
    ASSERT_TRUE(g.press("Undo"));
    g.rt.advance(0.5);
    EXPECT_FLOAT_EQ(g.rt.scene().textScale, 1.f);
    EXPECT_EQ(g.find("Canvas/MenuPanel/Switches/TextSizeButton/Caption")->get<Label>()->text, "Text size: normal");
}

// Move progress says where the code went, and only where the player can
// find it: a browser's storage is out of reach, so there it is only copied.
TEST(MoveProgress, SaysOnlyWhereThePlayerCanFindTheCode) {
    for (const bool visible : {true, false}) {
        FlowGame g;
        g.rt.system().dataFolderVisible = visible;
        ASSERT_EQ(g.boot(), "");
        g.rt.advance(1.5);
        ASSERT_TRUE(g.openFromMenu("Move progress"));
        const GameObject* where = g.find("Canvas/ProgressPanel/Body/Where");
        ASSERT_NE(where, nullptr);
        EXPECT_EQ(where->get<Label>()->text, std::string(visible ? "Copied, and saved as progress-code.txt." : "Copied.") +
                                                 "\nOn the other phone: Menu → Enter a code.");
        EXPECT_EQ(g.rt.system().clipboard, encodeTransferCode(g.prefs().contents()));
    }
}

// The code file is written whole or not at all: a full phone leaves an
// older code as it was (never an empty file), and the player is told; a
// FIFO or a link under its name holds nothing up and is not written through.
TEST(MoveProgress, TheCodeFileIsWrittenWholeOrNotAtAllAndThePlayerIsTold) {
    FlowGame g;
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(1.5);
    const std::string path = g.rt.system().persistentDataPath() + PlayerSettings::kCodeFileName;
    test::writeBytes(path, {'O', 'L', 'D', '\n'});
    {
        test::FileSizeLimit full(4);
        ASSERT_TRUE(g.openFromMenu("Move progress"));
    }
    const std::vector<char> kept = test::readBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "OLD\n");
    EXPECT_EQ(g.find("Canvas/ProgressPanel/Body/Where")->get<Label>()->text,
              "Copied. Not saved as progress-code.txt: your phone is full.\nOn the other phone: Menu → Enter a code.");
    for (const auto& e : std::filesystem::directory_iterator(g.rt.system().persistentDataPath()))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << "left behind: " << e.path();

    test::TempDir outside;
    const std::string victim = outside.file("notes.txt");
    test::writeBytes(victim, {'m', 'i', 'n', 'e'});
    for (const char* odd : {"link", "fifo"}) {
        SCOPED_TRACE(odd);
        std::filesystem::remove(path);
        std::optional<test::FifoGuard> fifo;
        if (std::string(odd) == "link") std::filesystem::create_symlink(victim, path);
        else fifo.emplace(path);
        ASSERT_TRUE(g.press("OK"));
        g.rt.advance(0.5);
        ASSERT_TRUE(g.openFromMenu("Move progress"));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        const std::vector<char> written = test::readBytes(path);
        EXPECT_EQ(std::string(written.begin(), written.end()), encodeTransferCode(g.prefs().contents()) + "\n");
        if (fifo) {
            EXPECT_FALSE(fifo->freed()) << "Move progress waited on the FIFO";
        }
    }
    const std::vector<char> theirs = test::readBytes(victim);
    EXPECT_EQ(std::string(theirs.begin(), theirs.end()), "mine") << "written through the link";
}

}  // namespace
}  // namespace qw
