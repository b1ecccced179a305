// Headless haptics: records each typed pulse and counts plain vibrations, for
// tests and scripted playthroughs to check.
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace qw {

class RecordingHaptics : public Haptics {
public:
    RecordingHaptics() = default;

    void pulse(HapticType type) override;
    void vibrate() override;

    std::vector<HapticType> pulses;  // in order
    int vibrations = 0;
};

}  // namespace qw
