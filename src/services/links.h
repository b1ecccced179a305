// Opening a link that leads out of the game, through the system's handler.
// A link the system cannot open writes one log line; the game goes on.
#pragma once

#include <string>

namespace qw {

class Scene;

bool openLink(Scene& scene, const std::string& url);
// The game's page in the store app (market://details?id=...); where nothing
// opens that link (a desktop, a browser), the store's web page on `webHost`
// (https://HOST/store/apps/details?id=...). True when either opened.
bool openStorePage(Scene& scene, const std::string& webHost);
// The identifier the game is installed under ("" without system services).
std::string applicationIdentifier(Scene& scene);

}  // namespace qw
