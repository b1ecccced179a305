// The template loader: every kind of bad template is rejected with one message
// and leaves nothing behind; good ones keep their placement, resolve their
// references and take includes with overrides.
#include "engine/template/loader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "engine/engine_fixture.h"

namespace qw::test {
namespace {

// One rejected template: the files it includes, its own text, and pieces that must each appear
// somewhere in the one error message. The name becomes the end of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct BadCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> otherFiles;
    std::string text;                   // written as LEVELS/Bad
    std::vector<std::string> mentions;  // file, object path, field, the fault
};

// A puzzle whose root carries a probe, so that any start or end of the
// rejected template would show in the journal.
std::string puzzle(const std::string& children) {
    // children goes into the array as it stands, so several objects must come with their own
    // commas, and an empty string gives no children.
    return R"({"name": "Puzzle", "components": [{"type": "Probe", "tag": "inside"}], "children": [)" + children + "]}";
}
// components is the inside of the array; extra follows the closing bracket and must therefore
// begin with its own comma. An empty components with the extra text , "colour": 1 gives a Panel
// with no components and a colour key.
std::string panel(const std::string& components, const std::string& extra = "") {
    return R"({"name": "Panel", "components": [)" + components + "]" + extra + "}";
}

// Eight prefabs, each holding ten copies of the next: a few kilobytes that
// would expand to a hundred million objects.
std::vector<std::pair<std::string, std::string>> fanOut() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 8; ++i) {
        std::string children;
        // F7 gets no children, which ends the nesting. The set therefore holds no loop, and it is
        // its size that must be refused, not a cycle.
        for (int c = 0; c < 10 && i < 7; ++c)
            children += std::string(c ? ", " : "") + R"({"template": "PREFABS/F)" + std::to_string(i + 1) + "\"}";
        files.push_back({"PREFABS/F" + std::to_string(i), R"({"name": "F", "children": [)" + children + "]}"});
    }
    return files;
}

// `n` points ("[0, 1], [1, 0], ..."), and `n` whole numbers.
std::string points(int n) {
    std::string out;
    // The two points alternate only to fill the list; what matters is its length. points(3) gives
    // "[0, 1], [1, 0], [0, 1]".
    for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + (i % 2 ? "[1, 0]" : "[0, 1]");
    return out;
}

std::string numbers(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + std::to_string(i);
    return out;
}

class BadTemplates : public EngineTest, public ::testing::WithParamInterface<BadCase> {};

// Loads a faulty template under a live object and compares the scene, the log and the journal with
// what they were before. The error text must be both returned and logged, once. The holder is
// already started, so its own Awake and Start lines fall before the journal mark, and its two
// updates show that the scene still runs.
TEST_P(BadTemplates, AreRejectedWithOneMessageAndLeaveNothing) {
    const BadCase& c = GetParam();
    for (const auto& [resource, text] : c.otherFiles) scratch.write(resource, text);
    scratch.write("LEVELS/Bad", c.text);
    Probe& holder = probeObject("holder");
    scene->runStarts();
    const size_t objects = scene->objectCount();
    const size_t lines = log.lines().size();
    const size_t journalLines = journal.lines.size();

    const LoadResult r = loader.instantiate(*scene, "LEVELS/Bad", holder.gameObjectId());

    EXPECT_FALSE(r);
    EXPECT_TRUE(r.root.isNone());
    // Each piece is looked for on its own, so the wording and order around the pieces are free to
    // change.
    for (const std::string& m : c.mentions) EXPECT_NE(r.error.find(m), std::string::npos) << "missing \"" << m << "\" in: " << r.error;
    ASSERT_EQ(log.lines().size(), lines + 1) << "one message";
    EXPECT_NE(log.lines().back().find(r.error), std::string::npos);
    EXPECT_EQ(scene->objectCount(), objects);
    EXPECT_EQ(holder.gameObject().childCount(), 0u);
    // Two frames give anything wrongly left waiting, such as a start or a destroy, time to run and
    // show itself.
    frames(2);
    EXPECT_EQ(scene->objectCount(), objects);
    // Nothing of the template ran: no creation, start, update or end.
    std::vector<std::string> after(journal.lines.begin() + static_cast<long>(journalLines), journal.lines.end());
    // The probes in the rejected templates have tags that begin with "inside", so this one search
    // catches a journal line of any kind from them.
    for (const std::string& l : after) EXPECT_EQ(l.find("inside"), std::string::npos) << l;
    // What was already there is untouched and still runs.
    EXPECT_EQ(journal.countPrefix("Update holder@"), 2);
}

// A fault inside an include names the include's own file and a place counted within that file,
// while the object path still starts at Puzzle; a bad override is blamed on the including file.
// Places count from 0 but list items from 1, so [1, 2, 4294967296] fails at item 3. Several limits
// are tried just past their edge: 129 points against 128, 1,025 items against 1,024, 4,097 bytes
// against 4,096.
const BadCase kBadCases[] = {
    {"MalformedJson", {}, "{\"name\": \"Puzzle\",\n \"children\": [\n  {\"name\": \"Panel\",, }\n ]}",
     {"LEVELS/Bad.json", "malformed JSON", "line 3"}},
    {"UnknownComponent", {}, puzzle(panel(R"({"type": "Sparkle"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Sparkle"}},
    {"UnknownField", {}, puzzle(panel(R"({"type": "Image", "colour": "#FFFFFF"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Image.colour", "unknown field"}},
    {"WrongValueType", {}, puzzle(panel(R"({"type": "Image"}, {"type": "Label", "fontSize": "big"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Label.fontSize", "expected a number", "(at children[0].components[1].fontSize)"}},
    {"WrongColour", {}, puzzle(panel(R"({"type": "Image", "color": "red"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Image.color"}},
    {"WrongRectValue", {}, puzzle(panel("", R"(, "rect": {"pos": "left"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "rect.pos", "(at children[0].rect.pos)"}},
    {"UnknownNodeKey", {}, puzzle(panel("", R"(, "colour": 1)")), {"LEVELS/Bad.json", "Puzzle/Panel", "colour"}},
    {"MissingObject", {}, puzzle(panel(R"({"type": "ScrollRect", "content": "Panel/Nowhere"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "ScrollRect.content", "Panel/Nowhere"}},
    {"MissingBuddy", {}, puzzle(panel(R"({"type": "Probe", "tag": "inside too", "buddy": "/Gone"})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Probe.buddy", "/Gone"}},
    {"BindingToAMissingMethod", {}, puzzle(panel(R"({"type": "Button", "onClick": [{"target": "/", "method": "Vanish"}]})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Button.onClick", "Vanish"}},
    {"BindingArgumentWithoutItsComponent", {},
     puzzle(panel(R"({"type": "Button", "onClick": [{"target": "/", "method": "TakeImage", "arg": "Panel/Plain"}]})",
                  R"(, "children": [{"name": "Plain"}])")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Button.onClick", "TakeImage", "Image"}},
    {"BindingArgumentOfTheWrongKind", {},
     puzzle(panel(R"({"type": "Button", "onClick": [{"target": "/", "method": "TakeFloat", "arg": "fast"}]})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Button.onClick", "TakeFloat"}},
    {"IncludeOfAMissingTemplate", {}, puzzle(R"({"template": "PREFABS/Nowhere"})"),
     {"LEVELS/Bad.json", "Puzzle", "template", "PREFABS/Nowhere"}},
    {"FaultInsideAnInclude",
     {{"PREFABS/Broken", R"({"name": "Broken", "components": [{"type": "Label", "fontSize": true}]})"}},
     puzzle(R"({"template": "PREFABS/Broken"})"),
     {"PREFABS/Broken.json", "Puzzle/Broken", "Label.fontSize"}},
    {"OverrideOfAnUnknownField",
     {{"PREFABS/Badge", R"({"name": "Badge", "components": [{"type": "Label", "text": "base"}]})"}},
     puzzle(R"({"template": "PREFABS/Badge", "overrides": [{"path": ".", "type": "Label", "txet": "x"}]})"),
     {"LEVELS/Bad.json", "Puzzle/Badge", "Label.txet", "unknown field"}},
    {"OverrideOfAMissingComponent",
     {{"PREFABS/Badge", R"({"name": "Badge", "components": [{"type": "Label", "text": "base"}]})"}},
     puzzle(R"({"template": "PREFABS/Badge", "overrides": [{"path": ".", "type": "Image", "fillAmount": 0.5}]})"),
     {"LEVELS/Bad.json", "Puzzle/Badge", "Image"}},
    {"NumberBeyondEveryRange", {}, puzzle(panel(R"({"type": "Label", "fontSize": 1e400})")),
     {"LEVELS/Bad.json", "components[0].fontSize", "number 1e400 is out of range"}},
    {"NumberBeyondTheFloatRange", {}, puzzle(panel(R"({"type": "Label", "fontSize": -1e300})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Label.fontSize", "outside the float range"}},
    {"VectorBeyondTheFloatRange", {}, puzzle(panel("", R"(, "rect": {"pos": [0, 1e39]})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "rect.pos", "outside the float range"}},
    {"UnsignedBeyondTheIntRange", {}, puzzle(panel(R"({"type": "Canvas", "sortingOrder": 18446744073709551615})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Canvas.sortingOrder", "outside the 32-bit range"}},
    {"ListItemBeyondTheIntRange", {}, puzzle(panel(R"({"type": "Probe", "tag": "inside", "counts": [1, 2, 4294967296]})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Probe.counts", "item 3", "outside the 32-bit range"}},
    {"BindingArgumentBeyondTheIntRange", {},
     puzzle(panel(R"({"type": "Button", "onClick": [{"target": "/", "method": "TakeInt", "arg": 3000000000}]})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Button.onClick", "TakeInt", "outside the 32-bit range"}},
    {"ImageOutsideTheAssets", {},
     puzzle(panel(R"({"type": "Image", "sprite": {"shape": "png", "file": "PICTURES/../../../etc/passwd"}})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Image.sprite", "leaves the assets folder"}},
    {"ImageAtAnAbsolutePath", {}, puzzle(panel(R"({"type": "Image", "sprite": {"shape": "png", "file": "/etc/passwd"}})")),
     {"LEVELS/Bad.json", "Image.sprite", "leaves the assets folder"}},
    {"IncludeOutsideTheAssets", {}, puzzle(R"({"template": "PREFABS/../../secret"})"),
     {"LEVELS/Bad.json", "Puzzle", "template", "leaves the assets folder"}},
    {"IncludesThatFanOut", fanOut(), puzzle(R"({"template": "PREFABS/F0"})"),
     {"expands to more than 100000 objects", "LEVELS/Bad.json > PREFABS/F0 > PREFABS/F1 > PREFABS/F2"}},
    // What a template may ask for is capped, with the place in the file named.
    {"TextLongerThanATemplateMayHold", {}, puzzle(panel(R"({"type": "Label", "text": ")" + std::string(5000, 'a') + R"("})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Label.text", "a text of 5,000 bytes is longer than the 4,096 a template may hold",
      "(at children[0].components[0].text)"}},
    {"PolygonOfMorePointsThanATemplateMayHold", {},
     puzzle(panel(R"({"type": "Image", "sprite": {"shape": "polygon", "points": [)" + points(129) + "]}}")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Image.sprite", "sprite points: a list of 129 items is longer than the 128",
      "(at children[0].components[0].sprite)"}},
    {"ListLongerThanATemplateMayHold", {}, puzzle(panel(R"({"type": "Probe", "tag": "inside", "counts": [)" + numbers(1025) + "]}")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Probe.counts", "a list of 1,025 items is longer than the 1,024"}},
    {"FontSizeBeyondItsRange", {}, puzzle(panel(R"({"type": "Label", "fontSize": 1e9})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Label.fontSize", "number 1000000000.0 is outside 1 to 1000",
      "(at children[0].components[0].fontSize)"}},
    {"CharacterLimitBeyondItsRange", {}, puzzle(panel(R"({"type": "InputField", "characterLimit": 2000000000})")),
     {"LEVELS/Bad.json", "InputField.characterLimit", "number 2000000000 is outside 0 to 4096"}},
    {"ParticleBurstBeyondItsRange", {}, puzzle(panel(R"({"type": "ParticleEffect", "burst": 2147483647})")),
     {"LEVELS/Bad.json", "ParticleEffect.burst", "number 2147483647 is outside 0 to 1000"}},
    {"TextArgumentLongerThanATemplateMayHold", {},
     puzzle(panel(R"({"type": "Button", "onClick": [{"target": "/", "method": "TakeText", "arg": ")" + std::string(4097, 'b') +
                  R"("}]})")),
     {"LEVELS/Bad.json", "Puzzle/Panel", "Button.onClick", "TakeText", "a text of 4,097 bytes",
      "(at children[0].components[0].onClick)"}},
    {"OverriddenTextLongerThanATemplateMayHold",
     {{"PREFABS/Badge", R"({"name": "Badge", "components": [{"type": "Label", "text": "base"}]})"}},
     puzzle(R"({"template": "PREFABS/Badge", "overrides": [{"path": ".", "type": "Label", "text": ")" + std::string(4097, 'c') +
            R"("}]})"),
     {"LEVELS/Bad.json", "Puzzle/Badge", "Label.text", "a text of 4,097 bytes", "(at children[0].overrides[0].text)"}},
    {"TooLongATextInsideAnInclude",
     {{"PREFABS/Wordy", R"({"name": "Wordy", "children": [{"name": "Inner", "components": [{"type": "Label", "text": ")" +
                            std::string(4097, 'd') + R"("}]}]})"}},
     puzzle(R"({"name": "Spacer"}, {"template": "PREFABS/Wordy"})"),
     {"PREFABS/Wordy.json", "Puzzle/Wordy/Inner", "Label.text", "(at children[0].components[0].text)"}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, BadTemplates, ::testing::ValuesIn(kBadCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Unlike the cases above, there is no file to read at all. The failure still has to come back as a
// false result with the resource's name, be logged once and leave the scene empty.
TEST_F(EngineTest, AMissingTemplateFileIsOneMessage) {
    const size_t lines = log.lines().size();
    const LoadResult r = loader.instantiate(*scene, "LEVELS/Absent");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("LEVELS/Absent"), std::string::npos) << r.error;
    EXPECT_EQ(log.lines().size(), lines + 1);
    EXPECT_EQ(scene->objectCount(), 0u);
}

// Opens the FIFO for writing after a while, so that a reader that blocks on
// it is set free (and its test fails) instead of hanging the suite.
struct FifoUnblocker {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Must stay the last member: members are built in this order, and the thread uses the mutex,
    // the condition and the flag as soon as it starts.
    std::thread thread;
    explicit FifoUnblocker(std::string path)
        : thread([this, path] {
              std::unique_lock lock(mutex);
              // Returns true as soon as finished is set, also when that happened before the wait
              // began; the pipe is then left alone. After three seconds without it the result is
              // false and the pipe gets opened.
              if (done.wait_for(lock, std::chrono::seconds(3), [this] { return finished; })) return;
              // Opening for writing lets a reader stuck in its own open go on. With O_NONBLOCK the
              // call fails at once if there is no reader, so this thread cannot hang in turn.
              const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
              // With the last writer gone the reader sees the end of the file instead of waiting
              // for data.
              if (fd >= 0) ::close(fd);
          }) {}
    // The order matters: set the flag, wake the thread, then join it. Without the join the thread
    // could touch members already destroyed, and destroying a std::thread that is still joinable
    // ends the program.
    ~FifoUnblocker() {
        {
            // Setting the flag under the mutex keeps the change from slipping in between the
            // thread's check and its sleep, where the notification would be lost and join would
            // wait out the three seconds.
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }
};

// A path that exists but is not a regular file must be refused with its kind named. The check has
// to come before a plain open, since opening a FIFO for reading blocks until it has a writer.
TEST_F(EngineTest, OnlyARegularFileIsReadAsATemplate) {
    // Folder.json is itself a folder here. The same call creates LEVELS, which mkfifo needs
    // because it makes no parent folders.
    std::filesystem::create_directories(scratch.path() + "/LEVELS/Folder.json/inside");
    const std::string fifo = scratch.path() + "/LEVELS/Pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    FifoUnblocker unblock(fifo);
    struct Case {
        const char* resource;
        const char* kind;
    };
    for (const Case& c : {Case{"LEVELS/Folder", "a folder"}, Case{"LEVELS/Pipe", "a FIFO"}}) {
        SCOPED_TRACE(c.resource);
        const size_t lines = log.lines().size();
        const LoadResult r = loader.instantiate(*scene, c.resource);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(std::string(c.resource) + ".json"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(std::string("is ") + c.kind + ", not a regular file"), std::string::npos) << r.error;
        EXPECT_EQ(log.lines().size(), lines + 1);
    }
    EXPECT_EQ(scene->objectCount(), 0u);
}

using GoodTemplates = EngineTest;

// Loads the same template twice under one holder, so the second round shows that the placement
// does not drift when the template is used again.
TEST_F(GoodTemplates, KeepTheirLocalPlacementUnderAParent) {
    scratch.write("PREFABS/Card", R"({
        "name": "Card",
        "rect": {"pos": [120, -40], "size": [300, 200], "rot": 15, "scale": [2, 0.5, 1], "z": 3,
                 "pivot": [0, 1]},
        "children": [{"name": "Fill", "rect": {"stretch": true}},
                     {"name": "Corner", "rect": {"anchor": [1, 0], "pos": [-10, 10], "size": [20, 20]}}]})");
    GameObject& holder = scene->create("Holder");
    holder.rect.anchoredPosition = {500, 250};
    holder.rect.sizeDelta = {800, 800};
    for (int round = 0; round < 2; ++round) {
        const LoadResult r = loader.instantiate(*scene, "PREFABS/Card", holder.id());
        ASSERT_TRUE(r) << r.error;
        GameObject& card = *scene->get(r.root);
        EXPECT_EQ(card.parent(), holder.id());
        EXPECT_EQ(card.rect.anchoredPosition, (Vec2{120, -40}));
        EXPECT_EQ(card.rect.sizeDelta, (Vec2{300, 200}));
        EXPECT_EQ(card.rect.rotation, 15.f);
        EXPECT_EQ(card.rect.localScale, (Vec3{2, 0.5f, 1}));
        EXPECT_EQ(card.rect.pivot, (Vec2{0, 1}));
        // Placed from the holder's centre, carried into world space.
        const Vec3 w = card.worldPosition();
        // 500 + 120 = 620, and below it 250 - 40 = 210; the card's own rotation and scale act
        // about its pivot and do not move it.
        EXPECT_FLOAT_EQ(w.x, 620.f);
        EXPECT_FLOAT_EQ(w.y, 210.f);
        EXPECT_FLOAT_EQ(w.z, 3.f);
        GameObject* fill = scene->find("Fill", card.id());
        ASSERT_NE(fill, nullptr);
        // Stretching takes the parent's size of 300 by 200 as it is; the card's scale of 2 and 0.5
        // does not enter a size.
        EXPECT_EQ(fill->size(), (Vec2{300, 200}));
        // Measured from the card's bottom-right corner, pos [-10, 10] gives x = 300 - 10 and y =
        // -200 + 10.
        GameObject* corner = scene->find("Corner", card.id());
        ASSERT_NE(corner, nullptr);
        // The card's bottom-right corner is at (300, -200) from its top-left pivot.
        EXPECT_EQ(corner->localPosition(), (Vec2{290, -190}));
    }
    EXPECT_EQ(holder.childCount(), 2u);
    // The holder and two cards of three objects each: 1 + 2 * 3.
    EXPECT_EQ(scene->objectCount(), 7u);
}

// Paths without a leading "/" start at the template's root, not at the object that holds them:
// Body's binding names "Pic" and gets Puzzle/Pic. Targets may come later in the text than the
// reference to them, as Inner and Pic do, so a reference can only be resolved once its target
// exists.
TEST_F(GoodTemplates, FieldsAndReferencesLand) {
    scratch.write("LEVELS/Good", R"({
        "name": "Puzzle",
        "components": [{"type": "Probe", "tag": "root", "buddy": "Body/Inner"}],
        "children": [
          {"name": "Body", "active": false,
           "components": [{"type": "Label", "text": "Hello", "fontSize": 72, "color": "#FF000080", "align": "left"},
                          {"type": "Button", "onClick": [{"target": "/", "method": "TakeImage", "arg": "Pic"},
                                                         {"method": "TakeInt", "arg": 5}]}],
           "children": [{"name": "Inner"}]},
          {"name": "Pic", "components": [{"type": "Image", "sprite": "circle", "fillAmount": 0.25, "enabled": false}]}
        ]})");
    const LoadResult r = loader.instantiate(*scene, "LEVELS/Good");
    ASSERT_TRUE(r) << r.error;
    GameObject* body = scene->find("Puzzle/Body");
    GameObject* inner = scene->find("Puzzle/Body/Inner");
    GameObject* pic = scene->find("Puzzle/Pic");
    ASSERT_TRUE(body && inner && pic);
    // The inactive Body is still found by path, and its fields and bindings can still be used.
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(scene->getComponent<Probe>(r.root)->buddy, inner->id());
    const Label* label = body->get<Label>();
    EXPECT_EQ(label->text, "Hello");
    EXPECT_EQ(label->fontSize, 72.f);
    // The last two digits are the alpha: 80 in hex is 128.
    EXPECT_EQ(to8(label->color), (Rgba8{255, 0, 0, 128}));
    EXPECT_EQ(label->align, HAlign::Left);
    const Image* image = pic->get<Image>();
    EXPECT_EQ(image->sprite.kind, Sprite::Kind::Circle);
    EXPECT_EQ(image->fillAmount, 0.25f);
    EXPECT_FALSE(image->enabled);
    // The bindings call through: the image argument and the default target "/".
    invokeBindings(*scene, body->get<Button>()->onClick);
    const Probe* root = scene->getComponent<Probe>(r.root);
    ASSERT_EQ(root->calls.size(), 2u);
    // TakeImage wants a component, yet the template names the object Pic; its Image is found from
    // that, and the probe records the image's object.
    EXPECT_EQ(root->calls[0].arg, Arg(pic->id()));
    EXPECT_EQ(root->calls[1].arg, Arg(5));
}

// Badge is included twice with different changes, then loaded alone. "Star" is looked up within
// the template it is written in, so each copy can find its own. A leading "/" means the root of
// the outermost template: "/First/Star" reaches from Second into First, and the button's "/" is
// Menu when Badge is included but Badge itself when loaded alone.
TEST_F(GoodTemplates, IncludesTakeOverridesAndKeepTheirOwnReferences) {
    scratch.write("PREFABS/Badge", R"({
        "name": "Badge", "rect": {"size": [200, 80], "pos": [7, 7]},
        "components": [{"type": "Label", "text": "base"},
                       {"type": "Probe", "tag": "badge", "buddy": "Star"},
                       {"type": "Button", "onClick": [{"target": "/", "method": "Ping"}]}],
        "children": [{"name": "Star"}]})");
    scratch.write("LEVELS/Menu", R"({
        "name": "Menu", "components": [{"type": "Probe", "tag": "menu"}],
        "children": [
          {"template": "PREFABS/Badge", "name": "First", "rect": {"pos": [0, 100]},
           "overrides": [{"path": ".", "type": "Label", "text": "one"}]},
          {"template": "PREFABS/Badge", "name": "Second",
           "overrides": [{"path": ".", "type": "Label", "text": "two", "fontSize": 30},
                         {"path": ".", "type": "Probe", "tag": "second", "buddy": "/First/Star"}],
           "children": [{"name": "Extra"}]}
        ]})");
    const LoadResult r = loader.instantiate(*scene, "LEVELS/Menu");
    ASSERT_TRUE(r) << r.error;
    GameObject* first = scene->find("Menu/First");
    GameObject* second = scene->find("Menu/Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->get<Label>()->text, "one");
    EXPECT_EQ(second->get<Label>()->text, "two");
    EXPECT_EQ(second->get<Label>()->fontSize, 30.f);
    EXPECT_EQ(first->rect.anchoredPosition, (Vec2{0, 100})) << "the include's rect on top of the template's";
    // The include gives only pos, so the size stays as the template has it.
    EXPECT_EQ(first->rect.sizeDelta, (Vec2{200, 80}));
    EXPECT_EQ(second->rect.anchoredPosition, (Vec2{7, 7}));
    ASSERT_NE(scene->find("Menu/Second/Extra"), nullptr);
    // Each copy's relative reference is to its own child; an override may point across.
    EXPECT_EQ(first->get<Probe>()->buddy, scene->find("Menu/First/Star")->id());
    EXPECT_EQ(second->get<Probe>()->tag, "second");
    EXPECT_EQ(second->get<Probe>()->buddy, scene->find("Menu/First/Star")->id());
    // "/" is the outermost template's root.
    invokeBindings(*scene, first->get<Button>()->onClick);
    EXPECT_EQ(journal.count("call menu Ping"), 1);

    // The template itself is unchanged by the overrides.
    const LoadResult alone = loader.instantiate(*scene, "PREFABS/Badge");
    // Loaded after the two includes, so a text or name that an override had changed in the kept
    // template would show here.
    ASSERT_TRUE(alone) << alone.error;
    EXPECT_EQ(scene->get(alone.root)->get<Label>()->text, "base");
    EXPECT_EQ(scene->get(alone.root)->name, "Badge");
    invokeBindings(*scene, scene->get(alone.root)->get<Button>()->onClick);
    // First's probe is also tagged "badge", so a count of 1 shows too that its click above went to
    // the menu and not to itself.
    EXPECT_EQ(journal.count("call badge Ping"), 1);
}

// A failed check names the file and the unknown field, as a load would, and leaves no object in
// the scene.
TEST_F(GoodTemplates, ValidateFailsWithTheLoadersMessage) {
    scratch.write("LEVELS/Odd", R"({"name": "S", "components": [{"type": "Probe", "wobble": 1}]})");
    const Status checked = loader.validate(*scene, "LEVELS/Odd");
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.why().find("LEVELS/Odd.json"), std::string::npos) << checked.why();
    EXPECT_NE(checked.why().find("wobble"), std::string::npos) << checked.why();
    EXPECT_EQ(scene->objectCount(), 0u);
}

// A good template passes and is gone again at once: the count is 0 before any frame runs, and the
// frame after that shows that no start of the probe was left queued.
TEST_F(GoodTemplates, ValidateLeavesNothingBehind) {
    scratch.write("LEVELS/Small", R"({"name": "S", "components": [{"type": "Probe", "tag": "s"}],
                                      "children": [{"name": "A"}, {"name": "B"}]})");
    const Status checked = loader.validate(*scene, "LEVELS/Small");
    EXPECT_TRUE(checked) << checked.why();
    EXPECT_EQ(scene->objectCount(), 0u);
    frames(1);
    EXPECT_EQ(journal.countPrefix("Start s"), 0);
}

// Text has no file, so the name given by the caller takes its place in the message, followed by
// the object's path.
TEST_F(GoodTemplates, TheTextFormNamesItsSourceInMessages) {
    const LoadResult r = loader.instantiateText(*scene, "inline", R"({"name": "X", "rect": {"spin": 3}})");
    EXPECT_FALSE(r);
    // rfind from position 0 can only match at the beginning, so this asks whether the message
    // starts with the source and the object.
    EXPECT_EQ(r.error.rfind("inline: X:", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("spin"), std::string::npos);
    EXPECT_EQ(scene->objectCount(), 0u);
}

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

// A template stays parsed for the next use until it is let go of; the next
// use after that reads the file again (the main scene is let go of once made).
TEST_F(GoodTemplates, AForgottenTemplateIsReadAgainOnItsNextUse) {
    scratch.write("PREFABS/Sign", R"({"name": "Old"})");
    ASSERT_TRUE(loader.instantiate(*scene, "PREFABS/Sign"));
    // The change on disk goes unnoticed as long as the parsed template is kept, so the next load
    // still gives Old.
    scratch.write("PREFABS/Sign", R"({"name": "New"})");
    const LoadResult kept = loader.instantiate(*scene, "PREFABS/Sign");
    ASSERT_TRUE(kept);
    EXPECT_EQ(scene->get(kept.root)->name, "Old") << "read again without being let go of";
    loader.forget("PREFABS/Sign");
    // Forgetting a template that was never loaded must do no harm to the load that follows.
    loader.forget("PREFABS/NeverLoaded");
    const LoadResult fresh = loader.instantiate(*scene, "PREFABS/Sign");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(scene->get(fresh.root)->name, "New");
}

}  // namespace
}  // namespace qw::test
