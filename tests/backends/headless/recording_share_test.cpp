/*
 * Shares two payloads, the second with the sheet told to fail, and checks that both are kept in
 * order whatever the answer was.
 */
#include "backends/headless/recording_share.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(RecordingShare, KeepsEachPayloadAndAnswersAsTold) {
    RecordingShareSheet sheet;
    EXPECT_TRUE(sheet.share({"/data/screenshot.png", "Quizzlewick", "Solve this"}));
    sheet.succeeds = false;
    EXPECT_FALSE(sheet.share({"", "Quizzlewick", "text only"}));
    // Stops here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(sheet.shared.size(), 2u);
    EXPECT_EQ(sheet.shared[0].file, "/data/screenshot.png");
    EXPECT_EQ(sheet.shared[0].subject, "Quizzlewick");
    EXPECT_EQ(sheet.shared[0].text, "Solve this");
    EXPECT_EQ(sheet.shared[1].text, "text only");
}

}  // namespace
}  // namespace qw
