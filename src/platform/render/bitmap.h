#pragma once
// Pictures read from content files (PNG and the other formats stb_image reads):
// the pixels a renderer uploads, and the Sprite asset that carries them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// Nothing (and `error` set, naming the file) for a missing, damaged or oversized picture.
std::optional<Bitmap> ReadBitmap(const std::filesystem::path& file, std::string& error);
// The same for bytes in memory (a download); `origin` names them in the error,
// and `maxSide` caps the picture's width and height.
std::optional<Bitmap> DecodeBitmap(const std::vector<std::uint8_t>& bytes, const std::string& origin, std::string& error,
                                   int maxSide = 8192);

// A sprite whose pixels were read from a file; `size` is its pixel size.
class BitmapSprite : public Sprite {
public:
    Bitmap bitmap;
};

// A picture's slicing lives beside it in "<picture>.json" (no file: none):
// {"border": [left, bottom, right, top], "outset": [...], "pixelsPerUnit": 2},
// borders and outsets in picture pixels. False (and `error` naming the file
// and field) for a broken file or a border wider than the picture.
bool ReadSpriteSlicing(const std::filesystem::path& picture, Sprite& sprite, std::string& error);

}  // namespace engine
