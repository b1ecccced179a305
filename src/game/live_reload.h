// Live reloading for a puzzle author (quizzlewick --watch): the templates the
// screen was built from are looked at on disk five times a second; when the
// main scene or something it includes changed, the scene is built again (the
// game then starts on the stored puzzle, as at launch); when the loaded
// puzzle or a prefab it includes changed, the puzzle is loaded again, freshly
// started. Progress is the store's and is untouched. A template that no longer
// loads leaves the screen as it was, with a card over it naming the file, the
// place in it and what is wrong; the next save that loads takes the card away.
// Any other template read so far is read afresh at its next use. Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/file_watch.h"
#include "engine/handle.h"
#include "engine/template/loader.h"

namespace qw {

class Scene;

class LiveReload {
public:
    // Seconds between looks: a save shows within half a second.
    static constexpr double kInterval = 0.2;

    // `mainRoot` is the main scene's root, built from `mainScene`.
    LiveReload(Scene& scene, TemplateLoader& loader, ObjectId mainRoot, std::string mainScene);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // Seconds from `now` (the runtime's clock) until the next look is due.
    double dueIn(double now) const;
    // Looks when one is due at `now`; true when the screen changed.
    bool tick(double now);
    // Looks at once; true when the screen changed (a reload, or the card shown
    // or taken away).
    bool look();

    // The fault the card shows, while it shows.
    const std::optional<TemplateFault>& fault() const { return fault_; }
    ObjectId mainRoot() const { return mainRoot_; }
    ObjectId card() const { return card_; }
    // What the card says of `fault`.
    static std::string cardText(const TemplateFault& fault);

private:
    enum class Broken { None, Main, Puzzle };
    void watchWhatWasRead();
    std::string puzzleOnScreen() const;
    void showCard(const TemplateFault& fault, Broken what);
    void hideCard();

    Scene& scene_;
    TemplateLoader& loader_;
    ObjectId mainRoot_;
    std::string mainScene_;
    FileWatch watch_;
    std::map<std::string, std::string> resourceOf_;  // file -> resource path
    double lastLook_ = -1e9;
    std::optional<TemplateFault> fault_;
    Broken broken_ = Broken::None;
    std::string brokenPuzzle_;
    ObjectId card_;
};

}  // namespace qw
