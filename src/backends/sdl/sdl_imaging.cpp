/*
 * Takes pictures of the screen and converts pictures to PNG and back, using a renderer it asks for
 * at each read. A capture runs readScreen, then encodePng, then writeFile, and stops at the first
 * step that fails. Failures are logged and also returned to the caller.
 */
#include "backends/sdl/sdl_imaging.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "backends/log_text.h"
#include "backends/sdl/png_file.h"
#include "backends/sdl/sdl_renderer.h"
#include "platform/files.h"

namespace qw {

SdlImaging::SdlImaging(Log& log, std::function<SdlRenderer*()> painter, std::function<void()> draw)
    : log_(log), painter_(std::move(painter)), draw_(std::move(draw)) {}

bool SdlImaging::readScreen(RgbaImage& out) {
    SdlRenderer* painter = painter_ ? painter_() : nullptr;
    if (!painter) {
        log_.warning("imaging: no renderer to read the screen from");
        return false;
    }
    // Comes after the renderer check, so nothing is drawn when there is nowhere to read from.
    if (draw_) draw_();
    return painter->readPixels(out);
}

bool SdlImaging::encodePng(const RgbaImage& image, std::vector<uint8_t>& png) {
    std::string error;
    if (!encodePngRgba(image, png, error)) {
        log_.warning("imaging: cannot encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " picture as PNG: " + error);
        return false;
    }
    return true;
}

bool SdlImaging::loadPng(const std::string& path, RgbaImage& out) {
    std::string error;
    if (!readPng(path, out, error)) {
        log_.warning("imaging: cannot load " + printable(path) + ": " + printable(error));
        return false;
    }
    return true;
}

FileWrite SdlImaging::captureScreenshot(const std::string& path) {
    RgbaImage frame;
    std::vector<uint8_t> png;
    // Adds no log line, since the step that failed has written its own; encodePng runs only on a
    // frame that was read.
    if (!readScreen(frame) || !encodePng(frame, png)) return {FileError::Failed, "the screen could not be captured"};
    const FileWrite w = writeFile(path, png, FileKind::Picture);
    if (!w) log_.warning("imaging: cannot write " + printable(path) + ": " + printable(w.reason()));
    return w;
}

}  // namespace qw
