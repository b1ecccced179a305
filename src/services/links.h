// Opening a link that leads out of the game, through the system's handler.
// A link the system cannot open writes one log line; the game goes on.
#pragma once

#include <string>

namespace qw {

class Scene;

bool openLink(Scene& scene, const std::string& url);
// The identifier the game is installed under ("" without system services).
std::string applicationIdentifier(Scene& scene);

}  // namespace qw
