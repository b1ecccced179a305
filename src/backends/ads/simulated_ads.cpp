// [SECTION] worker   [SECTION] ads   [SECTION] drawing   [SECTION] network
#include "backends/ads/simulated_ads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] worker
// The network's own thread. run() hands it a batch and waits until the batch
// is done, so what a frame asks for is answered within that frame.
// ---------------------------------------------------------------------------

#if QW_SINGLE_THREADED
// A build without threads (the browser's) runs each batch on the caller's
// thread before run() returns, which is all the caller relies on.
class Worker {
public:
    void run(std::vector<std::function<void()>> jobs) {
        for (auto& j : jobs) j();
    }
};
#else
// mutex_ guards the queue, the counters and the stop flag; wake_ tells the thread of work or of
// stopping, finished_ tells run() that a job is done. Jobs run one at a time in the order they
// were posted. A job must not call run() itself: the thread would wait for a count that it alone
// can raise.
class Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the lock so that the thread cannot miss it between testing its condition
            // and going to sleep. The lock is released before join(), because loop() needs it to
            // finish.
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run(std::vector<std::function<void()>> jobs) {
        if (jobs.empty()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        for (auto& j : jobs) queue_.push_back(std::move(j));
        // posted_ and done_ are running totals, so a batch is finished once done_ reaches the
        // total as it stood after posting. With 5 posted and 5 done, a batch of 3 sets the target
        // to 8.
        const uint64_t target = posted_ += jobs.size();
        wake_.notify_all();
        finished_.wait(lock, [&] { return done_ >= target; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to do
            auto job = std::move(queue_.front());
            queue_.pop_front();
            // The job runs without the mutex and is counted after it returns, so run() cannot take
            // a job still at work for a finished one. The job's captures are released at the end
            // of the pass with the mutex held again, which is before run() can return.
            lock.unlock();
            job();
            lock.lock();
            ++done_;
            finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::function<void()>> queue_;
    uint64_t posted_ = 0, done_ = 0;
    bool stop_ = false;
    // Declared last because the thread starts in the constructor and uses the members above at
    // once; they must be built by then.
    std::thread thread_;
};
#endif

// One ad as the network knows it. `loaded` is written on the worker and read
// on the main thread; the rest belongs to the main thread.
struct AdState {
    enum class Kind { Banner, Interstitial, Video };
    explicit AdState(Kind k, std::string u) : kind(k), unit(std::move(u)) {}
    Kind kind;
    std::string unit;
    std::atomic<bool> loaded{false};
    bool alive = true;     // the game still holds the ad object
    uint64_t ticket = 0;   // the latest load; an older answer in flight is dropped
    // Starts true, so a banner appears when its load is filled even if show() was not called.
    bool wanted = true;    // a banner's show() and hide()
    ObjectId view;         // a banner's strip
    // The owning ad object's events, while it lives. Raised on the worker,
    // which runs only while the main thread waits for it, so the owner cannot
    // go meanwhile.
    Event<>* failed = nullptr;
    // Set by interstitials alone. For a rewarded video it stays null, and closeCard raises the
    // event on the network's one video object instead.
    Event<>* closed = nullptr;
};

}  // namespace

struct SimulatedAdNetwork::Impl {
    explicit Impl(SimulatedAdNetwork& n) : net(n), video(*this) {}

    struct Card {
        ObjectId object;
        bool video = false;
        double started = 0;
        // Keeps the reward to one per card, as a finished video stays up until it is closed and is
        // advanced on each tick.
        bool rewarded = false;
        std::shared_ptr<AdState> ad;
        // An index rather than a pointer, because `history` grows while cards are up and may move
        // its entries.
        size_t shown = 0;  // its entry in `history`
    };
    // `ticket` is the ad's number at the time of the load and `due` is in game time. The shared
    // pointer keeps the state valid even when the ad object goes before the answer.
    struct Pending {
        std::shared_ptr<AdState> ad;
        uint64_t ticket;
        double due;
    };

    // -----------------------------------------------------------------------
    // [SECTION] ads
    // -----------------------------------------------------------------------
    class Banner : public BannerAd {
    public:
        Banner(Impl& impl, std::shared_ptr<AdState> s) : impl_(impl), state_(std::move(s)) {
            state_->failed = &onAdFailedToLoad;
        }
        ~Banner() override { forget(*state_); }
        void load(const AdRequest&) override { impl_.load(state_); }
        // Sets a wish and no more; the strip follows at the next tick, which weighs it together
        // with `loaded`.
        void show() override { state_->wanted = true; }
        void hide() override { state_->wanted = false; }

    private:
        Impl& impl_;
        std::shared_ptr<AdState> state_;
    };

    class Interstitial : public InterstitialAd {
    public:
        Interstitial(Impl& impl, std::shared_ptr<AdState> s) : impl_(impl), state_(std::move(s)) {
            state_->failed = &onAdFailedToLoad;
            state_->closed = &onAdClosed;
        }
        ~Interstitial() override { forget(*state_); }
        void load(const AdRequest&) override { impl_.load(state_); }
        bool isLoaded() const override { return state_->loaded; }
        void show() override {
            // useUp clears `loaded` before the card opens, so a second show() without a new filled
            // load opens nothing.
            if (impl_.useUp(*state_)) impl_.openCard(false, state_);
        }

    private:
        Impl& impl_;
        std::shared_ptr<AdState> state_;
    };

    // The network holds a single one of these, so the unit comes with each load rather than at
    // creation, and a new load replaces the one before it.
    class Video : public RewardedVideoAd {
    public:
        explicit Video(Impl& impl) : impl_(impl), state_(std::make_shared<AdState>(AdState::Kind::Video, "")) {
            state_->failed = &onAdFailedToLoad;
        }
        void load(const AdRequest&, const std::string& adUnitId) override {
            state_->unit = adUnitId;
            impl_.load(state_);
        }
        bool isLoaded() const override { return state_->loaded; }
        void show() override {
            if (impl_.useUp(*state_)) impl_.openCard(true, state_);
        }

    private:
        Impl& impl_;
        std::shared_ptr<AdState> state_;
    };

    // The state can outlive its ad object, held by a pending load, an open card or the banner
    // list. Clearing the pointers keeps later code from raising an event on a destroyed object,
    // and `alive` tells tick to remove a banner's strip.
    static void forget(AdState& ad) {
        ad.alive = false;
        ad.failed = ad.closed = nullptr;
    }

    void load(const std::shared_ptr<AdState>& ad) {
        ad->loaded = false;
        // The new ticket outdates earlier loads of the same ad: after two quick loads the first
        // answer carries 1 while the ad is at 2, so tick drops it. With `now` at 10 and a latency
        // of 0.5, the answer is due at 10.5.
        pending.push_back({ad, ++ad->ticket, now + net.settings_.latency});
        net.requested_.push_back(ad->unit);
    }

    // A shown ad is used up; an answer still in flight for it is dropped.
    bool useUp(AdState& ad) {
        if (!ad.loaded) {
            net.log_.debug("ads: show asked of an ad that is not loaded (" + ad.unit + ")");
            return false;
        }
        ad.loaded = false;
        ++ad.ticket;
        return true;
    }

    // -----------------------------------------------------------------------
    // [SECTION] drawing
    // -----------------------------------------------------------------------
    GameObject& make(const std::string& name, ObjectId parent, Vec2 pos, Vec2 size) {
        GameObject& o = scene->create(name, parent);
        o.rect.anchoredPosition = pos;
        o.rect.sizeDelta = size;
        return o;
    }
    static Image& paint(GameObject& o, Color color, Sprite::Kind kind = Sprite::Kind::Rect, float radius = 0) {
        auto& img = o.add<Image>();
        img.color = color;
        img.sprite.kind = kind;
        img.sprite.radius = radius;
        return img;
    }
    Label& text(ObjectId parent, const std::string& name, const std::string& t, Vec2 pos, Vec2 size, float font,
                Color color, bool bold = false) {
        GameObject& o = make(name, parent, pos, size);
        auto& l = o.add<Label>();
        l.text = t;
        l.fontSize = font;
        l.color = color;
        l.bold = bold;
        return l;
    }
    void badge(ObjectId parent, Vec2 pos, Vec2 size, float font) {
        GameObject& b = make("TestAdBadge", parent, pos, size);
        paint(b, Color::rgba8(255, 204, 51), Sprite::Kind::RoundRect, size.y * 0.3f).raycastTarget = false;
        text(b.id(), "Text", "Test ad", {0, 0}, size, font, Color::rgba8(30, 30, 40), true);
    }

    bool ensureOverlay();

    // Needs the overlay to exist, which tick makes sure of first. The anchors span the parent's
    // width, so a width delta of 0 means full width, and the pivot at the bottom makes the strip
    // grow upwards from the screen's edge.
    ObjectId buildBanner() {
        GameObject& strip = scene->create("TestBanner", overlay);
        strip.rect.anchorMin = {0, 0};
        strip.rect.anchorMax = {1, 0};
        strip.rect.pivot = {0.5f, 0};
        strip.rect.anchoredPosition = {0, 0};
        strip.rect.sizeDelta = {0, kBannerHeight};
        paint(strip, Color::rgba8(31, 35, 48));
        badge(strip.id(), {-410, 0}, {190, 64}, 32);
        text(strip.id(), "Text", "Simulated banner ad", {110, 0}, {800, 80}, 36, Color::rgba8(214, 217, 230));
        return strip.id();
    }

    void openCard(bool isVideo, std::shared_ptr<AdState> ad) {
        if (!ensureOverlay()) return;
        GameObject& card = scene->create(isVideo ? "TestRewardedVideo" : "TestInterstitial", overlay);
        card.rect.anchorMin = {0, 0};
        card.rect.anchorMax = {1, 1};
        card.rect.sizeDelta = {0, 0};
        paint(card, Color::rgba8(20, 22, 31));  // catches every touch: the game waits underneath
        const ObjectId id = card.id();
        const Color white = Color::white(), grey = Color::rgba8(201, 204, 216);
        badge(id, {0, 700}, {260, 84}, 40);
        text(id, "Title", isVideo ? "Rewarded video" : "Interstitial ad", {0, 420}, {960, 140}, 76, white, true);
        text(id, "Body",
             isVideo ? "A test video from the simulated ad network. Watch it to the end to earn the reward."
                     : "A full-screen test ad from the simulated ad network.",
             {0, 200}, {900, 260}, 46, grey);
        if (isVideo) {
            GameObject& bar = make("ProgressBar", id, {0, -80}, {820, 48});
            paint(bar, Color::rgba8(60, 64, 82), Sprite::Kind::RoundRect, 24).raycastTarget = false;
            GameObject& fill = make("Fill", bar.id(), {0, 0}, {820, 48});
            auto& f = paint(fill, Color::rgba8(52, 194, 122));
            f.fillAmount = 0;
            f.raycastTarget = false;
        }
        // advanceCard looks up "Status", "ProgressBar/Fill" and "CloseButton" by name, so a rename
        // here needs one there. On an interstitial the countdown and the button share the same
        // place and take turns: the text empties as the button appears.
        text(id, "Status", "", {0, isVideo ? -200.f : -300.f}, {900, 110}, 50, white);
        GameObject& close = make("CloseButton", id, {0, isVideo ? -480.f : -300.f}, {460, 150});
        paint(close, white, Sprite::Kind::RoundRect, 45);
        auto& b = close.add<Button>();
        b.accessibleName = "Close ad";
        b.cancel = true;  // Escape and Back close a test ad as its own button does
        // Captures the id rather than the card, so a click that comes after the card has gone
        // finds no entry in closeCard and does nothing.
        b.listeners.push_back([this, id] { closeCard(id); });
        text(close.id(), "Text", "Close ad", {0, 0}, {460, 150}, 54, Color::rgba8(20, 22, 31), true);
        close.setActive(isVideo);  // an interstitial lets go only after its countdown
        history.push_back({isVideo, now, -1});
        // The history entry was pushed just before, so size() - 1 is this card's own, where
        // closeCard writes the closing time.
        cards.push_back({id, isVideo, now, false, std::move(ad), history.size() - 1});
        // Fills in the status text right away; otherwise it would stay blank until the next tick.
        // A 3 s countdown opens with "Close in 3".
        advanceCard(cards.back());
    }

    void advanceCard(Card& c);

    // A video may be closed before its end; it then raises onAdClosed without a reward. The card
    // leaves the list and the scene before the event goes out, so a handler already finds it gone.
    void closeCard(ObjectId id) {
        const auto it = std::find_if(cards.begin(), cards.end(), [&](const Card& c) { return c.object == id; });
        if (it == cards.end()) return;
        const bool isVideo = it->video;
        // Copied out because erase() below ends the life of the entry that `it` points to.
        const std::shared_ptr<AdState> ad = it->ad;
        history[it->shown].closed = now;
        cards.erase(it);
        if (scene) scene->destroyImmediate(id);
        if (isVideo) worker.run({[this] { video.onAdClosed.raise(); }});
        else if (ad && ad->closed) worker.run({[ad] { ad->closed->raise(); }});
    }

    SimulatedAdNetwork& net;
    // Idle between calls, since run() waits for its whole batch. So no job can be using the
    // members declared below when they are destroyed ahead of it.
    Worker worker;
    // The fixed seed, with jobs run in posting order, gives the same loads the same draws on each
    // run.
    std::mt19937 rng{20261224};  // the worker's alone
    Scene* scene = nullptr;
    ObjectId overlay;
    // The game time of the latest tick. Loads, openings and closings are stamped with it, not with
    // the moment of the call.
    double now = 0;
    std::vector<Pending> pending;
    // Holds the states rather than the ad objects, so tick can still find and remove the strip of
    // a banner the game has let go.
    std::vector<std::shared_ptr<AdState>> banners;
    std::vector<Card> cards;
    std::vector<SimulatedAdNetwork::ShownAd> history;
    Video video;
};

namespace {

// Drives the network from the overlay's frame, so the ads live on game time.
class SimulatedAdOverlay : public Component {
public:
    static constexpr const char* kTypeName = "SimulatedAdOverlay";
    explicit SimulatedAdOverlay(SimulatedAdNetwork& network) : network_(network) {}
    std::string_view typeName() const override { return kTypeName; }
    bool wantsUpdate() const override { return true; }
    void Update() override { network_.tick(scene().time()); }
    // A load waiting for its answer or a card counting down needs frames.
    bool animating() const override { return network_.busy(); }

private:
    SimulatedAdNetwork& network_;  // outlives the scene it draws in
};

}  // namespace

bool SimulatedAdNetwork::Impl::ensureOverlay() {
    if (!scene) return false;
    // If the root has been destroyed, its handle finds nothing and a new overlay is made.
    if (scene->get(overlay)) return true;
    // Made at the first ad, after the game's own scene, so it draws over it.
    GameObject& root = scene->create("AdNetwork");
    // Over the whole screen, so the banner sits at its foot and a card covers it.
    root.rect.anchorMin = {0, 0};
    root.rect.anchorMax = {1, 1};
    root.rect.sizeDelta = {0, 0};
    root.add<SimulatedAdOverlay>(net);
    overlay = root.id();
    return true;
}

void SimulatedAdNetwork::Impl::advanceCard(Card& c) {
    GameObject* card = scene ? scene->get(c.object) : nullptr;
    if (!card) return;
    const double elapsed = now - c.started;
    auto* status = scene->find("Status", c.object);
    Label* label = status ? status->get<Label>() : nullptr;
    if (!c.video) {
        const double left = net.settings_.countdownSeconds - elapsed;
        // Rounded up, so the count does not reach 0 while there is still time to wait: with 3 s
        // set, 0.4 s in leaves 2.6 and shows 3, and 2.5 s in shows 1.
        if (label) label->text = left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "";
        if (GameObject* close = scene->find("CloseButton", c.object); close && left <= 0) close->setActive(true);
        return;
    }
    // The floor keeps a length of zero from causing a division by zero below. For a 5 s video, 2 s
    // in gives a progress of 0.4 and "Reward in 3 s".
    const double length = std::max(net.settings_.videoSeconds, 0.001);
    const double progress = std::clamp(elapsed / length, 0.0, 1.0);
    if (GameObject* fill = scene->find("ProgressBar/Fill", c.object))
        if (auto* img = fill->get<Image>()) img->fillAmount = static_cast<float>(progress);
    if (label)
        label->text = progress < 1 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(length - elapsed))) + " s"
                                   : "Reward earned";
    if (progress >= 1 && !c.rewarded) {
        c.rewarded = true;
        // Keep this the last step: a handler may show another ad, and adding its card can move the
        // vector's entries and leave `c` dangling.
        worker.run({[this] { video.onAdRewarded.raise(); }});
    }
}

// ---------------------------------------------------------------------------
// [SECTION] network
// ---------------------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(Log& log, SimulatedAdSettings settings)
    : log_(log), settings_(settings), impl_(std::make_unique<Impl>(*this)) {
    // Passes the two values through their setters, so that those given at construction obey the
    // same limits as later ones.
    setFillRate(settings.fillRate);
    setLatency(settings.latency);
}

// Defined here because destroying impl_ needs the full Impl type, which the header just declares.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Until a scene is attached ensureOverlay makes nothing, so no overlay calls tick and loads go
// unanswered.
void SimulatedAdNetwork::attach(Scene& scene) { impl_->scene = &scene; }

void SimulatedAdNetwork::setFillRate(double rate) {
    // clamp would let NaN through, so values that are not finite become 1.0 first. A rate of 1.7
    // becomes 1 and -0.2 becomes 0.
    settings_.fillRate = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : 1.0;
}

void SimulatedAdNetwork::setLatency(double seconds) {
    // An infinite latency would leave a load pending for good, so it counts as 0, as NaN does.
    settings_.latency = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
}

void SimulatedAdNetwork::initialize(const std::string& appId) {
    appId_ = appId;
    log_.debug("ads: simulated network started for " + appId);
}

std::unique_ptr<BannerAd> SimulatedAdNetwork::createBanner(const std::string& adUnitId, AdSize, AdPosition) {
    // Needed before there is anything to draw: the overlay's Update drives tick, and tick is what
    // answers loads.
    impl_->ensureOverlay();
    auto state = std::make_shared<AdState>(AdState::Kind::Banner, adUnitId);
    impl_->banners.push_back(state);
    return std::make_unique<Impl::Banner>(*impl_, state);
}

std::unique_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(const std::string& adUnitId) {
    impl_->ensureOverlay();
    return std::make_unique<Impl::Interstitial>(*impl_, std::make_shared<AdState>(AdState::Kind::Interstitial, adUnitId));
}

RewardedVideoAd& SimulatedAdNetwork::rewardedVideo() {
    impl_->ensureOverlay();
    return impl_->video;
}

bool SimulatedAdNetwork::bannerVisible() const {
    if (!impl_->scene) return false;
    for (const auto& b : impl_->banners) {
        const GameObject* v = impl_->scene->get(b->view);
        if (v && v->activeInHierarchy()) return true;
    }
    return false;
}

int SimulatedAdNetwork::cardsShowing() const { return static_cast<int>(impl_->cards.size()); }

const std::vector<SimulatedAdNetwork::ShownAd>& SimulatedAdNetwork::shown() const { return impl_->history; }

bool SimulatedAdNetwork::busy() const { return !impl_->pending.empty() || !impl_->cards.empty(); }

// The order matters: the clock first, since loads and cards are stamped with it, then the answers,
// then the cards, and the banners last, so that a banner filled in this tick also shows in it.
void SimulatedAdNetwork::tick(double now) {
    Impl& m = *impl_;
    m.now = now;

    // Loads that fell due are answered on the worker, filled at the rate of now.
    std::vector<std::function<void()>> answers;
    // Copied here, so the job carries the rate with it and does not read settings_ from the
    // worker.
    const double fill = settings_.fillRate;
    std::erase_if(m.pending, [&](const Impl::Pending& p) {
        // The margin absorbs rounding: a load at 0.1 with a latency of 0.2 is due at
        // 0.30000000000000004, and a tick at 0.3 should answer it. Entries that are due leave the
        // list whether or not they still count.
        if (p.due > now + 1e-9) return false;
        if (p.ad->alive && p.ticket == p.ad->ticket)
            answers.push_back([&m, ad = p.ad, fill] {
                std::uniform_real_distribution<double> chance(0.0, 1.0);
                // Draws lie in 0 up to but not including 1, so a rate of 1 fills each load and a
                // rate of 0 fills none.
                ad->loaded = chance(m.rng) < fill;
                // As a real network does, it says so when it had nothing to give.
                if (!ad->loaded && ad->failed) ad->failed->raise();
            });
        return true;
    });
    // Run after erase_if has finished, because a failure handler may call load() again, which
    // appends to `pending`. Such a load waits for a later tick even at zero latency.
    m.worker.run(std::move(answers));

    // Index by position: a card's reward may close nothing, but stay careful.
    for (size_t i = 0; i < m.cards.size(); ++i) m.advanceCard(m.cards[i]);

    if (!m.scene) return;
    std::erase_if(m.banners, [&](const std::shared_ptr<AdState>& b) {
        if (b->alive) return false;
        if (m.scene->get(b->view)) m.scene->destroyImmediate(b->view);
        return true;
    });
    for (const auto& b : m.banners) {
        // A new load clears `loaded`, so a banner being refreshed hides until it is filled again.
        // The strip is built the first time it is due to show, then switched on and off.
        const bool visible = b->loaded && b->wanted;
        if (visible && !m.scene->get(b->view) && m.ensureOverlay()) b->view = m.buildBanner();
        if (GameObject* v = m.scene->get(b->view)) v->setActive(visible);
    }
}

}  // namespace qw
