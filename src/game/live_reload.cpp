/*
 * Each look turns changed files back into resource paths, has the loader forget them, and then
 * either builds the main scene again or reloads the puzzle. A template is checked before anything
 * on screen is torn down, so a fault only raises the card. broken_ and brokenPuzzle_ carry that
 * failure over to later looks, which try the template again on any watched change.
 */
#include "game/live_reload.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "game/progress.h"

namespace qw {

LiveReload::LiveReload(Scene& scene, TemplateLoader& loader, ObjectId mainRoot, std::string mainScene)
    : scene_(scene), loader_(loader), mainRoot_(mainRoot), mainScene_(std::move(mainScene)) {
    // Runs in the body because it needs mainScene_ and watch_ already set.
    watchWhatWasRead();
}

// The card belongs to the scene, so the scene must outlive this object.
LiveReload::~LiveReload() { hideCard(); }

// With the last look at 10.0, asking at 10.05 gives 0.15; asking at 10.3 gives 0, not a negative
// wait.
double LiveReload::dueIn(double now) const { return std::max(0.0, lastLook_ + kInterval - now); }

bool LiveReload::tick(double now) {
    if (now < lastLook_ + kInterval) return false;
    // Set to now, not moved on by one interval: a long stall is followed by one look, not a burst
    // of them.
    lastLook_ = now;
    return look();
}

void LiveReload::watchWhatWasRead() {
    std::vector<std::string> paths = loader_.cached();
    for (const std::string& p : loader_.filesOf(mainScene_)) paths.push_back(p);
    for (const std::string& p : loader_.filesOf(puzzleOnScreen())) paths.push_back(p);
    for (const std::string& p : paths) {
        const std::string file = loader_.fileOf(p);
        // The three lists can overlap; a file already watched keeps its first resource path.
        if (watch_.watches(file)) continue;
        resourceOf_[file] = p;
        watch_.add(file);
    }
}

std::string LiveReload::puzzleOnScreen() const {
    // A puzzle that failed its check comes first, so that its files stay watched whatever number
    // the manager reports.
    if (!brokenPuzzle_.empty()) return brokenPuzzle_;
    const GameManager* gm = GameManager::instance;
    if (!gm) return {};
    return puzzleResourcePath(gm->loadedPuzzleNumber() ? gm->loadedPuzzleNumber() : gm->puzzleNumber());
}

bool LiveReload::look() {
    watchWhatWasRead();
    const std::vector<std::string> files = watch_.changed();
    if (files.empty()) return false;
    std::vector<std::string> changed;
    for (const std::string& f : files) {
        // Every watched file got its entry in resourceOf_ beside its add(), so this finds a path.
        changed.push_back(resourceOf_[f]);
        loader_.forget(changed.back());
        scene_.log().info("live reload: " + f + " changed");
    }
    auto touches = [&](const std::string& resourcePath) {
        const std::set<std::string> used = loader_.filesOf(resourcePath);
        return std::any_of(changed.begin(), changed.end(), [&](const std::string& c) { return used.count(c) != 0; });
    };
    // The main scene goes first: building it again starts the puzzle too, so a puzzle changed in
    // the same look needs no reload of its own.
    if (broken_ == Broken::Main || touches(mainScene_)) {
        if (const auto fault = loader_.check(scene_, mainScene_)) {
            showCard(*fault, Broken::Main);
            return true;
        }
        hideCard();
        // Cleared before puzzleOnScreen() is asked below, which would otherwise name the old
        // broken puzzle instead of the stored one.
        brokenPuzzle_.clear();
        scene_.destroyImmediate(mainRoot_);
        const LoadResult r = loader_.instantiate(scene_, mainScene_);
        // The next rebuild destroys this root, so it has to follow the new scene.
        mainRoot_ = r.root;
        scene_.runStarts();
        // The new scene starts on the stored puzzle: one that does not load
        // says so at once, rather than leaving its place empty.
        const std::string puzzle = puzzleOnScreen();
        if (const auto fault = puzzle.empty() ? std::nullopt : loader_.check(scene_, puzzle)) {
            showCard(*fault, Broken::Puzzle);
            brokenPuzzle_ = puzzle;
        }
        return true;
    }
    const std::string puzzle = puzzleOnScreen();
    // A change that touches neither the main scene nor the puzzle ends here: forgetting it was
    // enough.
    if (puzzle.empty() || !(broken_ == Broken::Puzzle || touches(puzzle))) return false;
    if (const auto fault = loader_.check(scene_, puzzle)) {
        showCard(*fault, Broken::Puzzle);
        brokenPuzzle_ = puzzle;
        return true;
    }
    hideCard();
    brokenPuzzle_.clear();
    if (GameManager::instance) GameManager::instance->startLoad(true);
    return true;
}

std::string LiveReload::cardText(const TemplateFault& fault) {
    return fault.file + "\n" + (fault.at.empty() ? "" : "at " + fault.at + "\n") + fault.what;
}

void LiveReload::showCard(const TemplateFault& fault, Broken what) {
    fault_ = fault;
    broken_ = what;
    scene_.log().error("live reload: " + fault.file + (fault.at.empty() ? "" : " at " + fault.at) + ": " + fault.what);
    // A card still standing gets only a new body text; a handle whose card is gone falls through
    // and a new one is built.
    if (GameObject* card = scene_.get(card_)) {
        if (GameObject* body = scene_.find("Box/Body", card_)) body->get<Label>()->text = cardText(fault);
        card->setActive(true);
        return;
    }
    // Over everything, the notices too; it takes no presses, so the game
    // below goes on being played.
    GameObject& root = scene_.create("LiveReloadCard");
    root.rect.sizeDelta = {Camera::kReferenceWidth, Camera::kReferenceHeight};
    root.add<Canvas>().sortingOrder = 2000;
    card_ = root.id();
    GameObject& box = scene_.create("Box", root.id());
    box.rect.anchoredPosition = {0, 480};
    box.rect.sizeDelta = {1000, 760};
    auto& img = box.add<Image>();
    img.color = Color::rgba8(120, 24, 32, 240);
    img.sprite.kind = Sprite::Kind::RoundRect;
    img.sprite.radius = 40;
    img.raycastTarget = false;
    // The label heights of 90, 520 and 80 come to 690 within the box's 760.
    auto label = [&](const char* name, float y, float h, float size, bool bold, const std::string& text) -> Label& {
        GameObject& o = scene_.create(name, box.id());
        o.rect.anchoredPosition = {0, y};
        o.rect.sizeDelta = {920, h};
        auto& l = o.add<Label>();
        l.text = text;
        l.fontSize = size;
        l.bold = bold;
        l.color = Color::white();
        return l;
    };
    label("Title", 310, 90, 48, true, "This template does not load");
    // The name must stay "Body" under "Box": the path lookup above depends on it.
    Label& body = label("Body", -10, 520, 38, false, cardText(fault));
    body.align = HAlign::Left;
    body.valign = VAlign::Top;
    body.shrinkToFit = true;
    label("Foot", -320, 80, 32, false, "The game goes on as it was. Save a fix to see it.");
}

// Does no harm when no card is up. brokenPuzzle_ is left to look(), which clears it itself.
void LiveReload::hideCard() {
    fault_.reset();
    broken_ = Broken::None;
    if (scene_.get(card_)) scene_.destroyImmediate(card_);
    card_ = {};
}

}  // namespace qw
