// One software-rendered frame of a busy 1080 x 1920 scene: 500 objects of
// every kind the renderer draws, on an offscreen window.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "backends/sdl/sdl_renderer.h"
#include "engine/ui/widgets.h"

namespace qw {
namespace {

class Window {
public:
    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("bench", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    ~Window() {
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Renderer* renderer() const { return sdl_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

// The offscreen window and a scene of its size with one canvas, which every
// benchmark here fills and draws; without a renderer the benchmark is skipped.
class Stage {
public:
    explicit Stage(benchmark::State& state) : scene_(log_, nullptr) {
        if (!window_.renderer()) state.SkipWithError("no offscreen software renderer");
        scene_.camera().setScreenSize(1080, 1920);
        canvas_ = &scene_.create("Canvas");
        canvas_->add<Canvas>();
        canvas_->rect.sizeDelta = {1080, 1920};
    }
    bool ok() const { return window_.renderer() != nullptr; }
    Scene& scene() { return scene_; }
    GameObject& canvas() { return *canvas_; }
    // One frame drawn first to fill the caches (the steady state is what a
    // frame costs), then one a loop of `state`, `change` before each.
    void frames(benchmark::State& state, const std::function<void()>& change = {}) {
        SdlRenderer renderer(log_, window_.renderer(), QW_SOURCE_ASSETS);
        draw(renderer);
        for (auto _ : state) {
            if (change) change();
            draw(renderer);
        }
    }

private:
    void draw(SdlRenderer& renderer) {
        renderer.draw(scene_);
        SDL_RenderFlush(window_.renderer());  // SDL queues draws; this is when the pixels are made
    }

    Window window_;
    Log log_;
    Scene scene_;
    GameObject* canvas_ = nullptr;
};

// 500 objects under one canvas: shapes, lines, labels (some with emoji) and
// emoji images, spread over the screen, a few turned or mirrored.
std::vector<Label*> buildScene(Scene& scene, GameObject& canvas) {
    uint32_t rng = 12345;
    auto next = [&] {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) / float(1 << 24);
    };
    static const Sprite::Kind kShapes[] = {Sprite::Kind::Rect, Sprite::Kind::RoundRect, Sprite::Kind::Circle,
                                           Sprite::Kind::Polygon, Sprite::Kind::Line};
    static const char* kEmoji[] = {"🍎", "🐱", "⭐", "💡", "🇫🇷"};
    std::vector<Label*> labels;
    for (int i = 0; i < 500; ++i) {
        GameObject& o = scene.create("Item" + std::to_string(i), canvas.id());
        o.rect.anchoredPosition = {(next() - 0.5f) * 1000, (next() - 0.5f) * 1800};
        o.rect.sizeDelta = {60 + next() * 240, 40 + next() * 160};
        if (i % 10 == 0) o.rect.rotation = next() * 360;
        if (i % 17 == 0) o.rect.localScale = {-1, 1, 1};
        const int kind = i % 10;
        if (kind < 5) {
            Image& img = o.add<Image>();
            img.sprite.kind = kShapes[i % 5];
            img.sprite.radius = 20;
            img.sprite.points = {{0, 0}, {1, 0.3f}, {0.6f, 0.5f}, {1, 1}, {0, 0.8f}};
            img.sprite.outline = i % 7 == 0;
            img.color = Color{next(), next(), next(), i % 3 == 0 ? 0.7f : 1.f};
        } else if (kind < 8) {
            Label& l = o.add<Label>();
            l.text = i % 3 == 0 ? "Tap the " + std::string(kEmoji[i % 5]) : "Puzzle " + std::to_string(i);
            l.fontSize = 28 + static_cast<float>(i % 4) * 12;
            labels.push_back(&l);
        } else {
            Image& img = o.add<Image>();
            img.sprite.kind = Sprite::Kind::Emoji;
            img.sprite.emoji = kEmoji[i % 5];
        }
    }
    return labels;
}

void renderFrames(benchmark::State& state, bool freshText) {
    Stage stage(state);
    if (!stage.ok()) return;
    const std::vector<Label*> labels = buildScene(stage.scene(), stage.canvas());
    int frame = 0;
    stage.frames(state, [&] {
        if (freshText)
            for (Label* l : labels) l->text = "Score " + std::to_string(frame * 1000 + static_cast<int>(l->fontSize));
        ++frame;
    });
    state.counters["objects"] = static_cast<double>(stage.scene().objectCount());
}

void BM_RenderFrame500(benchmark::State& state) { renderFrames(state, false); }
// Every label's text changes every frame, as in a run of counting labels:
// nothing of the text can come from the caches.
void BM_RenderFrame500FreshText(benchmark::State& state) { renderFrames(state, true); }

BENCHMARK(BM_RenderFrame500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame500FreshText)->Unit(benchmark::kMillisecond);

// One label of `state.range(0)` characters (words of five letters) over the
// whole screen, wrapped, drawn again and again with nothing changing: what a
// frame costs once the text has been laid out.
void renderLongLabel(benchmark::State& state, bool shrink, bool changing = false) {
    Stage stage(state);
    if (!stage.ok()) return;
    GameObject& o = stage.scene().create("Text", stage.canvas().id());
    o.rect.sizeDelta = {1000, 1800};
    Label& l = o.add<Label>();
    l.fontSize = 30;
    l.shrinkToFit = shrink;
    const auto n = static_cast<size_t>(state.range(0));
    while (l.text.size() < n) l.text += "words ";
    l.text.resize(n);
    int frame = 0;
    stage.frames(state, [&] {
        if (changing) l.text[static_cast<size_t>(frame++) % n] = 'x';
    });
    state.counters["characters"] = static_cast<double>(n);
}
void BM_RenderLongLabel(benchmark::State& state) { renderLongLabel(state, false); }
void BM_RenderLongLabelShrinking(benchmark::State& state) { renderLongLabel(state, true); }
// A letter of the text changes every frame: each frame lays it out afresh,
// what one change of a long text costs.
void BM_RenderLongLabelChanging(benchmark::State& state) { renderLongLabel(state, false, true); }
void BM_RenderLongLabelShrinkingChanging(benchmark::State& state) { renderLongLabel(state, true, true); }
BENCHMARK(BM_RenderLongLabel)->Arg(100)->Arg(1000)->Arg(4096)->Arg(16384)->Arg(65536)->Arg(262144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLongLabelChanging)->Arg(100)->Arg(1000)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLongLabelShrinkingChanging)->Arg(100)->Arg(1000)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLongLabelShrinking)->Arg(100)->Arg(1000)->Arg(4096)->Arg(16384)->Arg(65536)->Arg(262144)->Unit(benchmark::kMillisecond);

// A star-like polygon of `state.range(0)` points filling a 900 x 900 box.
void BM_RenderPolygon(benchmark::State& state) {
    Stage stage(state);
    if (!stage.ok()) return;
    GameObject& o = stage.scene().create("Shape", stage.canvas().id());
    o.rect.sizeDelta = {900, 900};
    Image& img = o.add<Image>();
    img.sprite.kind = Sprite::Kind::Polygon;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float r = i % 2 ? 0.5f : 0.35f;
        img.sprite.points.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
    stage.frames(state);
    state.counters["points"] = n;
}
BENCHMARK(BM_RenderPolygon)->Arg(16)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
