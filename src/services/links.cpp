/*
 * Hands links to the platform's system services, and reports failure or an empty id when the scene
 * has none.
 */
#include "services/links.h"

#include "engine/scene.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "services/game_settings.h"

namespace qw {

bool openLink(Scene& scene, const std::string& url) {
    // The system's services say themselves, in one line, why a link did not open.
    SystemServices* system = scene.hasPlatform() ? scene.platform().system : nullptr;
    if (system) return system->openURL(url);
    scene.log().warning("link: could not open " + url + ": no system services");
    return false;
}

bool openStorePage(Scene& scene, const std::string& webHost) {
    const std::string id = applicationIdentifier(scene);
    // The store app is tried first, as a success there ends the call; only a false from openLink
    // leads on to the web page. Both links carry the same id, encoded here and inside
    // storePageUrl.
    if (openLink(scene, "market://details?id=" + percentEncode(id))) return true;
    return openLink(scene, storePageUrl("https", webHost, id));
}

std::string applicationIdentifier(Scene& scene) {
    SystemServices* system = scene.hasPlatform() ? scene.platform().system : nullptr;
    return system ? system->applicationIdentifier() : std::string();
}

}  // namespace qw
