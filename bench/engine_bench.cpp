// The engine's hot paths without rendering: instantiating a 200-object
// template, and one frame (handlers, sequences, tweens, delayed calls) of a
// 500-object scene.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/ui/widgets.h"
#include "platform/platform.h"

namespace qw {
namespace {

// A controller-like component: bindings call it, it turns its object each frame.
class Spinner : public Component {
public:
    // The template's root names this type as "Spinner" in its JSON, so the spelling here and in
    // benchTemplate() must stay the same.
    static constexpr const char* kTypeName = "Spinner";
    std::string_view typeName() const override { return kTypeName; }
    bool wantsUpdate() const override { return true; }
    // The turn scales with the frame's time: at the 1/120 s that BM_Frame500 passes, 30 * 1/120
    // adds 0.25 a frame.
    void Update() override { gameObject().rect.rotation += 30 * scene().deltaTime(); }
    void OnPress(int n) { presses += n; }
    void changeAlpha(float a) { alpha = a; }
    const MethodTable* methods() const override {
        // The string is the name that the template's onClick bindings call, "OnPress" on target
        // "/", the root that carries the Spinner. The table is a function-local static, built on
        // the first call and shared by every Spinner.
        static const MethodTable t{bind<&Spinner::OnPress>("OnPress"), bind<&Spinner::changeAlpha>("changeAlpha")};
        return &t;
    }
    static const FieldTable& Fields() {
        // The keys are the ones the template's Spinner sets, "speed" as a number and "target" as
        // the object path "Row0/Key0", so loading covers both a plain value and a reference.
        static const FieldTable t({field("speed", &Spinner::speed), field("target", &Spinner::target)});
        return t;
    }
    float speed = 1;
    ObjectId target;
    int presses = 0;
    float alpha = 1;
};

// A temporary assets folder that lives as long as the object. The benchmarks declare it before
// their Rig, so the engine is destroyed first and the folder goes last.
class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qw-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, which is why it gets the string's own writable
        // buffer; dir_ takes the finished name only on success.
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~ScratchAssets() {
        std::error_code ec;
        // The error_code overload reports a failed removal in ec, where the other one would throw
        // out of a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would remove the same folder in its own destructor, while the first object still uses
    // it.
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
    void write(const std::string& resource, const std::string& text) const {
        // A resource name may hold folders: "LEVELS/Bench" becomes LEVELS/Bench.json under dir_,
        // and its parent is created first.
        const auto file = std::filesystem::path(dir_) / (resource + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before a loader opens it.
        std::ofstream(file) << text;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// A puzzle-sized template of exactly 200 objects: a root with a controller,
// 9 rows of 21 widgets (images, labels, buttons with bindings and captions),
// and two included prefabs with overrides.
std::string benchTemplate() {
    std::string rows;
    // Tracks by hand how many objects the JSON will make, starting with the root: 1 + 9 rows * 21
    // + 2 badges * 5 = 200. A change to any node's children has to change its count as well.
    int count = 1;
    for (int r = 0; r < 9; ++r) {
        std::string kids;
        for (int k = 0; k < 20; ++k) {
            const std::string pos = "[" + std::to_string(k * 48 - 480) + ", " + std::to_string(r * -10) + "]";
            std::string node;
            // With the extra ++k below, k runs 0, 2, 3, 4, 6, 7 and so on to 19. Each four slots
            // give a key with its caption, a dot and a text, four objects, so a row holds 5 * 4 =
            // 20 and itself.
            if (k % 4 == 0) {
                node = R"({"name": "Key)" + std::to_string(k) + R"(", "rect": {"pos": )" + pos +
                       R"(, "size": [90, 90]}, "components": [{"type": "Image", "color": "#3366CCFF",
                         "sprite": {"shape": "roundrect", "radius": 12}},
                         {"type": "Button", "onClick": [{"target": "/", "method": "OnPress", "arg": )" +
                       std::to_string(k) + R"(}]}],
                       "children": [{"name": "Caption", "rect": {"stretch": true},
                         "components": [{"type": "Label", "text": ")" + std::to_string(k) +
                       R"(", "fontSize": 40, "color": "#FFFFFF"}]}]})";
                count += 2;
                ++k;  // the caption takes a slot
            } else if (k % 4 == 1 || k % 4 == 2) {
                node = R"({"name": "Dot)" + std::to_string(k) + R"(", "rect": {"pos": )" + pos +
                       R"(, "size": [40, 40], "rot": 15},
                       "components": [{"type": "Image", "color": [1, 0.5, 0.25, 1], "sprite": "circle"},
                                      {"type": "BoxCollider2D"}]})";
                ++count;
            } else {
                node = R"({"name": "Text)" + std::to_string(k) + R"(", "rect": {"pos": )" + pos +
                       R"(, "size": [200, 60]}, "components": [{"type": "Label", "text": "Row text",
                         "align": "left", "valign": "top", "fontSize": 32}]})";
                ++count;
            }
            kids += (kids.empty() ? "" : ",") + node;
        }
        rows += (rows.empty() ? "" : ",") + std::string(R"({"name": "Row)") + std::to_string(r) +
                R"(", "rect": {"anchor": [0.5, 1], "pos": [0, )" + std::to_string(-200 - r * 150) +
                R"(], "size": [1000, 120]}, "components": [{"type": "Image", "color": "#00000010"}],
                "children": [)" + kids + "]}";
        ++count;
    }
    // The template name must match the resource the benchmarks write, and the override's path
    // "Label" a child of kBadge. The inactive badge counts as five objects too.
    std::string children = rows + "," +
        R"({"template": "PREFABS/Badge", "name": "Right", "overrides": [{"path": "Label", "type": "Label", "text": "Right!"}]},
           {"template": "PREFABS/Badge", "name": "Wrong", "active": false})";
    count += 2 * 5;  // each badge and its four children
    // Fills up to 200 if the rows are made smaller; at the present sizes count is already 200 and
    // nothing is added. A larger total is not trimmed here but fails the check in
    // BM_InstantiateTemplate200.
    for (int i = count; i < 200; ++i) children += R"(, {"name": "Spacer)" + std::to_string(i) + R"("})";
    return R"({"name": "Puzzle", "rect": {"stretch": true},
      "components": [{"type": "Spinner", "speed": 2, "target": "Row0/Key0"}],
      "children": [)" + children + "]}";
}

const char* kBadge = R"({"name": "Badge", "rect": {"size": [300, 300]},
  "components": [{"type": "Image", "sprite": {"shape": "emoji", "emoji": "\u2705"}}],
  "children": [{"name": "Label", "components": [{"type": "Label", "text": "Badge"}]},
               {"name": "A"}, {"name": "B"}, {"name": "C", "components": [{"type": "ParticleEffect"}]}]})";

// The member order matters: the engine is built from the log and the platform, so they come before
// it and are destroyed after it.
struct Rig {
    explicit Rig(const std::string& assets) : engine(log, platform, assets) {
        log.setEchoLevel(LogLevel::Error);
        // Registered before any template is loaded, since the JSON refers to Spinner by name. The
        // fresh loaders of the FromDisk benchmark are given this same registry.
        engine.types().add<Spinner>();
    }
    Log log;
    Platform platform;
    Engine engine;
};

void BM_InstantiateTemplate200(benchmark::State& state) {
    ScratchAssets assets;
    assets.write("LEVELS/Bench", benchTemplate());
    assets.write("PREFABS/Badge", kBadge);
    Rig rig(assets.dir());
    Scene& scene = rig.engine.scene();
    {  // parsed once and checked: the game loads each template from the cache after the first time
        const LoadResult r = rig.engine.loader().instantiate(scene, "LEVELS/Bench");
        if (!r || scene.objectCount() != 200) {
            state.SkipWithError(("template: " + r.error + " objects " + std::to_string(scene.objectCount())).c_str());
            return;
        }
        // Empties the scene again, so that the timed loop starts without the 200 objects of the
        // check.
        scene.destroyImmediate(r.root);
        scene.freeDestroyed();
    }
    for (auto _ : state) {
        const LoadResult r = rig.engine.loader().instantiate(scene, "LEVELS/Bench");
        benchmark::DoNotOptimize(r.root);
        // Only the instantiation is measured; the clean-up runs with the clock stopped and keeps
        // the scene from growing with each iteration.
        state.PauseTiming();
        scene.destroyImmediate(r.root);
        scene.freeDestroyed();
        state.ResumeTiming();
    }
    state.counters["objects"] = 200;
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

// The same, with reading and parsing the files each time (a fresh loader).
void BM_InstantiateTemplate200FromDisk(benchmark::State& state) {
    ScratchAssets assets;
    assets.write("LEVELS/Bench", benchTemplate());
    assets.write("PREFABS/Badge", kBadge);
    Rig rig(assets.dir());
    Scene& scene = rig.engine.scene();
    for (auto _ : state) {
        // Built inside the timed part so that no parsed template carries over from the iteration
        // before. Its destructor runs at the end of the body, after ResumeTiming, and is timed
        // too.
        TemplateLoader fresh(assets.dir(), rig.engine.types());
        const LoadResult r = fresh.instantiate(scene, "LEVELS/Bench");
        benchmark::DoNotOptimize(r.root);
        state.PauseTiming();
        scene.destroyImmediate(r.root);
        scene.freeDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate200FromDisk)->Unit(benchmark::kMicrosecond);

// Never finishes by itself. The coroutine keeps the reference, not a copy, so the counter must
// outlive every frame that resumes it.
Sequence everyFrame(int& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

// A 500-object scene: a canvas, 20 panels of 24 widgets nested up to four
// deep, 50 turning handlers (plus the receivers of the value tweens) and 120
// endless tweens of every kind. Returns the turning handlers.
std::vector<ComponentId> buildFrameScene(Scene& scene) {
    std::vector<ComponentId> spinners;
    // This reference is used for its id through all the later create calls, so it relies on the
    // scene not moving its objects as it grows.
    GameObject& canvas = scene.create("Canvas");
    canvas.add<Canvas>();
    canvas.rect.sizeDelta = {1080, 1920};
    int made = 1, handlers = 0, tweens = 0;
    // A full panel is 25 objects, itself and 24 widgets. After the canvas and 19 panels made is
    // 476; the twentieth gets 23 widgets and reaches 500.
    for (int p = 0; p < 20 && made < 500; ++p) {
        GameObject& panel = scene.create("Panel" + std::to_string(p), canvas.id());
        panel.rect.anchoredPosition = {0, 900.f - p * 90};
        panel.rect.sizeDelta = {1000, 80};
        panel.add<Image>();
        ++made;
        ObjectId parent = panel.id();
        for (int w = 0; w < 24 && made < 500; ++w, ++made) {
            GameObject& o = scene.create("W" + std::to_string(w), parent);
            o.rect.anchoredPosition = {w * 40.f - 480, 0};
            o.rect.sizeDelta = {36, 36};
            if (w % 3 == 0) o.add<Image>().sprite.kind = Sprite::Kind::Circle;
            if (w % 3 == 1) o.add<Label>().text = "x";
            if (w % 3 == 2) o.add<Button>();
            // W5, W11 and W17 each become the parent of the next six: W0 to W5 hang on the panel,
            // W6 to W11 on W5, and so on.
            if (w % 6 == 5) parent = o.id();  // nest the next ones a level deeper
            // Twelve even widgets a panel: four panels give 48 spinners and the fifth the last
            // two. Tweens go to odd widgets, so a turning handler and a tween never share an
            // object.
            if (handlers < 50 && w % 2 == 0) {
                spinners.push_back(o.add<Spinner>().id());
                ++handlers;
            }
            // Widgets 1, 5, 9, 13, 17 and 21 of each panel, 6 * 20 = 120. The short last panel
            // ends at W22 and still has all six.
            if (tweens < 120 && w % 4 == 1) {
                TweenDef d;
                d.target = o.id();
                // Kind, duration and curve cycle with periods 5, 7 and 4, which repeat together
                // only after 140, so no two of the 120 tweens have the same three. Durations run
                // from 0.5 to 1.1.
                d.kind = static_cast<TweenKind>(tweens % 5);
                d.to = {1.5f, 1.5f, 45};
                d.from = 0;
                d.duration = 0.5f + (tweens % 7) * 0.1f;
                d.pingPong = true;
                d.curve = static_cast<Curve>(tweens % 4);
                if (d.kind == TweenKind::Value) {
                    // A value tween needs a receiver, so its object gets a Spinner of its own,
                    // which is left out of the returned list.
                    d.onUpdate = valueCall<&Spinner::changeAlpha>(o.add<Spinner>());
                }
                scene.tween(d);
                ++tweens;
            }
        }
    }
    while (made < 500) {
        scene.create("Extra", canvas.id());
        ++made;
    }
    return spinners;
}

// Times one engine frame with a fixed step of 1/120 s, so the work does not depend on how fast the
// machine runs. The scene is built in code and the assets folder stays empty.
void BM_Frame500(benchmark::State& state) {
    ScratchAssets assets;
    Rig rig(assets.dir());
    Scene& scene = rig.engine.scene();
    const std::vector<ComponentId> spinners = buildFrameScene(scene);
    scene.runStarts();
    // Ten sequences that step every frame, and two delayed calls due each frame.
    int steps = 0;
    for (int i = 0; i < 10; ++i) scene.startSequence(spinners[i], everyFrame(steps));
    rig.engine.frame(1.f / 120);  // settle: every tween has begun
    if (scene.objectCount() != 500 || scene.tweens().count() != 120) state.SkipWithError("not the scene meant");
    // Bound once, outside the loop, so that looking up the component is not timed. The argument 0
    // leaves presses unchanged however many iterations run.
    const Call press20 = call<&Spinner::OnPress>(*scene.get<Spinner>(spinners[20]), 0);
    const Call press30 = call<&Spinner::OnPress>(*scene.get<Spinner>(spinners[30]), 0);
    for (auto _ : state) {
        // Queued anew in each iteration, so the measured time includes scheduling the two calls as
        // well as running them.
        scene.invoke(press20, 0);
        scene.invoke(press30, 0);
        rig.engine.frame(1.f / 120);
    }
    benchmark::DoNotOptimize(steps);
    // Read after the loop: a value below 120 would show that tweens had ended during the run.
    state.counters["tweens"] = static_cast<double>(scene.tweens().count());
}
BENCHMARK(BM_Frame500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
