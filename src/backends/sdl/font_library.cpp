#include "backends/sdl/font_library.h"

#include <algorithm>
#include <filesystem>

namespace qw {

namespace {

constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
constexpr const char* kEmoji = "NotoColorEmoji.ttf";
// Any size selects the font's single bitmap strike; this is its nominal one.
constexpr int kEmojiPointSize = 109;
// Sizes kept open at once. Scenes use a handful; tweened font sizes would
// otherwise open a new font every frame and keep it.
constexpr size_t kOpenSizes = 24;

std::string findIn(const std::vector<std::string>& folders, const char* file) {
    for (const auto& f : folders) {
        std::error_code ec;
        const auto path = std::filesystem::path(f) / file;
        if (std::filesystem::is_regular_file(path, ec)) return path.string();
    }
    return {};
}

}  // namespace

std::vector<std::string> FontLibrary::defaultFolders() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto"};
}

FontLibrary::FontLibrary(Log& log, std::vector<std::string> folders) : log_(log), sizes_(kOpenSizes) {
    std::string missing;
    auto note = [&](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    if (TTF_Init() != 0) {
        log_.error(std::string("renderer: cannot start SDL_ttf (") + TTF_GetError() + "); no text will be drawn");
        return;
    }
    ttfStarted_ = true;
    regularPath_ = findIn(folders, kRegular);
    boldPath_ = findIn(folders, kBold);
    if (regularPath_.empty()) note(kRegular);
    if (boldPath_.empty()) {
        if (!regularPath_.empty()) note(std::string(kBold) + " (using the regular weight)");
        boldPath_ = regularPath_;
    }
    if (const std::string emojiPath = findIn(folders, kEmoji); emojiPath.empty()) {
        note(kEmoji);
    } else {
        emoji_.reset(TTF_OpenFont(emojiPath.c_str(), kEmojiPointSize));
        if (!emoji_) note(emojiPath + " (" + TTF_GetError() + ")");
    }
    if (!missing.empty()) {
        std::string where;
        for (const auto& f : folders) where += (where.empty() ? "" : ", ") + f;
        log_.error("renderer: fonts missing: " + missing + " (looked in " + where +
                   "); text in those fonts will not be drawn");
    }
}

FontLibrary::~FontLibrary() {
    sizes_.clear();
    emoji_.reset();
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontLibrary::text(bool bold, int pixelSize) {
    if (regularPath_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (FontPtr* f = sizes_.find(key)) return f->get();
    const std::string& path = bold ? boldPath_ : regularPath_;
    FontPtr font(TTF_OpenFont(path.c_str(), pixelSize));
    if (!font) {
        // Logged once per size: the cache below remembers the failure as null.
        log_.error("renderer: cannot open " + path + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    }
    return sizes_.insert(key, std::move(font), 1).get();
}

TTF_Font* FontLibrary::emoji() { return emoji_.get(); }

}  // namespace qw
