// The catalogue: one row per puzzle in number order, a lookup that refuses a
// number it does not hold, every row registered as its Puzzle<N>Controller,
// and the table in docs/puzzles.md made from the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/template/fields.h"
#include "puzzles/catalog.h"

namespace qw {
namespace {

TEST(Catalog, HoldsEveryPuzzleOnceInNumberOrder) {
    const int last = static_cast<int>(puzzleCatalog().size());
    ASSERT_GT(last, 0);
    for (int n = 1; n <= last; ++n) {
        ASSERT_NE(findPuzzle(n), nullptr) << n;
        EXPECT_EQ(findPuzzle(n)->number, n);
        EXPECT_EQ(&puzzleRow(n), findPuzzle(n));
        EXPECT_STRNE(puzzleRow(n).completion, "") << n;
    }
}

class UnknownNumber : public ::testing::TestWithParam<int> {};

TEST_P(UnknownNumber, IsRefusedNamingTheNumber) {
    const int n = GetParam();
    EXPECT_EQ(findPuzzle(n), nullptr);
    try {
        puzzleRow(n);
        ADD_FAILURE() << "puzzle " << n << " was found";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the puzzle catalogue has no puzzle " + std::to_string(n) + " (it holds 1 to " +
                      std::to_string(puzzleCatalog().size()) + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(Catalog, UnknownNumber,
                         ::testing::Values(0, static_cast<int>(puzzleCatalog().size()) + 1, -1, 1000),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param < 0 ? "minus" + std::to_string(-p.param) : "n" + std::to_string(p.param);
                         });

TEST(Catalog, RegistersEveryRowAsItsController) {
    ComponentTypes types;
    registerPuzzleControllers(types);
    for (const PuzzleInfo& row : puzzleCatalog()) {
        const std::string name = "Puzzle" + std::to_string(row.number) + "Controller";
        const ComponentTypes::Type* type = types.find(name);
        ASSERT_NE(type, nullptr) << name;
        // made owns the new component and controller only points into it, so made must outlive the
        // checks below.
        const auto made = type->make();
        auto* controller = dynamic_cast<PuzzleController*>(made.get());
        ASSERT_NE(controller, nullptr) << name;
        EXPECT_EQ(controller->typeName(), name);
        EXPECT_EQ(&controller->info(), &row) << name;
    }
    // The numbers just outside both ends show that registration does not run one too far.
    EXPECT_EQ(types.find("Puzzle0Controller"), nullptr);
    EXPECT_EQ(types.find("Puzzle79Controller"), nullptr);
}

// docs/puzzles.md carries the table between two marker lines; on a change to
// the catalogue, paste the table this test prints.
TEST(Catalog, TheDocsTableIsMadeFromTheRows) {
    const std::string path = std::string(QW_SOURCE_ASSETS) + "/../docs/puzzles.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    // This marker includes its newline and the end marker does not, so the text compared starts on
    // the table's first line and keeps the newline before the end marker. catalogTable() must
    // therefore end with a newline as well.
    const std::string begin = "<!-- the puzzle table, made from src/puzzles/catalog.cpp -->\n";
    const std::string end = "<!-- end of the puzzle table -->";
    const size_t b = doc.find(begin);
    const size_t e = doc.find(end);
    ASSERT_NE(b, std::string::npos) << path << " has no line " << begin;
    ASSERT_NE(e, std::string::npos) << path << " has no line " << end;
    EXPECT_EQ(doc.substr(b + begin.size(), e - b - begin.size()), catalogTable())
        << path << " should carry, between its marker lines:\n"
        << catalogTable();
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A completion line that names a thing names one of its own puzzle: one its
// hint or its template (what it draws and says) names too, so no line is
// copied onto a puzzle it does not fit.
TEST(Catalog, ACompletionSpeaksOfItsOwnPuzzle) {
    const char* things[] = {"matchstick", "tea", "clock", "glass", "block", "code", "panda", "pig",
                            "boy", "plate", "green", "tomato", "nonogram", "phone", "birthday",
                            "fish", "earth", "lion king"};
    for (const PuzzleInfo& row : puzzleCatalog()) {
        const std::string path = std::string(QW_SOURCE_ASSETS) + "/LEVELS/P" + std::to_string(row.number) + ".json";
        std::ifstream in(path);
        ASSERT_TRUE(in) << "cannot read " << path;
        std::stringstream text;
        text << in.rdbuf();
        const std::string own = lowered(text.str()) + " " + lowered(row.hint);
        const std::string completion = lowered(row.completion);
        for (const char* thing : things) {
            if (completion.find(thing) == std::string::npos) continue;
            EXPECT_NE(own.find(thing), std::string::npos)
                << "puzzle " << row.number << "'s completion \"" << row.completion << "\" speaks of " << thing
                << ", which the puzzle has nothing of";
        }
    }
}

}  // namespace
}  // namespace qw
