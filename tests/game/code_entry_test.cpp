// Menu, Enter a code: Paste is offered whenever the clipboard holds
// something, after a refused code as before it, and as soon after the panel
// opened as a code is copied elsewhere; in a browser it is always offered and
// asks the browser; a good code is not offered for a Yes that could not be
// carried out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backends/temp_dir.h"
#include "engine/ui/widgets.h"
#include "game/code_entry.h"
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

// In a browser the clipboard is read only when the player asks: Paste is
// offered whatever it holds, and the browser's answer, when it comes, goes
// into the field; no answer says how to paste by hand.
TEST(CodeEntry, WhereTheClipboardIsReadOnAskPasteAsksAndTakesTheAnswer) {
    test::FlowGame g;
    g.rt.system().clipboardAsks = true;
    ASSERT_EQ(g.boot(), "");
    g.rt.advance(1.5);
    ASSERT_TRUE(g.openFromMenu("Enter a code"));
    ASSERT_TRUE(pasteShown(g)) << "offered with nothing known on the clipboard";
    auto* field = g.find("Canvas/CodePanel/Body/Field")->get<InputField>();
    field->text = "typed";
    ASSERT_TRUE(g.press("Paste"));
    EXPECT_EQ(g.rt.system().clipboardAsked, 1);
    g.rt.advance(0.5);
    EXPECT_EQ(field->text, "typed") << "nothing changes before the answer";
    g.rt.system().clipboardAnswerNow = "ABCD-EFGH";
    g.rt.advance(0.1);
    EXPECT_EQ(field->text, "ABCD-EFGH");

    ASSERT_TRUE(g.press("Paste"));
    g.rt.system().clipboardAnswerNow = "";
    g.rt.advance(0.1);
    EXPECT_EQ(field->text, "ABCD-EFGH") << "an empty answer keeps what was there";
    EXPECT_EQ(g.find("Canvas/CodePanel/Body/Message")->get<Label>()->text, CodeEntry::kNothingToPaste);

    // An answer that comes after the panel closed is not pasted into the next.
    ASSERT_TRUE(g.press("Paste"));
    ASSERT_TRUE(g.press("Cancel"));
    g.rt.system().clipboardAnswerNow = "LATE";
    g.rt.advance(0.5);
    ASSERT_TRUE(g.openFromMenu("Enter a code"));
    g.rt.advance(0.5);
    EXPECT_EQ(field->text, "");
}

}  // namespace
}  // namespace qw
