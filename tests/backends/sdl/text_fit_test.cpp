// Texts laid out as the renderer lays them out, in the real scene and
// puzzles: every hint and completion text fits its panel, and long numbers
// in the answer displays and the hint counter shrink, then show their end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "backends/headless/content_check.h"
#include "backends/sdl/sdl_renderer.h"
#include "engine/render/text_runs.h"
#include "game/game_manager.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "support/full_game.h"
#include "support/test_support.h"
#include "game/player_settings.h"
#include "game/transfer_code.h"

namespace qw {
namespace {

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(test::startOffscreenVideo(), ""); }
    static void TearDownTestSuite() { test::stopOffscreenVideo(); }

    void SetUp() override {
        window_ = SDL_CreateWindow("text fit", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(log_, sdl_, QW_SOURCE_ASSETS);
    }
    void TearDown() override {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
    }

    // A fresh game on `puzzle` (one at a time: the game manager is a singleton).
    void boot(int puzzle, int hints = 2) {
        rt_.reset();
        rt_ = std::make_unique<HeadlessRuntime>();
        rt_->prefs().setInt(keys::kPuzzleNumber, puzzle);
        rt_->prefs().setInt(keys::kHintKey, hints);
        ASSERT_EQ(rt_->boot(), "");
        rt_->advance(1.5);  // flipped in
    }
    GameObject& object(const std::string& path) {
        GameObject* o = rt_->scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The first label of the loaded puzzle on an object of this name.
    Label& puzzleLabel(const std::string& name) {
        Label* found = nullptr;
        rt_->scene().walkFrom(GameManager::instance->loadedPuzzle(), [&](GameObject& o) {
            if (o.name == name && !found) found = o.get<Label>();
            return !found;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    FittedText fit(const Label& label, const std::string& text) {
        Label& l = const_cast<Label&>(label);
        l.text = text;
        return renderer_->layoutLabel(l, l.gameObject().rect.sizeDelta);
    }
    // Whether the text is the puzzle's own: on its card, or its hint or
    // completion text shown in their panels. Those wrap to fill their boxes.
    bool puzzlesOwn(const GameObject& o) const {
        if (o.name == "HintText" || o.name == "CompletionText") return true;
        for (const GameObject* p = &o; p; p = rt_->scene().get(p->parent()))
            if (p->id() == GameManager::instance->loadedPuzzle()) return true;
        return false;
    }
    // Bottom and top of a centred child in its parent's space.
    static std::pair<float, float> span(const GameObject& o) {
        EXPECT_EQ(o.rect.anchorMin.y, 0.5f) << o.name;
        EXPECT_EQ(o.rect.anchorMax.y, 0.5f) << o.name;
        const float y = o.rect.anchoredPosition.y, h = o.rect.sizeDelta.y * o.rect.localScale.y;
        return {y - h / 2, y + h / 2};
    }

    // Where an object stands as laid out (a panel's body waiting at zero
    // scale to pop in counts at its full size), as a box in the canvas.
    Rect placed(const GameObject& o) const {
        Affine m;
        for (const GameObject* p = &o; p; p = rt_->scene().get(p->parent())) {
            const Vec3 s = p->rect.localScale;
            m = Affine::trs(p->localPosition(), p->rect.rotation, {s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y}) * m;
        }
        return test::boundingBox(m, o.localRect());
    }
    // Whether anything shows of the object itself: a drawn image, a text (an
    // empty one is filled in when its panel opens), a field.
    static bool showsSomething(const GameObject& o) {
        if (const Image* i = o.get<Image>(); i && i->enabled && i->color.a > 0) return true;
        if (const Label* l = o.get<Label>(); l && l->color.a > 0) return true;
        return o.get<InputField>() != nullptr;
    }
    // The room a label may grow into, below its box (above for a bottom-
    // aligned one), must be free: nothing else that shows in the label's own
    // panel or puzzle stands there, and it stays inside what holds it.
    void expectRoomIsFree(const GameObject& o, const Label& label, const std::string& where) {
        const Rect box = placed(o);
        const Rect strip{box.x, label.valign == VAlign::Bottom ? box.y + box.h : box.y - label.room, box.w, label.room};
        std::set<uint64_t> chain;
        auto key = [](ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; };
        for (const GameObject* p = &o; p; p = rt_->scene().get(p->parent())) chain.insert(key(p->id()));
        auto overlaps = [](const Rect& a, const Rect& b) {
            constexpr float kTouch = 0.5f;  // boxes that only touch are clear
            return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
                   b.y + kTouch < a.y + a.h;
        };
        // The box that holds the label: the panel body or puzzle card it stands on.
        const GameObject* holder = rt_->scene().get(o.parent());
        const Rect h = placed(*holder);
        EXPECT_TRUE(strip.x >= h.x - 0.5f && strip.y >= h.y - 0.5f && strip.x + strip.w <= h.x + h.w + 0.5f &&
                    strip.y + strip.h <= h.y + h.h + 0.5f)
            << where << ": its room runs out of " << holder->name;
        rt_->scene().walkFrom(holder->id(), [&](GameObject& other) {
            if (chain.count(key(other.id())) || !showsSomething(other)) return true;
            // A backdrop or frame the text and its room stand on is no neighbour.
            const Rect b = placed(other);
            if (b.x <= box.x + 0.5f && b.x + b.w >= box.x + box.w - 0.5f && b.y <= strip.y + 0.5f &&
                b.y + b.h >= box.y + box.h - 0.5f)
                return true;
            // Shown together with the label: active up to where their lines meet.
            for (const GameObject* p = &other; p && !chain.count(key(p->id())); p = rt_->scene().get(p->parent()))
                if (!p->activeSelf()) return true;
            EXPECT_FALSE(overlaps(strip, b)) << where << ": its room covers " << other.path();
            return true;
        }, true);
        // A text above the panels that open over a puzzle stays whole above them.
        const GameObject* panel = rt_->scene().find("Main/Canvas/CompletionPanel/Body");
        if (rt_->scene().find("Main/Canvas/TopBar") && panel && !chain.count(key(panel->id()))) {
            const Rect p = placed(*panel);
            if (box.y >= p.y + p.h - 0.5f) {
                EXPECT_GE(strip.y, p.y + p.h - 0.5f) << where << ": its room runs under the panels over the puzzle";
            }
        }
    }

    // The free height under a text on a puzzle's card, found without its
    // room: down to the nearest thing shown under it across its width, the
    // card's foot or, for a text above them, the panels over the puzzle.
    float freeBelow(const GameObject& o) {
        const Rect box = placed(o);
        const GameObject& card = *rt_->scene().get(o.parent());
        float floor = placed(card).y;
        const Rect panel = placed(object("Main/Canvas/CompletionPanel/Body"));
        if (box.y >= panel.y + panel.h - 0.5f) floor = std::max(floor, panel.y + panel.h);
        rt_->scene().walkFrom(card.id(), [&](GameObject& other) {
            if (&other == &card || &other == &o || !showsSomething(other)) return true;
            const Rect b = placed(other);
            if (b.x + b.w <= box.x + 0.5f || b.x >= box.x + box.w - 0.5f || b.y >= box.y - 0.5f) return true;
            floor = std::max(floor, std::min(b.y + b.h, box.y));
            return true;
        });
        return box.y - floor;
    }

    std::unique_ptr<HeadlessRuntime> rt_;
    Log log_;
    std::unique_ptr<SdlRenderer> renderer_;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

// Each panel's text lies between the panel's title and its button below, and
// every text the panel can show fits that box, so none runs over either.
TEST_F(TextFit, EveryHintAndCompletionTextFitsItsPanel) {
    boot(1);
    struct Panel {
        const char* text;
        const char* title;
        const char* button;
        const char* (*of)(const PuzzleInfo&);
    };
    const Panel panels[] = {
        {"Main/Canvas/HintShowPanel/Body/HintText", "Main/Canvas/HintShowPanel/Body/Title",
         "Main/Canvas/HintShowPanel/Body/CloseButton", [](const PuzzleInfo& t) { return t.hint; }},
        {"Main/Canvas/CompletionPanel/Body/CompletionText", "Main/Canvas/CompletionPanel/Body/Title",
         "Main/Canvas/CompletionPanel/Body/NextButton", [](const PuzzleInfo& t) { return t.completion; }},
    };
    GameManager& gm = *GameManager::instance;
    for (const ContentProblem& p : panelTextProblems(*renderer_, rt_->scene(), gm.HintLabel, gm.CompletionLabel))
        ADD_FAILURE() << p.line();
    for (const Panel& p : panels) {
        GameObject& box = object(p.text);
        const auto [bottom, top] = span(box);
        EXPECT_LE(top, span(object(p.title)).first) << p.text << " reaches the title";
        EXPECT_GE(bottom, span(object(p.button)).second) << p.text << " reaches the button";
        const Label* label = box.get<Label>();
        ASSERT_NE(label, nullptr);
        for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
            const FittedText f = fit(*label, p.of(puzzleRow(n)));
            EXPECT_TRUE(f.fits) << p.text << ", puzzle " << n << ": " << f.lines.size() << " lines, " << f.height
                                << " high in " << box.rect.sizeDelta.y;
            EXPECT_GE(f.fontSize, label->smallestFontSize()) << p.text << ", puzzle " << n;
        }
    }
}

// Past what fits at full size a number shrinks, and past the smallest size it
// shows its latest digits after an ellipsis; it never wraps.
TEST_F(TextFit, LongNumbersShrinkThenShowTheirLatestDigits) {
    struct Case {
        int puzzle;
        const char* label;  // on the loaded puzzle, or a scene path
        std::string text;
        enum { Full, Shrunk, End } shown;
    };
    const std::string digits = "1234567890123456789012345678901234567890";
    const Case cases[] = {
        {42, "Display", digits.substr(0, 10), Case::Full},   {42, "Display", digits.substr(0, 14), Case::Shrunk},
        {43, "Display", digits.substr(0, 40), Case::End},    {68, "Display", "0" + digits.substr(0, 15), Case::Shrunk},
        {37, "Value", "9999", Case::Full},                   {37, "Value", "12345", Case::Shrunk},
        {56, "Value", digits.substr(0, 12), Case::End},      {1, "Main/Canvas/TopBar/KeyDisplay/Count", "10", Case::Full},
        {1, "Main/Canvas/TopBar/KeyDisplay/Count", "100", Case::Shrunk},
    };
    for (const Case& c : cases) {
        boot(c.puzzle);
        const Label& label = std::string_view(c.label).find('/') != std::string_view::npos ? *object(c.label).get<Label>() : puzzleLabel(c.label);
        const FittedText f = fit(label, c.text);
        const std::string where = std::to_string(c.puzzle) + " " + c.label + " " + c.text;
        ASSERT_EQ(f.lines.size(), 1u) << where;
        EXPECT_TRUE(f.fits) << where;
        EXPECT_GE(f.fontSize, label.smallestFontSize()) << where;
        switch (c.shown) {
            case Case::Full:
                EXPECT_EQ(f.fontSize, label.fontSize) << where;
                EXPECT_EQ(f.lines.front(), c.text) << where;
                break;
            case Case::Shrunk:
                EXPECT_LT(f.fontSize, label.fontSize) << where;
                EXPECT_EQ(f.lines.front(), c.text) << where;
                break;
            case Case::End: {
                const std::string& line = f.lines.front();
                EXPECT_EQ(line.rfind("\u2026", 0), 0u) << where;
                EXPECT_EQ(c.text.substr(c.text.size() - (line.size() - 3)), line.substr(3)) << where;
                EXPECT_GE(line.size() - 3, 5u) << where << ": the end shows too few digits";
                break;
            }
        }
    }
}

// At every text size, each text of the main scene and of every puzzle (its
// question, tips, answers and button captions) fits its box, with the room
// it may grow into, at no less than the size it was made at; a caption keeps
// clear of its button's edges; one group of rows shows one size; a picture
// keeps its size. The room a text may grow into is free. At the largest size
// the texts with room to spare are drawn larger (a question with free space
// under it and every completion text about 1.4 times), no question leaves a
// lone word on its last line, and the hint and completion texts fit.
TEST_F(TextFit, EveryLabelFitsAtEveryTextSize) {
    // The window's scale of the reference screen: the smallest window, the
    // window on displays 1024, 1080, 1440 and 2160 pixels high (85 % of the
    // height), and one dragged to three quarters.
    constexpr float kWindowScales[] = {0.25f, 870.f / 1920, 918.f / 1920, 1224.f / 1920, 0.75f, 1.f};
    constexpr float kEdge = 12;  // reference pixels a caption keeps from its button's sides, at least
    int grown = 0, labels = 0;
    std::multimap<size_t, float> questions;  // length, size
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        boot(n);
        GameObject* root = rt_->scene().find("Main/Canvas");
        ASSERT_NE(root, nullptr);
        // The content check's rules: each text fits at every size, no
        // smaller than made, a picture keeps its size, a caption keeps to
        // one line and clear of its button's sides.
        for (const ContentProblem& p : textFitProblems(*renderer_, rt_->scene(), rt_->engine().loader(), root->id()))
            ADD_FAILURE() << "puzzle " << n << ": " << p.line();
        std::map<std::string, std::set<float>> groups;
        rt_->scene().walkFrom(root->id(), [&](GameObject& o) {
            Label* label = o.get<Label>();
            const Vec2 box = o.size();
            if (!label || label->text.empty() || box.x <= 0 || box.y <= 0) return true;
            const std::string where = "puzzle " + std::to_string(n) + ", " + o.name + " \"" + label->text + "\"";
            const FittedText made = renderer_->layoutLabel(*label, box, 1.f);
            if (label->picture) return true;
            if (label->room > 0) expectRoomIsFree(o, *label, where);
            if (o.name == "Question" && o.parent() == GameManager::instance->loadedPuzzle()) {
                questions.emplace(label->text.size(), label->fontSize);
                // Balanced lines: no word left alone on the last one.
                if (made.lines.size() > 1) {
                    EXPECT_GT(wordCount(made.lines.back()), 1u) << where << ": a lone word on the last line";
                }
                // Where the card has the space, a question is drawn about as much larger as asked.
                if (const float free = freeBelow(o); free >= box.y / 2 + 16) {
                    EXPECT_GE(renderer_->layoutLabel(*label, box, 1.4f).fontSize, made.fontSize * 1.25f)
                        << where << " hardly grows at the largest size with " << free << " px free under it";
                }
            }
            for (float scale : {1.f, 1.2f, 1.4f}) {
                const FittedText f = renderer_->layoutLabel(*label, box, scale, &rt_->scene());
                const std::string at = where + " at " + std::to_string(scale).substr(0, 3);
                // And on the window at the sizes a desktop gives it, the
                // smallest it may be made included: fonts come in whole
                // pixels of the screen, and a line that fits one may not fit another.
                for (float screen : kWindowScales) {
                    const FittedText w = renderer_->layoutLabelOnScreen(*label, box, screen, scale, &rt_->scene());
                    EXPECT_TRUE(w.fits) << at << " on a window " << screen << " of the reference: " << w.width
                                        << " x " << w.height << " in " << box.x << " x " << box.y << " and "
                                        << label->room << " more";
                }
                // A one-line text of the game's own (a title, a notice) keeps
                // clear of its box's sides as it was made clear.
                if (made.lines.size() == 1 && f.lines.size() == 1 && made.width <= box.x - 2 * kEdge &&
                    !puzzlesOwn(o)) {
                    EXPECT_LE(f.width, box.x - 2 * kEdge) << at << ": the line runs to its box's sides";
                }
                if (scale > 1.3f) {
                    if (!label->sizeGroup.empty()) groups[label->sizeGroup].insert(f.fontSize);
                    ++labels;
                    if (f.fontSize > made.fontSize) ++grown;
                }
            }
            return true;
        }, true);
        for (const auto& [group, sizes] : groups)
            EXPECT_EQ(sizes.size(), 1u) << "puzzle " << n << ": the rows of " << group << " show " << sizes.size()
                                        << " sizes";
    }
    // Questions come in few sizes, a longer one never larger than a shorter.
    std::set<float> questionSizes;
    float last = 1e9f;
    for (const auto& [length, size] : questions) {
        questionSizes.insert(size);
        EXPECT_LE(size, last) << "a question of " << length << " characters is larger than a shorter one";
        last = size;
    }
    EXPECT_LE(questionSizes.size(), 3u) << "the questions show " << questionSizes.size() << " sizes";
    // Most texts have room to grow; a text size that changed none would be no setting at all.
    EXPECT_GT(grown, labels / 2) << grown << " of " << labels << " labels grew at the largest size";

    boot(1);
    // The menu's column of rows, each caption as the game writes it, shows one size.
    for (float scale : {1.2f, 1.4f}) {
        std::set<float> sizes;
        for (ObjectId id : object("Main/Canvas/MenuPanel/Switches").children()) {
            const GameObject* row = rt_->scene().get(id);
            const GameObject* caption = rt_->scene().find("Main/Canvas/MenuPanel/Switches/" + row->name + "/Caption");
            ASSERT_NE(caption, nullptr) << row->name;
            sizes.insert(renderer_->layoutLabel(*caption->get<Label>(), caption->size(), scale, &rt_->scene()).fontSize);
        }
        EXPECT_EQ(sizes.size(), 1u) << "the menu's rows show " << sizes.size() << " sizes at " << scale;
    }
    GameObject& hint = object("Main/Canvas/HintShowPanel/Body/HintText");
    Label& hintLabel = *hint.get<Label>();
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        hintLabel.text = puzzleRow(n).hint;
        EXPECT_TRUE(renderer_->layoutLabel(hintLabel, hint.rect.sizeDelta, 1.4f).fits) << "hint of puzzle " << n;
    }
    // Every completion text has the room to be drawn about as much larger as asked.
    GameObject& completion = object("Main/Canvas/CompletionPanel/Body/CompletionText");
    Label& completionLabel = *completion.get<Label>();
    for (int n = 1; n <= static_cast<int>(puzzleCatalog().size()); ++n) {
        completionLabel.text = puzzleRow(n).completion;
        const FittedText f = renderer_->layoutLabel(completionLabel, completion.rect.sizeDelta, 1.4f);
        EXPECT_TRUE(f.fits) << "completion text of puzzle " << n;
        EXPECT_GE(f.fontSize, completionLabel.fontSize * 1.25f) << "completion text of puzzle " << n;
    }
    hintLabel.text = "Use hints wisely.";
    EXPECT_GT(renderer_->layoutLabel(hintLabel, hint.rect.sizeDelta, 1.4f).fontSize, hintLabel.fontSize);
}

// A typed answer grows with the text size like any text, and its caret with
// it, but stays inside its field's height; at normal size it is as made.
TEST_F(TextFit, TypedAnswersGrowWithTheTextSizeInsideTheirField) {
    for (int n : {4, 11, 47}) {
        boot(n);
        GameObject* field = nullptr;
        rt_->scene().walkFrom(rt_->scene().find("Main/Canvas")->id(), [&](GameObject& o) {
            if (o.get<InputField>() && o.activeInHierarchy()) field = &o;
            return !field;
        });
        ASSERT_NE(field, nullptr) << "puzzle " << n;
        const InputField& f = *field->get<InputField>();
        const Vec2 box = field->size();
        EXPECT_EQ(SdlRenderer::fieldFontSize(f, box, 1.f), f.fontSize) << n;
        const float large = SdlRenderer::fieldFontSize(f, box, 1.2f), largest = SdlRenderer::fieldFontSize(f, box, 1.4f);
        EXPECT_GT(large, f.fontSize) << n;
        EXPECT_GT(largest, large) << n;
        EXPECT_LE(largest * 1.2f, box.y) << n << ": the text stands over its field";
    }
    // A field too low for a larger text keeps the size it was made at.
    boot(4);
    InputField probe;
    probe.fontSize = 60;
    EXPECT_EQ(SdlRenderer::fieldFontSize(probe, {600, 70}, 1.4f), 60.f);
    EXPECT_FLOAT_EQ(SdlRenderer::fieldFontSize(probe, {600, 100}, 1.4f), 100 / 1.3f);
}

TEST_F(TextFit, TheHintCountKeepsClearOfTheBulb) {
    boot(1);
    const GameObject& count = object("Main/Canvas/TopBar/KeyDisplay/Count");
    const GameObject& bulb = object("Main/Canvas/TopBar/KeyDisplay/Bulb");
    const GameObject& display = object("Main/Canvas/TopBar/KeyDisplay");
    const float countLeft = count.rect.anchoredPosition.x - count.rect.sizeDelta.x / 2;
    const float bulbRight = bulb.rect.anchoredPosition.x + bulb.rect.sizeDelta.x / 2;
    EXPECT_GE(countLeft, bulbRight);
    EXPECT_LE(count.rect.anchoredPosition.x + count.rect.sizeDelta.x / 2, display.rect.sizeDelta.x / 2);
    // Screenshots of the long numbers, for a look (QW_SCREENSHOTS=1).
    if (std::getenv("QW_SCREENSHOTS")) {
        for (int n : {37, 42}) {
            boot(n, 100);
            Label& l = puzzleLabel(n == 37 ? "Value" : "Display");
            l.text = n == 37 ? "12345" : "98765432109876543210";
            EXPECT_TRUE(rt_->screenshot(test::outputPath("long-number-P" + std::to_string(n) + ".png")));
        }
    }
}

// A finished game's code shows whole on Move progress and reads back whole
// under the Enter a code field, at every text size: no group is broken
// across lines, no line wraps, nothing runs out of its box.
TEST_F(TextFit, AFullGamesCodeShowsWholeWhereItIsShownAndTyped) {
    boot(1);
    const std::string code = encodeTransferCode(test::fullGameContents());
    EXPECT_GT(code.size(), 600u) << "not a full game's code";
    const std::string shown = codeInLines(code, PlayerSettings::kGroupsPerLine);
    const size_t groups = (code.size() + 1) / 5;
    const size_t lines = (groups + PlayerSettings::kGroupsPerLine - 1) / PlayerSettings::kGroupsPerLine;
    for (const char* path : {"Main/Canvas/ProgressPanel/Body/CodeBox/Code", "Main/Canvas/CodePanel/Body/Preview/Text"}) {
        Label& label = *object(path).get<Label>();
        label.text = shown;
        for (const float scale : {1.f, 1.2f, 1.4f}) {
            const FittedText f = renderer_->layoutLabel(label, label.gameObject().rect.sizeDelta, scale);
            EXPECT_TRUE(f.fits) << path << " at " << scale << ": " << f.lines.size() << " lines, " << f.height
                                << " high in " << label.gameObject().rect.sizeDelta.y;
            EXPECT_EQ(f.lines.size(), lines) << path << " at " << scale;
            EXPECT_GE(f.fontSize, label.fontSize) << path << " at " << scale;
        }
    }
}

// Whatever lands in the Enter a code field, thousands of characters pasted
// by mistake included, its read-back stays inside its box at every text size
// and says that there is more than it shows.
TEST_F(TextFit, AnyLengthTypedReadsBackInsideItsBox) {
    boot(1);
    object("Main/Canvas/CodePanel").setActive(true);
    InputField& field = *object("Main/Canvas/CodePanel/Body/Field").get<InputField>();
    Label& preview = *object("Main/Canvas/CodePanel/Body/Preview/Text").get<Label>();
    const std::string full = encodeTransferCode(test::fullGameContents());
    for (const std::string& typed : {full, std::string(5000, 'Q'), full + full}) {
        field.text = typed;
        rt_->advance(0.1);
        for (const float scale : {1.f, 1.2f, 1.4f}) {
            const FittedText f = renderer_->layoutLabel(preview, preview.gameObject().rect.sizeDelta, scale);
            EXPECT_TRUE(f.fits) << typed.size() << " typed, at " << scale << ": " << f.lines.size() << " lines, "
                                << f.height << " high in " << preview.gameObject().rect.sizeDelta.y;
        }
        if (typed == full) EXPECT_EQ(preview.text, codeInLines(full, PlayerSettings::kGroupsPerLine));
        else EXPECT_EQ(preview.text.substr(preview.text.size() - 3), "\u2026") << typed.size() << " typed";
    }
}

}  // namespace
}  // namespace qw
