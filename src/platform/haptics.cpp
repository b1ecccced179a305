/*
 * Turns a pulse type into fixed lower-case words, with "unknown" for a value that has no case.
 */
#include "platform/haptics.h"

namespace qw {

const char* hapticName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "selection";
        case HapticType::Success: return "success";
        case HapticType::Failure: return "failure";
        case HapticType::MediumImpact: return "medium impact";
    }
    return "unknown";
}

}  // namespace qw
