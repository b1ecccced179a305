/*
 * Appends typed pulses to a list and counts plain vibrations separately.
 */
#include "backends/headless/recording_haptics.h"

namespace qw {

void RecordingHaptics::pulse(HapticType type) { pulses.push_back(type); }

void RecordingHaptics::vibrate() { ++vibrations; }

}  // namespace qw
