// A small world for the outside services: an engine over the game's assets
// with a canvas, an in-memory store, recorded analytics, shares and links,
// and an ad network the test steers by hand (or the simulated one), plus the
// ads facade built the way the scene builds it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/ads/simulated_ads.h"
#include "backends/headless/headless_system.h"
#include "backends/headless/memory_store.h"
#include "backends/headless/recording_analytics.h"
#include "backends/headless/recording_share.h"
#include "backends/temp_dir.h"
#include "engine/engine.h"
#include "engine/ui/widgets.h"
#include "game/boot.h"
#include "platform/platform.h"
#include "services/ads_manager.h"
#include "services/dialog_box.h"

namespace qw::test {

// An ad network whose loads answer only when the test says so.
class FakeAdNetwork : public AdNetwork {
public:
    // The record of one ad, shared between the network's list and the ad object. It outlives the
    // object, so a test can still read the counts after the game has dropped the ad.
    struct Ad {
        std::string kind, unit;
        int loads = 0;
        int shows = 0;
        // Set by the test to play a load that succeeded; load() leaves it alone, and showing an
        // interstitial clears it.
        bool loaded = false;
        bool hidden = false;
        bool alive = true;
        // The ad object while it lives, for raising its events as the network would.
        BannerAd* banner = nullptr;
        // Only the pointer of the ad's own kind is filled in. The ad's destructor sets it back to
        // null, so read it from the record each time instead of keeping a copy.
        InterstitialAd* interstitial = nullptr;
    };

    // One list for the whole network, so a test can check the order of calls across units. Shows
    // and hides are not listed; they appear in the records and in the video's counters.
    std::vector<std::string> calls;  // "initialize ID", "banner UNIT", "interstitial UNIT", "video UNIT", "load UNIT"
    std::vector<std::shared_ptr<Ad>> ads;  // every ad made, in order

    void initialize(const std::string& appId) override { calls.push_back("initialize " + appId); }
    // The record is listed before the ad is built around it. The caller owns the ad, and its size
    // and position are ignored.
    std::unique_ptr<BannerAd> createBanner(const std::string& unit, AdSize, AdPosition) override {
        calls.push_back("banner " + unit);
        return std::make_unique<Banner>(*this, make("banner", unit));
    }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unit) override {
        calls.push_back("interstitial " + unit);
        return std::make_unique<Interstitial>(*this, make("interstitial", unit));
    }
    // The same object every time, unlike the other kinds: its counts add up over all units and
    // loads, and it lives as long as the network.
    RewardedVideoAd& rewardedVideo() override { return video; }

    class Video : public RewardedVideoAd {
    public:
        explicit Video(FakeAdNetwork& n) : net(n) {}
        // Only notes the request. The video stays unloaded until the test sets `loaded`.
        void load(const AdRequest&, const std::string& unit) override {
            net.calls.push_back("video " + unit);
            ++loads;
        }
        bool isLoaded() const override { return loaded; }
        // A shown video is used up and needs another load, as with interstitials.
        void show() override {
            ++shows;
            loaded = false;
        }
        FakeAdNetwork& net;
        bool loaded = false;
        int loads = 0, shows = 0;
    };
    Video video{*this};

    // The newest ad of a kind whose unit is `unit` ("" any unit).
    std::shared_ptr<Ad> last(const std::string& kind) const {
        // Searched from the back, so the latest one made wins. Records of destroyed ads are found
        // too; check `alive` where that matters.
        for (auto it = ads.rbegin(); it != ads.rend(); ++it)
            if ((*it)->kind == kind) return *it;
        return nullptr;
    }

private:
    std::shared_ptr<Ad> make(const std::string& kind, const std::string& unit) {
        auto ad = std::make_shared<Ad>();
        ad->kind = kind;
        ad->unit = unit;
        ads.push_back(ad);
        return ad;
    }
    struct Banner : BannerAd {
        Banner(FakeAdNetwork& n, std::shared_ptr<Ad> a) : net(n), ad(std::move(a)) { ad->banner = this; }
        // Marks the shared record instead of removing it, which is how a test sees that the game
        // let the banner go.
        ~Banner() override {
            ad->alive = false;
            ad->banner = nullptr;
        }
        void load(const AdRequest&) override {
            net.calls.push_back("load " + ad->unit);
            ++ad->loads;
        }
        void show() override { ad->hidden = false; }
        void hide() override { ad->hidden = true; }
        FakeAdNetwork& net;
        std::shared_ptr<Ad> ad;
    };
    struct Interstitial : InterstitialAd {
        Interstitial(FakeAdNetwork& n, std::shared_ptr<Ad> a) : net(n), ad(std::move(a)) { ad->interstitial = this; }
        ~Interstitial() override {
            ad->alive = false;
            ad->interstitial = nullptr;
        }
        void load(const AdRequest&) override {
            net.calls.push_back("load " + ad->unit);
            ++ad->loads;
        }
        bool isLoaded() const override { return ad->loaded; }
        void show() override {
            ++ad->shows;
            ad->loaded = false;
        }
        FakeAdNetwork& net;
        std::shared_ptr<Ad> ad;
    };
};

enum class Network { Fake, Simulated, None };

class ServicesWorld {
public:
    // The platform is filled by position and holds pointers to the members below, so its entries
    // must keep the order of Platform's fields. With Network::None the ad network is null, as are
    // the other services this world leaves out.
    explicit ServicesWorld(Network network = Network::Fake)
        : system(data.path()),
          simulated(log, SimulatedAdSettings{}),
          platform{&prefs, nullptr, nullptr, &system, nullptr, &share,
                   network == Network::Fake ? static_cast<AdNetwork*>(&fake)
                   : network == Network::Simulated ? static_cast<AdNetwork*>(&simulated)
                                                   : nullptr,
                   &analytics},
          engine(log, platform, QW_SOURCE_ASSETS) {
        registerGameComponents(engine.types());
        engine.scene().camera().setScreenSize(1080, 1920);
        system.log = &log;
        // Has to wait for the constructor body, since the scene belongs to the engine, which is
        // built last of the services.
        if (network == Network::Simulated) simulated.attach(engine.scene());
        GameObject& c = scene().create("Canvas");
        c.rect.sizeDelta = {1080, 1920};
        c.add<Canvas>();
        canvas = c.id();
    }
    Scene& scene() { return engine.scene(); }

    // The facade as the scene makes it, with these units, test mode and pacing, started.
    AdsManager& facade(bool testMode = true, PacingSettings pacing = {}) {
        // Every placement gets a unit name of its own, so the network's calls show which one was
        // asked for. The fields are set between add() and runStarts(), so the component starts
        // with them already in place.
        GameObject& o = scene().create("AdsManager");
        AdsManager& a = o.add<AdsManager>();
        a.settings = "";
        a.adAppId = "app-7";
        a.adBannerId = "my-banner";
        a.adRewardedVideoId = "my-video";
        a.onLoadingId = "my-next";
        a.onGameCompleteId = "my-complete";
        a.onSettingsId = "my-menu";
        a.testMode = testMode;
        a.interstitialPacing = pacing;
        a.dialogBox = {"PREFABS/DialogBox"};
        scene().runStarts();
        return a;
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 120.0f);
    }
    // Adding 0.5 rounds to the nearest frame: 0.1 s is 12 frames. Without it, a product that falls
    // a hair short of a whole number would lose a frame in the cast.
    void advance(double seconds) { frames(static_cast<int>(seconds * 120 + 0.5)); }

    // The dialogs under the canvas, in order.
    std::vector<DialogBox*> dialogs() {
        // Looks at the canvas's direct children only and skips those without a DialogBox. The
        // pointers are the scene's, so ask again after a dialog may have been destroyed.
        std::vector<DialogBox*> out;
        if (GameObject* c = scene().get(canvas))
            for (ObjectId id : c->children())
                if (auto* d = scene().getComponent<DialogBox>(id)) out.push_back(d);
        return out;
    }
    // The dialog is used only as a null check, so a part of a missing dialog comes back as null;
    // the part itself is looked up by its id in the scene.
    GameObject* part(DialogBox* d, ObjectId id) { return d ? scene().get(id) : nullptr; }
    std::string text(ObjectId id) {
        auto* l = scene().getComponent<Label>(id);
        return l ? l->text : "<no label>";
    }
    // The button must exist: its object is dereferenced without a check.
    std::string caption(ObjectId button) { return accessibleName(*scene().get(button)); }

    // The order of these members matters. They are built from top to bottom, so the folder exists
    // before the system takes its path and the services before the platform points to them. They
    // are destroyed in reverse, so the engine goes while the networks, the log and the stores its
    // scene may still use are alive.
    TempDir data;
    Log log;
    MemoryPreferenceStore prefs;
    RecordingAnalytics analytics;
    RecordingShareSheet share;
    HeadlessSystemServices system;
    FakeAdNetwork fake;
    SimulatedAdNetwork simulated;
    Platform platform;
    Engine engine;
    ObjectId canvas;
};

}  // namespace qw::test
