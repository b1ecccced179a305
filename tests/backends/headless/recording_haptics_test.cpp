/*
 * Sends pulses and one vibration to the recorder and checks that pulses are listed in call order,
 * repeats included, while vibrations are counted apart.
 */
#include "backends/headless/recording_haptics.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(RecordingHaptics, KeepsPulsesInOrderAndCountsVibrations) {
    RecordingHaptics haptics;
    haptics.pulse(HapticType::Success);
    haptics.vibrate();
    haptics.pulse(HapticType::Selection);
    haptics.pulse(HapticType::Success);
    EXPECT_EQ(haptics.pulses,
              (std::vector<HapticType>{HapticType::Success, HapticType::Selection, HapticType::Success}));
    EXPECT_EQ(haptics.vibrations, 1);
}

}  // namespace
}  // namespace qw
