#include "services/links.h"

#include "engine/scene.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace qw {

bool openLink(Scene& scene, const std::string& url) {
    SystemServices* system = scene.hasPlatform() ? scene.platform().system : nullptr;
    if (system && system->openURL(url)) return true;
    scene.log().warning("link: could not open " + url);
    return false;
}

std::string applicationIdentifier(Scene& scene) {
    SystemServices* system = scene.hasPlatform() ? scene.platform().system : nullptr;
    return system ? system->applicationIdentifier() : std::string();
}

}  // namespace qw
