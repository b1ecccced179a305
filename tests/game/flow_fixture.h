// The game on its real main scene, with every puzzle replaced by a small one
// that a "Solve" button completes through the real right-answer feedback, and
// an ads facade stand-in that records what the game asks of it. The puzzles
// under assets/ are being written meanwhile; these tests must not depend on them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "backends/headless/headless_runtime.h"
#include "backends/temp_dir.h"
#include "engine/ui/widgets.h"
#include "game/gallery_menu.h"
#include "game/game_manager.h"
#include "game/hint_economy.h"
#include "game/modal_panels.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/contract.h"
#include "services/ads_manager.h"
#include "support/test_support.h"

namespace qw::test {

// A puzzle whose Solve button shows the right indication; its completion runs
// Check and so GameManager::OnCompletion, as a real puzzle's right answer does.
class SolveButtonPuzzle final : public PuzzleController {
public:
    static constexpr const char* kTypeName = "SolveButtonPuzzle";
    SolveButtonPuzzle() : PuzzleController(info()) { setClassName(kTypeName); }

    static const PuzzleInfo& info() {
        static const PuzzleInfo i{0, "", "", Copies::Feedback, Reveal::None, Finish::Immediate};
        return i;
    }
    static const FieldTable& Fields() {
        static const FieldTable t({field("Hint", &SolveButtonPuzzle::Hint),
                                   field("Completion", &SolveButtonPuzzle::Completion)},
                                  &PuzzleController::Fields());
        return t;
    }
    const MethodTable* methods() const override {
        static const MethodTable t({bind<&SolveButtonPuzzle::Solve>("Solve")}, PuzzleController::methods());
        return &t;
    }

    // The texts come from the template, so each test puzzle says its number.
    std::string Hint;
    std::string Completion;

    void Start() override {
        PuzzleController::Start();
        if (GameManager* gm = GameManager::instance) {
            gm->setHintText(Hint);
            gm->setCompletionText(Completion);
        }
    }
    void Solve() { rightFeedback(); }
    // From now on a right answer completes `seconds` after its mark has
    // grown, as a puzzle with a timed reveal does.
    void finishAfter(float seconds) {
        timed_ = info();
        timed_.finish = Finish::Timed;
        timed_.finishDelay = seconds;
        setInfo(timed_);
    }

private:
    PuzzleInfo timed_;
};

// Stands in for the ads and analytics facade: records every call, can report
// a rewarded video as ready, and raises onRewardedVideoResult when told.
class RecordingAds final : public AdsManager {
public:
    struct Analytics {
        std::string name, parameter;
        int value = 0;
        bool operator==(const Analytics&) const = default;
    };
    struct Dialog {
        std::string name, heading, description, positive, negative;
    };
    struct Video {
        RewardType type;
        float amount;
    };

    std::vector<std::string> calls;  // placements and prompts, in order
    std::vector<Analytics> events;
    std::vector<Dialog> dialogs;
    std::vector<Video> videos;
    bool videoReady = false;

    void onLoading() override { calls.push_back("OnLoading"); }
    void onGameComplete() override { calls.push_back("OnGameComplete"); }
    void onSettingsScreen() override { calls.push_back("OnSettingsScreen"); }
    bool hasRewardedVideo() override { return videoReady; }
    void showRewardedVideo(RewardType type, float amount) override { videos.push_back({type, amount}); }
    void setEvent(const std::string& name) override { events.push_back({name, "", 0}); }
    void setEvent(const std::string& name, const std::string& parameter, int value) override {
        events.push_back({name, parameter, value});
    }
    void showRateUsDialog() override { calls.push_back("ShowRateUsDialog"); }
    void showDialogBox(const std::string& name, const std::string& heading, const std::string& description,
                       const std::string& positive, const std::string& negative) override {
        dialogs.push_back({name, heading, description, positive, negative});
    }

    // The ad SDK's "video watched to the end".
    void finishVideo(RewardType type, float amount) { onRewardedVideoResult.raise(type, amount); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A copy of the game's assets in `dir` where every LEVELS/P<n> is the Solve
// button puzzle. Returns `dir`.
inline std::string assembleFlowAssets(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path source = QW_SOURCE_ASSETS;
    fs::copy(source, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string puzzle = readText((source.parent_path() / "tests/fixtures/solve_button_puzzle.json").string());
    if (puzzle.empty()) throw std::runtime_error("tests/fixtures/solve_button_puzzle.json is missing or empty");
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        std::ofstream out(fs::path(dir) / "LEVELS" / ("P" + std::to_string(n) + ".json"), std::ios::trunc);
        out << replaceAll(puzzle, "{N}", std::to_string(n));
    }
    return dir;
}

enum class Facade { Recording, None };

// What the store holds when a flow test's game starts: puzzle 0 and hints -1
// leave their keys unset, unlockedUpTo marks puzzles 1 to it unlocked.
struct StartingStore {
    int puzzle = 0;
    int hints = -1;
    int unlockedUpTo = 0;
};

// The booted game. Seed the store through rt.prefs() before boot().
class FlowGame {
public:
    explicit FlowGame(Facade facade = Facade::Recording, const std::string& dataDir = "")
        : rt(HeadlessOptions{assembleFlowAssets(assets.path()), dataDir, true}), facade_(facade) {}

    // "" when the main scene loaded. The facade exists before the game starts,
    // as the real one does.
    std::string boot() {
        rt.engine().types().add<SolveButtonPuzzle>();
        if (facade_ == Facade::Recording) ads = &rt.scene().create("Ads").add<RecordingAds>();
        std::string error = rt.boot();
        // The scene holds a facade of its own; these games play without any.
        if (facade_ == Facade::None && AdsManager::instance)
            rt.scene().destroyImmediate(AdsManager::instance->gameObjectId());
        return error;
    }

    // The flow tests' start: seeds the store, boots and lets the first puzzle
    // grow in (0.3 s). ASSERT_TRUE(g.start({.puzzle = 4})).
    ::testing::AssertionResult start(StartingStore store = {}) {
        for (int n = 1; n <= store.unlockedUpTo; ++n) prefs().setInt(keys::unlocked(n), 1);
        if (store.puzzle > 0) prefs().setInt(keys::kPuzzleNumber, store.puzzle);
        if (store.hints >= 0) prefs().setInt(keys::kHintKey, store.hints);
        if (const std::string error = boot(); !error.empty())
            return ::testing::AssertionFailure() << "the game did not boot: " << error;
        rt.advance(0.3);
        return ::testing::AssertionSuccess();
    }

    GameManager& gm() { return *GameManager::instance; }
    // The game manager's other parts, on its object.
    ModalPanels& modals() { return part<ModalPanels>(); }
    HintEconomy& hints() { return part<HintEconomy>(); }
    GalleryMenu& gallery() { return part<GalleryMenu>(); }
    GameObject* get(ObjectId id) { return rt.scene().get(id); }
    // A scene object by its path below the scene root ("Canvas/HintShowPanel").
    GameObject* find(const std::string& path) { return rt.scene().find("Main/" + path); }
    PreferenceStore& prefs() { return rt.prefs(); }

    GameObject* puzzle() { return get(gm().loadedPuzzle()); }
    float puzzleScaleX() {
        GameObject* p = puzzle();
        return p ? p->rect.localScale.x : -1.f;
    }
    SolveButtonPuzzle* controller() {
        GameObject* p = puzzle();
        return p ? p->get<SolveButtonPuzzle>() : nullptr;
    }
    // How many puzzles hang under the holder right now.
    size_t puzzlesInHolder() {
        GameObject* h = get(gm().PuzzleHolder);
        return h ? h->childCount() : 0;
    }

    bool press(const std::string& name) { return test::press(rt, name); }
    // A finger on the centre of the top bar's button `button` ("SkipButton"),
    // whether or not it takes the press (press() finds only those that do).
    bool tapTopBar(const std::string& button) {
        GameObject* o = find("Canvas/TopBar/" + button);
        if (!o) return false;
        rt.tap(screenCentre(rt, o->id()));
        return true;
    }
    // Menu, then one of its buttons, each given the half second its panel
    // takes to come in.
    bool openFromMenu(const std::string& item) {
        if (!press("Menu")) return false;
        rt.advance(0.5);
        if (!press(item)) return false;
        rt.advance(0.5);
        return true;
    }
    // Presses Solve and lets the right indication grow into the completion.
    bool solve() {
        if (!press("Solve")) return false;
        rt.advance(0.25);
        return true;
    }
    // Completes the loaded puzzle, waits for the panel body and presses Next,
    // then waits until the next puzzle is in place.
    bool solveAndGoOn() {
        if (!solve()) return false;
        rt.advance(3.5);
        if (!press("Next")) return false;
        rt.advance(1.5);
        return true;
    }

    int plays(const std::string& clip) {
        const auto& p = rt.audio().plays;
        return static_cast<int>(std::count(p.begin(), p.end(), clip));
    }
    std::string counterText() {
        GameObject* c = find("Canvas/TopBar/KeyDisplay/Count");
        auto* l = c ? c->get<Label>() : nullptr;
        return l ? l->text : "<no counter>";
    }
    bool active(ObjectId id) {
        GameObject* o = get(id);
        return o && o->activeSelf();
    }
    // A modal panel's body (its first child) scale, and its backdrop alpha.
    float bodyScale(ObjectId panel) {
        GameObject* p = get(panel);
        return p && p->child(0) ? p->child(0)->rect.localScale.x : -1.f;
    }
    float backdropAlpha(ObjectId panel) {
        GameObject* p = get(panel);
        auto* img = p ? p->get<Image>() : nullptr;
        return img ? img->color.a : -1.f;
    }

    TempDir assets;
    HeadlessRuntime rt;
    RecordingAds* ads = nullptr;

private:
    template <class T>
    T& part() {
        T* p = rt.scene().getComponent<T>(gm().gameObjectId());
        if (!p) throw std::runtime_error("the game manager's object has no " + std::string(T::kTypeName));
        return *p;
    }
    Facade facade_;
};

}  // namespace qw::test
