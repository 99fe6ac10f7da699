/*
 * Builds each mipmap level from the one before it, so an error in one level carries into all
 * smaller ones. MakeMipChain loops over Halve, which averages blocks of pixels. For sRGB pictures
 * Halve goes through lookup tables to average colour as linear light and convert back, while alpha
 * and linear pictures are averaged as plain bytes. The input must hold width × height × 4 bytes in
 * tightly packed rows.
 */
#include "platform/render/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float LinearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

std::uint8_t Byte(float unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255)); }

// Both ways between sRGB bytes and linear light, by table: a pow a channel cost more than the rest.
constexpr int kLinearSteps = 1 << 16;
struct SrgbTables {
    std::array<float, 256> toLinear{};
    // The steps must be this fine for dark colours: near black one sRGB byte spans only about 20
    // of them, so a coarser table would start to skip byte values.
    std::vector<std::uint8_t> toByte = std::vector<std::uint8_t>(kLinearSteps);  // linear light in 1/65535ths
    SrgbTables() {
        for (int i = 0; i < 256; ++i) toLinear[static_cast<std::size_t>(i)] = SrgbToLinear(static_cast<float>(i) / 255);
        for (int i = 0; i < kLinearSteps; ++i)
            toByte[static_cast<std::size_t>(i)] = Byte(LinearToSrgb(static_cast<float>(i) / (kLinearSteps - 1)));
    }
};

const SrgbTables& Tables() {
    // Built once, at the first sRGB picture; linear pictures never pay for it. Initialization of a
    // local static is thread-safe.
    static const SrgbTables tables;
    return tables;
}

MipLevel Halve(int width, int height, const std::uint8_t* rgba, MipColor color) {
    MipLevel out{std::max(1, width / 2), std::max(1, height / 2), {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const SrgbTables* srgb = color == MipColor::Srgb ? &Tables() : nullptr;
    // The source columns (rows) of an output pixel: two, three for the last of an odd size.
    const auto span = [](int o, int outSize, int inSize) {
        const int first = std::min(o * 2, inSize - 1);
        // The last output pixel runs to the edge. A width of 5 becomes 2, covering columns 0 to 1
        // and 2 to 4; a width of 1 stays 1 and covers column 0 alone.
        const int last = o == outSize - 1 ? inSize - 1 : std::min(o * 2 + 1, inSize - 1);
        return std::pair{first, last};
    };
    std::uint8_t* o = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        const auto [y0, y1] = span(y, out.height, height);
        for (int x = 0; x < out.width; ++x, o += 4) {
            const auto [x0, x1] = span(x, out.width, width);
            float light[3] = {0, 0, 0};
            int sums[4] = {0, 0, 0, 0};
            for (int sy = y0; sy <= y1; ++sy) {
                const std::uint8_t* p = rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) +
                                                static_cast<std::size_t>(x0)) * 4;
                for (int sx = x0; sx <= x1; ++sx, p += 4) {
                    for (int c = 0; c < 4; ++c) sums[c] += p[c];
                    if (srgb)
                        for (int c = 0; c < 3; ++c) light[c] += srgb->toLinear[p[c]];
                }
            }
            const int n = (x1 - x0 + 1) * (y1 - y0 + 1);
            // Adding n / 2 rounds to nearest instead of down. In sRGB pictures only the alpha from
            // this line remains, as the colour is overwritten below.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((sums[c] + n / 2) / n);
            // Two black and two white pixels average to 0.5 in linear light, which is byte 188;
            // the plain average of 128 would look too dark.
            if (srgb)
                for (int c = 0; c < 3; ++c)
                    o[c] = srgb->toByte[static_cast<std::size_t>(std::lround(light[c] / static_cast<float>(n) * (kLinearSteps - 1)))];
        }
    }
    return out;
}

}  // namespace

std::vector<MipLevel> MakeMipChain(int width, int height, const std::uint8_t* rgba, MipColor color) {
    std::vector<MipLevel> chain;
    if (width <= 0 || height <= 0) return chain;
    // Stops after the 1 × 1 level: 5 × 3 gives 2 × 1, then 1 × 1. A picture that is already 1 × 1
    // yields an empty chain.
    while (width > 1 || height > 1) {
        chain.push_back(Halve(width, height, rgba, color));
        width = chain.back().width;
        height = chain.back().height;
        // Points into the level just stored. Halve has finished reading it before the next
        // push_back can move the chain's elements, and the pointer is then set anew.
        rgba = chain.back().rgba.data();
    }
    return chain;
}

}  // namespace engine
