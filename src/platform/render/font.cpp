/*
 * Loads a TrueType font, bakes its glyphs into a coverage atlas per pixel size and turns UTF-8
 * text into positioned quads. Load must succeed before anything else, because it fills the Impl
 * the other methods share. LineWidth, AtSize and Layout all reach their glyphs through BakedAt,
 * which bakes a size once and then returns the kept result. Text is decoded to code points, each
 * mapped to a glyph record by IndexOf. Widths and positions are worked out in atlas pixels, then
 * scaled to the requested size.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

namespace {

// What every atlas holds: Latin-1, general punctuation, the euro sign, arrows, check marks.
struct CodeRange {
    char32_t first;
    int count;
};
// The order here fixes the layout of Baked::chars, 222 records in all. The first range has to
// start at 32 and contain '?', since IndexOf falls back to that slot.
constexpr std::array<CodeRange, 6> kRanges{{{32, 95}, {160, 96}, {0x2010, 24}, {0x20AC, 1}, {0x2190, 4}, {0x2713, 2}}};
constexpr int kMaxAtlasSide = 4096;

// Starts at 64 and doubles, so 64 or less gives 64 and 65 gives 128.
int NextPowerOfTwo(int v) {
    int p = 64;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

// The lead byte tells how many continuation bytes follow, and each adds six bits. For C3 A9 the
// lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = b;
        if (b >= 0x80) {
            if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1Fu;
            else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0Fu;
            else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07u;
        }
        // A stray continuation byte, or a lead of 0xF8 and above, has extra == 0 and fails here.
        // So does a sequence the text cuts short, before any byte past the end is read.
        bool ok = b < 0x80 || (extra > 0 && i + extra < text.size());
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so decoding picks up again at the next possible lead. A cut-off
            // E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct Font::Baked {
    FontAtlas atlas;
    std::vector<stbtt_packedchar> chars;  // kRanges one after the other
    float emScale = 0;                    // font units to pixels

    // Adds up the sizes of the ranges passed over. The euro sign lies after 95 + 96 + 24 records,
    // so its index is 215.
    int IndexOf(char32_t cp) const {
        int offset = 0;
        for (const CodeRange& r : kRanges) {
            if (cp >= r.first && cp < r.first + static_cast<char32_t>(r.count)) return offset + static_cast<int>(cp - r.first);
            offset += r.count;
        }
        return '?' - 32;
    }
};

struct Font::Impl {
    // stbtt_InitFont keeps a pointer into this buffer instead of copying it, so it must not change
    // or move once `info` is set.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    // Entries are never erased, so references from BakedAt and the atlas pointer in a TextLayout
    // hold until the Font is destroyed.
    std::map<int, std::unique_ptr<Baked>> sizes;
};

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the font";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    Impl& impl = *font->impl_;
    impl.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Looking up the offset reads the file's header, so anything under 12 bytes is refused first.
    // Index 0 takes the first font of a collection.
    const int offset = impl.bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
        error = file.string() + ": not a TrueType font";
        return nullptr;
    }
    return font;
}

// Defined here because destroying impl_ needs the complete Impl type.
Font::~Font() = default;

// Sizes outside 1..kMaxBakedSize are clamped, and callers make up the difference by scaling. The
// slot is filled only at the end, so a bake that throws leaves it null and the next call tries
// again.
const Font::Baked& Font::BakedAt(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxBakedSize);
    auto& slot = impl_->sizes[pixelSize];
    if (slot) return *slot;
    auto baked = std::make_unique<Baked>();
    int glyphs = 0;
    for (const CodeRange& r : kRanges) glyphs += r.count;
    baked->chars.resize(static_cast<std::size_t>(glyphs));
    // A guess at the average glyph cell, with a fifth to spare, to pick the first side. At 16
    // pixels the cell is 14.8 × 22.8, the root comes to about 299 and the side to 512.
    const double cell = (0.8 * pixelSize + 2) * (1.3 * pixelSize + 2);
    int side = NextPowerOfTwo(static_cast<int>(std::sqrt(cell * glyphs * 1.2)));
    FontAtlas& atlas = baked->atlas;
    for (;; side *= 2) {
        atlas.width = atlas.height = side;
        // Cleared on each try, since a smaller atlas that did not fit may already have glyphs
        // drawn in it.
        atlas.coverage.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pack{};
        if (!stbtt_PackBegin(&pack, atlas.coverage.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        std::vector<stbtt_pack_range> ranges;
        int offset = 0;
        for (const CodeRange& r : kRanges) {
            stbtt_pack_range range{};
            // The em size must agree with emScale below, or kerning and line metrics would be in
            // different units from the glyph advances.
            range.font_size = -static_cast<float>(pixelSize);  // em size, as STBTT_POINT_SIZE
            range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
            range.num_chars = r.count;
            range.chardata_for_range = baked->chars.data() + offset;
            ranges.push_back(range);
            offset += r.count;
        }
        const int packed = stbtt_PackFontRanges(&pack, impl_->bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (packed || side >= kMaxAtlasSide) break;
    }
    atlas.pixelSize = pixelSize;
    baked->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    atlas.ascent = static_cast<float>(ascent) * baked->emScale;
    atlas.descent = static_cast<float>(descent) * baked->emScale;
    atlas.lineGap = static_cast<float>(gap) * baked->emScale;
    slot = std::move(baked);
    return *slot;
}

// Each rung is computed from 8 and the step number, so rounding does not build up: 8, 10, 11, 13,
// 16 and so on. A request for 12 gives 13, and anything above 128 gives 128.
int Font::LadderSize(float pixels) {
    constexpr int kSmallest = 8;
    int size = kSmallest;
    for (int step = 0; size < kMaxBakedSize && static_cast<float>(size) < pixels; ++step)
        size = std::min(kMaxBakedSize, static_cast<int>(std::lround(kSmallest * std::exp2((step + 1) / 4.0))));
    return size;
}

const FontAtlas& Font::AtSize(int pixelSize) { return BakedAt(pixelSize).atlas; }

namespace {

struct Line {
    std::u32string text;
    float width = 0;
};

}  // namespace

// The size is rounded to a whole pixel, at least 1. A size of 200 uses the 128 atlas with a scale
// of 1.5625. A '\n' is no break here and is measured as '?'.
float Font::LineWidth(std::string_view text, float pixelSize) {
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const Baked& baked = BakedAt(size);
    const float scale = static_cast<float>(size) / static_cast<float>(baked.atlas.pixelSize);
    const std::u32string cps = DecodeUtf8(text);
    float x = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        x += baked.chars[static_cast<std::size_t>(baked.IndexOf(cps[i]))].xadvance;
        if (i + 1 < cps.size())
            x += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(cps[i]),
                                                                  static_cast<int>(cps[i + 1]))) * baked.emScale;
    }
    return x * scale;
}

TextLayout Font::Layout(std::string_view text, float pixelSize, const Rect& box, Text::Alignment alignment) {
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const Baked& baked = BakedAt(size);
    const FontAtlas& atlas = baked.atlas;
    const float scale = static_cast<float>(size) / static_cast<float>(atlas.pixelSize);

    // A `next` of 0 marks the end of the line and adds no kerning.
    const auto advance = [&](char32_t a, char32_t next) {
        float x = baked.chars[static_cast<std::size_t>(baked.IndexOf(a))].xadvance;
        if (next) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(next))) * baked.emScale;
        return x * scale;
    };
    const auto measure = [&](const std::u32string& s) {
        float w = 0;
        for (std::size_t i = 0; i < s.size(); ++i) w += advance(s[i], i + 1 < s.size() ? s[i + 1] : 0);
        return w;
    };

    // Lines: hard breaks, then greedy word wrap within the box's width.
    std::vector<Line> lines;
    const std::u32string all = DecodeUtf8(text);
    std::size_t start = 0;
    while (true) {
        // Without a further '\n' the paragraph runs to the end of the text. Empty text still gives
        // one empty line, and a final '\n' adds another.
        const std::size_t end = std::min(all.find(U'\n', start), all.size());
        const std::u32string paragraph = all.substr(start, end - start);
        Line current;
        std::size_t wordStart = 0;
        // The <= admits an empty last word, so an empty paragraph passes through once and a
        // trailing space stays in the line and moves the caret.
        while (wordStart <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(U' ', wordStart);
            if (wordEnd == std::u32string::npos) wordEnd = paragraph.size();
            const std::u32string word = paragraph.substr(wordStart, wordEnd - wordStart);
            const std::u32string joined = current.text.empty() ? word : current.text + U' ' + word;
            const float width = measure(joined);
            // A word is moved down only when the line already has text, so one wider than the box
            // gets its own line and sticks out. A box width of 0 or less turns wrapping off.
            if (!current.text.empty() && box.width > 0 && width > box.width) {
                lines.push_back(current);
                current = Line{word, measure(word)};
            } else {
                current = Line{joined, width};
            }
            wordStart = wordEnd + 1;
        }
        lines.push_back(current);
        if (end >= all.size()) break;
        start = end + 1;
    }

    // Relies on the alignments being numbered row by row from the top left: 5 is column 2, row 1,
    // the middle right.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float lineHeight = atlas.lineHeight() * scale;
    // The last line counts without its line gap, so three lines take two line heights plus one
    // ascent-to-descent.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (atlas.ascent - atlas.descent) * scale;
    const float top = row == 0 ? box.y + box.height : row == 1 ? box.y + box.height / 2 + blockHeight / 2 : box.y + blockHeight;

    TextLayout layout;
    layout.atlas = &atlas;
    layout.caretHeight = (atlas.ascent - atlas.descent) * scale;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const float baseline = std::round(top - atlas.ascent * scale - lineHeight * static_cast<float>(n));
        const float left = std::round(column == 0 ? box.x : column == 1 ? box.x + (box.width - line.width) / 2
                                                                          : box.x + box.width - line.width);
        float pen = 0;  // atlas pixels
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const char32_t cp = line.text[i];
            float y = 0;
            stbtt_aligned_quad q{};
            // Moves `pen` on by the glyph's advance. The final 1 snaps the quad to whole atlas
            // pixels while `pen` keeps its fraction.
            stbtt_GetPackedQuad(baked.chars.data(), atlas.width, atlas.height, baked.IndexOf(cp), &pen, &y, &q, 1);
            if (i + 1 < line.text.size())
                pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(cp),
                                                                        static_cast<int>(line.text[i + 1]))) * baked.emScale;
            if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // a space
            GlyphQuad g;
            // Quad y grows downwards from the baseline and screen y upwards, so q.y1 gives the
            // bottom edge. With y0 = -10, y1 = 2 and scale 1, the rectangle starts 2 below the
            // baseline and is 12 high.
            g.screen = Rect{left + q.x0 * scale, baseline - q.y1 * scale, (q.x1 - q.x0) * scale, (q.y1 - q.y0) * scale};
            g.uvTopLeft = {q.s0, q.t0};
            g.uvBottomRight = {q.s1, q.t1};
            layout.glyphs.push_back(g);
        }
        // Overwritten by each line, so the last one decides.
        layout.caret = {left + pen * scale, baseline};
    }
    return layout;
}

}  // namespace engine
