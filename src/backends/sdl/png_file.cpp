/*
 * Turns raw pixels into PNG bytes and PNG files back into RGBA, with libpng working only on memory
 * while readFile and writeFile do the file work. The public encoders check the pixel count against
 * the picture's size, then share one two-pass writer. Those that take a path write the file only
 * once the whole PNG is encoded, so a failed encoding touches no file. Failures return false with
 * the reason in `error`.
 */
#include "backends/sdl/png_file.h"

#include <png.h>

#include "platform/files.h"

namespace qw {

namespace {

// The signs are tested as well as the count, since a negative side wraps when cast: -1 x -1
// multiplies to 1 pixel and would match four bytes. A 2 x 3 picture needs exactly 24.
bool consistent(const RgbaImage& image, std::string& error) {
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != pixels * 4) {
        error = "the picture is empty or its pixels do not match its size";
        return false;
    }
    return true;
}

// The first call measures, the second writes.
bool writeToMemory(png_image& info, const uint8_t* pixels, std::vector<uint8_t>& png, std::string& error) {
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, pixels, 0, nullptr)) {
        error = info.message;
        png_image_free(&info);
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&info, png.data(), &size, 0, pixels, 0, nullptr)) {
        error = info.message;
        png_image_free(&info);
        return false;
    }
    // The second call sets `size` to the bytes it wrote; cutting the buffer to that keeps a stray
    // tail out of the file.
    png.resize(size);
    return true;
}

// Checks nothing itself: callers first make sure that both sides are positive and `rgb` holds
// width x height x 3 bytes, since libpng reads that many through the bare pointer.
bool encodeRgbFast(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(width);
    info.height = static_cast<png_uint_32>(height);
    info.format = PNG_FORMAT_RGB;
    info.flags = PNG_IMAGE_FLAG_FAST;
    return writeToMemory(info, rgb, png, error);
}

// Through the game's one writer.
bool writePng(const std::vector<uint8_t>& png, const std::string& path, std::string& error) {
    if (const FileWrite w = writeFile(path, png, FileKind::Picture); !w) {
        error = "cannot write " + path + ": " + w.reason();
        return false;
    }
    return true;
}

}  // namespace

bool encodePngFast(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error) {
    if (!consistent(image, error)) return false;
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::vector<uint8_t> rgb(pixels * 3);
    // Alpha is dropped, not blended, so a translucent pixel keeps its full colour. Pixel 2 goes
    // from bytes 8 to 10 into bytes 6 to 8, and byte 11 is left behind.
    for (size_t i = 0; i < pixels; ++i) {
        rgb[3 * i] = image.pixels[4 * i];
        rgb[3 * i + 1] = image.pixels[4 * i + 1];
        rgb[3 * i + 2] = image.pixels[4 * i + 2];
    }
    return encodeRgbFast(image.width, image.height, rgb.data(), png, error);
}

bool encodePngRgba(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error) {
    if (!consistent(image, error)) return false;
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    return writeToMemory(info, image.pixels.data(), png, error);
}

bool readPng(const std::string& path, RgbaImage& out, std::string& error) {
    // Read whole through the game's one reader first, so that libpng never
    // opens a FIFO or a device itself.
    const FileText file = readFile(path, FileKind::Picture);
    if (!file) {
        error = file.reason();
        return false;
    }
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&info, file.text.data(), file.text.size())) {
        error = info.message;
        png_image_free(&info);
        return false;
    }
    // Past this a picture is no sprite or card of ours but a damaged or hostile file.
    constexpr png_uint_32 kLargestSide = 16384;
    // Tested before the pixel buffer is allocated: at the limit, 16384 x 16384 x 4 bytes is
    // already 1 GiB.
    if (info.width > kLargestSide || info.height > kLargestSide) {
        error = "the picture is " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                " pixels, over " + std::to_string(kLargestSide) + " a side";
        png_image_free(&info);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which counts the bytes from the format.
    info.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(info));
    if (!png_image_finish_read(&info, nullptr, pixels.data(), 0, nullptr)) {
        error = info.message;
        png_image_free(&info);
        return false;
    }
    // `out` changes only after a full decode, so a failed read leaves the caller's picture as it
    // was.
    out.width = static_cast<int>(info.width);
    out.height = static_cast<int>(info.height);
    out.pixels = std::move(pixels);
    return true;
}

bool writePngFast(const RgbaImage& image, const std::string& path, std::string& error) {
    std::vector<uint8_t> png;
    if (!encodePngFast(image, png, error)) {
        // encodePngFast does not know the path, so it is added here; writePng names it itself.
        error = path + ": " + error;
        return false;
    }
    return writePng(png, path, error);
}

bool writeRgbPngFast(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path,
                     std::string& error) {
    std::vector<uint8_t> png;
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        error = path + ": the picture is empty or its pixels do not match its size";
        return false;
    }
    if (!encodeRgbFast(width, height, rgb.data(), png, error)) {
        error = path + ": " + error;
        return false;
    }
    return writePng(png, path, error);
}

}  // namespace qw
