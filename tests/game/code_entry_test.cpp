// Menu, Enter a code: Paste is offered whenever the clipboard holds
// something, after a refused code as before it, and as soon after the panel
// opened as a code is copied elsewhere.
#include <gtest/gtest.h>

#include "game/flow_fixture.h"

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

}  // namespace
}  // namespace qw
