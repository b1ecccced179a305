/*
 * Finds the font files, opens them through SDL_ttf and reports what they cannot draw. The
 * constructor settles the paths once and opens the emoji font; text() opens a text face on first
 * use and afterwards resizes that same handle. An empty path or null handle marks a missing font,
 * so callers get nullptr instead of an error. reportMissingGlyphs combines missingGlyphs with
 * fileOf and remembers what it has logged.
 */
#include "backends/sdl/font_library.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace qw {

namespace {

constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
constexpr const char* kEmoji = "NotoColorEmoji.ttf";
// Any size selects the font's single bitmap strike; this is its nominal one.
constexpr int kEmojiPointSize = 109;

// The first folder holding the file wins, and an empty string means none does. The error_code
// overload keeps an unreadable folder from throwing.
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

// If SDL_ttf does not start, the paths stay empty and emoji_ stays null, so text() and emoji()
// return nullptr and the destructor skips TTF_Quit.
FontLibrary::FontLibrary(Log& log, std::vector<std::string> folders) : log_(log) {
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
    // Missing bold falls back to the regular path. The note about it is left out when regular is
    // missing too, since there is then no weight to fall back on.
    if (boldPath_.empty()) {
        if (!regularPath_.empty()) note(std::string(kBold) + " (using the regular weight)");
        boldPath_ = regularPath_;
    }
    if (emojiPath_ = findIn(folders, kEmoji); emojiPath_.empty()) {
        note(kEmoji);
    } else {
        emoji_.reset(TTF_OpenFont(emojiPath_.c_str(), kEmojiPointSize));
        if (!emoji_) note(emojiPath_ + " (" + TTF_GetError() + ")");
        else ++opened_;
    }
    if (!missing.empty()) {
        std::string where;
        for (const auto& f : folders) where += (where.empty() ? "" : ", ") + f;
        log_.error("renderer: fonts missing: " + missing + " (looked in " + where +
                   "); text in those fonts will not be drawn");
    }
}

// Fonts must be closed before TTF_Quit. Left to the member destructors, they would be closed after
// it.
FontLibrary::~FontLibrary() {
    for (Face& f : faces_) f.font.reset();
    emoji_.reset();
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontLibrary::text(bool bold, int pixelSize) {
    if (regularPath_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1000);
    // When bold has fallen back to the regular file, both weights share face 0, so that file is
    // not opened twice.
    Face& face = faces_[bold && boldPath_ != regularPath_ ? 1 : 0];
    const std::string& path = bold ? boldPath_ : regularPath_;
    if (!face.font) {
        if (face.failed) return nullptr;
        face.font.reset(TTF_OpenFont(path.c_str(), pixelSize));
        if (!face.font) {
            // Logged once: a file that does not open is not tried again.
            log_.error("renderer: cannot open " + path + ": " + TTF_GetError());
            face.failed = true;
            return nullptr;
        }
        ++opened_;
        face.size = pixelSize;
    }
    if (face.size != pixelSize) {
        // On failure face.size keeps its old value, so the next request for this size tries again,
        // unlike a failed open.
        if (TTF_SetFontSize(face.font.get(), pixelSize) != 0) {
            log_.error("renderer: cannot set " + path + " to " + std::to_string(pixelSize) + " px: " + TTF_GetError());
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font.get();
}

TTF_Font* FontLibrary::emoji() { return emoji_.get(); }

namespace {

// Parts of emoji sequences and invisible marks: drawn by the sequence, or
// not at all, so no font needs a glyph of their own.
bool needsNoGlyph(char32_t c) {
    // Besides control characters these are zero-width marks, the keycap mark, variation selectors,
    // skin tones (1F3FB to 1F3FF) and tag characters.
    return c < 0x20 || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x20E3 || c == 0xFE0E || c == 0xFE0F ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

}  // namespace

std::vector<std::pair<char32_t, std::string>> FontLibrary::missingGlyphs(TTF_Font* font, const std::string& text) {
    std::vector<std::pair<char32_t, std::string>> out;
    if (!font) return out;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (utf8proc_ssize_t at = 0, size = static_cast<utf8proc_ssize_t>(text.size()); at < size;) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &c);
        // utf8proc_iterate returns a negative value for invalid UTF-8. The scan stops there, so
        // characters after the bad byte are not checked.
        if (n <= 0) break;
        at += n;
        const auto ch = static_cast<char32_t>(c);
        if (needsNoGlyph(ch) || TTF_GlyphIsProvided32(font, static_cast<Uint32>(ch))) continue;
        // at has already moved past the character, so its bytes start at at - n. In "aé" the
        // second character has n = 2 and at = 3, giving offset 1.
        out.emplace_back(ch, std::string(reinterpret_cast<const char*>(bytes + at - n), static_cast<size_t>(n)));
    }
    return out;
}

const std::string& FontLibrary::fileOf(TTF_Font* font) const {
    // The emoji font is known by its handle, the text faces by their style name. A regular file
    // standing in for bold has no "Bold" in its style, so it maps to regularPath_, which is the
    // same file.
    const char* style = font ? TTF_FontFaceStyleName(font) : nullptr;
    return font && font == emoji_.get()                                      ? emojiPath_
           : style && std::string(style).find("Bold") != std::string::npos ? boldPath_
                                                                           : regularPath_;
}

void FontLibrary::reportMissingGlyphs(TTF_Font* font, const std::string& text) {
    if (!font) return;
    const std::string& file = fileOf(font);
    for (const auto& [ch, bytes] : missingGlyphs(font, text)) {
        // insert reports false for a pair already in the set, which keeps text drawn repeatedly
        // from logging again.
        if (!missingGlyphs_.insert({file, ch}).second) continue;
        char code[16];
        // Pads to at least four hex digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
        log_.error("renderer: " + file + " has no glyph for " + code + " \"" + bytes + "\"; it is drawn as a blank");
    }
}

}  // namespace qw
