// Reduce motion, the one rule every layer that moves something follows: the
// player's own choice ("ReduceMotion" in the preference store), else the
// system's wish for less motion. Main thread only.
#pragma once

namespace qw {

struct Platform;

// On when the player switched it on, or has not chosen and the system asks;
// off without a preference store.
bool reduceMotion(const Platform& platform);

}  // namespace qw
