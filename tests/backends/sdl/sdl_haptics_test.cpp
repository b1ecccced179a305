/*
 * Checks that without a rumble device each haptic request becomes one log line, in order; where a
 * device exists the test skips itself.
 */
#include "backends/sdl/sdl_haptics.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(SdlHaptics, WithoutARumbleDeviceEachPulseIsOneLogLine) {
    Log log;
    SdlHaptics haptics(log);
    if (haptics.hasRumble()) GTEST_SKIP() << "this machine has a rumble device";
    // Drops what the constructor logged, leaving only the pulses to compare.
    log.clear();
    haptics.pulse(HapticType::Selection);
    haptics.pulse(HapticType::MediumImpact);
    haptics.vibrate();
    haptics.pulse(HapticType::Failure);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"haptic: selection", "haptic: medium impact", "haptic: vibrate",
                                                     "haptic: failure"}));
}

}  // namespace
}  // namespace qw
