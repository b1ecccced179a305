/*
 * Answers whether to cut motion: a stored ON or OFF wins, anything else asks the system, and
 * without a preference store the answer is false.
 */
#include "platform/reduce_motion.h"

#include <string>

#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "platform/system.h"

namespace qw {

bool reduceMotion(const Platform& platform) {
    if (!platform.prefs) return false;
    const std::string v = platform.prefs->getString(keys::kReduceMotion, "");
    if (v == "ON") return true;
    if (v == "OFF") return false;
    return platform.system && platform.system->prefersReducedMotion();
}

}  // namespace qw
