// [SECTION] state        [SECTION] textures   [SECTION] triangles
// [SECTION] images       [SECTION] text       [SECTION] fields and particles
// [SECTION] frame and capture
#include "backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>


#include "backends/sdl/font_library.h"
#include "backends/sdl/png_file.h"
#include "backends/sdl/sdl_resources.h"
#include "engine/render/image_scale.h"
#include "engine/render/lru_cache.h"
#include "engine/render/shapes.h"
#include "engine/render/text_runs.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"

namespace qw {

namespace {

constexpr SDL_Color kLetterbox{18, 18, 24, 255};
constexpr float kPressedShade = 0.85f;
constexpr float kDisabledFade = 0.45f;
constexpr size_t kTextureBudgetBytes = 64u << 20;
constexpr size_t kEmojiSourceBudgetBytes = 8u << 20;
// Laid-out texts, by the bytes they hold: long texts take their share, and a
// text that keeps changing cannot push the total past these.
constexpr size_t kLayoutBudgetBytes = 2u << 20;
constexpr size_t kFitBudgetBytes = 2u << 20;
constexpr size_t kWidthBudgetBytes = 2u << 20;
constexpr size_t kWidthEntryBytes = 96;  // an entry's list node, index slot and key header
constexpr int kMaxTextureSide = 4096;
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
// Device pixels of a slanted edge's pieces: longer ones make feather slivers
// whose bounding boxes the software rasteriser walks in full.
constexpr float kSlantedPiecePx = 32;

SDL_Color toSdl(Color c) {
    const Rgba8 p = to8(c);
    return {p.r, p.g, p.b, p.a};
}

// Resampled textures come in sizes at most about 3% apart, so that an emoji
// growing in a tween does not make a new texture every frame.
int sizeBucket(float px) {
    const int n = std::clamp(static_cast<int>(std::lround(px)), 1, kMaxTextureSide);
    if (n <= 32) return n;
    int step = 1;
    while (step * 64 <= n) step *= 2;
    return std::min(kMaxTextureSide, (n + step / 2) / step * step);
}

Rect fitKeepingAspect(Rect r, int w, int h) {
    if (w <= 0 || h <= 0) return r;
    const float s = std::min(r.w / w, r.h / h);
    const float fw = w * s, fh = h * s;
    return {r.x + (r.w - fw) / 2, r.y + (r.h - fh) / 2, fw, fh};
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------

struct SdlRenderer::State {
    struct Texture {
        TexturePtr tex;
        int w = 0, h = 0;
    };
    struct LineLayout {
        std::vector<TextRun> runs;
        std::vector<int> widths;  // pixels at the layout's font size
        int width = 0;
    };
    struct TextLayout {
        std::vector<LineLayout> lines;
        int lineSkip = 0;    // pixels from one line's top to the next
        int lineHeight = 0;  // pixels of one line's box
    };
    // A label fitted to its box, and its lines joined as drawn.
    struct Fitted {
        FittedText fit;
        std::string drawn;
    };
    struct TextStyle {
        float fontSize;
        bool bold;
        Color color;
        HAlign align;
        VAlign valign;
        bool wrap;
    };

    State(Log& l, SDL_Renderer* r, std::string assets)
        : log(l), sdl(r), assetsDir(std::move(assets)), fonts(l, FontLibrary::defaultFolders()) {
        SDL_RendererInfo info{};
        if (r && SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
            maxTextureWidth = info.max_texture_width;
    }

    Log& log;
    SDL_Renderer* sdl;
    std::string assetsDir;
    FontLibrary fonts;
    LruCache<std::string, Texture> textures{kTextureBudgetBytes};
    LruCache<std::string, SurfacePtr> emojiSources{kEmojiSourceBudgetBytes};
    LruCache<std::string, TextLayout> layouts{kLayoutBudgetBytes};
    LruCache<std::string, Fitted> fits{kFitBudgetBytes};
    LruCache<std::string, int> widths{kWidthBudgetBytes};  // of single lines, for fitting
    std::unordered_map<std::string, SurfacePtr> pngSources;
    std::unordered_set<std::string> reported;  // problems already logged, by key
    TextWork work;
    // The widest texture the renderer makes (WebGL's is often 8192 pixels,
    // which a long line at a phone's pixel ratio passes).
    int maxTextureWidth = std::numeric_limits<int>::max();

    // Per frame.
    const Scene* scene = nullptr;
    Camera camera;
    float textScale = 1;
    SDL_Rect clip{};  // device pixels drawing is held to
    Mesh mesh;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<int> solid, flat, faded;  // a mesh's triangles: opaque, even alpha, fading
    std::vector<int> reordered;
    TexturePtr ramp;  // white, alpha falling from 255 to 0 left to right; made on first use

    void reportOnce(const std::string& key, const std::string& line, LogLevel level = LogLevel::Error) {
        if (reported.insert(key).second) log.write(level, line);
    }

    // -- textures --
    // Stores a texture made from `surface` (nullptr stores the failure).
    Texture* fromSurface(const std::string& key, SDL_Surface* surface);
    Texture* textRunTexture(const std::string& run, bool bold, int px, Color color);
    SDL_Surface* emojiSource(const std::string& emoji);
    SDL_Surface* pngSource(const std::string& file, const std::string& where);
    Texture* resized(const std::string& key, SDL_Surface* source, int w, int h);

    // -- triangles --
    void submit(const Mesh& m, const Affine& world, SDL_Color color, SDL_Texture* tex);
    SDL_Texture* rampTexture();
    // Draws some of the `vertices` (three indices a triangle).
    void geometry(SDL_Texture* tex, std::span<const int> triangles, SDL_BlendMode blend);
    // Keeps only the part between local minX and maxX (fill amounts, field edges).
    void drawTexture(const Texture& t, Rect quad, float minX, float maxX, const Affine& world, Color tint);
    // A whole texture under a turning transform, drawn filtered; false when
    // the transform is upright or skews it (triangles then).
    bool copyTurned(const Texture& t, Rect quad, const Affine& world, Color tint);

    // -- widgets --
    // `fade` multiplies the alpha: below 1 under a button that takes no presses.
    void drawImage(const GameObject& o, const Image& img, const Affine& world, Rect r, float pixelsPerUnit,
                   float fade);
    // Whether local rectangle `r`, grown by `margin`, lies wholly outside the clip.
    bool outsideClip(const Affine& world, Rect r, float margin) const;
    const TextLayout* layout(const std::string& text, bool bold, int px, bool wrap, float maxWidthPx);
    int runWidth(const TextRun& run, TTF_Font* font, int lineHeight);
    // A run of `width` font pixels cut, at character boundaries, into pieces
    // that each fit one texture, with their widths; a run that fits is one piece.
    struct RunPiece {
        std::string text;
        int width;
    };
    std::vector<RunPiece> texturePieces(const TextRun& run, int width, bool bold, int px);
    // Font pixels of a line of text (up to its first line break).
    int lineWidth(std::string_view text, bool bold, int px);
    // Screen pixels per local unit of text under `world`, and a font size in them.
    float fontScale(const Affine& world) const;
    int fontPixels(float fontSize, const Affine& world) const;
    // Draws the text; returns where its last line ends (local x) for a caret.
    float drawText(const Affine& world, Rect area, const std::string& text, const TextStyle& style, bool clip);
    // The fonts' widths and line heights in reference pixels at `scale`
    // device pixels per reference pixel.
    TextMeasure measureAt(bool bold, float scale);
    // `shrink` false lays it out at its own size only.
    // Below `cap` (a size group's size) when grown.
    // Laid out once for each text, box and size: later frames find it here.
    const Fitted& fitLabel(const Label& label, Vec2 size, float scale, float textScale,
                           float cap = std::numeric_limits<float>::infinity());
    FittedText fitLabelAfresh(const Label& label, Vec2 size, float scale, float textScale, float cap);
    // Each size group's size at `textScale`: the largest every label of it fits.
    std::unordered_map<std::string, float> groupSizes(const Scene& scene, float textScale);
    std::unordered_map<std::string, float> groups;  // this frame's
    void drawLabel(const Label& label, const Affine& world, Rect r, float fade);
    void drawField(const InputField& field, const Affine& world, Rect r);
    void drawParticles(const GameObject& o, const ParticleEffect& effect);
    void drawObject(const GameObject& o);
};

// ---------------------------------------------------------------------------
// [SECTION] textures
// Pitfalls: SDL_ttf renders colour glyphs only through the Blended functions,
// and the software renderer samples textures without filtering, so anything
// drawn far from its native size is resampled here first.
// ---------------------------------------------------------------------------

SdlRenderer::State::Texture* SdlRenderer::State::fromSurface(const std::string& key, SDL_Surface* surface) {
    Texture t;
    if (surface && surface->w > maxTextureWidth) {
        // Refused as a renderer with that limit refuses it.
        reportOnce("texture:" + key, "renderer: cannot make a texture: " + std::to_string(surface->w) +
                                         " pixels wide, beyond the renderer's " + std::to_string(maxTextureWidth));
    } else if (surface) {
        t.tex.reset(SDL_CreateTextureFromSurface(sdl, surface));
        if (t.tex) {
            SDL_SetTextureBlendMode(t.tex.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.tex.get(), SDL_ScaleModeLinear);
            t.w = surface->w;
            t.h = surface->h;
        } else {
            reportOnce("texture:" + key, std::string("renderer: cannot make a texture: ") + SDL_GetError());
        }
    }
    const size_t cost = static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4 + 64;
    Texture& stored = textures.insert(key, std::move(t), cost);
    return stored.tex ? &stored : nullptr;
}

SdlRenderer::State::Texture* SdlRenderer::State::textRunTexture(const std::string& run, bool bold, int px,
                                                                Color color) {
    // Rendered in its colour rather than tinted white: SDL's software copy
    // with a colour tint runs about three times slower than a plain one.
    // Alpha stays out of the key and comes from the vertices.
    const Rgba8 c = to8(color);
    char tag[16];
    std::snprintf(tag, sizeof tag, "%c%d:%02x%02x%02x", bold ? 'B' : 'R', px, c.r, c.g, c.b);
    const std::string key = tag + ('\x1f' + run);
    if (Texture* t = textures.find(key)) return t->tex ? t : nullptr;
    TTF_Font* font = fonts.text(bold, px);
    if (!font) return nullptr;
    fonts.reportMissingGlyphs(font, run);
    const SurfacePtr surface(TTF_RenderUTF8_Blended(font, run.c_str(), SDL_Color{c.r, c.g, c.b, 255}));
    return fromSurface(key, surface.get());
}

SDL_Surface* SdlRenderer::State::emojiSource(const std::string& emoji) {
    if (SurfacePtr* s = emojiSources.find(emoji)) return s->get();
    TTF_Font* font = fonts.emoji();
    if (!font || emoji.empty()) return nullptr;
    fonts.reportMissingGlyphs(font, emoji);
    SurfacePtr native(TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255}));
    SurfacePtr rgba(native ? SDL_ConvertSurfaceFormat(native.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba) reportOnce("emoji:" + emoji, "renderer: cannot render emoji \"" + emoji + "\": " + TTF_GetError());
    const size_t cost = rgba ? static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4 : 64;
    return emojiSources.insert(emoji, std::move(rgba), cost).get();
}

SDL_Surface* SdlRenderer::State::pngSource(const std::string& file, const std::string& where) {
    if (const auto it = pngSources.find(file); it != pngSources.end()) return it->second.get();
    const std::string path = assetsDir + "/" + file;
    RgbaImage image;
    std::string error;
    SurfacePtr rgba;
    if (readPng(path, image, error)) {
        rgba.reset(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
        if (rgba)
            for (int y = 0; y < image.height; ++y)
                std::memcpy(static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                            image.pixels.data() + static_cast<size_t>(y) * image.width * 4,
                            static_cast<size_t>(image.width) * 4);
        else
            error = SDL_GetError();
    }
    if (!rgba) log.error("renderer: cannot load image " + path + " (sprite of " + where + "): " + error);
    // A failure is remembered too, so it is logged once and not retried each frame.
    return pngSources.emplace(file, std::move(rgba)).first->second.get();
}

SdlRenderer::State::Texture* SdlRenderer::State::resized(const std::string& key, SDL_Surface* source, int w, int h) {
    if (!source) return nullptr;
    w = std::clamp(w, 1, kMaxTextureSide);
    h = std::clamp(h, 1, kMaxTextureSide);
    // Close to the native size the resampling would only blur.
    if (std::abs(w - source->w) * 32 <= source->w && std::abs(h - source->h) * 32 <= source->h) {
        w = source->w;
        h = source->h;
    }
    const std::string sized = key + '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
    if (Texture* t = textures.find(sized)) return t->tex ? t : nullptr;
    if (w == source->w && h == source->h) return fromSurface(sized, source);
    const SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return fromSurface(sized, nullptr);
    SDL_LockSurface(source);
    resizePixels({static_cast<uint8_t*>(source->pixels), source->w, source->h, source->pitch},
                 {static_cast<uint8_t*>(out->pixels), out->w, out->h, out->pitch}, 3);
    SDL_UnlockSurface(source);
    return fromSurface(sized, out.get());
}

// ---------------------------------------------------------------------------
// [SECTION] triangles
// Pitfalls: the software renderer copies or fills an upright quad as a
// rectangle (several times faster than two triangles) only when its corners
// come top-left, top-right, bottom-right, bottom-left with four equal colours,
// which is how addRect lays them out; mirrored and turned quads are
// rasterised. Opaque plain triangles are drawn without blending, which the
// software renderer also does much faster.
// ---------------------------------------------------------------------------

void SdlRenderer::State::submit(const Mesh& m, const Affine& world, SDL_Color color, SDL_Texture* tex) {
    if (m.indices.empty()) return;
    vertices.resize(m.vertices.size());
    // SDL's software renderer drops the fraction of every coordinate. Rounded
    // instead, a shape's rectangles and triangles (and its feather) meet on
    // the same whole pixels; unrotated textures land on whole pixels too, so
    // text stays as crisp as FreeType made it.
    const bool upright = std::fabs(world.b) < 1e-5f && std::fabs(world.c) < 1e-5f;
    const bool snap = !tex || upright;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const MeshVertex& v = m.vertices[i];
        const Vec2 w = world.apply(v.pos);
        Vec3 s = camera.worldToScreen({w.x, w.y, 0});
        if (snap) s = {std::round(s.x), std::round(s.y), 0};
        SDL_Color c = color;
        if (v.alpha < 1) c.a = static_cast<Uint8>(std::lround(color.a * std::clamp(v.alpha, 0.f, 1.f)));
        // SDL refuses a whole mesh for a coordinate a rounding step past 1.
        vertices[i] = SDL_Vertex{{s.x, s.y}, c, {std::clamp(v.uv.x, 0.f, 1.f), std::clamp(v.uv.y, 0.f, 1.f)}};
    }
    if (tex) {
        geometry(tex, m.indices, SDL_BLENDMODE_BLEND);
        return;
    }
    solid.clear();
    flat.clear();
    faded.clear();
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const float a = m.vertices[static_cast<size_t>(m.indices[i])].alpha;
        const bool even = a == m.vertices[static_cast<size_t>(m.indices[i + 1])].alpha &&
                          a == m.vertices[static_cast<size_t>(m.indices[i + 2])].alpha;
        std::vector<int>& to = !even ? faded : a >= 1 ? solid : flat;
        to.insert(to.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    // Opaque triangles go without blending, which is much faster. SDL fills
    // two triangles that make an upright rectangle as a rectangle, and blends
    // that with other rounding than triangles: a translucent card would show
    // its pieces in two tones, so translucent ones go one triangle a call.
    if (color.a == 255) {
        geometry(nullptr, solid, SDL_BLENDMODE_NONE);
    } else {
        for (size_t i = 0; i + 2 < solid.size(); i += 3)
            geometry(nullptr, std::span<const int>(solid).subspan(i, 3), SDL_BLENDMODE_BLEND);
    }
    geometry(nullptr, flat, SDL_BLENDMODE_BLEND);
    if (faded.empty()) return;
    // The fade comes from a ramp texture rather than from the vertices'
    // colours: the software renderer then blends in place with one colour a
    // triangle, where a plain triangle of uneven colour costs a scratch
    // surface of its own and four divisions a pixel.
    SDL_Texture* fade = rampTexture();
    if (!fade) return;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        vertices[i].color = color;
        vertices[i].tex_coord = {1.f - std::clamp(m.vertices[i].alpha, 0.f, 1.f), 0.f};
    }
    // SDL would copy two neighbouring triangles that make an upright
    // rectangle as one stretch of the texture along x, losing a fade that
    // runs along y: the halves of each quad are handed over apart.
    reordered.clear();
    for (size_t half : {size_t{0}, size_t{3}})
        for (size_t i = half; i + 2 < faded.size(); i += 6)
            reordered.insert(reordered.end(), faded.begin() + static_cast<std::ptrdiff_t>(i),
                             faded.begin() + static_cast<std::ptrdiff_t>(i + 3));
    geometry(fade, reordered, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderer::State::rampTexture() {
    if (!ramp) {
        const SurfacePtr line(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGBA32));
        if (line) {
            auto* px = static_cast<Uint32*>(line->pixels);
            for (int i = 0; i < 256; ++i) px[i] = SDL_MapRGBA(line->format, 255, 255, 255, static_cast<Uint8>(255 - i));
        }
        ramp.reset(line ? SDL_CreateTextureFromSurface(sdl, line.get()) : nullptr);
        if (!ramp) {
            reportOnce("ramp", std::string("renderer: cannot make the feather texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(ramp.get(), SDL_BLENDMODE_BLEND);
    }
    return ramp.get();
}

void SdlRenderer::State::geometry(SDL_Texture* tex, std::span<const int> triangles, SDL_BlendMode blend) {
    if (triangles.empty()) return;
    SDL_SetRenderDrawBlendMode(sdl, blend);
    if (SDL_RenderGeometry(sdl, tex, vertices.data(), static_cast<int>(vertices.size()), triangles.data(),
                           static_cast<int>(triangles.size())) != 0)
        reportOnce("geometry", std::string("renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
}

void SdlRenderer::State::drawTexture(const Texture& t, Rect quad, float minX, float maxX, const Affine& world,
                                     Color tint) {
    // Cut as a rectangle, not as triangles: four corners keep SDL's rectangle copy.
    const float x0 = std::max(quad.x, minX), x1 = std::min(quad.x + quad.w, maxX);
    if (x1 <= x0 || quad.w <= 0) return;
    const bool whole = x0 <= quad.x && x1 >= quad.x + quad.w;
    if (whole && copyTurned(t, quad, world, tint)) return;
    mesh.clear();
    addRect(mesh, {x0, quad.y, x1 - x0, quad.h}, {(x0 - quad.x) / quad.w, 0}, {(x1 - quad.x) / quad.w, 1});
    submit(mesh, world, toSdl(tint), t.tex.get());
}

// Pitfall: the software renderer samples triangles without filtering, so a
// turned texture drawn as triangles shows one-pixel steps along every slanted
// line. Its rotating copy filters when the texture asks for linear scaling.
bool SdlRenderer::State::copyTurned(const Texture& t, Rect quad, const Affine& world, Color tint) {
    if (std::fabs(world.b) < 1e-5f && std::fabs(world.c) < 1e-5f) return false;  // upright: exact as triangles
    auto screen = [&](Vec2 local) {
        const Vec2 w = world.apply(local);
        const Vec3 q = camera.worldToScreen({w.x, w.y, 0});
        return Vec2{q.x, q.y};
    };
    const Vec2 topLeft = screen({quad.x, quad.y + quad.h});
    const Vec2 across = screen({quad.x + quad.w, quad.y + quad.h}) - topLeft;
    const Vec2 down = screen({quad.x, quad.y}) - topLeft;
    const float w = across.length(), h = down.length();
    // Only a turn (with a mirror and a stretch along its own sides) is a copy.
    if (w < 1 || h < 1 || std::fabs(across.x * down.x + across.y * down.y) > 1e-3f * w * h) return false;
    const bool mirrored = across.x * down.y - across.y * down.x < 0;
    const Vec2 centre = topLeft + (across + down) * 0.5f;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    const double degrees = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
    const SDL_Color c = toSdl(tint);
    SDL_SetTextureColorMod(t.tex.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.tex.get(), c.a);
    const int failed = SDL_RenderCopyExF(sdl, t.tex.get(), nullptr, &dst, degrees, nullptr,
                                         mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(t.tex.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(t.tex.get(), 255);
    if (failed) reportOnce("copy", std::string("renderer: SDL_RenderCopyEx failed: ") + SDL_GetError());
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] images
// ---------------------------------------------------------------------------

// A shape wholly outside, even one just touching the clip's edge from
// outside (a panel parked off screen), would otherwise show its fading edge
// as a line along the border.
bool SdlRenderer::State::outsideClip(const Affine& world, Rect r, float margin) const {
    float x0 = kUnbounded, y0 = kUnbounded, x1 = -kUnbounded, y1 = -kUnbounded;
    for (Vec2 corner : {Vec2{r.x - margin, r.y - margin}, Vec2{r.x + r.w + margin, r.y - margin},
                        Vec2{r.x - margin, r.y + r.h + margin}, Vec2{r.x + r.w + margin, r.y + r.h + margin}}) {
        const Vec2 w = world.apply(corner);
        const Vec3 q = camera.worldToScreen({w.x, w.y, 0});
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    constexpr float kTouch = 0.5f;  // device pixels: rounding lands such an edge on the border
    return x1 <= clip.x + kTouch || y1 <= clip.y + kTouch || x0 >= clip.x + clip.w - kTouch ||
           y0 >= clip.y + clip.h - kTouch;
}

void SdlRenderer::State::drawImage(const GameObject& o, const Image& img, const Affine& world, Rect r,
                                   float pixelsPerUnit, float fade) {
    Color tint = img.color;
    if (const Button* b = o.get<Button>(); b && b->pressed)
        tint = {tint.r * kPressedShade, tint.g * kPressedShade, tint.b * kPressedShade, tint.a};
    tint.a *= fade;
    if (tint.a <= 0.f || img.fillAmount <= 0.f) return;
    const Sprite& s = img.activeSprite();
    if (s.kind != Sprite::Kind::Png && s.kind != Sprite::Kind::Emoji) {
        const bool stroked = s.outline || s.kind == Sprite::Kind::Line;
        if (outsideClip(world, r, stroked ? s.lineWidth / 2 : 0)) return;
        const SDL_Color color = toSdl(tint);
        const bool upright = std::fabs(world.b) < 1e-5f && std::fabs(world.c) < 1e-5f;
        tessellateSprite(mesh, s, r, img.fillAmount, pixelsPerUnit,
                         {1.f / pixelsPerUnit, kSlantedPiecePx / pixelsPerUnit, upright, color.a < 255});
        submit(mesh, world, color, nullptr);
        return;
    }
    SDL_Surface* source = s.kind == Sprite::Kind::Png ? (s.file.empty() ? nullptr : pngSource(s.file, o.path()))
                                                      : emojiSource(s.emoji);
    if (!source) return;
    const bool keepAspect = s.kind == Sprite::Kind::Emoji || img.preserveAspect;
    const Rect quad = keepAspect ? fitKeepingAspect(r, source->w, source->h) : r;
    const int w = sizeBucket(quad.w * pixelsPerUnit);
    const int h = keepAspect ? std::max(1, static_cast<int>(std::lround(w * float(source->h) / float(source->w))))
                             : sizeBucket(quad.h * pixelsPerUnit);
    const std::string key = (s.kind == Sprite::Kind::Png ? "P" : "E") + (s.kind == Sprite::Kind::Png ? s.file : s.emoji);
    if (Texture* t = resized(key, source, w, h)) {
        const float fillEdge = img.fillAmount < 1 ? r.x + r.w * img.fillAmount : kUnbounded;
        drawTexture(*t, quad, -kUnbounded, fillEdge, world, tint);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] text
// Pitfalls: widths come from the fonts at the pixel size actually drawn, so a
// label wraps the same way at every window size only up to rounding; and an
// emoji run is measured from the emoji font scaled to the text's line height.
// ---------------------------------------------------------------------------

// Text is rendered at the size it covers on the screen, the object's own
// scale included (a label popping in, a card zoomed), never stretched.
float SdlRenderer::State::fontScale(const Affine& world) const {
    return camera.scale() * std::sqrt(std::fabs(world.det()));
}

int SdlRenderer::State::fontPixels(float fontSize, const Affine& world) const {
    return std::clamp(static_cast<int>(std::lround(fontSize * fontScale(world))), 1, 1000);
}

int SdlRenderer::State::runWidth(const TextRun& run, TTF_Font* font, int lineHeight) {
    ++work.measured;
    int w = 0, h = 0;
    if (run.emoji) {
        TTF_Font* emoji = fonts.emoji();
        if (!emoji || TTF_SizeUTF8(emoji, run.text.c_str(), &w, &h) != 0 || h <= 0) return 0;
        return static_cast<int>(std::lround(static_cast<float>(w) * lineHeight / h));
    }
    if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

const SdlRenderer::State::TextLayout* SdlRenderer::State::layout(const std::string& text, bool bold, int px, bool wrap,
                                                                 float maxWidthPx) {
    const int maxW = wrap ? std::max(1, static_cast<int>(std::floor(maxWidthPx + 0.5f))) : 0;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(maxW);
    if (TextLayout* l = layouts.find(key)) return l;
    TTF_Font* font = fonts.text(bold, px);
    if (!font) return nullptr;
    ++work.laidOut;
    TextLayout out;
    out.lineHeight = TTF_FontHeight(font);
    out.lineSkip = std::max(out.lineHeight, TTF_FontLineSkip(font));
    // Balancing a paragraph wraps it again at a dozen widths, which try
    // mostly the same lines: each is measured once.
    std::unordered_map<std::string, float> measured;
    auto measure = [&](std::string_view s) {
        auto [it, fresh] = measured.try_emplace(std::string(s), 0.f);
        if (!fresh) return it->second;
        int total = 0;
        for (const TextRun& run : splitEmojiRuns(s)) total += runWidth(run, font, out.lineHeight);
        return it->second = static_cast<float>(total);
    };
    for (const std::string& line : wrapText(text, wrap, static_cast<float>(maxW), measure)) {
        LineLayout l;
        l.runs = splitEmojiRuns(line);
        for (const TextRun& run : l.runs) {
            l.widths.push_back(runWidth(run, font, out.lineHeight));
            l.width += l.widths.back();
        }
        out.lines.push_back(std::move(l));
    }
    size_t bytes = key.size() + sizeof(TextLayout);
    for (const LineLayout& l : out.lines) {
        bytes += sizeof(LineLayout) + l.widths.size() * sizeof(int);
        for (const TextRun& run : l.runs) bytes += sizeof(TextRun) + run.text.size();
    }
    return &layouts.insert(key, std::move(out), bytes);
}

float SdlRenderer::State::drawText(const Affine& world, Rect area, const std::string& text, const TextStyle& style,
                                   bool clipToArea) {
    const float scale = fontScale(world);
    const int px = fontPixels(style.fontSize, world);
    const TextLayout* l = text.empty() ? nullptr : layout(text, style.bold, px, style.wrap, area.w * scale);
    const float unit = 1.f / scale;  // reference pixels per font pixel
    if (!l || l->lines.empty()) return area.x;
    const float lineSkip = l->lineSkip * unit, lineHeight = l->lineHeight * unit;
    const float block = lineSkip * static_cast<float>(l->lines.size() - 1) + lineHeight;
    float top = area.y + area.h;
    if (style.valign == VAlign::Middle) top = area.y + (area.h + block) / 2;
    if (style.valign == VAlign::Bottom) top = area.y + block;
    const float minX = clipToArea ? area.x : -kUnbounded, maxX = clipToArea ? area.x + area.w : kUnbounded;
    const Color vertexTint{1, 1, 1, style.color.a};

    float endX = area.x;
    for (size_t i = 0; i < l->lines.size(); ++i) {
        const LineLayout& line = l->lines[i];
        const float width = line.width * unit;
        float x = area.x;
        if (style.align == HAlign::Center) x = area.x + (area.w - width) / 2;
        if (style.align == HAlign::Right) x = area.x + area.w - width;
        const float lineTop = top - lineSkip * static_cast<float>(i);
        // A line nobody can see costs no texture: a long text's lines beyond
        // the screen would otherwise be rendered, every one, every frame.
        if (outsideClip(world, {x, lineTop - lineHeight, width, lineHeight}, 0)) {
            endX = x + width;
            continue;
        }
        for (size_t k = 0; k < line.runs.size(); ++k) {
            const TextRun& run = line.runs[k];
            const float runW = line.widths[k] * unit;
            float pieceX = x;
            for (const RunPiece& piece : texturePieces(run, line.widths[k], style.bold, px)) {
                const float pieceW = piece.width * unit;
                // Only the pieces that show are made: a long code's field shows its end.
                if (outsideClip(world, {pieceX, lineTop - lineHeight, pieceW, lineHeight}, 0) ||
                    (clipToArea && (pieceX + pieceW <= minX || pieceX >= maxX))) {
                    pieceX += pieceW;
                    continue;
                }
                Texture* t = nullptr;
                if (run.emoji) {
                    const std::string key = "E" + piece.text;
                    t = resized(key, emojiSource(piece.text), piece.width, l->lineHeight);
                } else {
                    t = textRunTexture(piece.text, style.bold, px, style.color);
                }
                if (t) {
                    const Rect quad{pieceX, lineTop - t->h * unit, t->w * unit, t->h * unit};
                    drawTexture(*t, quad, minX, maxX, world, vertexTint);
                }
                pieceX += pieceW;
            }
            x += runW;
        }
        endX = x;
    }
    return endX;
}

std::vector<SdlRenderer::State::RunPiece> SdlRenderer::State::texturePieces(const TextRun& run, int width, bool bold,
                                                                           int px) {
    if (width <= maxTextureWidth) return {{run.text, width}};
    const std::vector<std::string> chars = graphemeClusters(run.text);
    std::vector<RunPiece> pieces;
    auto join = [&](size_t from, size_t n) {
        std::string s;
        for (size_t i = from; i < from + n; ++i) s += chars[i];
        return s;
    };
    // A first guess from the run's average character, made smaller until it fits.
    const double share = 0.9 * static_cast<double>(maxTextureWidth) / static_cast<double>(width);
    const size_t guess = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(chars.size()) * share));
    for (size_t at = 0; at < chars.size();) {
        size_t n = std::min(guess, chars.size() - at);
        std::string text = join(at, n);
        int w = lineWidth(text, bold, px);
        while (w > maxTextureWidth && n > 1) {
            n = std::max<size_t>(1, n * 3 / 4);
            text = join(at, n);
            w = lineWidth(text, bold, px);
        }
        pieces.push_back({std::move(text), w});
        at += n;
    }
    return pieces;
}

TextMeasure SdlRenderer::State::measureAt(bool bold, float scale) {
    auto px = [scale](float size) { return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 1000); };
    auto metrics = [this, bold, px, scale](float size) {
        const TextLayout* l = layout(" ", bold, px(size), false, 0);
        return l ? std::pair{static_cast<float>(l->lineSkip), static_cast<float>(l->lineHeight)}
                 : std::pair{size * scale, size * scale};
    };
    return {[=, this](std::string_view text, float size) {
                return text.empty() ? 0.f : static_cast<float>(lineWidth(text, bold, px(size))) / scale;
            },
            [=](float size) { return metrics(size).first / scale; },
            [=](float size) { return metrics(size).second / scale; }};
}

int SdlRenderer::State::lineWidth(std::string_view text, bool bold, int px) {
    // As a line is drawn: up to its end, without a carriage return before it.
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string key(1, bold ? 'b' : 'r');
    key += std::to_string(px);
    key += '\x1f';
    key += text;
    if (const int* w = widths.find(key)) return *w;
    TTF_Font* font = fonts.text(bold, px);
    if (!font) return 0;
    const int lineHeight = TTF_FontHeight(font);
    int total = 0;
    for (const TextRun& run : splitEmojiRuns(text)) total += runWidth(run, font, lineHeight);
    return widths.insert(key, total, key.size() + kWidthEntryBytes);
}

// A larger text size asks for a font that much larger. The text reflows
// into more lines where the box (with the room it may grow into) is tall
// enough, never breaking a word, and takes the largest size up to the asked
// one that fits; it never goes below the size it was made at, so a box that
// was full stays as it was. A picture keeps its size. A caption keeps its
// button's inner margin at every size, and never wraps onto more lines than
// it was made on.
const SdlRenderer::State::Fitted& SdlRenderer::State::fitLabel(const Label& label, Vec2 size, float scale,
                                                                float sizeFactor, float cap) {
    // Everything the fitting below reads, beside the text itself.
    struct Inputs {
        float fontSize, smallest, room, margin, width, height, scale, sizeFactor, cap;
        bool bold, wrap, shrink, picture;
    } inputs{label.fontSize, label.smallestFontSize(), label.room, captionMargin(label), size.x, size.y, scale,
             sizeFactor, cap, label.bold, label.wrap, label.shrinkToFit, label.picture};
    std::string key(reinterpret_cast<const char*>(&inputs), sizeof inputs);
    key += label.text;
    if (Fitted* f = fits.find(key)) return *f;
    Fitted made{fitLabelAfresh(label, size, scale, sizeFactor, cap), {}};
    size_t bytes = key.size() + sizeof(Fitted);
    for (const std::string& line : made.fit.lines) {
        made.drawn += (made.drawn.empty() ? "" : "\n") + line;
        bytes += sizeof(std::string) + line.size() * 2;
    }
    return fits.insert(key, std::move(made), bytes);
}

FittedText SdlRenderer::State::fitLabelAfresh(const Label& label, Vec2 size, float scale, float sizeFactor, float cap) {
    ++work.laidOut;
    const TextMeasure m = measureAt(label.bold, scale);
    const float width = std::max(0.f, size.x - 2 * captionMargin(label));
    const float height = size.y + std::max(0.f, label.room);
    FittedText made = label.shrinkToFit ? shrinkToFit(label.text, label.fontSize, label.smallestFontSize(),
                                                      label.wrap, width, size.y, m)
                                        : layOutText(label.text, label.fontSize, label.wrap, width, size.y, m);
    // Fonts come in whole pixels of the screen, and a line a hair wider at one
    // window size than at another can break into one more: such a text takes
    // its room, then as little less size as it needs, so it fits on any screen.
    // On the reference screen a text that does not fit is the template's
    // fault, and is left for the content check to name.
    if (!made.fits && !label.picture && !label.shrinkToFit && scale != 1.f) {
        made = layOutText(label.text, label.fontSize, label.wrap, width, height, m);
        if (!made.fits) made = shrinkToFit(label.text, label.fontSize, label.smallestFontSize(), label.wrap, width, height, m);
    }
    if (label.picture || sizeFactor <= 1.f || !made.fits || made.fontSize < label.fontSize) return made;
    size_t words = 0;
    for (const std::string& line : made.lines) words += wordCount(line);
    constexpr float kStep = 2;  // reference pixels between the sizes tried
    for (float px = std::min(label.fontSize * sizeFactor, cap); px > label.fontSize; px -= kStep) {
        FittedText grown = layOutText(label.text, px, label.wrap, width, height, m);
        size_t grownWords = 0;
        for (const std::string& line : grown.lines) grownWords += wordCount(line);
        // A caption keeps its lines: it grows no further than they hold.
        const bool keepsLines = captionMargin(label) == 0 || grown.lines.size() <= made.lines.size();
        if (grown.fits && grownWords == words && keepsLines) return grown;
    }
    return made;
}

std::unordered_map<std::string, float> SdlRenderer::State::groupSizes(const Scene& s, float sizeFactor) {
    std::unordered_map<std::string, float> out;
    if (sizeFactor <= 1.f) return out;
    for (ObjectId root : s.roots())
        s.walkFrom(root, [&](const GameObject& o) {
            const Label* l = o.get<Label>();
            if (!l || l->sizeGroup.empty() || l->text.empty()) return true;
            const float px = fitLabel(*l, o.size(), 1.f, sizeFactor).fit.fontSize;
            auto [it, fresh] = out.emplace(l->sizeGroup, px);
            if (!fresh) it->second = std::min(it->second, px);
            return true;
        });
    return out;
}

void SdlRenderer::State::drawLabel(const Label& label, const Affine& world, Rect r, float fade) {
    Color color = label.color;
    color.a *= fade;
    if (color.a <= 0.f) return;
    const float margin = captionMargin(label);
    if (label.picture || label.text.empty()) {
        const Rect inner{r.x + margin, r.y, std::max(0.f, r.w - 2 * margin), r.h};
        drawText(world, inner, label.text,
                 {label.fontSize, label.bold, color, label.align, label.valign, label.wrap}, false);
        return;
    }
    // Drawn as fitted, line by line, so the breaks are the ones measured.
    float cap = std::numeric_limits<float>::infinity();
    if (auto g = groups.find(label.sizeGroup); !label.sizeGroup.empty() && g != groups.end()) cap = g->second;
    const Fitted& fitted = fitLabel(label, {r.w, r.h}, camera.scale(), textScale, cap);
    const FittedText& fit = fitted.fit;
    // A text grown past its box takes the room it was given on its open side.
    Rect area{r.x + margin, r.y, std::max(0.f, r.w - 2 * margin), r.h};
    if (const float extra = std::min(fit.height - r.h, std::max(0.f, label.room)); extra > 0) {
        area.h += extra;
        if (label.valign != VAlign::Bottom) area.y -= extra;
    }
    drawText(world, area, fitted.drawn, {fit.fontSize, label.bold, color, label.align, label.valign, false}, false);
}

// ---------------------------------------------------------------------------
// [SECTION] fields and particles
// ---------------------------------------------------------------------------

void SdlRenderer::State::drawField(const InputField& field, const Affine& world, Rect r) {
    const std::string typed = field.shownText();
    const bool empty = typed.empty();
    const std::string& shown = empty ? field.placeholder : typed;
    float fontSize = fieldFontSize(field, {r.w, r.h}, textScale);
    // Typed text scrolls, but the placeholder is read whole: it grows only
    // as far as it still fits the field's width.
    for (; empty && !shown.empty() && fontSize > field.fontSize; fontSize -= 2) {
        const TextLayout* l = layout(shown, false, fontPixels(fontSize, world), false, 0);
        if (!l || l->lines.empty() || l->lines.front().width / fontScale(world) <= r.w - fontSize * 0.5f) break;
    }
    fontSize = std::max(fontSize, field.fontSize);
    const float pad = fontSize * 0.25f;
    const Rect area{r.x + pad, r.y, std::max(0.f, r.w - 2 * pad), r.h};
    Color color = field.textColor;
    if (empty) color = {InputField::kPlaceholderColor.r, InputField::kPlaceholderColor.g, InputField::kPlaceholderColor.b, field.textColor.a};
    TextStyle style{fontSize, false, color, HAlign::Left, VAlign::Middle, false};
    // A long answer scrolls: its end, where the caret is, stays in view.
    const float scale = fontScale(world);
    const int px = fontPixels(fontSize, world);
    if (const TextLayout* l = shown.empty() ? nullptr : layout(shown, false, px, false, 0);
        l && !l->lines.empty() && l->lines.front().width / scale > area.w)
        style.align = HAlign::Right;
    const float end = drawText(world, area, shown, style, true);

    // The word a phone's keyboard still composes is underlined, as keyboards
    // mark the word they may yet change.
    if (!empty && field.focused() && !field.composing.empty()) {
        const float wordW = static_cast<float>(lineWidth(field.composing, false, px)) / scale;
        const float thick = std::max(2.f / scale, fontSize * 0.05f);
        const float x0 = std::max(area.x, end - wordW), x1 = std::min(end, area.x + area.w);
        if (x1 > x0) {
            mesh.clear();
            addRect(mesh, {x0, area.y + (area.h - fontSize * 1.1f) / 2 - thick, x1 - x0, thick});
            submit(mesh, world, toSdl(field.textColor), nullptr);
        }
    }

    if (!field.caretShown()) return;
    const float h = fontSize * 1.1f, w = std::max(2.f / scale, fontSize * 0.06f);
    const float caretX = empty ? area.x : std::min(end + w, area.x + area.w);
    mesh.clear();
    addRect(mesh, {caretX, area.y + (area.h - h) / 2, w, h});
    submit(mesh, world, toSdl(field.textColor), nullptr);
}

void SdlRenderer::State::drawParticles(const GameObject& o, const ParticleEffect& effect) {
    const auto& pieces = effect.pieces();
    if (pieces.empty()) return;
    const Vec2 origin = o.worldPosition().xy();
    vertices.clear();
    indices.clear();
    for (const auto& p : pieces) {
        Color c = p.color;
        c.a *= std::clamp(p.life / 0.5f, 0.f, 1.f);  // the last half second fades out
        const SDL_Color col = toSdl(c);
        const Affine m = Affine::trs(origin + p.pos, p.angle, {1, 1});
        const float hw = p.size / 2, hh = p.size * 0.3f;
        const Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const int base = static_cast<int>(vertices.size());
        for (Vec2 corner : corners) {
            const Vec2 w = m.apply(corner);
            const Vec3 s = camera.worldToScreen({w.x, w.y, 0});
            vertices.push_back(SDL_Vertex{{s.x, s.y}, col, {0, 0}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0)
        reportOnce("geometry", std::string("renderer: SDL_RenderGeometry failed: ") + SDL_GetError());
}

void SdlRenderer::State::drawObject(const GameObject& o) {
    const Affine world = o.worldMatrix();
    const float det = std::fabs(world.det());
    if (det < 1e-12f) return;
    const Rect r = o.localRect();
    const float pixelsPerUnit = camera.scale() * std::sqrt(det);
    // A fixed order, whatever order the template listed them in: the picture
    // behind, the text on it.
    // A button that takes no presses looks it, its caption and icon with it.
    float fade = 1;
    for (const GameObject* g = &o; g && fade == 1; g = o.scene().get(g->parent()))
        if (const Button* b = g->get<Button>(); b && !b->interactable) fade = kDisabledFade;
    if (const Image* img = o.get<Image>(); img && img->enabled)
        drawImage(o, *img, world, scene ? reachingScreenEdges(*scene, o, r) : r, pixelsPerUnit, fade);
    if (const Label* label = o.get<Label>(); label && label->enabled) drawLabel(*label, world, r, fade);
    if (const InputField* field = o.get<InputField>(); field && field->enabled) drawField(*field, world, r);
    if (const ParticleEffect* fx = o.get<ParticleEffect>(); fx && fx->enabled) drawParticles(o, *fx);
}

// ---------------------------------------------------------------------------
// [SECTION] frame and capture
// ---------------------------------------------------------------------------

SdlRenderer::SdlRenderer(Log& log, SDL_Renderer* renderer, std::string assetsDir)
    : state_(std::make_unique<State>(log, renderer, std::move(assetsDir))) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::limitTextureWidth(int px) { state_->maxTextureWidth = std::min(state_->maxTextureWidth, px); }

void SdlRenderer::draw(const Scene& scene) {
    State& s = *state_;
    s.scene = &scene;
    s.camera = scene.camera();
    s.textScale = scene.textScale;
    s.groups = s.groupSizes(scene, scene.textScale);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(s.sdl, &w, &h) != 0) {
        s.reportOnce("output", std::string("renderer: no output size: ") + SDL_GetError());
        return;
    }
    if (s.camera.screenWidth() != w || s.camera.screenHeight() != h) {
        s.reportOnce("camera:" + std::to_string(w) + "x" + std::to_string(h),
                     "renderer: the camera is set for " + std::to_string(s.camera.screenWidth()) + "x" +
                         std::to_string(s.camera.screenHeight()) + " but the output is " + std::to_string(w) + "x" +
                         std::to_string(h) + "; drawing for the output (touches map through the camera)",
                     LogLevel::Warning);
        s.camera.setScreenSize(w, h);
    }
    SDL_RenderSetClipRect(s.sdl, nullptr);
    SDL_SetRenderDrawColor(s.sdl, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(s.sdl);
    // What is placed about the screen's centre stays inside the design area;
    // what is laid out against the screen's edges reaches them.
    const Vec2 off = s.camera.offset();
    const SDL_Rect design{static_cast<int>(std::lround(off.x)), static_cast<int>(std::lround(off.y)),
                          static_cast<int>(std::lround(Camera::kReferenceWidth * s.camera.scale())),
                          static_cast<int>(std::lround(Camera::kReferenceHeight * s.camera.scale()))};
    const SDL_Rect screen{0, 0, w, h};
    // A scroll view clips what it scrolls to its own rectangle.
    std::function<void(ObjectId, SDL_Rect)> drawTree = [&](ObjectId id, SDL_Rect clip) {
        GameObject* o = scene.get(id);
        if (!o || !o->activeSelf()) return;
        if (startsDesignArea(scene, *o) && !SDL_IntersectRect(&clip, &design, &clip)) return;
        // A zero scale hides everything below it as well.
        if (std::fabs(o->rect.localScale.x) < 1e-6f || std::fabs(o->rect.localScale.y) < 1e-6f) return;
        SDL_RenderSetClipRect(s.sdl, &clip);
        s.clip = clip;
        s.drawObject(*o);
        if (o->get<ScrollRect>()) {
            Vec2 c[4];
            worldCorners(*o, c);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const Vec2& p : c) {
                const Vec3 q = s.camera.worldToScreen({p.x, p.y, 0});
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            }
            const SDL_Rect own{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                               static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
            SDL_Rect both;
            if (!SDL_IntersectRect(&clip, &own, &both)) return;
            clip = both;
        }
        const std::vector<ObjectId> kids = o->children();
        for (ObjectId k : kids) drawTree(k, clip);
    };
    for (ObjectId root : rootsInDrawOrder(scene)) drawTree(root, screen);
    SDL_RenderSetClipRect(s.sdl, nullptr);
    s.scene = nullptr;
}

FittedText SdlRenderer::layoutLabel(const Label& label, Vec2 size, float textScale, const Scene* scene) {
    return layoutLabelOnScreen(label, size, 1.f, textScale, scene);
}

FittedText SdlRenderer::layoutLabelOnScreen(const Label& label, Vec2 size, float screenScale, float textScale,
                                            const Scene* scene) {
    float cap = std::numeric_limits<float>::infinity();
    if (scene && !label.sizeGroup.empty()) {
        const auto groups = state_->groupSizes(*scene, textScale);
        if (auto g = groups.find(label.sizeGroup); g != groups.end()) cap = g->second;
    }
    return state_->fitLabel(label, size, screenScale, textScale, cap).fit;
}

SdlRenderer::TextWork SdlRenderer::textWork() const { return state_->work; }

float SdlRenderer::fieldFontSize(const InputField& field, Vec2 size, float textScale) {
    // A line's box is about 1.2 of its font size; a little air above and below.
    const float tallest = size.y / 1.3f;
    return std::max(field.fontSize, std::min(field.fontSize * std::max(1.f, textScale), tallest));
}

bool SdlRenderer::readPixels(RgbaImage& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(state_->sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
        state_->log.error(std::string("renderer: cannot read pixels, no output size: ") + SDL_GetError());
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(state_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        state_->log.error(std::string("renderer: cannot read pixels: ") + SDL_GetError());
        return false;
    }
    // The screen is opaque, whatever the target's alpha channel held.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::string error;
    // The software renderer's screen is 32-bit XRGB: read as it is (a copy)
    // and packed to RGB here, a screenshot costs a quarter of a conversion
    // through SDL's general pixel converter.
    int w = 0, h = 0;
    const Uint32 native = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(state_->sdl));
    if (native == SDL_PIXELFORMAT_RGB888 && SDL_GetRendererOutputSize(state_->sdl, &w, &h) == 0 && w > 0 && h > 0) {
        const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
        std::vector<uint32_t> xrgb(pixels);
        if (SDL_RenderReadPixels(state_->sdl, nullptr, native, xrgb.data(), w * 4) == 0) {
            std::vector<uint8_t> rgb(pixels * 3);
            for (size_t i = 0; i < pixels; ++i) {
                rgb[3 * i] = static_cast<uint8_t>(xrgb[i] >> 16);
                rgb[3 * i + 1] = static_cast<uint8_t>(xrgb[i] >> 8);
                rgb[3 * i + 2] = static_cast<uint8_t>(xrgb[i]);
            }
            if (writeRgbPngFast(w, h, rgb, path, error)) return true;
            state_->log.error("renderer: cannot write screenshot " + error);
            return false;
        }
    }
    RgbaImage image;
    if (!readPixels(image)) return false;
    if (!writePngFast(image, path, error)) {
        state_->log.error("renderer: cannot write screenshot " + error);
        return false;
    }
    return true;
}

}  // namespace qw
