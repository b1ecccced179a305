// Small fixtures for the engine's tests: a Probe component that writes its
// lifecycle and every call it receives into a Journal, a scene with a template
// loader over a scratch folder, and helpers to step frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/template/fields.h"
#include "engine/template/loader.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"
#include "platform/platform.h"

namespace qw::test {

namespace {
// Table rows print as their name in test output, not as raw bytes.
template <class Row>
    requires requires(const Row& r) { std::string(r.name); }
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}
}  // namespace

// What happened, in order: "Awake a", "Start a", "Update a@3", "call a Ping".
struct Journal {
    std::vector<std::string> lines;
    void note(std::string line) { lines.push_back(std::move(line)); }
    // Position of the first line equal to `line`, or -1.
    int indexOf(const std::string& line) const {
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    int countPrefix(const std::string& prefix) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

class Probe : public Component {
public:
    static constexpr const char* kTypeName = "Probe";
    std::string_view typeName() const override { return kTypeName; }

    Journal* journal = nullptr;
    std::string tag = "probe";
    ObjectId buddy;           // a reference a template may fill in
    bool updates = true;
    std::vector<int> counts;
    std::function<void(Probe&)> onStart;   // test hooks
    std::function<void(Probe&)> onUpdate;

    struct Call {
        std::string method;
        Arg arg;
        uint64_t frame = 0;
        double time = 0;
    };
    std::vector<Call> calls;

    void Awake() override { note("Awake " + tag); }
    void Start() override {
        note("Start " + tag);
        if (onStart) onStart(*this);
    }
    bool wantsUpdate() const override { return updates; }
    void Update() override {
        note("Update " + tag + "@" + std::to_string(scene().frameCount()));
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { note("OnDestroy " + tag); }

    void Ping() { record("Ping", {}); }
    void TakeFloat(float v) { record("TakeFloat", v); }
    void TakeAlpha(float v) { record("TakeAlpha", v); }
    void TakeInt(int v) { record("TakeInt", v); }
    void TakeText(std::string v) { record("TakeText", std::move(v)); }
    void TakeObject(ObjectId v) { record("TakeObject", v); }
    void TakeImage(Image* image) { record("TakeImage", image ? image->gameObjectId() : ObjectId{}); }

    const MethodTable* methods() const override {
        static const MethodTable table{
            bind<&Probe::Ping>("Ping"),           bind<&Probe::TakeFloat>("TakeFloat"),
            bind<&Probe::TakeAlpha>("TakeAlpha"),
            bind<&Probe::TakeInt>("TakeInt"),     bind<&Probe::TakeText>("TakeText"),
            bind<&Probe::TakeObject>("TakeObject"), bind<&Probe::TakeImage>("TakeImage")};
        return &table;
    }
    static const FieldTable& Fields() {
        static const FieldTable table({field("tag", &Probe::tag), field("buddy", &Probe::buddy),
                                       field("updates", &Probe::updates), field("counts", &Probe::counts)});
        return table;
    }

    std::vector<Call> callsTo(const std::string& method) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }

private:
    void note(const std::string& line) {
        if (journal) journal->note(line);
    }
    void record(const std::string& method, Arg arg) {
        calls.push_back({method, std::move(arg), scene().frameCount(), scene().time()});
        note("call " + tag + " " + method);
    }
};

// A scratch folder under the system temp folder, removed with the fixture.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qw-engine-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes assets-relative `resource` + ".json".
    void write(const std::string& resource, const std::string& text) const {
        const std::filesystem::path file = std::filesystem::path(path_) / (resource + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::string path_;
};

// A scene without a platform, the engine's widget types plus Probe, and a
// loader over a scratch folder.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : loader(scratch.path(), types) {
        log.setEchoLevel(LogLevel::Error);
        registerEngineComponents(types);
        types.add(Probe::kTypeName, {[this] {
                                         auto p = std::make_unique<Probe>();
                                         p->journal = &journal;
                                         return p;
                                     },
                                     &Probe::Fields()});
        scene = std::make_unique<Scene>(log, nullptr);
        scene->setTemplates(&loader);
    }

    Probe& probe(GameObject& o, const std::string& tag) {
        Probe& p = o.add<Probe>();
        p.journal = &journal;
        p.tag = tag;
        return p;
    }
    Probe& probeObject(const std::string& tag, ObjectId parent = {}) { return probe(scene->create(tag, parent), tag); }

    // Steps `n` frames of dt seconds.
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) scene->frame(dt);
    }

    Log log;
    Journal journal;
    ScratchDir scratch;
    ComponentTypes types;
    TemplateLoader loader;
    std::unique_ptr<Scene> scene;
};

// An engine (empty platform, no assets) with a full-screen canvas, buttons
// that count their presses, and taps through the touch tracker.
class UiTest : public ::testing::Test {
protected:
    UiTest() : engine(log, platform, "") {
        log.setEchoLevel(LogLevel::Error);
        GameObject& c = scene().create("Canvas");
        c.add<Canvas>();
        c.rect.sizeDelta = {Camera::kReferenceWidth, Camera::kReferenceHeight};
        canvas = c.id();
    }
    Scene& scene() { return engine.scene(); }

    struct Made {
        ObjectId id;
        Button* button;
        int* presses;
    };
    // A 200 x 100 button with an image, counting its presses.
    Made button(const std::string& name, Vec2 pos, ObjectId parent = {}) {
        GameObject& o = scene().create(name, parent.isNone() ? canvas : parent);
        o.rect.anchoredPosition = pos;
        o.rect.sizeDelta = {200, 100};
        o.add<Image>();
        Button& b = o.add<Button>();
        presses.push_back(std::make_unique<int>(0));
        int* count = presses.back().get();
        b.listeners.push_back([count] { ++*count; });
        return {o.id(), &b, count};
    }
    Vec2 screenOf(ObjectId id, Vec2 offset = {}) {
        GameObject* o = scene().get(id);
        const Vec3 w = o->worldPosition();
        const Vec3 s = scene().camera().worldToScreen({w.x + offset.x, w.y + offset.y, 0});
        return s.xy();
    }
    void step() { engine.frame(1.f / 60); }
    void tap(Vec2 at) {
        engine.touches().down(0, at);
        step();
        engine.touches().up(0, at);
        step();
    }

    Log log;
    Platform platform;
    Engine engine;
    ObjectId canvas;
    std::vector<std::unique_ptr<int>> presses;
};

}  // namespace qw::test
