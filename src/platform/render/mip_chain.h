#pragma once
// The smaller levels of a picture's mipmap chain, made on the CPU: a software
// rasteriser makes them by drawing each level with a program it first has to
// compile (over 100 ms the first time, a few ms a picture after that), where
// averaging the pixels here takes microseconds.

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class MipColor { Linear, Srgb };

// Level 1 down to 1 × 1 of an RGBA picture of `width` × `height`: each pixel
// the average of the (up to) 2 × 2 pixels it covers in the level above, an odd
// last row or column folded into its neighbour. Srgb averages the colour in
// linear light (alpha as it is), as GL does for an sRGB texture.
std::vector<MipLevel> MakeMipChain(int width, int height, const std::uint8_t* rgba, MipColor color);

}  // namespace engine
