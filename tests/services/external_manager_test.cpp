// The buttons that lead out of the game: the store app's page for the
// identifier the game runs under, the privacy page from the settings, the
// share button (its event first, then the picture or a capture) and the
// rate-us button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/headless/headless_runtime.h"
#include "backends/temp_dir.h"
#include "platform/prefs_keys.h"
#include "platform/system.h"
#include "services/external_manager.h"
#include "services/game_sharer.h"
#include "services_fixture.h"
#include "share/share_updated.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

// Both components go on one object before runStarts, so neither starts without the other beside
// it; OnShare looks for its sharer on its own object. The two pointers are borrowed from the scene
// inside rt and are good only while this struct lives.
struct Buttons {
    explicit Buttons(HeadlessOptions options = {}) : rt(std::move(options)) {
        registerGameComponents(rt.engine().types());
        GameObject& o = rt.scene().create("External");
        sharer = &o.add<ShareUpdated>();
        external = &o.add<ExternalManager>();
        rt.scene().runStarts();
    }
    HeadlessRuntime rt;
    ShareUpdated* sharer = nullptr;
    ExternalManager* external = nullptr;
};

TEST(ExternalLinks, RateOpensTheStoreAppForTheIdentifierTheGameRunsUnder) {
    Buttons b;
    b.rt.system().schemes.push_back("market");  // a phone with its store app
    b.external->onRateUs();
    EXPECT_EQ(b.rt.system().openedUrls, std::vector<std::string>{"market://details?id=com.quizzlewick.game"});
    EXPECT_FALSE(b.rt.prefs().hasKey(keys::kRateUsPressed));  // rating here leaves the prompt on

    test::ServicesWorld w;
    w.system = HeadlessSystemServices(w.data.path(), "org.example.other build");
    w.system.schemes.push_back("market");
    GameObject& o = w.scene().create("External");
    auto& other = o.add<ExternalManager>();
    w.scene().runStarts();
    other.onRateUs();
    EXPECT_EQ(w.system.openedUrls, std::vector<std::string>{"market://details?id=org.example.other%20build"});
}

// A desktop or a browser has no store app: the store's web page opens
// instead, on the host the settings name.
TEST(ExternalLinks, RateWhereNothingOpensTheStoreAppOpensTheStoresWebPage) {
    Buttons b;
    b.external->onRateUs();
    EXPECT_EQ(b.rt.system().openedUrls,
              (std::vector<std::string>{"market://details?id=com.quizzlewick.game",
                                        "https://play.google.com/store/apps/details?id=com.quizzlewick.game"}));

    test::TempDir assets;
    std::ofstream(assets.file("settings.json")) << R"({"storeWebHost": "store.example.org"})";
    HeadlessOptions options;
    options.assetsDir = assets.path();
    Buttons elsewhere(options);
    elsewhere.external->onRateUs();
    EXPECT_EQ(elsewhere.rt.system().openedUrls.back(),
              "https://store.example.org/store/apps/details?id=com.quizzlewick.game");
}

// The game's own settings name no address: Privacy opens the policy shipped
// among the assets, a page that is there on every build and without a network.
TEST(ExternalLinks, PrivacyOpensThePolicyShippedWithTheGame) {
    Buttons b;
    b.external->onPrivacyPolicy();
    const std::string shipped = std::string(QW_SOURCE_ASSETS) + "/privacy.html";
    EXPECT_EQ(b.rt.system().openedUrls, std::vector<std::string>{fileUrl(shipped)});
    EXPECT_TRUE(fs::is_regular_file(shipped));
}

// A build with a page of its own names it in the settings; an empty address
// is the shipped page again, and a missing page is said in one line.
TEST(ExternalLinks, PrivacyOpensTheConfiguredAddressWhenThereIsOne) {
    struct Case {
        const char* settings;
        bool shipsPage;
        const char* opened;  // "" : nothing; "file": the shipped page
    };
    const Case cases[] = {
        {R"({"privacyPolicyUrl": "https://example.org/privacy"})", true, "https://example.org/privacy"},
        {R"({"privacyPolicyUrl": ""})", true, "file"},
        {R"({})", true, "file"},
        {R"({})", false, ""},
    };
    for (const Case& c : cases) {
        test::TempDir assets;
        std::ofstream(assets.file("settings.json")) << c.settings;
        if (c.shipsPage) std::ofstream(assets.file("privacy.html")) << "<!DOCTYPE html><title>Privacy</title>";
        HeadlessOptions options;
        options.assetsDir = assets.path();
        Buttons b(options);
        b.rt.log().clear();
        b.external->onPrivacyPolicy();
        const auto& opened = b.rt.system().openedUrls;
        if (std::string(c.opened).empty()) {
            EXPECT_TRUE(opened.empty()) << c.settings;
            EXPECT_TRUE(b.rt.log().contains("privacy.html is missing")) << c.settings;
        } else if (std::string(c.opened) == "file") {
            EXPECT_EQ(opened, std::vector<std::string>{fileUrl(assets.file("privacy.html"))}) << c.settings;
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{c.opened}) << c.settings;
        }
    }
}

// The shipped page must show without a network: it loads nothing from
// anywhere, and it says what the game keeps and where.
TEST(ExternalLinks, TheShippedPolicyLoadsNothingAndSaysWhatTheGameKeeps) {
    std::ifstream in(std::string(QW_SOURCE_ASSETS) + "/privacy.html");
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    ASSERT_FALSE(page.empty());
    for (const char* loads : {"src=", "<link", "@import", "url(", "<script", "http://", "https://"})
        EXPECT_EQ(page.find(loads), std::string::npos) << "the page loads something: " << loads;
    for (const char* says : {"prefs.sqlite3", "analytics.jsonl", "simulated", "never connects to the network"})
        EXPECT_NE(page.find(says), std::string::npos) << "the page does not say " << says;
}

// Each link the system cannot open says so in one line: with no store app
// and no browser, Rate tries both and the game goes on.
TEST(ExternalLinks, ALinkTheSystemCannotOpenWritesOneLineAndTheGameGoesOn) {
    Buttons b;
    b.rt.system().launchSucceeds = false;
    b.rt.log().clear();
    b.external->onRateUs();
    ASSERT_EQ(b.rt.log().lines().size(), 2u);
    EXPECT_NE(b.rt.log().lines()[0].find("market://details?id=com.quizzlewick.game"), std::string::npos);
    EXPECT_NE(b.rt.log().lines()[1].find("https://play.google.com/store/apps/details?id=com.quizzlewick.game"),
              std::string::npos);
    b.rt.frames(2);
}

TEST(ExternalLinks, ShareLogsItsEventFirstThenSharesACaptureWithoutAnIcon) {
    Buttons b;
    GameObject& f = b.rt.scene().create("Ads");
    AdsManager& ads = f.add<AdsManager>();
    b.rt.scene().runStarts();
    ASSERT_EQ(AdsManager::instance, &ads);
    b.external->onShare();
    ASSERT_EQ(b.rt.analytics().events.size(), 1u);
    EXPECT_EQ(b.rt.analytics().events[0].name, "SharingLink");
    EXPECT_TRUE(b.rt.share().shared.empty());  // counted on the press, before anything is written
    b.rt.advance(0.1);
    ASSERT_EQ(b.rt.share().shared.size(), 1u);
    EXPECT_EQ(b.rt.share().shared[0].subject, "Quizzlewick");
    EXPECT_TRUE(fs::exists(b.rt.dataDir() + "/screenshot.png"));
}

// Any sharer on the button's object will do: the button asks for the one
// call it needs and nothing else of the sharing component.
struct PictureTaker : Component, GameSharer {
    std::string_view typeName() const override { return "PictureTaker"; }
    void shareScreenshotWithText(const RgbaImage* texture) override { handed.push_back(texture); }
    std::vector<const RgbaImage*> handed;
};

TEST(ExternalLinks, ShareHandsThePictureToTheSharerBesideItAndWithNoneSaysSo) {
    test::ServicesWorld w;
    GameObject& o = w.scene().create("External");
    auto& taker = o.add<PictureTaker>();
    auto& e = o.add<ExternalManager>();
    w.scene().runStarts();
    e.onShare();
    ASSERT_EQ(taker.handed.size(), 1u);
    EXPECT_EQ(taker.handed[0], nullptr) << "no icon: a capture of the screen";

    GameObject& bare = w.scene().create("Bare");
    auto& alone = bare.add<ExternalManager>();
    w.scene().runStarts();
    w.log.clear();
    alone.onShare();
    EXPECT_EQ(taker.handed.size(), 1u);
    EXPECT_TRUE(w.log.contains("Bare has no ShareUpdated beside its ExternalManager"));
}

TEST(ExternalLinks, ShareWithAnIconSharesThatPicture) {
    test::TempDir assets;
    fs::copy_file(std::string(QW_SOURCE_ASSETS) + "/settings.json", assets.file("settings.json"));
    HeadlessOptions options;
    options.assetsDir = assets.path();
    Buttons b(options);
    RgbaImage icon;
    icon.width = icon.height = 4;
    icon.pixels.assign(64, 200);
    std::vector<uint8_t> png;
    ASSERT_TRUE(b.rt.engine().platform().imaging->encodePng(icon, png));
    std::ofstream(assets.file("icon.png"), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    b.external->icon.kind = Sprite::Kind::Png;
    b.external->icon.file = "icon.png";
    b.external->onShare();
    ASSERT_EQ(b.rt.share().shared.size(), 1u);
    RgbaImage shared;
    ASSERT_TRUE(b.rt.engine().platform().imaging->loadPng(b.rt.dataDir() + "/screenshot.png", shared));
    EXPECT_EQ(shared.width, 4);
    EXPECT_EQ(shared.pixels, icon.pixels);
}

TEST(ExternalLinks, TheRateUsButtonShowsThePromptUntilItIsAccepted) {
    Buttons b;
    GameObject& c = b.rt.scene().create("Canvas");
    c.rect.sizeDelta = {1080, 1920};
    c.add<Canvas>();
    GameObject& f = b.rt.scene().create("Ads");
    AdsManager& ads = f.add<AdsManager>();
    ads.dialogBox = {"PREFABS/DialogBox"};
    b.rt.scene().runStarts();
    auto dialogs = [&] { return b.rt.scene().find("Canvas/RateUs") != nullptr; };
    b.external->onRateUsPanel();
    EXPECT_TRUE(dialogs());
    b.rt.scene().destroyImmediate(b.rt.scene().find("Canvas/RateUs")->id());
    b.rt.prefs().setString(keys::kRateUsPressed, "true");
    b.external->onRateUsPanel();
    EXPECT_FALSE(dialogs());
}

}  // namespace
}  // namespace qw
