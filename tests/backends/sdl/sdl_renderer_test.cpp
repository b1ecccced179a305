/*
 * Draws small scenes with SdlRenderer into a hidden window and judges them by the pixels read
 * back. A test builds objects through the RenderTest helpers, calls render(), then probes the
 * copied pixels with at(), pixelAt() or count(); probes see the last render, so a change to the
 * scene needs another one. Most probes are given in world coordinates, origin at the middle and y
 * up, and go through the scene's camera. Other tests count the lines the renderer logs or the text
 * layouts it performs, which pixels alone would not show.
 */
#include "backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <ostream>

#include <png.h>
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "support/png_read_back.h"
#include "support/test_support.h"

namespace qw {
namespace {

// The colour expected in the bars beside the canvas when the window has another shape.
constexpr Rgba8 kLetterbox{18, 18, 24, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// An offscreen window with the software renderer, a scene with a white
// full-canvas background, and pixel probes in world coordinates.
class RenderTest : public ::testing::Test {
protected:
    // gtest runs this once for each suite, and each fixture derived from this one is a suite of
    // its own, so video starts and stops around every group of tests.
    static void SetUpTestSuite() { ASSERT_EQ(test::startOffscreenVideo(), ""); }
    static void TearDownTestSuite() { test::stopOffscreenVideo(); }

    // The window is as large as the canvas, so one world unit is one pixel unless a test opens
    // another size.
    void SetUp() override { open(1080, 1920); }
    void TearDown() override { close(); }

    // Opens window, SDL renderer and game renderer in that order, each needing the one before, and
    // tells the camera the size. A test that wants another size calls close() first, or the
    // earlier window would be lost.
    void open(int w, int h) {
        window_ = SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(log, sdl_, assetsDir_);
        scene.camera().setScreenSize(w, h);
    }
    // Takes things down in the reverse order: the game renderer was given sdl_ and goes before it.
    // The pointers are cleared so that closing twice, or after a failed open(), does no harm.
    void close() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        sdl_ = nullptr;
        window_ = nullptr;
    }
    // Replaces the renderer with one that reads from another folder. The window, the scene and the
    // log stay as they were.
    void useAssets(const std::string& dir) {
        assetsDir_ = dir;
        renderer_ = std::make_unique<SdlRenderer>(log, sdl_, assetsDir_);
    }
    // Draws from a fresh assets folder holding one square PNG `side` pixels
    // across: green on the left half, blue on the right.
    ::testing::AssertionResult useHalvesPicture(const char* folder, const char* file, int side) {
        // One folder per test case: CTest runs the cases side by side, and one
        // must not read the picture while another writes it.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(folder) + "_" + info->name();
        // A parameterised test's name has a slash in it, which would make a nested folder.
        // IsSampledSmoothly/turned becomes IsSampledSmoothly_turned.
        std::replace(name.begin(), name.end(), '/', '_');
        const auto dir = std::filesystem::path(QW_TEST_BINARY_DIR) / name;
        std::filesystem::create_directories(dir);
        // The buffer starts zeroed, so the red channel needs no writing below.
        std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
                // With a side of 4, columns 0 and 1 are green and columns 2 and 3 blue.
                p[1] = x < side / 2 ? 200 : 0;
                p[2] = x < side / 2 ? 0 : 200;
                p[3] = 255;
            }
        png_image picture{};
        picture.version = PNG_IMAGE_VERSION;
        picture.width = static_cast<png_uint_32>(side);
        picture.height = static_cast<png_uint_32>(side);
        picture.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&picture, (dir / file).c_str(), 0, pixels.data(), 0, nullptr))
            return ::testing::AssertionFailure() << picture.message;
        useAssets(dir.string());
        return ::testing::AssertionSuccess();
    }

    // Creates the canvas and its white background on first use. Tests that build a root of their
    // own never call it and so get no background.
    GameObject& canvas() {
        if (!canvas_) {
            GameObject& c = scene.create("Canvas");
            c.add<Canvas>();
            c.rect.sizeDelta = {1080, 1920};
            // Must be set before the background is made: object() calls canvas() again, which
            // would otherwise create canvas after canvas without end.
            canvas_ = c.id();
            Image& bg = object("Background", {0, 0}, {1080, 1920}).add<Image>();
            bg.color = Color::white();
        }
        return *scene.get(canvas_);
    }
    // Creates a child of the given parent, or of the canvas when there is none. The canvas is
    // created first if need be, so the background comes before everything drawn over it.
    GameObject& object(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = scene.create(name, (parent ? *parent : canvas()).id());
        o.rect.anchoredPosition = pos;
        o.rect.sizeDelta = size;
        return o;
    }
    Image& image(const std::string& name, Vec2 pos, Vec2 size, Sprite::Kind kind, Color color) {
        Image& i = object(name, pos, size).add<Image>();
        i.sprite.kind = kind;
        i.color = color;
        return i;
    }
    Label& label(const std::string& name, Vec2 pos, Vec2 size, const std::string& text, GameObject* parent = nullptr) {
        Label& l = object(name, pos, size, parent).add<Label>();
        l.text = text;
        return l;
    }

    // Draws one frame and copies it out. The reference is to the fixture's own picture, which the
    // next call overwrites, so a test comparing two frames must keep its own copy of the first.
    const RgbaImage& render() {
        renderer_->draw(scene);
        EXPECT_TRUE(renderer_->readPixels(pixels_));
        return pixels_;
    }
    // Looks up the pixel under a world point. Rounding down, not toward zero, keeps a point just
    // left of the picture at column -1 instead of moving it into column 0.
    Rgba8 at(Vec2 world) const {
        const Vec3 s = scene.camera().worldToScreen({world.x, world.y, 0});
        return pixelAt(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
    Rgba8 pixelAt(int x, int y) const {
        // Probes may fall outside the picture; they get a default colour instead of reading past
        // the buffer.
        if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return {};
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(pixels_.width) + static_cast<size_t>(x)) * 4;
        return {pixels_.pixels[i], pixels_.pixels[i + 1], pixels_.pixels[i + 2], pixels_.pixels[i + 3]};
    }
    // Pixels inside a world rectangle that satisfy `test`.
    int count(Rect world, const std::function<bool(Rgba8)>& test) const {
        // Probes every second unit both ways, starting from the rectangle's lower left corner as y
        // points up. The result is about a quarter of the pixels: a 200 x 120 area has 6000
        // probes. Thresholds in the tests are in these probes.
        int n = 0;
        for (float y = world.y; y < world.y + world.h; y += 2)
            for (float x = world.x; x < world.x + world.w; x += 2) n += test(at({x, y}));
        return n;
    }
    // Dark in all three channels, which black text and its darker edge pixels are and a saturated
    // colour is not.
    static bool ink(Rgba8 p) { return p.r < 120 && p.g < 120 && p.b < 120; }
    // Judges by the spread between the strongest and weakest channel, so greys of any brightness
    // fail. The button red 231, 76, 60 has a spread of 171.
    static bool colourful(Rgba8 p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80;
    }
    int errorLines() const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this counts lines
        // that begin with the prefix.
        for (const auto& l : log.lines()) n += l.rfind("renderer:", 0) == 0;
        return n;
    }

    // Declared before the scene, which is constructed with it and must be destroyed before it.
    Log log;
    Scene scene{log, nullptr};
    std::unique_ptr<SdlRenderer> renderer_;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::string assetsDir_ = QW_SOURCE_ASSETS;
    ObjectId canvas_;
    RgbaImage pixels_;
};

// Lists the corners of a star in the unit square, counter-clockwise from the top, outer tips at
// radius 0.5 in turn with notches at the inner radius. For star(5, 0.2f) the corners are 36
// degrees apart: (0.5, 1), then about (0.38, 0.66).
std::vector<Vec2> star(int spikes, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < spikes * 2; ++i) {
        const float a = std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / spikes;
        const float r = i % 2 ? inner : 0.5f;
        out.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
    return out;
}

// Compares colour channels and ignores alpha.
bool near(Rgba8 p, Rgba8 q, int tolerance = 2) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

// The box spans x from -100 to 300 and y from -350 to -50. The corner probe (-95, -55) is 95 units
// both ways from the corner's centre (0, -150), about 134 away, so it lies outside the radius of
// 100.
TEST_F(RenderTest, ClearsTheCanvasAndFillsARoundRectWithItsRoundedCorners) {
    Image& box = image("Box", {100, -200}, {400, 300}, Sprite::Kind::RoundRect, Color::red());
    box.sprite.radius = 100;
    render();
    EXPECT_EQ(at({100, -200}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(at({100 - 190, -200}), (Rgba8{255, 0, 0, 255}));  // the middle of the left edge
    EXPECT_EQ(at({100 - 195, -200 + 145}), kWhite);             // inside the bounds, outside the rounded corner
    EXPECT_EQ(at({500, 900}), kWhite);
}

// One shape with the points that must be inked and those that must stay white. The points are
// fractions of the rectangle, so they read like the sprite's own.
struct ShapeCase {
    const char* name;
    Sprite sprite;
    float fill;
    std::vector<Vec2> filled;  // 0..1 across the 400 x 400 rectangle, y up
    std::vector<Vec2> empty;
};

// gtest finds this by its name and prints the case's name in failures instead of the bytes of the
// struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapePixels : public RenderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePixels, DrawsWhereTheShapeIs) {
    const ShapeCase& c = GetParam();
    Image& img = image("Shape", {0, 0}, {400, 400}, c.sprite.kind, Color::black());
    // Replaces the whole sprite, including the kind set a line above, so the outline, points and
    // line width of the case all arrive.
    img.sprite = c.sprite;
    img.fillAmount = c.fill;
    render();
    // Maps 0..1 to the rectangle centred on the origin: (0.5, 0.95) becomes (0, 180).
    auto world = [](Vec2 u) { return Vec2{-200 + 400 * u.x, -200 + 400 * u.y}; };
    for (Vec2 u : c.filled) EXPECT_EQ(at(world(u)), (Rgba8{0, 0, 0, 255})) << c.name << " at " << u.x << "," << u.y;
    for (Vec2 u : c.empty) EXPECT_EQ(at(world(u)), kWhite) << c.name << " at " << u.x << "," << u.y;
}

// Shorthand for the table below; kinds that take no points leave the list empty.
Sprite sprite(Sprite::Kind kind, std::vector<Vec2> points = {}, bool outline = false, float lineWidth = 8) {
    Sprite s;
    s.kind = kind;
    s.points = std::move(points);
    s.outline = outline;
    s.lineWidth = lineWidth;
    return s;
}

Sprite closedLine(std::vector<Vec2> points) {
    Sprite s = sprite(Sprite::Kind::Line, std::move(points), false, 20);
    s.closed = true;
    return s;
}

// The empty points sit where a simpler drawing would go wrong. The star's (0.5, 0.1) lies in the
// notch between its lower tips, which a convex fill would cover. The open and closed lines share
// their corners, and (0.3, 0.5) is the middle of the side from the last corner back to the first:
// blank in one, inked in the other. The outlines are 20 wide, so a point 40 inside the edge must
// be white.
INSTANTIATE_TEST_SUITE_P(
    Render, ShapePixels,
    ::testing::Values(
        ShapeCase{"circle", sprite(Sprite::Kind::Circle), 1, {{0.5f, 0.5f}, {0.02f, 0.5f}}, {{0.05f, 0.05f}}},
        ShapeCase{"circle_outline", sprite(Sprite::Kind::Circle, {}, true, 20), 1, {{0.02f, 0.5f}}, {{0.5f, 0.5f}}},
        ShapeCase{"concave_star",
                  sprite(Sprite::Kind::Polygon, star(5, 0.2f)),
                  1,
                  {{0.5f, 0.5f}, {0.5f, 0.95f}},
                  {{0.5f, 0.1f}, {0.2f, 0.75f}, {0.8f, 0.75f}}},
        ShapeCase{"triangle",
                  sprite(Sprite::Kind::Polygon, {{0, 0}, {1, 0}, {0.5f, 1}}),
                  1,
                  {{0.5f, 0.1f}, {0.5f, 0.9f}},
                  {{0.1f, 0.9f}, {0.9f, 0.9f}}},
        ShapeCase{"rect_outline", sprite(Sprite::Kind::Rect, {}, true, 20), 1, {{0.01f, 0.5f}, {0.5f, 0.99f}},
                  {{0.5f, 0.5f}, {0.1f, 0.1f}}},
        ShapeCase{"rect_filled_from_the_left", sprite(Sprite::Kind::Rect), 0.5f, {{0.1f, 0.5f}, {0.45f, 0.9f}},
                  {{0.55f, 0.5f}, {0.9f, 0.1f}}},
        ShapeCase{"line_up_to_its_fill",
                  sprite(Sprite::Kind::Line, {{0, 0.5f}, {1, 0.5f}}, false, 20),
                  0.5f,
                  {{0.1f, 0.5f}, {0.45f, 0.5f}},
                  {{0.6f, 0.5f}, {0.9f, 0.5f}, {0.1f, 0.6f}}},
        ShapeCase{"open_line",
                  sprite(Sprite::Kind::Line, {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}, false, 20),
                  1,
                  {{0.5f, 0.1f}, {0.7f, 0.5f}},
                  {{0.5f, 0.4f}, {0.3f, 0.5f}}},
        ShapeCase{"closed_line",
                  closedLine({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}),
                  1,
                  {{0.5f, 0.1f}, {0.7f, 0.5f}, {0.3f, 0.5f}},
                  {{0.5f, 0.4f}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Smooth edges: between a black shape and the white background the edge
// pixels take tones in between, and a translucent card is one flat tone.
bool between(Rgba8 p) { return p.r > 24 && p.r < 231; }

class SmoothEdges : public RenderTest {
protected:
    // Walks from `inside` to `outside` (world points, half a pixel a step):
    // ink first, white last, and at least one pixel in between on the way.
    ::testing::AssertionResult fades(Vec2 inside, Vec2 outside) const {
        // The two end checks also guarantee that the points differ, so the step count below cannot
        // be 0.
        if (!ink(at(inside))) return ::testing::AssertionFailure() << "no ink at " << inside.x << "," << inside.y;
        if (at(outside) != kWhite) return ::testing::AssertionFailure() << "not white at " << outside.x << "," << outside.y;
        // Two samples to a unit: the 6-unit walks used below take 12 steps and 13 samples.
        const float steps = std::ceil((outside - inside).length() * 2);
        for (float k = 0; k <= steps; ++k)
            if (between(at(inside + (outside - inside) * (k / steps)))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a hard edge from " << inside.x << "," << inside.y << " to " << outside.x
                                             << "," << outside.y;
    }
};

// Walks out across the rim at radius 200, from 197 to 203, along 72 rays.
TEST_F(SmoothEdges, DiscFadesAllRound) {
    image("Disc", {0, 0}, {400, 400}, Sprite::Kind::Circle, Color::black());
    render();
    int smooth = 0;
    constexpr int kRays = 72;
    for (int i = 0; i < kRays; ++i) {
        // The half step puts the rays at 2.5, 7.5, 12.5 degrees and so on, clear of the axes,
        // where the rim runs along the pixel grid.
        const float a = 2 * std::numbers::pi_v<float> * (i + 0.5f) / kRays;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const bool ok = static_cast<bool>(fades(dir * 197, dir * 203));
        smooth += ok;
    }
    // Vertices land on whole pixels, so here and there a ray passes between
    // the ring's pixel centres.
    EXPECT_GE(smooth, kRays * 3 / 4);
    EXPECT_EQ(at({0, 0}), (Rgba8{0, 0, 0, 255}));

}

// The straight sides are crossed 3 units either side of the edge at 150 and 200, the corners along
// their diagonals.
TEST_F(SmoothEdges, RoundRectFadesAlongItsSidesAndCorners) {
    Image& box = image("Box", {0, 0}, {400, 300}, Sprite::Kind::RoundRect, Color::black());
    box.sprite.radius = 60;
    render();
    EXPECT_TRUE(fades({0, 147}, {0, 153}));     // top
    EXPECT_TRUE(fades({0, -147}, {0, -153}));   // bottom
    EXPECT_TRUE(fades({-197, 0}, {-203, 0}));   // left
    EXPECT_TRUE(fades({197, 0}, {203, 0}));     // right
    const Vec2 diagonal = Vec2{1, 1} * (1 / std::sqrt(2.f));
    // These are the centres of the corner arcs: 200 - 60 and 150 - 60. Going 57 to 63 units
    // outward from one crosses the arc of radius 60.
    for (Vec2 corner : {Vec2{140, 90}, Vec2{-140, 90}, Vec2{140, -90}, Vec2{-140, -90}}) {
        const Vec2 out{corner.x > 0 ? diagonal.x : -diagonal.x, corner.y > 0 ? diagonal.y : -diagonal.y};
        EXPECT_TRUE(fades(corner + out * 57, corner + out * 63)) << corner.x << "," << corner.y;
    }
}

TEST_F(SmoothEdges, StrokeFadesOnBothSidesAndAHairlineStaysFaint) {
    Image& line = image("Line", {0, 0}, {400, 400}, Sprite::Kind::Line, Color::black());
    line.sprite.points = {{0.1f, 0.2f}, {0.9f, 0.7f}};
    line.sprite.lineWidth = 8;
    Image& hair = image("Hair", {0, -300}, {400, 40}, Sprite::Kind::Line, Color::black());
    hair.sprite.points = {{0, 0.5f}, {1, 0.5f}};
    hair.sprite.lineWidth = 0.4f;
    render();
    // The stroke's ends in world units: 0.1 and 0.2 of 400 are 40 and 80 from the lower left
    // corner, 0.9 and 0.7 are 360 and 280.
    const Vec2 a{-200 + 40, -200 + 80}, b{-200 + 360, -200 + 280};
    const Vec2 mid = (a + b) * 0.5f;
    const Vec2 d = (b - a) * (1 / (b - a).length());
    // The stroke's direction turned a quarter. From the middle, 4 units along it reach the edge,
    // so 7 is well outside.
    const Vec2 n{-d.y, d.x};
    EXPECT_TRUE(fades(mid, mid + n * 7));
    EXPECT_TRUE(fades(mid, mid - n * 7));
    // Thinner than a pixel: there, fainter, never solid.
    int faint = 0, solid = 0;
    // The hairline runs along y = -300; the probes cover 4 units to each side, so it is found
    // whichever pixel row it falls on.
    for (float x = -150; x <= 150; x += 25)
        for (float y = -304; y <= -296; y += 0.5f) {
            faint += between(at({x, y}));
            solid += at({x, y}).r <= 24;
        }
    EXPECT_GT(faint, 0);
    EXPECT_EQ(solid, 0);

}

// The smoothing that softens an edge spreads a little beyond it. Here that fringe would land in
// pixel column 0 and show as a faint line down the screen.
TEST_F(SmoothEdges, APanelParkedOffScreenLeavesNoLineAtTheBorder) {
    // Just left of the canvas, its right edge on the canvas's left border.
    image("Parked", {-1080, 0}, {1080, 1920}, Sprite::Kind::Rect, Color::black());
    render();
    int touched = 0;
    for (int y = 0; y < 1920; y += 10) touched += pixelAt(0, y) != kWhite;
    EXPECT_EQ(touched, 0);
}

// A turned card drawn in separate pieces could let the background through where they join, since
// smoothed edges do not add up to solid black. Every probe inside must be pure black.
TEST_F(SmoothEdges, TurnedCardHasNoSeamInside) {
    Image& card = image("Card", {0.5f, 0.3f}, {300, 200}, Sprite::Kind::RoundRect, Color::black());
    card.sprite.radius = 40;
    card.gameObject().rect.rotation = 12;
    render();
    // Across the lines where the pieces of an upright card would meet.
    int gaps = 0;
    // Turns the probes with the card, so the loops can be written for an upright one.
    const Affine turn = Affine::trs({0.5f, 0.3f}, 12, {1, 1});
    // The two bands form a cross that avoids the rounded corners. With half sizes 150 and 100 and
    // a radius of 40, the sides are straight up to 60 and 110 from the middle, and the bands stop
    // at 55 and 105.
    for (float y = -55; y <= 55; y += 1)
        for (float x = -145; x <= 145; x += 1) gaps += at(turn.apply({x, y})) != (Rgba8{0, 0, 0, 255});
    for (float y = -95; y <= 95; y += 1)
        for (float x = -105; x <= 105; x += 1) gaps += at(turn.apply({x, y})) != (Rgba8{0, 0, 0, 255});
    EXPECT_EQ(gaps, 0);
}

// At half opacity, pieces that overlap would be blended twice and show darker, and pieces with a
// gap lighter. Either differs from the tone in the middle, which serves as the reference.
TEST_F(SmoothEdges, TranslucentCardIsOneFlatTone) {
    // Off the pixel grid, as a card in a scrolled list is.
    Image& card = image("Card", {1.0f, 0.9f}, {400.6f, 300.7f}, Sprite::Kind::RoundRect, Color{0.2f, 0.3f, 0.9f, 0.5f});
    card.sprite.radius = 60;
    render();
    const Rgba8 tone = at({0, 0});
    // Makes sure that a card was drawn at all; a blank canvas is one flat tone too.
    EXPECT_NE(tone, kWhite);
    int off = 0;
    // A band across the middle and one from top to bottom, each over the
    // places where a card's pieces would meet.
    for (float y = -80; y <= 80; y += 1)
        for (float x = -194; x <= 194; x += 1) off += at({x, y}) != tone;
    for (float y = -144; y <= 144; y += 1)
        for (float x = -130; x <= 130; x += 1) off += at({x, y}) != tone;
    EXPECT_EQ(off, 0);
}

// A turn and scale, with one point that must then be inked and one that must be white.
struct TransformCase {
    const char* name;
    float rotation;
    Vec2 scale;
    Vec2 filled, empty;  // world points; empty is beside the tip
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class TransformedTriangle : public RenderTest, public ::testing::WithParamInterface<TransformCase> {};

// The filled point lies 20 units inside the tip, so it is inked only if the tip went where the
// transform sends it. A mirrored scale reverses the order of the corners, which must not make the
// shape vanish.
TEST_P(TransformedTriangle, PointsWhereItsTransformTurnsIt) {
    const TransformCase& c = GetParam();
    // A triangle pointing right, its tip at the middle of the right edge.
    Image& img = image("Arrow", {0, 0}, {400, 400}, Sprite::Kind::Polygon, Color::black());
    img.sprite.points = {{0, 0}, {1, 0.5f}, {0, 1}};
    img.gameObject().rect.rotation = c.rotation;
    img.gameObject().rect.localScale = {c.scale.x, c.scale.y, 1};
    render();
    EXPECT_EQ(at(c.filled), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(at(c.empty), kWhite);
}

// A positive angle turns counter-clockwise, so at 90 the tip points up. The arrow is symmetric top
// to bottom, so upside down its tip stays on the right. At half size the tip is at 100: 80 is
// inked and 120 is not.
INSTANTIATE_TEST_SUITE_P(Render, TransformedTriangle,
                         ::testing::Values(TransformCase{"plain", 0, {1, 1}, {180, 0}, {180, 150}},
                                           TransformCase{"mirrored", 0, {-1, 1}, {-180, 0}, {-180, 150}},
                                           TransformCase{"turned_a_quarter", 90, {1, 1}, {0, 180}, {-150, 180}},
                                           TransformCase{"upside_down", 0, {1, -1}, {180, 0}, {180, -150}},
                                           TransformCase{"half_size", 0, {0.5f, 0.5f}, {80, 0}, {120, 0}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A turn and scale with an area the text must reach and one it must leave blank.
struct LabelCase {
    const char* name;
    float rotation;
    Vec2 scale;
    Rect inked, blank;  // world rectangles
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LabelPlacement : public RenderTest, public ::testing::WithParamInterface<LabelCase> {};

// The text is much shorter than its 800-unit box, so left alignment leaves the far end blank.
// Which end that is shows where the transform put the start of the line.
TEST_P(LabelPlacement, InkFollowsAlignmentAndTransform) {
    const LabelCase& c = GetParam();
    Label& l = label("Text", {0, 0}, {800, 120}, "Hello Hello");
    l.align = HAlign::Left;
    l.fontSize = 80;
    l.gameObject().rect.rotation = c.rotation;
    l.gameObject().rect.localScale = {c.scale.x, c.scale.y, 1};
    render();
    EXPECT_GT(count(c.inked, ink), 50) << c.name;
    EXPECT_EQ(count(c.blank, ink), 0) << c.name;
}

// Mirroring moves the start of the line to the right end. Turning upside down keeps it on the
// left, and as the text is centred in height the same areas serve as for the plain label.
INSTANTIATE_TEST_SUITE_P(
    Render, LabelPlacement,
    ::testing::Values(LabelCase{"left_aligned", 0, {1, 1}, {-400, -60, 200, 120}, {250, -60, 150, 120}},
                      LabelCase{"mirrored", 0, {-1, 1}, {200, -60, 200, 120}, {-400, -60, 150, 120}},
                      // Turned a quarter counter-clockwise, the start of the line is at the bottom.
                      LabelCase{"turned_a_quarter", 90, {1, 1}, {-60, -400, 120, 200}, {-60, 250, 120, 150}},
                      LabelCase{"upside_down", 0, {1, -1}, {-400, -60, 200, 120}, {250, -60, 150, 120}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RenderTest, MirroredLabelIsTheMirrorImageOfThePlainOne) {
    Label& l = label("Text", {0, 0}, {800, 120}, "Quiz 42");
    l.fontSize = 90;
    render();
    RgbaImage plain;
    // Read into a picture of its own, as the second render() overwrites the fixture's.
    ASSERT_TRUE(renderer_->readPixels(plain));
    l.gameObject().rect.localScale = {-1, 1, 1};
    const RgbaImage& mirrored = render();
    auto inkAt = [](const RgbaImage& img, int x, int y) {
        // The text is black on white, so one channel is enough to tell ink.
        return img.pixels[(static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4] < 128;
    };
    // Ink of the plain label, and whether the mirrored one has ink at the
    // mirrored pixel or right beside it (each is rounded to whole pixels on its own).
    int plainInk = 0, mirroredInk = 0, matched = 0;
    // Covers the label's 800 x 120 box, which is centred in the picture: columns 140 to 939 and
    // rows 900 to 1019.
    for (int y = 900; y < 1020; ++y)
        for (int x = 140; x < 940; ++x) {
            mirroredInk += inkAt(mirrored, x, y);
            if (!inkAt(plain, x, y)) continue;
            ++plainInk;
            // Column x mirrors to 1079 - x, so 140 pairs with 939. The neighbours looked at below
            // stay well inside the picture.
            const int m = 1079 - x;
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) found |= inkAt(mirrored, m + dx, y + dy);
            matched += found;
        }
    ASSERT_GT(plainInk, 500);
    EXPECT_GT(matched, plainInk * 97 / 100);
    // Without this, a smeared or thickened label would pass, since it too covers the mirrored ink.
    EXPECT_NEAR(mirroredInk, plainInk, plainInk / 20);
}

// The narrow box holds one word to a line, so the line count shows that wrapping works and the top
// alignment shows where each line must be.
TEST_F(RenderTest, LabelsTakeTheirColourWrapAndLineBreaks) {
    Label& red = label("Red", {0, 600}, {900, 200}, "Red words");
    red.color = Color::red();
    red.fontSize = 70;
    Label& wrapped = label("Wrapped", {0, 0}, {200, 600}, "one two three four");
    wrapped.fontSize = 60;
    wrapped.valign = VAlign::Top;
    render();
    EXPECT_GT(count({-450, 500, 900, 200}, [](Rgba8 p) { return p.r > 200 && p.g < 80 && p.b < 80; }), 100);
    // Four words that do not fit side by side make four lines from the top.
    for (int line = 0; line < 4; ++line) {
        // Lines are about 1.17 times the font size apart, 70.2 units here, so their tops are near
        // 300, 230, 160 and 89. The fourth ends near 19, which leaves the area below -50 blank.
        const float top = 300 - 60 * 1.17f * line;
        EXPECT_GT(count({-100, top - 60, 200, 60}, ink), 10) << "line " << line;
    }
    EXPECT_EQ(count({-100, -300, 200, 250}, ink), 0);
}

// A centred text that outgrows its box at a larger text size takes the room
// below it and stays under its box's top, where something else may stand.
TEST_F(RenderTest, AGrownCentredTextTakesItsRoomBelowItsBox) {
    // The box is 160 high around y = 600, so it runs from 680 down to 520. At 1.4 times, the
    // 58-unit font becomes about 81 and the text no longer fits there; room lets it go on to 370.
    Label& q = label("Question", {0, 600}, {900, 160}, "Which of these is the odd one out today?");
    q.fontSize = 58;
    q.bold = true;
    q.room = 150;
    scene.textScale = 1.4f;
    render();
    const float top = 680, bottom = 520;
    EXPECT_EQ(count({-450, top, 900, 60}, ink), 0) << "the grown text runs above its box";
    EXPECT_GT(count({-450, bottom - 150, 900, 150}, ink), 50) << "the grown text did not take its room below";
    EXPECT_GT(count({-450, top - 60, 900, 60}, ink), 50) << "the first line does not start at the box's top";
}

// An emoji sprite is fitted into a wide box, where stretching would be plain to see, and an emoji
// inside a label must keep its colours while the word beside it stays black.
TEST_F(RenderTest, EmojiDrawInColourAndKeepTheirShape) {
    image("Apple", {0, 300}, {600, 200}, Sprite::Kind::Emoji, Color::white()).sprite.emoji = "🍎";
    Label& l = label("Cat", {0, -300}, {900, 150}, "🐱 cat");
    l.fontSize = 100;
    render();
    EXPECT_GT(count({-100, 200, 200, 200}, [](Rgba8 p) { return p.r > 150 && p.g < 90; }), 500);
    // 136 x 128 fitted into 600 x 200: about 212 wide, so well clear of x = 250.
    EXPECT_EQ(count({240, 200, 60, 200}, [](Rgba8 p) { return !near(p, kWhite); }), 0);
    EXPECT_GT(count({-450, -375, 900, 150}, colourful), 200);
    EXPECT_GT(count({-450, -375, 900, 150}, ink), 50);  // and the black word beside it
}

// A button's two flags and the grey its face must show in that state.
struct ButtonCase {
    const char* name;
    bool pressed, interactable;
    Rgba8 expected;  // of a white image over a black background
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonTint : public RenderTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTint, ImageShowsTheButtonState) {
    const ButtonCase& c = GetParam();
    // Over black, a tint and a loss of opacity both darken the white face, so the one expected
    // grey covers either. Over the white background a translucent white face would not show.
    image("Black", {0, 0}, {400, 400}, Sprite::Kind::Rect, Color::black());
    Image& face = image("Button", {0, 0}, {300, 300}, Sprite::Kind::Rect, Color::white());
    Button& b = face.gameObject().add<Button>();
    b.pressed = c.pressed;
    b.interactable = c.interactable;
    render();
    // The small tolerance allows for rounding in the tint: 216 is about 0.85 of 255 and 115 about
    // 0.45.
    EXPECT_TRUE(near(at({0, 0}), c.expected)) << c.name << ": " << int(at({0, 0}).r);
}

INSTANTIATE_TEST_SUITE_P(Render, ButtonTint,
                         ::testing::Values(ButtonCase{"idle", false, true, {255, 255, 255, 255}},
                                           ButtonCase{"pressed", true, true, {216, 216, 216, 255}},
                                           ButtonCase{"not_interactable", false, false, {115, 115, 115, 255}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// One sprite names a file that exists and one a file that does not. The missing one must draw
// nothing and be logged with both the file and the object that wanted it.
TEST_F(RenderTest, PngSpritesLoadFromTheAssetsFolderAndMissingOnesAreReportedOnce) {
    ASSERT_TRUE(useHalvesPicture("render_test_assets", "halves.png", 4));
    image("Picture", {0, 0}, {400, 400}, Sprite::Kind::Png, Color::white()).sprite.file = "halves.png";
    image("Missing", {0, 500}, {100, 100}, Sprite::Kind::Png, Color::white()).sprite.file = "nowhere.png";
    render();
    // The second frame would add another line if the failure were reported per frame.
    render();
    // Each of the four columns is stretched to 100 units, so -150 and 150 are the middles of the
    // outermost ones, away from where the colours meet.
    EXPECT_EQ(at({-150, 0}), (Rgba8{0, 200, 0, 255}));
    EXPECT_EQ(at({150, 0}), (Rgba8{0, 0, 200, 255}));
    EXPECT_EQ(at({0, 500}), kWhite);
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(log.contains("nowhere.png"));
    EXPECT_TRUE(log.contains("Canvas/Missing"));
}

// A scale and a point on each coloured half, which together show how the picture faces.
struct TurnedCase {
    const char* name;
    Vec2 scale;
    Vec2 green, blue;  // world points on either half
};

void PrintTo(const TurnedCase& c, std::ostream* os) { *os << c.name; }

class TurnedPicture : public RenderTest, public ::testing::WithParamInterface<TurnedCase> {};

// A turned picture is sampled smoothly: its halves meet in a blend along the
// slanted line, not in one-pixel steps, and it still sits and faces as turned.
TEST_P(TurnedPicture, IsSampledSmoothly) {
    const TurnedCase& c = GetParam();
    // As large as it is drawn, so that no resampling blurs it beforehand.
    ASSERT_TRUE(useHalvesPicture("render_turned_assets", "halves400.png", 400));
    Image& img = image("Picture", {0, 0}, {400, 400}, Sprite::Kind::Png, Color::white());
    img.sprite.file = "halves400.png";
    img.gameObject().rect.rotation = 30;
    img.gameObject().rect.localScale = {c.scale.x, c.scale.y, 1};
    render();
    // Both points are well away from the seam, so filtering leaves their colours exact.
    EXPECT_EQ(at(c.green), (Rgba8{0, 200, 0, 255}));
    EXPECT_EQ(at(c.blue), (Rgba8{0, 0, 200, 255}));
    int blended = 0;
    // The seam leans 30 degrees through the centre, at about x = -0.58 y. It lies within 40 units
    // of the middle for y from -60 to 60, which is 13 of the 21 rows, so 10 blended pixels can be
    // asked for.
    for (float y = -100; y <= 100; y += 10)
        for (float x = -40; x <= 40; x += 1) {
            const Rgba8 p = at({x, y});
            blended += p.g > 20 && p.b > 20;
        }
    EXPECT_GE(blended, 10);  // in most rows; none at all when sampled without filtering
    EXPECT_EQ(errorLines(), 0);
}

// The points are 100 units from the centre along the turned axis: 100 * cos 30 is about 87 and 100
// * sin 30 is 50. Mirroring swaps the halves before the turn, so the same two points change
// colour.
INSTANTIATE_TEST_SUITE_P(Render, TurnedPicture,
                         ::testing::Values(TurnedCase{"turned", {1, 1}, {-87, -50}, {87, 50}},
                                           TurnedCase{"turned_and_mirrored", {-1, 1}, {87, 50}, {-87, -50}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Takes the field through its states: empty, typed into, focused with the caret on, and focused
// with the caret off. Counting ink in the same area each time isolates what a state adds.
TEST_F(RenderTest, InputFieldShowsPlaceholderTextAndABlinkingCaret) {
    GameObject& o = object("Field", {0, 0}, {800, 120});
    InputField& f = o.add<InputField>();
    const Rect area{-400, -60, 800, 120};
    // The placeholder's grey, and nothing as dark as typed text.
    const int placeholder = static_cast<int>(std::lround(InputField::kPlaceholderColor.r * 255));
    // The grey band reaches 8 below the placeholder's own value for rounding and up to 170 for
    // softened edges; anything under the band counts as darker.
    auto grey = [&](Rgba8 p) { return p.r >= placeholder - 8 && p.r < 170 && std::abs(p.r - p.b) < 10; };
    auto darker = [&](Rgba8 p) { return p.r < placeholder - 8 && p.g < placeholder - 8 && p.b < placeholder - 8; };
    render();
    EXPECT_GT(count(area, grey), 50);
    EXPECT_EQ(count(area, darker), 0);

    f.typeText("42");
    render();
    const int text = count(area, ink);
    EXPECT_GT(text, 20);

    f.focus();  // time 0: the caret is on
    render();
    const int withCaret = count(area, ink);
    EXPECT_GT(withCaret, text);
    scene.frame(0.75f);  // and half a second later off
    render();
    // Exactly equal, not merely less: with the caret off, focus must change nothing else in the
    // field.
    EXPECT_EQ(count(area, ink), text);
}

// A transfer code is one long line; at a phone's pixel ratio it is wider
// than WebGL lets a texture be. The field shows its end and a long label
// its whole line, each in pieces that fit.
TEST_F(RenderTest, ALineWiderThanATextureMayBeIsDrawnInPieces) {
    // A low limit set by hand brings on the splitting here, where the software renderer might
    // accept far wider textures.
    renderer_->limitTextureWidth(256);
    GameObject& o = object("Field", {0, 300}, {800, 120});
    InputField& f = o.add<InputField>();
    // Raised so that all 150 characters typed below are kept.
    f.characterLimit = 4000;
    std::string code;
    // Every fifth character is a dash, which gives ABCD-FGHI- and so on, with no space to break
    // at.
    for (int i = 0; i < 150; ++i) code += i % 5 == 4 ? "-" : std::string(1, static_cast<char>('A' + i % 26));
    f.typeText(code);
    Label& l = label("Line", {0, -300}, {1060, 120}, "");
    l.fontSize = 30;
    // Wrapping would shorten the lines and the label would no longer need pieces.
    l.wrap = false;
    l.text = "The quick brown fox jumps over the lazy dog, and then it jumps back again";
    render();
    EXPECT_EQ(errorLines(), 0) << (log.lines().empty() ? "" : log.lines().back());
    // Ink at the field's end and all along the line, at its start, middle and end.
    EXPECT_GT(count({100, 260, 280, 80}, ink), 20);
    // The probes stand in three places along the 1060-unit label, so a piece left out or drawn
    // over another would leave one blank.
    for (float x : {-500.f, -60.f, 380.f}) EXPECT_GT(count({x, -330, 120, 60}, ink), 10) << "at x " << x;
}

// A phone keyboard's word in the making shows after the text, underlined,
// while the field has the focus, and not once it has lost it.
TEST_F(RenderTest, AComposedWordShowsUnderlinedWhileTheFieldHasTheFocus) {
    GameObject& o = object("Field", {0, 0}, {800, 120});
    InputField& f = o.add<InputField>();
    const Rect area{-400, -60, 800, 120};
    const Rect underline{-400, -37, 800, 4};  // under the letters, where only an underline is dark
    f.typeText("I ");
    f.focus();
    // The caret is dark as well and would be counted as ink. Time does not move on after this, so
    // it stays off for all the counts below.
    scene.frame(0.75f);  // the caret off
    render();
    const int plain = count(area, ink);
    EXPECT_EQ(count(underline, ink), 0);
    f.composing = "no";
    render();
    EXPECT_GT(count(area, ink), plain);
    EXPECT_GT(count(underline, ink), 10);
    // Takes the focus away but leaves the composed word set, so it is the lack of focus that must
    // hide it.
    scene.focusedField = {};
    render();
    EXPECT_EQ(count(area, ink), plain);
}

// Before play() nothing may be drawn, even though the object is active and time passes.
TEST_F(RenderTest, ParticlesDrawAroundTheirObject) {
    GameObject& o = object("Confetti", {0, -400}, {10, 10});
    ParticleEffect& fx = o.add<ParticleEffect>();
    fx.palette = {Color::rgba8(255, 0, 255)};
    auto magenta = [](Rgba8 p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    scene.frame(0.02f);
    render();
    EXPECT_EQ(count({-540, -960, 1080, 1920}, magenta), 0);
    fx.play();
    // A short step, so the pieces are still near their object when the area around (0, -400) is
    // counted.
    scene.frame(0.02f);
    ASSERT_FALSE(fx.pieces().empty());
    render();
    EXPECT_GT(count({-300, -700, 600, 600}, magenta), 100);
}

// The green root is created after the white canvas, so by creation order it would cover it. Its
// lower sorting order must put it underneath. The other objects are left out in two ways: one by
// its whole object being inactive, the rest by a disabled component.
TEST_F(RenderTest, DrawOrderFollowsCanvasSortingAndSkipsInactiveAndDisabled) {
    canvas().get<Canvas>()->sortingOrder = 1;
    GameObject& under = scene.create("Under");  // a root created later, sorted below
    under.add<Canvas>().sortingOrder = 0;
    under.rect.sizeDelta = {1080, 1920};
    Image& green = scene.create("Green", under.id()).add<Image>();
    green.color = Color::green();
    green.gameObject().rect.sizeDelta = {1080, 1920};
    image("Hidden", {-200, 0}, {100, 100}, Sprite::Kind::Rect, Color::red()).gameObject().setActive(false);
    image("Off", {200, 0}, {100, 100}, Sprite::Kind::Rect, Color::red()).enabled = false;
    label("Silent", {0, 400}, {600, 100}, "not drawn").enabled = false;
    render();
    EXPECT_EQ(at({0, 0}), kWhite);  // the white background is on top of the green root
    EXPECT_EQ(at({-200, 0}), kWhite);
    EXPECT_EQ(at({200, 0}), kWhite);
    EXPECT_EQ(count({-300, 350, 600, 100}, ink), 0);
}

TEST_F(RenderTest, LetterboxesAWindowOfAnotherShape) {
    // Replaces the window that SetUp opened.
    close();
    open(1000, 1000);
    image("Wide", {0, 0}, {3000, 100}, Sprite::Kind::Rect, Color::red());
    const RgbaImage& px = render();
    ASSERT_EQ(px.width, 1000);
    // 1080 x 1920 fitted into 1000 x 1000: 562.5 pixels wide, centred.
    EXPECT_EQ(pixelAt(500, 300), kWhite);
    // The canvas covers columns 219 to 781, so 500 is inside it and 100 and 900 are in the bars.
    // The bar is 3000 units wide and would reach both if it were not clipped.
    EXPECT_EQ(pixelAt(500, 500), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(100, 500), kLetterbox);  // the red bar stays out of the bars
    EXPECT_EQ(pixelAt(900, 500), kLetterbox);
}

// A canvas stretched over the screen, as the game's is: on a longer or wider
// screen its background and a top bar reach every edge (under a notch too),
// while a piece the layout keeps outside the design area stays hidden.
struct FillCase {
    // A window size, with the insets a notch or home bar takes from its edges.
    const char* name;
    int w, h;
    SafeInsets safe;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
class ScreenFill : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

// Builds its own stretched root instead of using canvas(), whose fixed 1080 x 1920 could not reach
// the edges of other shapes.
TEST_P(ScreenFill, TheBackgroundAndTheBarReachTheEdgesAndParkedPiecesStayHidden) {
    const FillCase& c = GetParam();
    close();
    open(c.w, c.h);
    // Set again because open() passes the size without the insets.
    scene.camera().setScreenSize(c.w, c.h, c.safe);
    GameObject& root = scene.create("Screen");
    // Anchored to both corners with no size of its own, the root takes the whole area it is given.
    root.rect.anchorMin = {0, 0};
    root.rect.anchorMax = {1, 1};
    root.rect.sizeDelta = {0, 0};
    root.add<Image>().color = Color::rgba8(0, 0, 200);
    GameObject& bar = scene.create("TopBar", root.id());
    // Stretched across the width and hung from the top edge by its own top, so its 210 units go
    // downward.
    bar.rect.anchorMin = {0, 1};
    bar.rect.anchorMax = {1, 1};
    bar.rect.pivot = {0.5f, 1};
    bar.rect.sizeDelta = {0, 210};
    bar.add<Image>().color = Color::red();
    GameObject& parked = scene.create("Parked", root.id());
    // Its right edge is at -555 and its top at -975, each 15 units outside the 1080 x 1920 design
    // area. On a longer or wider screen that place is visible, so it takes clipping to hide the
    // piece.
    parked.rect.anchoredPosition = {-640, -1060};
    parked.rect.sizeDelta = {170, 170};
    parked.add<Image>().color = Color::green();
    render();
    const Rgba8 blue{0, 0, 200, 255}, red{255, 0, 0, 255};
    // The first and last columns are probed as well as the middle, so a background one pixel short
    // would be noticed.
    for (int x : {0, c.w / 2, c.w - 1}) {
        EXPECT_EQ(pixelAt(x, 0), red) << "top edge at x " << x;
        EXPECT_EQ(pixelAt(x, c.h - 1), blue) << "bottom edge at x " << x;
    }
    EXPECT_EQ(pixelAt(0, c.h / 2), blue);
    EXPECT_EQ(pixelAt(c.w - 1, c.h / 2), blue);
    // The bar's foot is 210 reference pixels under the safe area's top.
    const int foot = static_cast<int>(c.safe.top + 210 * scene.camera().scale());
    // Three pixels to either side avoid the row where the bar's edge may be blended or rounded.
    EXPECT_EQ(pixelAt(c.w / 2, foot - 3), red);
    EXPECT_EQ(pixelAt(c.w / 2, foot + 3), blue);
    EXPECT_EQ(count({-1000, -1200, 700, 300}, [](Rgba8 p) { return p.g > 150 && p.r < 100; }), 0);
}
// Phones longer than the design, a squarer tablet and two landscape shapes leave spare room in
// different directions; the last has insets, which move the bar's foot down but not its top.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFill,
                         ::testing::Values(FillCase{"Phone9x19_5", 390, 845, {}}, FillCase{"Tall9x21", 360, 840, {}},
                                           FillCase{"Tablet3x4", 600, 800, {}}, FillCase{"Landscape16x9", 800, 450, {}},
                                           FillCase{"Landscape21x9", 840, 360, {}},
                                           FillCase{"PhoneWithNotch", 390, 845, {47, 0, 34, 0}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The camera is told half the real size. Centred by that, the box would land at (270, 480); it
// must be at the middle of the actual output instead. The second frame shows that the mismatch is
// logged once, not per frame.
TEST_F(RenderTest, DrawsForTheOutputWhenTheCameraWasNotTold) {
    scene.camera().setScreenSize(540, 960);
    image("Box", {0, 0}, {200, 200}, Sprite::Kind::Rect, Color::red());
    render();
    render();
    EXPECT_EQ(pixelAt(540, 960), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(540 + 150, 960), kWhite);
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(log.contains("540x960"));
}

// The demo scene of the screenshot: one of everything the renderer draws.
class DemoScene : public RenderTest {
protected:
    void build();
};

// Compares the saved file with the pixels of the same frame, so it checks the saving, not the look
// of the scene.
TEST_F(DemoScene, ScreenshotMatchesThePixelsDrawn) {
    build();
    const RgbaImage& px = render();
    const std::string path = std::string(QW_TEST_BINARY_DIR) + "/render_demo.png";
    // An old screenshot must not pass for a new one if nothing is written.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer_->savePng(path));
    RgbaImage back;
    ASSERT_EQ(test::readPngBack(path, back), "");
    ASSERT_EQ(back.width, 1080);
    ASSERT_EQ(back.height, 1920);
    int differing = 0;
    // Every seventh row and column is enough to show a shift or a swapped channel and keeps the
    // loop short. Alpha is not compared.
    for (int y = 0; y < back.height; y += 7)
        for (int x = 0; x < back.width; x += 7) {
            const size_t i = (static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4;
            differing += back.pixels[i] != px.pixels[i] || back.pixels[i + 1] != px.pixels[i + 1] ||
                         back.pixels[i + 2] != px.pixels[i + 2];
        }
    EXPECT_EQ(differing, 0);
    // This point is 30 units inside the button's left edge at mid-height, clear of the rounded
    // corners and of the centred caption.
    EXPECT_EQ(at({-430, 420}), (Rgba8{231, 76, 60, 255}));  // the round button's face
    EXPECT_EQ(errorLines(), 0);
}

// Objects are drawn in the order they are made here, so what lies behind comes first: the backdrop
// before all, the track before the progress bar, the field's face before its edge.
void DemoScene::build() {
    image("Backdrop", {0, 0}, {1080, 1920}, Sprite::Kind::Rect, Color::rgba8(250, 244, 230));
    Label& title = label("Title", {0, 820}, {1000, 140}, "Quizzlewick");
    title.fontSize = 110;
    title.bold = true;
    title.color = Color::rgba8(60, 40, 90);
    Label& sub = label("Subtitle", {0, 700}, {1000, 80}, "Puzzle 7 of 100 ⭐ tap the 🐱!");
    sub.fontSize = 52;

    Image& button = image("Button", {-250, 420}, {420, 180}, Sprite::Kind::RoundRect, Color::rgba8(231, 76, 60));
    button.sprite.radius = 60;
    button.gameObject().add<Button>();
    // A child of the button, so its position counts from the button's middle and (0, 0) centres it
    // there.
    Label& caption = label("Caption", {0, 0}, {420, 180}, "Hint 💡", &button.gameObject());
    caption.fontSize = 64;
    caption.bold = true;
    caption.color = Color::white();

    Image& pressed = image("Pressed", {250, 420}, {420, 180}, Sprite::Kind::RoundRect, Color::rgba8(52, 152, 219));
    pressed.sprite.radius = 90;
    pressed.gameObject().add<Button>().pressed = true;

    Image& starImage = image("Star", {-330, 120}, {300, 300}, Sprite::Kind::Polygon, Color::rgba8(241, 196, 15));
    starImage.sprite.points = star(5, 0.2f);
    Image& ring = image("Ring", {0, 120}, {240, 240}, Sprite::Kind::Circle, Color::rgba8(39, 174, 96));
    ring.sprite.outline = true;
    ring.sprite.lineWidth = 24;
    image("Apple", {330, 120}, {260, 260}, Sprite::Kind::Emoji, Color::white()).sprite.emoji = "🍎";

    Label& tilted = label("Tilted", {-220, -170}, {560, 110}, "Tilted 🐱 text");
    tilted.fontSize = 64;
    tilted.gameObject().rect.rotation = 20;
    Label& mirror = label("Mirror", {280, -170}, {420, 110}, "Mirror");
    mirror.fontSize = 72;
    mirror.color = Color::rgba8(142, 68, 173);
    mirror.gameObject().rect.localScale = {-1, 1, 1};

    Image& track = image("Track", {0, -360}, {860, 50}, Sprite::Kind::RoundRect, Color::rgba8(220, 214, 200));
    track.sprite.radius = 25;
    Image& bar = image("Progress", {0, -360}, {860, 50}, Sprite::Kind::RoundRect, Color::rgba8(46, 204, 113));
    bar.sprite.radius = 25;
    // The bar has the same rectangle as its track; the fill cuts it at 60 percent, 516 of 860
    // units, and leaves the rest of the track showing.
    bar.fillAmount = 0.6f;
    Image& zig = image("Zigzag", {0, -500}, {860, 140}, Sprite::Kind::Line, Color::rgba8(52, 73, 94));
    zig.sprite.points = {{0, 0}, {0.2f, 1}, {0.4f, 0}, {0.6f, 1}, {0.8f, 0}, {1, 1}};
    zig.sprite.lineWidth = 14;
    zig.fillAmount = 0.8f;

    Image& fieldBack = image("Answer", {0, -680}, {860, 130}, Sprite::Kind::RoundRect, Color::white());
    fieldBack.sprite.radius = 20;
    Image& fieldEdge = image("AnswerEdge", {0, -680}, {860, 130}, Sprite::Kind::RoundRect, Color::rgba8(127, 140, 141));
    fieldEdge.sprite.radius = 20;
    fieldEdge.sprite.outline = true;
    fieldEdge.sprite.lineWidth = 6;
    // The field sits on the outline, which is drawn after the white face and has the same
    // rectangle.
    InputField& field = fieldEdge.gameObject().add<InputField>();
    field.typeText("cat");
    // No time passes before the drawing, so the caret is in its visible phase.
    field.focus();

    Label& para = label("Paragraph", {0, -850}, {900, 160},
                          "A long line of text wraps inside its rectangle, 🌍 emoji and all.");
    para.fontSize = 44;
    para.align = HAlign::Left;
}

namespace qw {
namespace {

// Counts the log lines that contain both texts. An empty second text is found in every line, so it
// leaves the first as the sole condition.
int linesWith(const Log& log, const std::string& a, const std::string& b) {
    int n = 0;
    for (const std::string& l : log.lines()) n += l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    return n;
}

// Uses two private-use characters, U+E000 in an emoji sprite and U+E001 in a label, so each font
// meets one it lacks. Two frames must still give one line for each.
TEST_F(RenderTest, ACharacterAFontLacksIsOneLineNamingTheFontAndTheCharacter) {
    image("Odd", {0, 300}, {300, 300}, Sprite::Kind::Emoji, Color::white()).sprite.emoji = "\xEE\x80\x80";
    label("Words", {0, -300}, {900, 150}, "A \xEE\x80\x81 B");
    render();
    render();
    EXPECT_EQ(linesWith(log, "NotoColorEmoji.ttf has no glyph for U+E000", "drawn as a blank"), 1);
    EXPECT_EQ(linesWith(log, "DejaVuSans.ttf has no glyph for U+E001", "\xEE\x80\x81"), 1);
    // The letter and the space beside the odd character are in the font and must not be reported
    // along with it.
    EXPECT_EQ(linesWith(log, "no glyph for U+0041", ""), 0);
    EXPECT_EQ(linesWith(log, "no glyph for U+0020", ""), 0);
}

}  // namespace
}  // namespace qw

// Text is laid out once per change: frames that draw the same texts again,
// or move them, break no line and measure nothing, however long the text.
struct LayoutOnceCase {
    // A way to prepare the label or the scene, and a length of text, that together lead to one
    // kind of layout.
    const char* name;
    std::function<void(Label&, Scene&)> setUp;
    size_t words;  // of the label's text
};
std::ostream& operator<<(std::ostream& out, const LayoutOnceCase& c) { return out << c.name; }

class LayoutOnce : public RenderTest, public ::testing::WithParamInterface<LayoutOnceCase> {};

// Joins n words into one text: manyWords(3, "first") is "first w1 w2". Every seventh word is a
// longer one, which makes the line lengths uneven. A different first word is enough to make the
// text count as changed.
std::string manyWords(size_t n, const std::string& first) {
    std::string text = first;
    // Each word its own, so no two lines share their measures.
    for (size_t i = 1; i < n; ++i) text += (i % 7 ? " w" : " longer") + std::to_string(i);
    return text;
}

// Compares the renderer's running counts of layouts and measurements between frames. The first
// draw does the work, three frames that merely move the label must add nothing, a new text must
// add some, and after that the counts must stand still again.
TEST_P(LayoutOnce, UnchangedTextIsNotLaidOutAgain) {
    const LayoutOnceCase& c = GetParam();
    Label& l = label("Text", {0, 0}, {900, 1500}, manyWords(c.words, "first"));
    l.fontSize = 40;
    // A second label in the group "rows". It matters to the case that puts the main label in the
    // same group, where the two are sized together.
    label("Neighbour", {0, 800}, {600, 100}, "Level 12").sizeGroup = "rows";
    // Runs after the defaults above, so a case can override them, and before the first draw, so
    // its settings belong to the first layout.
    c.setUp(l, scene);
    renderer_->draw(scene);
    const SdlRenderer::TextWork first = renderer_->textWork();
    GameObject& o = l.gameObject();
    for (int frame = 0; frame < 3; ++frame) {
        o.rect.anchoredPosition.y += 5;  // moving draws it elsewhere, laid out as before
        renderer_->draw(scene);
    }
    EXPECT_EQ(renderer_->textWork().laidOut, first.laidOut);
    EXPECT_EQ(renderer_->textWork().measured, first.measured);

    l.text = manyWords(c.words, "changed");
    renderer_->draw(scene);
    const SdlRenderer::TextWork changed = renderer_->textWork();
    // Shows that the counter does move when there is work; without it, a counter that never
    // changed would pass every other check.
    EXPECT_GT(changed.laidOut, first.laidOut) << "a new text is laid out";
    renderer_->draw(scene);
    renderer_->draw(scene);
    EXPECT_EQ(renderer_->textWork().laidOut, changed.laidOut);
    EXPECT_EQ(renderer_->textWork().measured, changed.measured);
}

// The cases cover wrapped, shrunk, enlarged, grouped and unwrapped text. The longest ones check
// that a text with very many measures is still not measured again on later frames.
const LayoutOnceCase kLayoutOnceCases[] = {
    {"Plain", [](Label&, Scene&) {}, 12},
    {"Shrinking", [](Label& l, Scene&) { l.shrinkToFit = true; }, 150},
    {"AtTheLargestTextSize", [](Label&, Scene& s) { s.textScale = 1.4f; }, 40},
    {"InASizeGroup",
     [](Label& l, Scene& s) {
         l.sizeGroup = "rows";
         s.textScale = 1.4f;
     },
     40},
    {"LongerThanTheCachesOfMeasures", [](Label& l, Scene&) { l.shrinkToFit = true; }, 1200},
    {"OneLongLine",
     [](Label& l, Scene&) {
         l.wrap = false;
         l.shrinkToFit = true;
     },
     3000},
};
INSTANTIATE_TEST_SUITE_P(Labels, LayoutOnce, ::testing::ValuesIn(kLayoutOnceCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qw
