// [SECTION] problems   [SECTION] loading   [SECTION] text fit   [SECTION] contrast
// [SECTION] banner   [SECTION] right marks   [SECTION] glyphs   [SECTION] slips
// [SECTION] generators   [SECTION] the whole run
#include "backends/headless/content_check.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "backends/ads/simulated_ads.h"
#include "backends/headless/headless_runtime.h"
#include "backends/screen_query.h"
#include "backends/sdl/font_library.h"
#include "backends/sdl/sdl_renderer.h"
#include "engine/render/text_runs.h"
#include "engine/ui/events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "game/boot.h"
#include "game/game_manager.h"
#include "game/progress.h"
#include "platform/files.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "puzzles/choice.h"
#include "puzzles/contract.h"
#include "puzzles/pieces/properties.h"
#include "services/ads_manager.h"

// The process's own environment, which runProgram copies for the child it starts.
extern char** environ;

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] problems
// ---------------------------------------------------------------------------

std::string ContentProblem::line() const { return file + ": " + (at.empty() ? "" : at + ": ") + what; }

// Turns a fault on a live object into the file and JSON place to edit. With an origin at
// "children[2]" and a Label that is the second component, the field "text" gives
// "children[2].components[1].text". It depends on the loader having kept origins; an object
// without one is reported by its path alone.
ContentProblem problemAt(const TemplateLoader& loader, const GameObject& o, const std::string& component,
                         const std::string& field, const std::string& what) {
    const TemplateOrigin* origin = loader.origin(o.id());
    if (!origin) return {"(made by the game)", "", o.path() + ": " + what};
    std::string at = origin->at;
    // Joins with a dot, except at the start or before a bracket: "children" then "[2]" gives
    // "children[2]", not "children.[2]".
    auto step = [&](const std::string& s) { at += (at.empty() || s[0] == '[' ? "" : ".") + s; };
    // For an included template the place stops at the including node, because the component is
    // listed in the other file. The message says so further down.
    if (!component.empty() && !origin->include) {
        // The components stand in the node in the order it lists them.
        size_t index = 0;
        for (const auto& c : o.components()) {
            if (c->typeName() == component) break;
            ++index;
        }
        step("components[" + std::to_string(index) + "]");
        if (!field.empty()) step(field);
    }
    std::string where = o.path();
    if (origin->include && !component.empty()) where += " (its " + component + " is the included template's)";
    if (!origin->placedBy.empty()) where += " (placed by " + origin->placedBy + ")";
    return {origin->file, at, where + ": " + what};
}

static void append(ContentProblems& to, ContentProblems more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// ---------------------------------------------------------------------------
// [SECTION] loading
// ---------------------------------------------------------------------------

ContentProblems loadProblems(Scene& scene, TemplateLoader& loader, const std::string& resourcePath) {
    // The loader's check gives one fault or none, so a template with several shows the next one
    // after the first is mended.
    const std::optional<TemplateFault> f = loader.check(scene, resourcePath);
    if (!f) return {};
    return {{f->file, f->at, f->what}};
}

// ---------------------------------------------------------------------------
// [SECTION] text fit
// Pitfalls: a label waiting in a hidden panel is measured as it will show; an
// empty one is filled in by the game (hint and completion texts, checked
// against their panels below).
// ---------------------------------------------------------------------------

namespace {

// The text sizes tried by the fit checks. scaleName's limits lie between these values, so a new
// scale needs a look there too.
constexpr float kScales[] = {1.f, 1.2f, 1.4f};
constexpr float kCaptionEdge = 12;  // reference pixels a caption keeps from its button's sides, at least

std::string size2(float w, float h) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f x %.0f", w, h);
    return buf;
}

// Compares against 1.1 and 1.3 rather than testing floats for equality: 1.2 is "large" and 1.4 is
// "largest".
std::string scaleName(float s) { return s < 1.1f ? "normal" : s < 1.3f ? "large" : "largest"; }

}  // namespace

// Lays a label out once at scale 1 as the baseline, then at the three scales, and reports where a
// scale breaks the box, shrinks the font, wraps a caption or runs to a button's edge. Hidden
// objects are walked as well.
ContentProblems textFitProblems(SdlRenderer& renderer, Scene& scene, const TemplateLoader& loader, ObjectId root) {
    ContentProblems out;
    scene.walkFrom(root, [&](GameObject& o) {
        Label* label = o.get<Label>();
        const Vec2 box = o.size();
        // Returning true keeps the walk going into the children, so a skipped label does not hide
        // the ones below it.
        if (!label || label->text.empty() || box.x <= 0 || box.y <= 0) return true;
        auto problem = [&](const std::string& what) {
            out.push_back(problemAt(loader, o, "Label", "text", "\"" + label->text.substr(0, 40) + "\" " + what));
        };
        const FittedText made = renderer.layoutLabel(*label, box, 1.f);
        if (label->picture) {
            // A picture label must not follow the text size, so the font size at the largest scale
            // has to equal the one at scale 1. The text rules below do not apply to it.
            if (renderer.layoutLabel(*label, box, 1.4f).fontSize != made.fontSize)
                problem("is a picture and changes size at the largest text size");
            return true;
        }
        if (!made.fits) problem("does not fit its box: " + size2(made.width, made.height) + " in " + size2(box.x, box.y));
        // The label is a caption when the button is on the same object or on its direct parent; a
        // button further up does not count.
        const GameObject* button = o.get<Button>() ? &o : scene.get(o.parent());
        if (button && !button->get<Button>()) button = nullptr;
        for (const float scale : kScales) {
            const FittedText f = renderer.layoutLabel(*label, box, scale, &scene);
            const std::string at = " at the " + scaleName(scale) + " text size";
            // A label that fails at scale 1 would fail again at the larger ones, so the fit and
            // room tests are skipped for it. The font size, wrapping and edge tests still run.
            if (!made.fits) {
                // Said once above.
            } else if (!f.fits)
                problem("does not fit its box" + at + ": " + size2(f.width, f.height) + " in " + size2(box.x, box.y) +
                        " and " + std::to_string(static_cast<int>(label->room)) + " more");
            else if (f.height > box.y + label->room + 0.5f)
                problem("runs out of its box and its room" + at);
            // A smaller font at a larger setting means the layout shrank the text to make it fit,
            // which is the opposite of what the player asked for.
            if (f.fontSize < made.fontSize) problem("is drawn smaller" + at + " than at the normal one");
            // Tested against the baseline, so a caption already laid out on two lines at scale 1
            // is not reported.
            if (button && made.lines.size() == 1 && f.lines.size() != 1)
                problem("is a caption that wraps onto " + std::to_string(f.lines.size()) + " lines" + at);
            if (button) {
                // Where the block of lines may stand, taken at its widest for
                // the label's alignment, against the button's sides.
                const Rect b = button->localRect();
                // Left side of the label's box in the button's own coordinates. When the label
                // sits on the button itself the box is centred in it; for a child it comes from
                // the child's position and rectangle.
                float left = b.x + (b.w - box.x) / 2;
                if (button != &o) left = o.localPosition().x + o.localRect().x;
                // Width left over beside the lines. With a box of 400 and text 300 wide the slack
                // is 100, so the text starts 0, 50 or 100 from the box's left side for left,
                // centre or right alignment.
                const float slack = box.x - f.width;
                const float from = left + (label->align == HAlign::Left ? 0 : label->align == HAlign::Center ? slack / 2 : slack);
                if (from - b.x < kCaptionEdge) problem("runs to its button's left edge" + at);
                if (b.x + b.w - (from + f.width) < kCaptionEdge) problem("runs to its button's right edge" + at);
            }
        }
        return true;
    }, true);
    return out;
}

// Hint and completion texts live in the catalogue, not in a template, so they are tried one after
// another in the real label of the running scene, at the three scales. Problems name the catalogue
// row rather than the label's file, since the text is what has to change.
ContentProblems panelTextProblems(SdlRenderer& renderer, Scene& scene, ObjectId hintLabel, ObjectId completionLabel) {
    ContentProblems out;
    struct Panel {
        ObjectId label;
        const char* which;
        const char* (*of)(const PuzzleInfo&);
    };
    const Panel panels[] = {{hintLabel, "hint", [](const PuzzleInfo& r) { return r.hint; }},
                            {completionLabel, "completion", [](const PuzzleInfo& r) { return r.completion; }}};
    for (const Panel& p : panels) {
        GameObject* o = scene.get(p.label);
        Label* label = o ? o->get<Label>() : nullptr;
        // One missing label is a problem of its own and does not stop the other panel from being
        // checked.
        if (!label) {
            out.push_back({"scenes/main.json", "", std::string("the game manager names no label for the ") + p.which + " text"});
            continue;
        }
        const std::string kept = label->text;
        for (const PuzzleInfo& row : puzzleCatalog()) {
            label->text = p.of(row);
            for (const float scale : kScales) {
                const FittedText f = renderer.layoutLabel(*label, o->rect.sizeDelta, scale);
                const std::string at = "puzzle " + std::to_string(row.number) + " " + p.which;
                // Fitting is not enough: text that fits by going below the label's smallest font
                // size is reported as well.
                if (!f.fits || f.fontSize < label->smallestFontSize())
                    out.push_back({"src/puzzles/catalog.cpp", at,
                                   "does not fit " + o->path() + " at the " + scaleName(scale) + " text size: " +
                                       std::to_string(f.lines.size()) + " lines, " +
                                       std::to_string(static_cast<int>(f.height)) + " high in " +
                                       std::to_string(static_cast<int>(o->rect.sizeDelta.y))});
            }
        }
        // Put back because checkContent goes on to check the contrast, glyphs and fit of this same
        // scene, and would otherwise judge the last catalogue text tried.
        label->text = kept;
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] contrast
// Large text is WCAG's 18 pt, or 14 pt bold: 24 and 18.7 CSS pixels. The game
// is laid out for a 1080-pixel-wide reference phone, which a browser would
// show 360 CSS pixels wide, so large text is a font size of at least 72
// reference pixels, or 56 bold.
//
// What a text is drawn on: the filled shapes drawn before it whose rectangle
// holds the text's centre, blended in drawing order over the letterbox; the
// image of the text's own parent counts even where the text stands out of it.
// Objects hidden at boot count as shown (panels, later states), each drawn
// over what is active and over the hidden objects that show with it. Emoji
// runs are pictures, not text; PNG and emoji images have no one colour and are
// not backdrops; outlines and lines do not fill what they surround.
// ---------------------------------------------------------------------------

namespace {

constexpr Color kLetterbox = Color::rgba8(18, 18, 24);  // the renderer's clear colour

// Relative luminance as WCAG defines it: the sRGB channels are made linear, then weighted. Black
// gives 0 and white 1. Alpha is ignored, so colours must be blended to opaque first.
double luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// True when some run outside the emoji holds more than spaces, tabs, newlines or no-break spaces.
// A label of emoji alone therefore has no contrast to check.
bool hasText(const std::string& s) {
    for (const TextRun& run : splitEmojiRuns(s))
        if (!run.emoji && run.text.find_first_not_of(" \t\n\u00a0") != std::string::npos) return true;
    return false;
}

// Whether the image can serve as one solid backdrop. It goes by the sprite in use at the moment,
// and an outline, a partly filled image (fillAmount 0.5, say) or a fully transparent one does not
// count.
bool fills(const Image& img) {
    const Sprite& s = img.activeSprite();
    switch (s.kind) {
        case Sprite::Kind::Rect:
        case Sprite::Kind::RoundRect:
        case Sprite::Kind::Circle:
        case Sprite::Kind::Polygon: return !s.outline && img.fillAmount >= 1.f && img.color.a > 0.f;
        default: return false;
    }
}

// The upright box around the four transformed corners. A rotated object gets a larger box than its
// own shape: a 100 x 100 square turned by 45 degrees gives about 141 x 141.
Rect worldBox(const GameObject& o) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const Affine m = o.worldMatrix();
    const Rect r = o.localRect();
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        const Vec2 p = m.apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Climbs the parents from `of`, starting with itself. An id that no longer names an object gives
// false.
bool isAncestorOrSelf(const Scene& scene, ObjectId a, ObjectId of) {
    for (const GameObject* p = scene.get(of); p; p = scene.get(p->parent()))
        if (p->id() == a) return true;
    return false;
}

// Whether `image` shows whenever `text` does: each hidden object above it is
// one that hides the text too.
bool showsWith(const Scene& scene, const GameObject& image, const GameObject& text) {
    // An image in hidden panel A counts behind a text in panel A, since opening A shows both. An
    // image in hidden panel B does not count behind that text, because B is not above it.
    for (const GameObject* p = &image; p; p = scene.get(p->parent()))
        if (!p->activeSelf() && !isAncestorOrSelf(scene, p->id(), text.id())) return false;
    return true;
}

// A scale near zero on either axis, here or on a parent, leaves nothing to see. Such objects are
// neither judged as text nor counted as a backdrop.
bool zeroScaled(const Scene& scene, const GameObject& o) {
    for (const GameObject* p = &o; p; p = scene.get(p->parent()))
        if (std::fabs(p->rect.localScale.x) < 1e-6f || std::fabs(p->rect.localScale.y) < 1e-6f) return true;
    return false;
}

}  // namespace

// The order of the colours does not matter. Black against white gives 1.05 / 0.05 = 21, and two
// equal colours give 1.
double contrastRatio(const Color& a, const Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The result is opaque, and `below` is taken to be opaque already. White with alpha 0.25 over
// black gives a grey of 0.25.
Color blendOver(const Color& top, const Color& below) {
    const float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// Channels are clamped and rounded, so 0.5 becomes 127.5, then 128, written 80. The buffer holds
// exactly the hash sign, six digits and the ending zero.
std::string hexColour(const Color& c) {
    char buf[8];
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return buf;
}

// For each text in `scope`, builds up the colour behind its centre and compares the two. `checked`
// is added to and not reset, so one counter can run over several calls; it counts texts, and an
// input field may add two.
ContentProblems contrastProblems(const Scene& scene, const TemplateLoader& loader,
                                 const std::function<bool(const GameObject&)>& scope, int& checked) {
    struct Text {
        std::string text;
        Color color;
        float fontSize;
        bool bold;
        const char* component;
        const char* field;
    };
    // Holds the whole scene in drawing order, not just what `scope` accepts, because the backdrop
    // of a text in scope may be an object outside it. The position in this list is what decides
    // what lies under what.
    std::vector<const GameObject*> drawn;
    for (ObjectId root : rootsInDrawOrder(scene))
        scene.walkFrom(root, [&](GameObject& o) {
            drawn.push_back(&o);
            return true;
        }, true);
    ContentProblems out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const GameObject& o = *drawn[i];
        // Scope is applied to the text's object here, not to the backdrops looked at below.
        if (!scope(o) || zeroScaled(scene, o)) continue;
        std::vector<Text> texts;
        if (const Label* l = o.get<Label>(); l && l->enabled && l->color.a > 0 && hasText(l->text))
            texts.push_back({l->text, l->color, l->fontSize, l->bold, "Label", "color"});
        if (const InputField* f = o.get<InputField>(); f && f->enabled && f->textColor.a > 0) {
            // Both what the player types and the placeholder before it.
            texts.push_back({"typed", f->textColor, f->fontSize, false, "InputField", "textColor"});
            if (hasText(f->placeholder))
                texts.push_back({f->placeholder, InputField::kPlaceholderColor, f->fontSize, false, "InputField", "placeholder"});
        }
        if (texts.empty()) continue;
        const Rect box = worldBox(o);
        const Vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
        const GameObject* parent = scene.get(o.parent());
        const Image* parentImage = parent ? parent->get<Image>() : nullptr;
        // A parent image that is off or does not fill is dropped, so the fallback after the loop
        // cannot blend it in.
        if (parentImage && (!parentImage->enabled || !fills(*parentImage))) parentImage = nullptr;
        Color behind = kLetterbox;
        bool parentSeen = false;
        // The object's own image is drawn before its text, so it counts too.
        for (size_t k = 0; k <= i; ++k) {
            const GameObject& b = *drawn[k];
            const Image* img = b.get<Image>();
            // A backdrop has to be enabled, fill its shape, have a size and be on screen whenever
            // the text is.
            if (!img || !img->enabled || !fills(*img) || zeroScaled(scene, b) || !showsWith(scene, b, o)) continue;
            const bool isParent = parent && &b == parent;
            // The parent is let through without this test, since a text may stand out of its
            // parent and still be judged against it. Other images must hold the centre of the
            // text's box.
            if (!isParent && !worldBox(b).contains(centre)) continue;
            parentSeen |= isParent;
            // Goes from the back to the front: an opaque image replaces what was gathered so far,
            // a translucent one tints it.
            behind = blendOver(img->color, behind);
        }
        // Reached when the loop did not blend the parent in; its colour then goes on top of the
        // rest.
        if (parentImage && !parentSeen) behind = blendOver(parentImage->color, behind);
        for (const Text& t : texts) {
            ++checked;
            // Translucent text is judged by the colour it ends up with on its backdrop. Text at
            // alpha 0.5 has less contrast than its plain colour suggests.
            const Color fg = blendOver(t.color, behind);
            const bool large = t.fontSize >= 72 || (t.bold && t.fontSize >= 56);
            const double ratio = contrastRatio(fg, behind);
            // A ratio of 3.8 passes at size 72 but is reported at size 40, where 4.5 is wanted.
            if (ratio >= (large ? 3.0 : 4.5)) continue;
            char r[16];
            // Rounded down, so that a ratio of 4.48 is shown as 4.4. Rounding to the nearest would
            // print "4.5:1" beside "4.5:1 wanted".
            std::snprintf(r, sizeof r, "%.1f", std::floor(ratio * 10) / 10);
            out.push_back(problemAt(loader, o, t.component, t.field,
                                    "\"" + t.text.substr(0, 40) + "\" is hard to read: " + r + ":1 (" + hexColour(fg) +
                                        " on " + hexColour(behind) + "), " + (large ? "3" : "4.5") + ":1 wanted"));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] banner
// ---------------------------------------------------------------------------

namespace {

std::string reaches(const ScreenRect& r) { return "reaches " + std::to_string(static_cast<int>(r.y1)); }

}  // namespace

// Reports what the player needs in a puzzle when its lower edge passes the banner's top. Screen y
// grows downwards here, so y1 is the foot, and half a pixel over is let go. The first walk changes
// the live scene, and the scale is not put back, so checkContent calls this after the puzzle's
// other checks; contrastProblems would otherwise stop skipping the continue button.
ContentProblems bannerProblems(Scene& scene, const TemplateLoader& loader, ObjectId puzzle, float bannerTop) {
    ContentProblems out;
    const std::string under = " into the banner's strip (below " + std::to_string(static_cast<int>(bannerTop)) + ")";
    scene.walkFrom(puzzle, [&](GameObject& o) {
        // The continue button waits at scale zero; measure it as it will show.
        if (o.name == "ContinueButton") o.rect.localScale = {1, 1, 1};
        return true;
    }, true);
    scene.walkFrom(puzzle, [&](GameObject& o) {
        // What can be pressed, typed into, hit by a collider or carries Properties counts as
        // needed; plain decoration may lie under the banner. This walk leaves hidden objects out,
        // unlike the one above.
        const bool needed = o.get<Button>() || o.get<InputField>() || o.get<BoxCollider2D>() || o.get<Properties>();
        if (!needed || !isVisible(scene, o)) return true;
        const ScreenRect r = screenRect(scene, o);
        if (r.y1 > bannerTop + 0.5f) out.push_back(problemAt(loader, o, "", "", "is needed and " + reaches(r) + under));
        return true;
    });
    // The card is tested by itself as well, since it need not carry one of the components above.
    if (GameObject* card = scene.get(puzzle)) {
        const ScreenRect r = screenRect(scene, *card);
        if (r.y1 > bannerTop + 0.5f) out.push_back(problemAt(loader, *card, "", "", "the card's foot " + reaches(r) + under));
    }
    return out;
}

// Does for the menu panels what bannerProblems does for a puzzle, but stricter: images and labels
// count too, and hidden objects are measured where they would stand.
ContentProblems menuBannerProblems(Scene& scene, const TemplateLoader& loader, float bannerTop) {
    ContentProblems out;
    auto check = [&](const GameObject& o) {
        const ScreenRect r = screenRect(scene, o);
        if (r.y1 > bannerTop + 0.5f) out.push_back(problemAt(loader, o, "", "", reaches(r) + " into the banner's strip"));
    };
    for (const char* panel : {"Main/Canvas/MenuPanel", "Main/Canvas/GalleryPanel", "Main/Canvas/CodePanel",
                              "Main/Canvas/ProgressPanel"}) {
        GameObject* root = scene.find(panel);
        // A panel that is not found is reported, so renaming one cannot quietly drop it from the
        // check.
        if (!root) {
            out.push_back({"scenes/main.json", "", std::string("no ") + panel});
            continue;
        }
        scene.walkFrom(root->id(), [&](GameObject& o) {
            if (o.id() == root->id()) return true;  // the panel's own backdrop fills the screen
            if (o.get<ScrollRect>()) {               // the list scrolls inside its window
                check(o);
                // Returning false keeps the walk out of the list. Its rows may lie far below the
                // window at rest and are brought up by scrolling, so just the window itself is
                // measured.
                return false;
            }
            if (o.get<Image>() || o.get<Label>() || o.get<Button>()) check(o);
            return true;
        }, true);  // the notices too, which wait hidden until they have something to say
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] right marks
// ---------------------------------------------------------------------------

std::vector<std::string> markAnchors(Scene& scene, const GameObject& card, const PuzzleController& controller) {
    std::vector<std::string> out;
    // The slash is part of the prefix, so for a card at "A/Card" the object "A/Card/Row/B" is
    // named "Row/B". Anchors are names and not ids because checkContent lists them in one game and
    // looks them up again in another.
    const std::string cardPath = card.path() + "/";
    auto relative = [&](const GameObject& o) { return o.path().substr(cardPath.size()); };
    if (GameObject* place = scene.get(controller.IndicationAppearingPlace)) out.push_back(relative(*place));
    scene.walkFrom(card.id(), [&](GameObject& o) {
        const auto* p = o.get<Properties>();
        // The prefix tells showRightMark that this mark appears by choosing an option, and not at
        // the controller's own place.
        if (p && p->NeedsToBeSelected && o.get<Button>()) out.push_back("option:" + relative(o));
        return true;
    });
    return out;
}

// Makes the right mark appear for one name from markAnchors and gives its id. When the name is not
// found in this card, `anchorObject` is null and the id is empty, so the caller has to test both.
ObjectId showRightMark(Scene& scene, GameObject& card, PuzzleController& controller, const std::string& anchor,
                       GameObject*& anchorObject) {
    const bool option = anchor.rfind("option:", 0) == 0;
    anchorObject = scene.find(option ? anchor.substr(7) : anchor, card.id());
    if (!anchorObject) return {};
    if (!option) return controller.rightFeedback();
    // The selection is set first because chooseOption is handed the controller alone and not the
    // option.
    scene.selectedObject = anchorObject->id();
    return chooseOption(controller);
}

// Bounds of the object's corners, carried from world space into the card's by the inverse of its
// matrix. That puts the mark in the same space as the boxes from boxIn, so they can be compared
// directly.
Box drawnBox(const GameObject& card, const GameObject& o) {
    Vec2 c[4];
    worldCorners(o, c);
    const Affine toCard = card.worldMatrix().inverse();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : c) {
        const Vec2 q = toCard.apply(p);
        b.minX = std::min(b.minX, q.x);
        b.maxX = std::max(b.maxX, q.x);
        b.minY = std::min(b.minY, q.y);
        b.maxY = std::max(b.maxY, q.y);
    }
    return b;
}

// Judges a mark that is already showing: wide enough, on the card, and clear of the answer, the
// controls and the question. The positions are read as they are now, so the caller lets the game
// run on a little before calling.
ContentProblems markProblems(Scene& scene, const TemplateLoader& loader, const GameObject& card,
                             const PuzzleController& controller, const GameObject& anchor, const std::string& anchorName,
                             const GameObject& mark, const std::vector<std::string>& questions) {
    ContentProblems out;
    auto problem = [&](const std::string& what) {
        out.push_back(problemAt(loader, anchor, "", "", "the right mark beside " + anchorName + " " + what));
    };
    // A bare place is where the mark goes; anything drawn is the answer.
    std::vector<std::pair<std::string, Box>> keepClear;
    if (!anchor.components().empty()) keepClear.push_back({"the answer", boxIn(card, anchor)});
    scene.walkFrom(card.id(), [&](GameObject& o) {
        // The mark and what lies inside it are left out, or the mark would be reported for
        // covering itself.
        if (&o != &mark && !isAncestorOrSelf(scene, mark.id(), o.id()) && (o.get<Button>() || o.get<InputField>()))
            keepClear.push_back({o.path(), boxIn(card, o)});
        return true;
    });
    const Box m = drawnBox(card, mark);
    // A mark still at zero scale has width 0 and is caught here too.
    if (m.maxX - m.minX <= 60) problem("is too small to read");
    if (!m.inside(boxIn(card, card))) problem("runs off the card");
    for (const auto& [what, k] : keepClear)
        if (m.overlaps(k)) problem("covers " + what);
    for (const std::string& q : questions) {
        GameObject* text = scene.find(q, card.id());
        // A card without an object of that name has nothing to keep clear, so it is not a problem.
        if (!text) continue;
        // With the room it may grow into at a larger text size.
        Box question = boxIn(card, *text);
        // Growing is reckoned towards smaller y unless the text is aligned to the bottom: a
        // question with minY 300 and room 40 is kept clear from 260.
        if (const Label* l = text->get<Label>(); l && l->valign != VAlign::Bottom) question.minY -= l->room;
        if (m.overlaps(question)) problem("covers the question's " + q);
    }
    // The completion body as it rests once popped in (it waits at zero scale).
    if (const GameObject* panel = scene.get(controller.Panel); panel && panel->childCount() > 0) {
        const Box body = boxIn(card, *panel->child(0));
        // Wholly inside the panel's body or wholly clear of it is fine; a mark lying across the
        // edge is not.
        if (!(m.inside(body) || !m.overlaps(body))) problem("is cut by the completion panel's edge");
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] glyphs
// The fonts the game draws with on the desktop and in the headless runtime
// (the page's fonts are cut from the same files by its own build check).
// ---------------------------------------------------------------------------

namespace {

// What `text` lacks in `fonts`, run by run as the renderer splits it.
std::vector<std::string> missingIn(FontLibrary& fonts, const std::string& text, bool bold) {
    // Gives one message for each missing character, naming the font file it was looked for in.
    // Emoji runs use the emoji font whatever `bold` says, so a sign counts as present when the
    // font that will draw it has it.
    std::vector<std::string> out;
    for (const TextRun& run : splitEmojiRuns(text)) {
        TTF_Font* font = run.emoji ? fonts.emoji() : fonts.text(bold, 48);
        // Without a font there is nothing to look the characters up in, so the run gets a single
        // line and the next one is tried.
        if (!font) {
            out.push_back(std::string("no ") + (run.emoji ? "emoji" : "text") + " font to draw \"" + run.text + "\"");
            continue;
        }
        for (const auto& [ch, bytes] : FontLibrary::missingGlyphs(font, run.text)) {
            char code[16];
            // Four digits at least: 0xE9 is written U+00E9, and 0x1F600 keeps its five digits as
            // U+1F600.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
            const std::string file = std::filesystem::path(fonts.fileOf(font)).filename().string();
            out.push_back("\"" + bytes + "\" (" + code + ") is not in " + file + ": it would show as a blank");
        }
    }
    return out;
}

}  // namespace

// Covers label texts and placeholders under `root`, hidden objects included. What a player types
// into a field is not known here and is not checked.
ContentProblems glyphProblems(FontLibrary& fonts, const Scene& scene, const TemplateLoader& loader, ObjectId root) {
    ContentProblems out;
    scene.walkFrom(root, [&](GameObject& o) {
        if (const Label* l = o.get<Label>())
            for (const std::string& m : missingIn(fonts, l->text, l->bold)) out.push_back(problemAt(loader, o, "Label", "text", m));
        if (const InputField* f = o.get<InputField>())
            for (const std::string& m : missingIn(fonts, f->placeholder, false))
                out.push_back(problemAt(loader, o, "InputField", "placeholder", m));
        return true;
    }, true);
    return out;
}

// Hints and completions are put into their labels as the game runs, so a walk over the scene would
// miss them. They are checked in the regular weight.
ContentProblems catalogueGlyphProblems(FontLibrary& fonts) {
    ContentProblems out;
    for (const PuzzleInfo& row : puzzleCatalog())
        for (const auto& [which, text] : {std::pair{"hint", row.hint}, std::pair{"completion", row.completion}})
            for (const std::string& m : missingIn(fonts, text, false))
                out.push_back({"src/puzzles/catalog.cpp", "puzzle " + std::to_string(row.number) + " " + which, m});
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] slips
// ---------------------------------------------------------------------------

namespace {

// Whole words or phrases, any case. Puzzle 39's "misteak" is the joke itself,
// so it is not here.
const std::vector<std::string>& knownSlips() {
    // Entries must be in lower case, since slipsIn lowers the text and compares it with them as
    // they stand. An entry with a capital would not match.
    static const std::vector<std::string> slips{
        "ninty", "nine's", "dices", "jhonny", "ofcourse", "untill", "unusal", "atleast", "thats", "anwer",
        "barefeet", "alot", "recieve", "recieved", "seperate", "definately", "occured", "wich", "teh",
        "turn you phone", "well acquaintance", "acquainted this", "'o clock", "good in counting",
        "good in maths", "good in solving", "going good", "1 hints", "1 puzzles"};
    return slips;
}

// A label's text, a field's placeholder and text, and the name a screen
// reader says, in a template node and in the overrides of a prefab it
// places, with its place in the file.
void collectTexts(const nlohmann::json& n, const std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
    // Works on the raw JSON, so a text is found at whatever depth it stands, and its place reads
    // like "children[1].text". The loop then goes into the values as well; strings and numbers end
    // it, being neither object nor array. What is under "comment" is not shown to players and is
    // passed over.
    if (n.is_object()) {
        for (const char* key : {"text", "placeholder", "accessibleName"})
            if (n.contains(key) && n[key].is_string()) out.push_back({at + (at.empty() ? "" : ".") + key, n[key].get<std::string>()});
        for (const auto& [key, value] : n.items())
            if (key != "comment") collectTexts(value, at + (at.empty() ? "" : ".") + key, out);
    } else if (n.is_array()) {
        for (size_t i = 0; i < n.size(); ++i) collectTexts(n[i], at + "[" + std::to_string(i) + "]", out);
    }
}

// Whether `slip` stands in `text` (both lower case) as words of their own: no
// letter or digit runs on at either end, nor an apostrophe before it. (By hand:
// std::regex's inlined code trips the sanitizer build's warnings.)
bool holdsPhrase(const std::string& text, const std::string& slip) {
    // "dices" is not found in "indices", because a letter stands before it, and "1 hints" is not
    // found in "11 hints". After such a miss the search goes on one character further, so "indices
    // and dices" is still caught.
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = text.find(slip); at != std::string::npos; at = text.find(slip, at + 1)) {
        const bool clearBefore = at == 0 || !(wordChar(text[at - 1]) || text[at - 1] == '\'');
        const size_t end = at + slip.size();
        const bool clearAfter = end == text.size() || !wordChar(text[end]);
        if (clearBefore && clearAfter) return true;
    }
    return false;
}

}  // namespace

// Gives each slip once however often it stands in the text, in the order of the list. The cast to
// unsigned char is needed because tolower is undefined for negative values, which the bytes of
// non-ASCII letters can be.
std::vector<std::string> slipsIn(const std::string& text) {
    std::string words = text;
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> found;
    for (const std::string& slip : knownSlips())
        if (holdsPhrase(words, slip)) found.push_back(slip);
    return found;
}

// Looks through the catalogue's texts and then the template files themselves, so a template that
// no puzzle places is read too. Places are JSON paths, as in the other checks.
ContentProblems slipProblems(const std::string& assetsDir) {
    ContentProblems out;
    auto check = [&](const std::string& file, const std::string& at, const std::string& text) {
        for (const std::string& slip : slipsIn(text))
            out.push_back({file, at, "\"" + text.substr(0, 60) + "\" has the slip \"" + slip + "\""});
    };
    for (const PuzzleInfo& row : puzzleCatalog()) {
        check("src/puzzles/catalog.cpp", "puzzle " + std::to_string(row.number) + " hint", row.hint);
        check("src/puzzles/catalog.cpp", "puzzle " + std::to_string(row.number) + " completion", row.completion);
    }
    const std::filesystem::path assets = assetsDir;
    for (const char* folder : {"LEVELS", "PREFABS", "scenes"}) {
        // With the error code passed, a folder that is not there gives an empty list and no
        // exception.
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // A directory is listed in no particular order; sorting keeps the report the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const FileText read = readFile(path.string(), FileKind::Template);
            // Parsing is told not to throw: bad JSON comes back as discarded, and an unreadable
            // file is given as null. Both are passed over.
            const nlohmann::json doc = read ? nlohmann::json::parse(read.text, nullptr, false) : nlohmann::json();
            if (doc.is_discarded() || doc.is_null()) continue;  // the load check says why
            std::vector<std::pair<std::string, std::string>> texts;
            collectTexts(doc, "", texts);
            for (const auto& [at, text] : texts) check(std::string(folder) + "/" + path.filename().string(), at, text);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] generators
// ---------------------------------------------------------------------------

namespace {

// Runs `argv` with `extraEnv` added to the environment; its exit status (-1
// when it could not start) and what it wrote on stdout and stderr.
std::pair<int, std::string> runProgram(const std::vector<std::string>& argv, const std::string& extraEnv) {
    // The spawn call wants pointers to writable characters, so the arguments are copied. The
    // pointers lead into `args`, which must not change until the child has been started.
    std::vector<std::string> args = argv;
    std::vector<char*> cargs;
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<std::string> env{extraEnv};
    // An inherited variable of the same name is left out, so the child sees one value. The
    // compared prefix includes the equals sign: adding "PYTHONPATH=/x" drops "PYTHONPATH=/y" but
    // would keep "PYTHONPATH2=/y".
    for (char** e = environ; e && *e; ++e)
        if (std::string(*e).rfind(extraEnv.substr(0, extraEnv.find('=') + 1), 0) != 0) env.emplace_back(*e);
    // Taken after `env` is complete, since a vector that grows moves its strings and would leave
    // these pointers dangling.
    std::vector<char*> cenv;
    for (std::string& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    std::array<int, 2> fds{-1, -1};
    // Both pipe ends close by themselves when the child starts its program. The copies made by
    // dup2 below do not carry that flag, so its stdout and stderr stay open.
    if (pipe2(fds.data(), O_CLOEXEC) != 0) return {-1, "no pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // The child reads end of file at once and cannot sit waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // Looks the program up in PATH. The error number is the return value; errno is not used.
    const int spawned = posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to let go of its write end, or the read loop would wait for ever: end of file
    // comes when the last writer has closed.
    close(fds[1]);
    std::string out;
    if (spawned != 0) {
        close(fds[0]);
        return {-1, std::string("cannot start ") + argv[0]};
    }
    std::array<char, 4096> buf{};
    for (;;) {
        // Reads to the end before waiting for the child. Waiting first could lock up both sides
        // once the output filled the pipe.
        const ssize_t n = read(fds[0], buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf.data(), static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Collects the child so it does not stay behind as a zombie, trying again when a signal breaks
    // the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and gives -1, the same as one that could not
    // start; the output tells them apart.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

// Runs the level scripts in check mode and turns their output into problems. A scripts folder
// without "levels" means there is nothing to compare with and gives no problem.
ContentProblems generatorProblems(const std::string& assetsDir, const std::string& scriptsDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(scriptsDir) / "levels", ec)) return {};
    const auto [status, output] =
        runProgram({"python3", "-m", "levels", "--check", "--assets", assetsDir}, "PYTHONPATH=" + scriptsDir);
    ContentProblems out;
    // Each line: "FILE: AT: what" or "FILE: what".
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const size_t colon = line.find(": ");
        // A line that does not begin with a .json file, such as one from a Python traceback, is
        // kept whole under the scripts' own name, so a crash shows up as well.
        if (colon == std::string::npos || line.find(".json") > colon) {
            out.push_back({"scripts/levels", "", line});
            continue;
        }
        ContentProblem p{line.substr(0, colon), "", line.substr(colon + 2)};
        // "LEVELS/P3.json: at children[2]: differs" gives the file, the place "children[2]" and
        // the text "differs". Without the leading "at " the rest of the line stays together as the
        // text, even if it holds another colon.
        if (const size_t second = p.what.find(": "); second != std::string::npos && p.what.compare(0, 3, "at ") == 0) {
            p.at = p.what.substr(3, second - 3);
            p.what = p.what.substr(second + 2);
        }
        out.push_back(std::move(p));
    }
    // A failure that printed nothing would otherwise pass for success. When there are lines, they
    // already say what is wrong.
    if (status != 0 && out.empty())
        out.push_back({"scripts/levels", "", "python3 -m levels --check failed (status " + std::to_string(status) + ")"});
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] the whole run
// Pitfalls: the game manager is a singleton, so one game runs at a time; each
// right mark is judged on a game of its own, as a player meets it.
// ---------------------------------------------------------------------------

namespace {

// A hidden window with a software renderer, so texts can be measured without a display. When a
// step fails, `error` is set, and it has to be looked at before `renderer` is used.
struct Offscreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;
    Offscreen() {
        // Set before the video subsystem starts, because SDL picks its driver at that moment.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("content check", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) error = SDL_GetError();
    }
    ~Offscreen() {
        // The renderer belongs to the window, so it goes first, then the window, then the
        // subsystem.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

HeadlessOptions optionsFor(const std::string& assetsDir) {
    HeadlessOptions o;
    o.assetsDir = assetsDir;
    return o;
}

// A game for the check: its log keeps quiet, since what it would say of a
// fault the check says once, with the place.
struct CheckedGame : HeadlessRuntime {
    explicit CheckedGame(const std::string& assetsDir) : HeadlessRuntime(optionsFor(assetsDir)) {
        log().setEchoLevel(LogLevel::Silent);
        // Turned on before a scene is loaded, since problemAt can name a file and place just for
        // objects whose origin was kept.
        engine().loader().keepOrigins(true);
    }
};

// Prefers the scripts beside the assets being checked, so a copied tree is held against its own
// generators, and falls back to those beside the source assets. Empty when neither has a "levels"
// folder.
std::string scriptsBeside(const std::string& assetsDir) {
    std::error_code ec;
    for (const std::filesystem::path& p : {std::filesystem::path(assetsDir).parent_path() / "scripts",
                                           std::filesystem::path(QW_SOURCE_ASSETS).parent_path() / "scripts"})
        if (std::filesystem::is_directory(p / "levels", ec)) return p.string();
    return {};
}

}  // namespace

// Goes from the general to the particular: the main scene must load, then come the texts that need
// no game, the main scene's own screen, the puzzles in turn in one running game, the right marks
// in fresh games, and last the generators and unlisted files. Early returns mark the points after
// which nothing more could be measured. Repeats are allowed on the way and removed at the end.
ContentProblems checkContent(const std::string& assetsDir) {
    ContentProblems all;
    const float bannerTop = HeadlessRuntime::kHeight - SimulatedAdNetwork::kBannerHeight;
    {
        // Stands in a block of its own so that it is gone before the next game is made. It is not
        // booted: the component types are registered and the main scene is checked, so a broken
        // scene is reported with its place.
        CheckedGame probe(assetsDir);
        registerGameComponents(probe.engine().types());
        append(all, loadProblems(probe.scene(), probe.engine().loader(), kMainScene));
    }
    if (!all.empty()) return all;  // nothing else can be looked at
    Offscreen video;
    if (!video.error.empty()) {
        all.push_back({"(the check)", "", "no offscreen renderer to measure texts with: " + video.error});
        return all;
    }
    Log log;
    log.setEchoLevel(LogLevel::Silent);
    // Made after `video`, whose SDL renderer it draws with, and so destroyed before it.
    SdlRenderer renderer(log, video.renderer, assetsDir);
    FontLibrary fonts(log, FontLibrary::defaultFolders());
    append(all, catalogueGlyphProblems(fonts));
    append(all, slipProblems(assetsDir));

    CheckedGame rt(assetsDir);
    TemplateLoader& loader = rt.engine().loader();
    // The main scene passed its load check above, but the boot may still fail, and then there is
    // no screen to measure.
    if (const std::string e = rt.boot(); !e.empty()) {
        all.push_back({"scenes/main.json", "", e});
        return all;
    }
    rt.advance(1.5);
    Scene& scene = rt.scene();
    GameManager* gm = GameManager::instance;
    if (!gm) {
        all.push_back({"scenes/main.json", "", "no GameManager"});
        return all;
    }
    // What is the main scene's is looked at once, on the first puzzle's screen.
    auto inPuzzle = [&](const GameObject& o) { return isAncestorOrSelf(scene, gm->loadedPuzzle(), o.id()); };
    int checked = 0;
    append(all, panelTextProblems(renderer, scene, gm->HintLabel, gm->CompletionLabel));
    append(all, menuBannerProblems(scene, loader, bannerTop));
    append(all, contrastProblems(scene, loader, [&](const GameObject& o) { return !inPuzzle(o); }, checked));
    for (ObjectId root : scene.roots()) {
        if (GameObject* r = scene.get(root); r && r->name == "Main") {
            append(all, glyphProblems(fonts, scene, loader, root));
            if (GameObject* canvas = scene.find("Main/Canvas")) {
                // The puzzle's labels are looked at with the puzzle below.
                ContentProblems fit = textFitProblems(renderer, scene, loader, canvas->id());
                for (ContentProblem& p : fit)
                    if (p.file.rfind("LEVELS/", 0) != 0) all.push_back(std::move(p));
            }
        }
    }

    // The templates the game places as it runs, not from a template: the
    // marks and the dialog (each stands on its own).
    for (const TemplateRef* ref : {&gm->RightIndication, &gm->WrongIndication})
        if (!ref->empty()) append(all, loadProblems(scene, loader, ref->path));
    if (AdsManager::instance && !AdsManager::instance->dialogBox.empty())
        append(all, loadProblems(scene, loader, AdsManager::instance->dialogBox.path));

    // Puzzles listed here are left out of the right-mark pass too, where they could not be shown.
    std::set<int> unloadable;
    // A prefab's fault stops every puzzle that places it: one line, naming them.
    std::map<std::string, std::pair<size_t, std::vector<int>>> sharedFaults;
    for (const PuzzleInfo& row : puzzleCatalog()) {
        const int n = row.number;
        const std::string path = puzzleResourcePath(n);
        ContentProblems load = loadProblems(scene, loader, path);
        if (!load.empty()) {
            unloadable.insert(n);
            for (ContentProblem& p : load) {
                // A fault in the puzzle's own file concerns that puzzle alone and is reported
                // straight away; one in another file may come back with other puzzles and is
                // gathered below.
                if (p.file == path + ".json") {
                    all.push_back(std::move(p));
                    continue;
                }
                // Remembers where in `all` the problem is about to land: with 5 problems so far
                // the index is 5, and the push that follows puts it there. The indices stay right
                // because `all` is only added to until they have been used.
                auto [it, fresh] = sharedFaults.try_emplace(p.file + ": " + p.at, all.size(), std::vector<int>{});
                it->second.second.push_back(n);
                if (fresh) all.push_back(std::move(p));
            }
            continue;
        }
        // The number is set before the reload, which brings that puzzle up. The game then runs on
        // for a moment so the card is measured in place.
        gm->setPuzzleNumber(n);
        gm->onReload();
        rt.advance(0.6);
        const ObjectId puzzle = gm->loadedPuzzle();
        // Both are tested, since an earlier puzzle could still be on screen and would be measured
        // under the wrong name.
        if (!scene.get(puzzle) || gm->loadedPuzzleNumber() != n) {
            all.push_back({path + ".json", "", "did not come on screen"});
            continue;
        }
        append(all, textFitProblems(renderer, scene, loader, puzzle));
        append(all, glyphProblems(fonts, scene, loader, puzzle));
        append(all, contrastProblems(scene, loader, inPuzzle, checked));
        append(all, bannerProblems(scene, loader, puzzle, bannerTop));
    }
    // Now that the list of puzzles is complete, it is added to the one line kept for the fault, as
    // in "(puzzles 4, 9 place it)".
    for (const auto& [key, fault] : sharedFaults) {
        std::string puzzles;
        for (int n : fault.second) puzzles += (puzzles.empty() ? "" : ", ") + std::to_string(n);
        all[fault.first].what += " (puzzle" + std::string(fault.second.size() > 1 ? "s " : " ") + puzzles + " place it)";
    }
    // Each right mark on a fresh game of its own, as a player meets it.
    for (const PuzzleInfo& row : puzzleCatalog()) {
        if (unloadable.count(row.number)) continue;
        const int n = row.number;
        std::vector<std::string> anchors;
        // Each round boots a new game for one mark. The first round also lists the anchors, and
        // the loop ends in the round that finds none left: two anchors take three games, and a
        // puzzle without anchors takes one.
        for (size_t a = 0;; ++a) {
            CheckedGame game(assetsDir);
            // Stored before the boot, so that the game comes up on this puzzle.
            game.prefs().setInt(keys::kPuzzleNumber, n);
            if (!game.boot().empty()) break;
            game.advance(0.4);
            if (!GameManager::instance) break;
            GameObject* card = game.scene().get(GameManager::instance->loadedPuzzle());
            PuzzleController* ctrl = card ? card->get<PuzzleController>() : nullptr;
            if (!ctrl) break;
            if (a == 0) anchors = markAnchors(game.scene(), *card, *ctrl);
            if (a >= anchors.size()) break;
            GameObject* anchor = nullptr;
            const ObjectId markId = showRightMark(game.scene(), *card, *ctrl, anchors[a], anchor);
            // A mark that did not appear has no place to judge, so the next anchor is tried.
            if (!markId || !anchor) continue;
            game.advance(0.21);
            // Looked up by id after the frames have run, since the object may have gone in the
            // meantime.
            if (GameObject* mark = game.scene().get(markId))
                append(all, markProblems(game.scene(), game.engine().loader(), *card, *ctrl, *anchor, anchors[a], *mark,
                                         {"Question"}));
        }
    }
    append(all, generatorProblems(assetsDir, scriptsBeside(assetsDir)));
    // A template the game cannot show: no catalogue row names its number (the
    // catalogue is compiled in, so a new row needs a rebuild).
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assetsDir) / "LEVELS", ec)) {
        const std::string name = entry.path().filename().string();
        int n = 0;
        // The scan alone would also accept "P7.txt" or "P007.json". Building the name again from
        // the number and comparing leaves just the exact form "P7.json".
        if (std::sscanf(name.c_str(), "P%d.json", &n) != 1 || name != "P" + std::to_string(n) + ".json") continue;
        const auto& rows = puzzleCatalog();
        if (std::none_of(rows.begin(), rows.end(), [&](const PuzzleInfo& r) { return r.number == n; }))
            all.push_back({"LEVELS/" + name, "",
                           "no row of the catalogue (src/puzzles/catalog.cpp) is puzzle " + std::to_string(n) +
                               ": the game never shows it (add the row, then rebuild)"});
    }
    // Each once (a prefab's fault shows in every puzzle that places it), a
    // file's together.
    ContentProblems once;
    std::set<std::string> seen;
    // Two problems are the same when their printed lines are. The first one found is kept.
    for (ContentProblem& p : all)
        if (seen.insert(p.line()).second) once.push_back(std::move(p));
    // Ordered by file name alone; being stable, the sort leaves the problems of one file in the
    // order they were found.
    std::stable_sort(once.begin(), once.end(),
                     [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
    return once;
}

// Prints one line for each problem and a closing summary. The result can serve as an exit status:
// 0 with no problems, 1 otherwise.
int runContentCheck(const std::string& assetsDir, std::ostream& out) {
    const ContentProblems problems = checkContent(assetsDir);
    for (const ContentProblem& p : problems) out << p.line() << "\n";
    out << (problems.empty() ? std::string("content check: clean (") + assetsDir + ")"
                             : "content check: " + std::to_string(problems.size()) + " problem" +
                                   (problems.size() == 1 ? "" : "s"))
        << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace qw
