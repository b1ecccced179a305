/*
 * Sends haptic pulses to a rumble device, or to the debug log when there is none. The constructor
 * settles which, by keeping the first device that can rumble. After that, pulse looks up a
 * strength and duration for its type, vibrate uses a fixed pair, and both play through the same
 * helper.
 */
#include "backends/sdl/sdl_haptics.h"

#include <SDL.h>

namespace qw {

namespace {

struct Rumble {
    float strength;  // 0..1
    unsigned milliseconds;
};

// Short and light for taps, longer and heavier for outcomes, roughly as
// phones pattern them.
Rumble rumbleFor(HapticType type) {
    switch (type) {
        case HapticType::Selection: return {0.25f, 20};
        case HapticType::MediumImpact: return {0.5f, 35};
        case HapticType::Success: return {0.6f, 120};
        case HapticType::Failure: return {0.85f, 200};
    }
    // Reached only by a value outside the four cases; it feels like a medium impact.
    return {0.5f, 35};
}

// Twice as long as the longest pulse, Failure's 200 ms, but slightly weaker than its 0.85.
constexpr Rumble kVibration{0.75f, 400};

}  // namespace

SdlHaptics::SdlHaptics(Log& log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log_.debug(std::string("haptic: no haptic support (") + SDL_GetError() + "); pulses go to the log");
        return;
    }
    subsystem_ = true;
    // The search ends as soon as `device_` is set. Devices that open but cannot rumble are closed
    // again, so at most one stays open.
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            device_ = device;
            log_.info(std::string("haptic: rumble on ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a device"));
        } else {
            SDL_HapticClose(device);
        }
    }
}

SdlHaptics::~SdlHaptics() {
    // The device must be closed while the haptic subsystem is still running.
    if (device_) SDL_HapticClose(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::rumble(float strength, unsigned milliseconds) {
    // `device_` must not be null here; both callers test it first.
    if (SDL_HapticRumblePlay(device_, strength, milliseconds) != 0)
        log_.debug(std::string("haptic: rumble failed (") + SDL_GetError() + ")");
}

void SdlHaptics::pulse(HapticType type) {
    if (!device_) {
        log_.debug(std::string("haptic: ") + hapticName(type));
        return;
    }
    const Rumble r = rumbleFor(type);
    rumble(r.strength, r.milliseconds);
}

void SdlHaptics::vibrate() {
    if (!device_) {
        log_.debug("haptic: vibrate");
        return;
    }
    rumble(kVibration.strength, kVibration.milliseconds);
}

}  // namespace qw
