// Everything the game needs from outside, one pointer per kind. The runtimes
// (desktop, headless) fill it in, in this order.
#pragma once

namespace qw {

class PreferenceStore;
class AudioDevice;
class Haptics;
class SystemServices;
class Imaging;
class ShareSheet;
class AdNetwork;
class AnalyticsLogger;

struct Platform {
    PreferenceStore* prefs = nullptr;
    AudioDevice* audio = nullptr;
    Haptics* haptics = nullptr;
    SystemServices* system = nullptr;
    Imaging* imaging = nullptr;
    ShareSheet* share = nullptr;
    AdNetwork* ads = nullptr;
    AnalyticsLogger* analytics = nullptr;
};

}  // namespace qw
