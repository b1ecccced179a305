// Every text a player reads is free of the misspellings and slips the game
// once had: each puzzle's hint and completion text, every label, placeholder
// and accessible name in every template, the labels of the running game with
// its dialogs up, and the notices it writes (save troubles, transfer codes).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cctype>

#include <nlohmann/json.hpp>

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

// Whole words or phrases, any case. Puzzle 39's "misteak" is the joke itself,
// so it is not here.
const std::vector<std::string>& knownSlips() {
    static const std::vector<std::string> slips{
        "ninty", "nine's", "dices", "jhonny", "ofcourse", "untill", "unusal", "atleast", "thats", "anwer",
        "barefeet", "alot", "recieve", "recieved", "seperate", "definately", "occured", "wich", "teh",
        "turn you phone", "well acquaintance", "acquainted this", "'o clock", "good in counting",
        "good in maths", "good in solving", "going good", "1 hints", "1 puzzles"};
    return slips;
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether `slip` stands in `text` (both lower case) as words of their own: no
// letter or digit runs on at either end, nor an apostrophe before it.
bool holdsPhrase(const std::string& text, const std::string& slip) {
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = text.find(slip); at != std::string::npos; at = text.find(slip, at + 1)) {
        const bool clearBefore = at == 0 || !(wordChar(text[at - 1]) || text[at - 1] == '\'');
        const size_t end = at + slip.size();
        const bool clearAfter = end == text.size() || !wordChar(text[end]);
        if (clearBefore && clearAfter) return true;
    }
    return false;
}

// The slips `text` holds, as its words read.
std::vector<std::string> slipsIn(const std::string& text) {
    const std::string words = lowered(text);
    std::vector<std::string> found;
    for (const std::string& slip : knownSlips())
        if (holdsPhrase(words, slip)) found.push_back(slip);
    return found;
}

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

// A label's text, a field's placeholder and text, and the name a screen
// reader says, in a template node and in the overrides of a prefab it places.
void collect(const nlohmann::json& n, const std::string& where, std::vector<Text>& out) {
    if (n.is_object()) {
        for (const char* key : {"text", "placeholder", "accessibleName"})
            if (n.contains(key) && n[key].is_string()) out.push_back({where, n[key].get<std::string>()});
        for (const auto& [key, value] : n.items())
            collect(value, where + (n.contains("name") && n["name"].is_string() ? "/" + n["name"].get<std::string>() : ""),
                    out);
    } else if (n.is_array()) {
        for (const auto& v : n) collect(v, where, out);
    }
}

TEST(PlayerTexts, EveryTextInEveryTemplate) {
    std::vector<Text> texts;
    const std::filesystem::path assets = QW_SOURCE_ASSETS;
    for (const char* folder : {"LEVELS", "PREFABS", "scenes"})
        for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json doc = nlohmann::json::parse(in);
            // The comment says which generator wrote the file, for its developers.
            nlohmann::json shown = doc;
            shown.erase("comment");
            collect(shown, std::string(folder) + "/" + entry.path().filename().string(), texts);
        }
    expectClean(texts);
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
    ASSERT_NE(AdsManager::Instance, nullptr);
    AdsManager::Instance->ShowRateUsDialog();
    rt.advance(0.5);
    HintEconomy* hints = nullptr;
    rt.scene().walk([&](GameObject& o) {
        if (!hints) hints = o.get<HintEconomy>();
        return !hints;
    });
    ASSERT_NE(hints, nullptr);
    hints->Instance_onRewardedVideoResult(RewardType::hint, 1);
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
