// Menu, Enter a code: Paste is offered whenever the clipboard holds
// something, after a refused code as before it, and as soon after the panel
// opened as a code is copied elsewhere; a good code is not offered for a Yes
// that could not be carried out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backends/temp_dir.h"
#include "game/flow_fixture.h"
#include "game/transfer_code.h"

namespace qw {
namespace {

bool pasteShown(test::FlowGame& g) {
    const GameObject* paste = g.find("Canvas/CodePanel/Body/PasteButton");
    return paste && paste->activeInHierarchy();
}

TEST(CodeEntry, PasteIsOfferedWhileTheClipboardHoldsSomething) {
    test::FlowGame g;
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(1.5);
    ASSERT_TRUE(g.openFromMenu("Enter a code"));
    EXPECT_FALSE(pasteShown(g)) << "nothing to paste yet";

    // Copied in another app while the panel is open.
    g.rt.system().clipboard = "not a code";
    g.rt.advance(1.5);
    ASSERT_TRUE(pasteShown(g)) << "the clipboard holds a text";

    // Pasted, refused: the clipboard still holds it, so Paste stays.
    ASSERT_TRUE(g.press("Paste"));
    ASSERT_TRUE(g.press("OK"));
    g.rt.advance(0.5);
    EXPECT_NE(g.find("Canvas/CodePanel/Body/Message")->get<Label>()->text.find("Nothing was changed."),
              std::string::npos);
    EXPECT_TRUE(pasteShown(g)) << "after a refused code";

    // The clipboard emptied elsewhere: Paste goes.
    g.rt.system().clipboard.clear();
    g.rt.advance(1.5);
    EXPECT_FALSE(pasteShown(g)) << "an empty clipboard";
}

// A store the game may not write (here one from a newer version): the code
// is refused with the reason before the Yes or No question.
TEST(CodeEntry, AGoodCodeIsNotOfferedWhenItCouldNotBeSaved) {
    test::TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE later (x); PRAGMA user_version = 9", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    test::FlowGame g(test::Facade::Recording, dir.path());
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(7);  // the save notice has told of the newer store and gone
    ASSERT_TRUE(g.openFromMenu("Enter a code"));
    StoreContents other;
    other.values["PuzzleNumber"] = 5;
    g.rt.system().clipboard = encodeTransferCode(other);
    g.rt.advance(1.5);
    ASSERT_TRUE(g.press("Paste"));
    ASSERT_TRUE(g.press("OK"));
    g.rt.advance(0.5);
    EXPECT_EQ(g.find("Canvas/CodePanel/Body/Message")->get<Label>()->text,
              "The code can't be taken in just now: the progress here was saved by a newer version of the game, "
              "which this one leaves alone. Nothing was changed.");
    EXPECT_FALSE(g.press("Yes")) << "asked to confirm what cannot be done";
    EXPECT_EQ(g.prefs().getInt("PuzzleNumber", 1), 1);
}

}  // namespace
}  // namespace qw
