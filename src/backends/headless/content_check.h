// The content check (quizzlewick --check-content): the main scene and every
// puzzle loaded headless and looked at as a player would meet them, one line
// per problem naming the file and the place in it. Each check below is the one
// definition of its rule: the content tests call the same functions.
//
// [SECTION] problems   [SECTION] the checks   [SECTION] the whole run
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/template/loader.h"
#include "puzzles/pieces/mark_place.h"

namespace qw {

class FontLibrary;
class HeadlessRuntime;
class PuzzleController;
class SdlRenderer;

// ---------------------------------------------------------------------------
// [SECTION] problems
// ---------------------------------------------------------------------------

struct ContentProblem {
    std::string file;  // "LEVELS/P7.json"; "src/puzzles/catalog.cpp" for the catalogue's texts
    std::string at;    // where in it ("children[2].components[0].text", "puzzle 7 hint"); "" : the file as a whole
    std::string what;
    // "LEVELS/P7.json: children[2].components[0].text: what"
    std::string line() const;
    bool operator==(const ContentProblem&) const = default;
};
using ContentProblems = std::vector<ContentProblem>;

// A problem with object `o`, placed where its template wrote it (the loader
// keeps origins): `component` and `field` ("Label", "text") name the place
// within the node; `what` follows the object's path.
ContentProblem problemAt(const TemplateLoader& loader, const GameObject& o, const std::string& component,
                         const std::string& field, const std::string& what);

// ---------------------------------------------------------------------------
// [SECTION] the checks
// ---------------------------------------------------------------------------

// The template at `resourcePath` loads, with everything it includes.
ContentProblems loadProblems(Scene& scene, TemplateLoader& loader, const std::string& resourcePath);

// Every label under `root` fits its box at every text size (1, 1.2, 1.4),
// with the room it may grow into, at no less than the size it was made at; a
// picture keeps its size; a caption on one line stays on one and keeps 12 px
// from its button's sides.
ContentProblems textFitProblems(SdlRenderer& renderer, Scene& scene, const TemplateLoader& loader, ObjectId root);
// Every puzzle's hint and completion text fits the panel that shows it, at
// every text size, no smaller than the smallest size its label allows.
ContentProblems panelTextProblems(SdlRenderer& renderer, Scene& scene, ObjectId hintLabel, ObjectId completionLabel);

// The contrast ratio (WCAG 2) of two colours, and what `top` makes of `below`.
double contrastRatio(const Color& a, const Color& b);
Color blendOver(const Color& top, const Color& below);
std::string hexColour(const Color& c);
// Every text in `scope` stands out from what it is drawn on: 4.5:1, or 3:1
// for large text (the rules in content_check.cpp). `checked` counts the texts.
ContentProblems contrastProblems(const Scene& scene, const TemplateLoader& loader,
                                 const std::function<bool(const GameObject&)>& scope, int& checked);

// Nothing a player presses, types into or drags in the puzzle at rest (its
// Continue button as it will pop up) reaches into the banner's strip below
// `bannerTop` (screen pixels), nor does the card's foot.
ContentProblems bannerProblems(Scene& scene, const TemplateLoader& loader, ObjectId puzzle, float bannerTop);
// Nor anything drawn on the menu, the gallery or the panels the menu opens.
ContentProblems menuBannerProblems(Scene& scene, const TemplateLoader& loader, float bannerTop);

// What a right mark can judge in the puzzle `card`: the answer place, and
// every right option ("option:" and its path under the card).
std::vector<std::string> markAnchors(Scene& scene, const GameObject& card, const PuzzleController& controller);
// Shows the right mark at `anchor` as a right answer would; none when the
// puzzle shows no mark. `anchorObject` is set to what it judges.
ObjectId showRightMark(Scene& scene, GameObject& card, PuzzleController& controller, const std::string& anchor,
                       GameObject*& anchorObject);
// An object's box in the card's space as it is drawn now.
Box drawnBox(const GameObject& card, const GameObject& o);
// The mark, grown (shown 0.21 s), stands beside what it judges: big enough to
// read, on the card, over neither the answer, a button, a field nor the
// labels named in `questions` with the room they may grow into, and wholly
// under or wholly clear of the completion panel.
ContentProblems markProblems(Scene& scene, const TemplateLoader& loader, const GameObject& card,
                             const PuzzleController& controller, const GameObject& anchor, const std::string& anchorName,
                             const GameObject& mark, const std::vector<std::string>& questions);

// Every character of every text under `root` (labels, placeholders) is in
// the font that draws it: DejaVu Sans (bold for a bold label), emoji in Noto
// Color Emoji.
ContentProblems glyphProblems(FontLibrary& fonts, const Scene& scene, const TemplateLoader& loader, ObjectId root);
// The same for the catalogue's hint and completion texts.
ContentProblems catalogueGlyphProblems(FontLibrary& fonts);

// The misspellings and slips the game once had, as whole words in a text;
// and those in every text of the templates under `assetsDir` and the catalogue.
std::vector<std::string> slipsIn(const std::string& text);
ContentProblems slipProblems(const std::string& assetsDir);

// Every generated template under `assetsDir` is what its generator in
// `scriptsDir`/levels writes (python3 -m levels --check); nothing when there is
// no such folder (an installed game has no generators).
ContentProblems generatorProblems(const std::string& assetsDir, const std::string& scriptsDir);

// ---------------------------------------------------------------------------
// [SECTION] the whole run
// ---------------------------------------------------------------------------

// Every check over the main scene and every puzzle under `assetsDir`, each
// problem once, in file order.
ContentProblems checkContent(const std::string& assetsDir);
// Prints checkContent's lines and a closing count; 0 when clean, 1 when not.
int runContentCheck(const std::string& assetsDir, std::ostream& out);

}  // namespace qw
