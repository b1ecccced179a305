// Haptics: typed pulses and a plain device vibration. Where the device has no
// rumble the pulse is written to the debug log instead. Main thread only.
#pragma once

namespace qw {

enum class HapticType { Selection, Success, Failure, MediumImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void pulse(HapticType type) = 0;
    virtual void vibrate() = 0;
};

const char* hapticName(HapticType type);

}  // namespace qw
