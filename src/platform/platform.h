// Everything the game needs from outside, one pointer per kind. The runtimes
// (desktop, headless) fill it in, in this order; the ad SDK and analytics
// join later.
#pragma once

namespace qw {

class PreferenceStore;
class AudioDevice;
class Haptics;
class SystemServices;
class Imaging;
class ShareSheet;

struct Platform {
    PreferenceStore* prefs = nullptr;
    AudioDevice* audio = nullptr;
    Haptics* haptics = nullptr;
    SystemServices* system = nullptr;
    Imaging* imaging = nullptr;
    ShareSheet* share = nullptr;
};

}  // namespace qw
