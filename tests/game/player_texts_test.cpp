// Every text a player reads is free of the misspellings and slips the game
// once had: each puzzle's hint and completion text, every label, placeholder
// and accessible name in every template, the labels of the running game with
// its dialogs up, and the notices it writes (save troubles, transfer codes).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "backends/headless/content_check.h"
#include "game/code_entry.h"
#include "game/hint_economy.h"
#include "game/save_notice.h"
#include "game/transfer_code.h"
#include "platform/prefs_keys.h"
#include "puzzles/catalog.h"
#include "services/ads_manager.h"
#include "support/test_support.h"

namespace qw {
namespace {

// The slips are the content check's (slipsIn, content_check.cpp).

struct Text {
    std::string where;
    std::string words;
};

void expectClean(const std::vector<Text>& texts) {
    ASSERT_FALSE(texts.empty());
    for (const Text& t : texts)
        for (const std::string& slip : slipsIn(t.words))
            ADD_FAILURE() << t.where << " reads \"" << t.words << "\": \"" << slip << "\"";
}

TEST(PlayerTexts, TheCheckFindsASlipAsAWordAndOnlyThen) {
    struct Case {
        const char* text;
        bool slip;
    };
    const Case cases[] = {{"ofcourse its 8", true},  {"Thats excellent!", true}, {"you have 1 hints", true},
                          {"That's excellent!", false}, {"you have 21 hints", false}, {"whatsoever", false},
                          {"Dices have dots", true},  {"the dice", false},         {"nineties", false}};
    for (const Case& c : cases) EXPECT_EQ(!slipsIn(c.text).empty(), c.slip) << c.text;
}

TEST(PlayerTexts, HintsAndCompletionTextsOfEveryPuzzle) {
    std::vector<Text> texts;
    for (const PuzzleInfo& row : puzzleCatalog()) {
        texts.push_back({"puzzle " + std::to_string(row.number) + " hint", row.hint});
        texts.push_back({"puzzle " + std::to_string(row.number) + " completion", row.completion});
    }
    expectClean(texts);
}

// Every label, placeholder and accessible name in every template, with the
// overrides of the prefabs they place: the content check's walk.
TEST(PlayerTexts, EveryTextInEveryTemplate) {
    for (const ContentProblem& p : slipProblems(QW_SOURCE_ASSETS)) ADD_FAILURE() << p.line();
    // The walk reads the templates' texts, not nothing: one planted slip is found where it is.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qw-slips-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(QW_SOURCE_ASSETS, dir, std::filesystem::copy_options::recursive);
    std::ifstream in(dir / "PREFABS/DialogBox.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    in.close();
    std::string at;
    std::function<bool(nlohmann::json&, const std::string&)> plant = [&](nlohmann::json& n, const std::string& here) {
        if (n.is_object() && n.contains("text") && n["text"].is_string()) {
            n["text"] = "ofcourse " + n["text"].get<std::string>();
            at = here + (here.empty() ? "" : ".") + "text";
            return true;
        }
        if (n.is_object())
            for (auto& [key, value] : n.items())
                if (key != "comment" && plant(value, here + (here.empty() ? "" : ".") + key)) return true;
        if (n.is_array())
            for (size_t i = 0; i < n.size(); ++i)
                if (plant(n[i], here + "[" + std::to_string(i) + "]")) return true;
        return false;
    };
    ASSERT_TRUE(plant(doc, ""));
    std::ofstream(dir / "PREFABS/DialogBox.json") << doc.dump(1);
    const ContentProblems found = slipProblems(dir.string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "PREFABS/DialogBox.json");
    EXPECT_EQ(found[0].at, at);
}

TEST(PlayerTexts, TheNotices) {
    std::vector<Text> texts;
    for (SaveTrouble t : {SaveTrouble::StorageFull, SaveTrouble::ReadOnly, SaveTrouble::NewerVersion,
                          SaveTrouble::Unavailable})
        texts.push_back({"save notice", SaveNotice::message(t)});
    texts.push_back({"code entry", CodeEntry::kAsk});
    for (const char* code : {"", "!!!!", "AAAA-AAAA", "QW1-ZZZZ-ZZZZ-ZZZZ"})
        texts.push_back({std::string("refusal of \"") + code + "\"", decodeTransferCode(code).error});
    // One of each, where a plural would slip.
    StoreContents one;
    one.values[keys::kHintKey] = 1;
    one.values[keys::completed(1)] = 1;
    texts.push_back({"progress described", describeProgress(one)});
    expectClean(texts);
}

TEST(PlayerTexts, TheRunningGameWithItsDialogsUp) {
    HeadlessRuntime rt;
    ASSERT_EQ(rt.boot(), "");
    rt.advance(1);
    ASSERT_NE(AdsManager::instance, nullptr);
    AdsManager::instance->showRateUsDialog();
    rt.advance(0.5);
    HintEconomy* hints = nullptr;
    rt.scene().walk([&](GameObject& o) {
        if (!hints) hints = o.get<HintEconomy>();
        return !hints;
    });
    ASSERT_NE(hints, nullptr);
    hints->grantVideoReward(RewardType::hint, 1);
    rt.advance(0.5);
    std::vector<Text> texts;
    rt.scene().walk([&](GameObject& o) {
        if (const auto* l = o.get<Label>()) texts.push_back({o.path(), l->text});
        if (const auto* f = o.get<InputField>()) texts.push_back({o.path(), f->placeholder});
        return true;
    }, true);
    // The dialogs did come up, so their words were read too.
    auto shows = [&](const std::string& start) {
        return std::any_of(texts.begin(), texts.end(), [&](const Text& t) { return t.words.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(shows("You have received 1 hint"));
    EXPECT_TRUE(shows("your feedback will be"));
    expectClean(texts);
}

}  // namespace
}  // namespace qw
