#include "services/links.h"

#include "engine/scene.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace qw {

bool openLink(Scene& scene, const std::string& url) {
    // The system's services say themselves, in one line, why a link did not open.
    SystemServices* system = scene.hasPlatform() ? scene.platform().system : nullptr;
    if (system) return system->openURL(url);
    scene.log().warning("link: could not open " + url + ": no system services");
    return false;
}

std::string applicationIdentifier(Scene& scene) {
    SystemServices* system = scene.hasPlatform() ? scene.platform().system : nullptr;
    return system ? system->applicationIdentifier() : std::string();
}

}  // namespace qw
