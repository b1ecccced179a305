// Puts the game's component types on the engine's list, so the main scene and
// the puzzle templates can name them.
#pragma once

namespace qw {
class ComponentTypes;
void registerGameComponents(ComponentTypes& types);
inline constexpr const char* kMainScene = "scenes/main";
}  // namespace qw
