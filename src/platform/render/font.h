#pragma once
// Text drawn from a TrueType font: glyphs baked into an atlas per pixel size
// (so text is crisp at every size), and text laid out in a widget rectangle
// with line breaks, word wrap and the nine alignments.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine {

// One baked size: a coverage atlas (one byte a pixel, rows top to bottom).
struct FontAtlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    float lineHeight() const { return ascent - descent + lineGap; }
};

struct GlyphQuad {
    Rect screen;       // pixels from the bottom-left corner
    Vector2 uvTopLeft{0, 0};
    Vector2 uvBottomRight{0, 0};
};

struct TextLayout {
    const FontAtlas* atlas = nullptr;
    std::vector<GlyphQuad> glyphs;
    Vector2 caret{0, 0};  // the baseline point after the last character
    float caretHeight = 0;
};

class Font {
public:
    // Nothing (and `error` naming the file) for a file that is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sizes above this are baked at it and scaled.
    static constexpr int kMaxBakedSize = 128;

    // The size to bake text at that shows `pixels` high and changes size all the time (3D text
    // under a moving camera): a quarter-octave ladder from 8 to kMaxBakedSize, rounded up, so
    // such text bakes at most 17 atlases instead of one per pixel size.
    static int LadderSize(float pixels);

    // The atlas for a size (1..kMaxBakedSize), baked on first use.
    const FontAtlas& AtSize(int pixelSize);
    // UTF-8 text at `pixelSize` in `box`: '\n' breaks lines, words wrap at the
    // box's width, characters the atlas lacks show as '?'.
    TextLayout Layout(std::string_view text, float pixelSize, const Rect& box, Text::Alignment alignment);
    // Width in pixels of one line of text (no wrapping).
    float LineWidth(std::string_view text, float pixelSize);

private:
    Font() = default;
    struct Baked;
    const Baked& BakedAt(int pixelSize);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The code points of a UTF-8 string; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
