/*
 * Builds a playable game from a runtime's services: it adds an ad network, makes the engine, then
 * loads the main scene and lays the notices over it. The constructor only wires the parts
 * together; start() does the loading and must succeed before a notice can show. Both kinds of
 * share message go through one shared notice object.
 */
#include "backends/game_session.h"

#include "backends/assets_dir.h"
#include "backends/sdl/notice.h"
#include "engine/file_io.h"
#include "engine/ui/widgets.h"
#include "platform/system.h"

namespace qw {

namespace {

// Works on its own copy, so the caller's Platform keeps its ad pointer. The copy points at
// networks the session owns.
Platform withAds(Platform services, SimulatedAdNetwork* simulated, OffAdNetwork& off) {
    services.ads = simulated ? static_cast<AdNetwork*>(simulated) : &off;
    return services;
}

}  // namespace

// The initialisers rely on the member order in the header: both networks exist before platform_
// takes their addresses, and platform_ before the engine uses it.
GameSession::GameSession(Log& log, const Platform& services, const SessionOptions& options)
    : simulatedAds_(options.adsOff ? nullptr : std::make_unique<SimulatedAdNetwork>(log, options.ads)),
      platform_(withAds(services, simulatedAds_.get(), offAds_)),
      engine_(log, platform_, options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir) {
    if (simulatedAds_) simulatedAds_->attach(engine_.scene());
}

std::string GameSession::start(const std::string& scene) {
    // What an earlier run killed in the middle of a write left behind.
    if (platform_.system) {
        const std::string data = platform_.system->persistentDataPath();
        // Adds a slash where needed: "/d" and "/d/" both give "/d/outbox".
        for (const std::string& folder : {data, data + (data.empty() || data.back() == '/' ? "" : "/") + "outbox"})
            if (const int n = removeLeftoverParts(folder); n > 0)
                engine_.scene().log().info("files: removed " + std::to_string(n) + " half-written file" +
                                           (n == 1 ? "" : "s") + " left in " + folder + " by a run that was cut off");
    }
    // Registered before the load, since the scene's templates name these components.
    registerGameComponents(engine_.types());
    LoadResult r = engine_.loadScene(scene);
    if (!r) return r.error;
    mainRoot_ = r.root;
    upsideDown_ = makeUpsideDownNotice(engine_.scene());
    shareNotice_ = makeShareNotice(engine_.scene());
    return {};
}

void GameSession::showShareNotice(const std::string& where) { showNotice(shareNoticeText(where)); }

void GameSession::showNotSharedNotice(const std::string& why, bool noRoom) {
    showNotice(notSharedNoticeText(why, noRoom));
}

// Does nothing when the notice or its text is not there, as before start() has succeeded. The
// notice hides itself after four seconds.
void GameSession::showNotice(const std::string& said) {
    Scene& s = engine_.scene();
    GameObject* notice = s.get(shareNotice_);
    GameObject* text = s.find("Notice/Text", shareNotice_);
    if (!notice || !text) return;
    text->get<Label>()->text = said;
    notice->setActive(true);
    s.invoke(call<&NoticeTimer::Hide>(*notice->get<NoticeTimer>()), 4.0f);
}

}  // namespace qw
