#include "backends/sdl/png_encode.h"

#include <png.h>

#include "platform/files.h"

namespace qw {

bool encodePngFast(const RgbaImage& image, std::vector<uint8_t>& png, std::string& error) {
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != pixels * 4) {
        error = "the picture is empty or its pixels do not match its size";
        return false;
    }
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        rgb[3 * i] = image.pixels[4 * i];
        rgb[3 * i + 1] = image.pixels[4 * i + 1];
        rgb[3 * i + 2] = image.pixels[4 * i + 2];
    }
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGB;
    info.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        error = info.message;
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&info, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        error = info.message;
        png_image_free(&info);
        return false;
    }
    png.resize(size);
    return true;
}

bool writePngFast(const RgbaImage& image, const std::string& path, std::string& error) {
    std::vector<uint8_t> png;
    if (!encodePngFast(image, png, error)) {
        error = path + ": " + error;
        return false;
    }
    if (const FileWrite w = writeFile(path, png, FileKind::Picture); !w) {
        error = "cannot write " + path + ": " + w.reason();
        return false;
    }
    return true;
}

}  // namespace qw
