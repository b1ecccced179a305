/*
 * Pins the text hapticName gives for four haptic types, so that a changed or swapped name fails
 * here; medium impact is spelled with a space.
 */
#include "platform/haptics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qw {
namespace {

TEST(HapticName, EachTypeHasItsOwnName) {
    const std::pair<HapticType, std::string> names[] = {
        {HapticType::Selection, "selection"},
        {HapticType::Success, "success"},
        {HapticType::Failure, "failure"},
        {HapticType::MediumImpact, "medium impact"},
    };
    for (const auto& [type, name] : names) EXPECT_EQ(hapticName(type), name);
}

}  // namespace
}  // namespace qw
