// Draws the scene tree through an SDL renderer (the software one in practice):
// images, vector shapes, labels with colour emoji, text fields and particles,
// all as triangles so that rotated and mirrored objects draw as they are.
// Used by the desktop window and by the headless runtime for screenshots.
// Main thread only, like SDL rendering itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/log.h"
#include "engine/render/text_runs.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "platform/imaging.h"

namespace qw {

class SdlRenderer {
public:
    // `renderer` stays owned by the caller and must outlive this object.
    // PNG sprites are loaded from `assetsDir` + "/" + the sprite's file.
    SdlRenderer(Log& log, SDL_Renderer* renderer, std::string assetsDir);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the letterbox colour and draws every active object in drawing
    // order, mapped to the output by the scene's camera. Does not present.
    void draw(const Scene& scene);
    // The pixels drawn so far (call before presenting); false with a log line.
    bool readPixels(RgbaImage& out);
    // readPixels written as a PNG file; false with a log line naming the path.
    bool savePng(const std::string& path);
    // A label's text laid out as draw() lays it out in a rectangle of `size`
    // reference pixels on a reference-sized screen: the font size after any
    // shrinking, the lines and their block, at the player's `textScale`.
    // For checks that texts fit. With `scene`, a label in a size group is
    // held to its group's size as draw() holds it.
    FittedText layoutLabel(const Label& label, Vec2 size, float textScale = 1, const Scene* scene = nullptr);
    // The same on a screen `screenScale` times the reference size (a desktop
    // window of 489 x 870 is 0.45): fonts are drawn at whole pixels of the
    // screen, so a text that fits one screen may not fit another.
    FittedText layoutLabelOnScreen(const Label& label, Vec2 size, float screenScale, float textScale = 1,
                                   const Scene* scene = nullptr);
    // A typed answer's font size in a field of `size` at `textScale`: grown
    // with the text size as far as the field's height lets it.
    static float fieldFontSize(const InputField& field, Vec2 size, float textScale);

    // Text work done so far: labels fitted to their boxes and texts broken
    // into lines (each a walk over the whole text), and strings measured in a
    // font. A text that has not changed is laid out once, whatever the
    // number of frames that draw it; a check can count on that.
    struct TextWork {
        uint64_t laidOut = 0;
        uint64_t measured = 0;
    };
    TextWork textWork() const;
    // Draws as on a renderer whose textures are at most `px` wide, as WebGL's
    // are (the software renderer has no such limit): for the tests.
    void limitTextureWidth(int px);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qw
