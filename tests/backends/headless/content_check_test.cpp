// The content check over a copy of the assets with one fault of each kind
// planted in it lists each with its file and its place in the file; over the
// game's own assets it finds nothing, and says so with exit status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backends/headless/content_check.h"

namespace qw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct BrokenCopy {
    fs::path top, dir;
    BrokenCopy() {
        std::string pattern = (fs::temp_directory_path() / "qw-content-XXXXXX").string();
        top = mkdtemp(pattern.data());
        dir = top / "assets";
        fs::copy(QW_SOURCE_ASSETS, dir, fs::copy_options::recursive);
    }
    ~BrokenCopy() {
        std::error_code ec;
        fs::remove_all(top, ec);
    }
    json read(const std::string& file) const { return json::parse(std::ifstream(dir / file)); }
    void write(const std::string& file, const json& doc) const { std::ofstream(dir / file) << doc.dump(1); }
};

std::string listed(const ContentProblems& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.line() + "\n";
    return out;
}

// Whether some problem is in `file` at `at` and says `part`.
bool lists(const ContentProblems& problems, const std::string& file, const std::string& at, const std::string& part) {
    for (const ContentProblem& p : problems)
        if (p.file == file && p.at == at && p.what.find(part) != std::string::npos) return true;
    return false;
}

TEST(ContentCheck, ListsEachPlantedFaultWithItsFileAndPlaceAndIsCleanOnTheGamesOwn) {
    BrokenCopy copy;
    {
        json p4 = copy.read("LEVELS/P4.json");  // written by hand
        json& number = p4["children"][0]["components"][0];
        ASSERT_EQ(number["type"], "Label");
        number["text"] = "Puzzle \xEE\x80\x81";  // a character no font of the game has
        number["color"] = "#F4F4F4";              // on the white card
        json& question = p4["children"][1]["components"][0];
        question["text"] = "How many triangles can you find in this picture, counting each one however small "
                           "or large, overlapping or not, that any three of its lines make together?";
        ASSERT_EQ(p4["children"][3]["name"], "IndicationPlace");
        p4["children"][3]["rect"]["pos"] = {0, -1500};  // the right mark would stand off the card
        ASSERT_EQ(p4["children"][4]["template"], "PREFABS/AnswerBar");
        p4["children"][4]["rect"] = {{"pos", {0, -820}}};  // the answer bar down in the banner's strip
        copy.write("LEVELS/P4.json", p4);

        json p1 = copy.read("LEVELS/P1.json");
        p1["children"][1]["components"][0]["text"] = "Make the line true, ofcourse!";
        copy.write("LEVELS/P1.json", p1);

        json p8 = copy.read("LEVELS/P8.json");  // made by a generator
        p8["children"][1]["components"][0]["text"] = "Which shape has the most corners?";
        copy.write("LEVELS/P8.json", p8);

        std::ofstream(copy.dir / "LEVELS/P5.json") << R"({"name": "P5", "children": [{"name": "Half)";
        // A template made before its catalogue row.
        fs::copy_file(copy.dir / "LEVELS/P4.json", copy.dir / "LEVELS/P79.json");

        json spinner = copy.read("PREFABS/Spinner.json");  // placed by twenty puzzles
        spinner["children"][0]["colour"] = 1;
        copy.write("PREFABS/Spinner.json", spinner);
        json wrong = copy.read("PREFABS/WrongIndication.json");  // placed by the game as it runs
        wrong["colour"] = 1;
        copy.write("PREFABS/WrongIndication.json", wrong);
    }
    const ContentProblems found = checkContent(copy.dir.string());
    const std::string all = listed(found);
    EXPECT_TRUE(lists(found, "LEVELS/P4.json", "children[0].components[0].text", "U+E001")) << all;
    EXPECT_TRUE(lists(found, "LEVELS/P4.json", "children[0].components[0].color", "hard to read")) << all;
    EXPECT_TRUE(lists(found, "LEVELS/P4.json", "children[1].components[0].text", "does not fit")) << all;
    EXPECT_TRUE(lists(found, "LEVELS/P4.json", "children[3]", "runs off the card")) << all;
    EXPECT_TRUE(lists(found, "PREFABS/AnswerBar.json", "children[1]", "placed by LEVELS/P4.json at children[4]")) << all;
    EXPECT_TRUE(lists(found, "PREFABS/AnswerBar.json", "children[1]", "banner")) << all;
    EXPECT_TRUE(lists(found, "LEVELS/P1.json", "children[1].components[0].text", "\"ofcourse\"")) << all;
    EXPECT_TRUE(lists(found, "LEVELS/P8.json", "children[1].components[0].text", "differs from what its generator writes"))
        << all;
    EXPECT_TRUE(lists(found, "LEVELS/P5.json", "children[0].name", "malformed JSON")) << all;
    EXPECT_TRUE(lists(found, "PREFABS/WrongIndication.json", "colour", "unknown key")) << all;
    EXPECT_TRUE(lists(found, "LEVELS/P79.json", "", "no row of the catalogue")) << all;
    // A prefab's fault once, naming the puzzles it stops.
    int spinnerLines = 0;
    for (const ContentProblem& p : found) spinnerLines += p.file == "PREFABS/Spinner.json" && p.at == "children[0].colour";
    EXPECT_EQ(spinnerLines, 2) << all;  // the fault, and the generated file's difference
    EXPECT_TRUE(lists(found, "PREFABS/Spinner.json", "children[0].colour", "(puzzles 12, 13, 17,")) << all;
    // Nothing else: each planted fault is one line or a few, and the rest of
    // the copy is as clean as the original.
    for (const ContentProblem& p : found)
        EXPECT_TRUE(p.file == "LEVELS/P4.json" || p.file == "LEVELS/P1.json" || p.file == "LEVELS/P8.json" ||
                    p.file == "LEVELS/P5.json" || p.file == "PREFABS/AnswerBar.json" || p.file == "PREFABS/Spinner.json" ||
                    p.file == "PREFABS/WrongIndication.json" || p.file == "LEVELS/P79.json")
            << p.line();
    EXPECT_LE(found.size(), 20u) << all;

    // The game's own assets, through the command as an author runs it.
    const std::string run = std::string("'") + QW_TEST_GAME + "' --check-content --assets '" +
                            QW_SOURCE_ASSETS + "' > '" + (copy.top / "clean.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << std::ifstream(copy.top / "clean.txt").rdbuf();
    std::stringstream clean;
    clean << std::ifstream(copy.top / "clean.txt").rdbuf();
    EXPECT_NE(clean.str().find("content check: clean"), std::string::npos) << clean.str();
}

// A problem's line: the file, the place in it (when there is one), what.
TEST(ContentCheck, AProblemIsOneLineWithFileAndPlace) {
    EXPECT_EQ((ContentProblem{"LEVELS/P7.json", "children[2].components[0].text", "too long"}).line(),
              "LEVELS/P7.json: children[2].components[0].text: too long");
    EXPECT_EQ((ContentProblem{"LEVELS/P7.json", "", "malformed JSON"}).line(), "LEVELS/P7.json: malformed JSON");
}

}  // namespace
}  // namespace qw
