#include "services/ads_manager.h"

#include "engine/scene.h"

namespace qw {

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::Awake() {
    // A second facade removes its own object; the first stays for the run.
    if (Instance && Instance != this) {
        scene().destroy(gameObjectId());
        return;
    }
    Instance = this;
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace qw
