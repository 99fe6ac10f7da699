// The mipmap levels made on the CPU for tiled material pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/mip_chain.h"

namespace engine {
namespace {

// A picture of `width` × `height` whose pixel (x, y) is `pixel(x, y)` in every channel.
template <class F>
std::vector<std::uint8_t> Picture(int width, int height, F pixel) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) rgba.push_back(pixel(x, y));
    return rgba;
}

TEST(MipChainTest, LevelsHalveDownToOnePixel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    } cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const auto rgba = Picture(c.width, c.height, [](int, int) { return 7; });
        const std::vector<MipLevel> chain = MakeMipChain(c.width, c.height, rgba.data(), MipColor::Linear);
        ASSERT_EQ(chain.size(), c.levels.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(std::pair(chain[i].width, chain[i].height), c.levels[i]) << c.width << "x" << c.height << " level " << i + 1;
            EXPECT_EQ(chain[i].rgba, std::vector<std::uint8_t>(chain[i].rgba.size(), 7)) << "a flat picture stays flat";
        }
    }
}

TEST(MipChainTest, PixelsAreTheMeanOfWhatTheyCover) {
    const auto checker = [](int x, int y) { return (x + y) % 2 ? 255 : 0; };
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> rgba;
        MipColor color;
        std::uint8_t colour, alpha;  // of the last level
    } cases[] = {
        {"black and white, linear", 2, 2, Picture(2, 2, checker), MipColor::Linear, 128, 128},
        // Half the light of white is sRGB 188, not 128; alpha is not a colour.
        {"black and white, sRGB", 2, 2, Picture(2, 2, checker), MipColor::Srgb, 188, 128},
        {"over two levels, sRGB", 4, 4, Picture(4, 4, checker), MipColor::Srgb, 188, 128},
        // An odd last column is folded into its neighbour, not dropped: (0 + 0 + 255) / 3.
        {"odd width", 3, 1, Picture(3, 1, [](int x, int) { return x == 2 ? 255 : 0; }), MipColor::Linear, 85, 85},
    };
    for (const Case& c : cases) {
        const std::vector<MipLevel> chain = MakeMipChain(c.width, c.height, c.rgba.data(), c.color);
        ASSERT_FALSE(chain.empty()) << c.name;
        const MipLevel& last = chain.back();
        ASSERT_EQ(last.rgba.size(), 4u) << c.name;
        EXPECT_EQ(last.rgba[0], c.colour) << c.name;
        EXPECT_EQ(last.rgba[2], c.colour) << c.name;
        EXPECT_EQ(last.rgba[3], c.alpha) << c.name;
    }
}

}  // namespace
}  // namespace engine
