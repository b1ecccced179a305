// The renderer's fonts: DejaVu Sans regular and bold, each file opened once
// (when first wanted) and set to the size asked for, and Noto Color Emoji
// opened once (it is a bitmap font with one size).
// Missing font files are reported in a single log line; the text they would
// have drawn is then left out, nothing else changes. A character a font has no
// glyph for is one log line too, naming the font file and the character.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/sdl_resources.h"
#include "engine/log.h"

namespace qw {

class FontLibrary {
public:
    // Where Debian puts DejaVu and Noto Color Emoji.
    static std::vector<std::string> defaultFolders();

    FontLibrary(Log& log, std::vector<std::string> folders);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The text font at `pixelSize` (clamped to 1..1000); nullptr when its file
    // is missing. Its size holds until the next call, which may change it:
    // measure and render with it before asking for another size.
    TTF_Font* text(bool bold, int pixelSize);
    // The colour emoji font; nullptr when missing.
    TTF_Font* emoji();

    // Logs, once per font file and character, each character of `text` that
    // `font` (one of ours) has no glyph for: it would draw as a blank.
    void reportMissingGlyphs(TTF_Font* font, const std::string& text);
    // Each character of `text` that `font` has no glyph for, with its UTF-8
    // bytes, in order (joiners, selectors and the like need none).
    static std::vector<std::pair<char32_t, std::string>> missingGlyphs(TTF_Font* font, const std::string& text);
    // The file `font` (one of ours) was opened from.
    const std::string& fileOf(TTF_Font* font) const;

    bool hasText() const { return !regularPath_.empty(); }
    bool hasEmoji() const { return emoji_ != nullptr; }
    // Font files opened so far (the emoji font included).
    int filesOpened() const { return opened_; }

private:
    Log& log_;
    bool ttfStarted_ = false;
    std::string regularPath_, boldPath_, emojiPath_;
    std::set<std::pair<std::string, char32_t>> missingGlyphs_;
    struct Face {
        FontPtr font;
        int size = 0;  // its pixel size now
        bool failed = false;
    };
    FontPtr emoji_;
    Face faces_[2];  // regular, bold
    int opened_ = 0;
};

}  // namespace qw
