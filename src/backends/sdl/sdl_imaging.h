// Imaging on SDL: the frame the renderer drew is read back with
// SDL_RenderReadPixels, PNG goes through libpng (png_file.h). The desktop reads the
// frame it has just drawn (before presenting); the headless runtime draws
// only when asked, so it passes a `draw` step that draws the scene first.
#pragma once

#include <functional>

#include "engine/log.h"
#include "platform/imaging.h"

namespace qw {

class SdlRenderer;

class SdlImaging : public Imaging {
public:
    // `painter` gives the renderer (null when none can be made); `draw`, when
    // set, draws the current scene into it before a read.
    SdlImaging(Log& log, std::function<SdlRenderer*()> painter, std::function<void()> draw = {});

    bool readScreen(RgbaImage& out) override;
    bool encodePng(const RgbaImage& image, std::vector<uint8_t>& png) override;
    bool loadPng(const std::string& path, RgbaImage& out) override;
    FileWrite captureScreenshot(const std::string& path) override;

private:
    Log& log_;
    std::function<SdlRenderer*()> painter_;
    std::function<void()> draw_;
};

}  // namespace qw
