#include "platform/render/bitmap.h"

#include <fstream>
#include <iterator>

#include <stb_image.h>


namespace engine {

namespace {
constexpr int kMaxSide = 8192;
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
}  // namespace

std::optional<Bitmap> ReadBitmap(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read the picture (" + ec.message() + ")";
        return std::nullopt;
    }
    if (bytes > kMaxFileBytes) {
        error = file.string() + ": the picture file is larger than 64 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodeBitmap(data, file.string(), error, kMaxSide);
}

std::optional<Bitmap> DecodeBitmap(const std::vector<std::uint8_t>& data, const std::string& origin, std::string& error,
                                   int maxSide) {
    int w = 0, h = 0, channels = 0;
    if (data.size() > kMaxFileBytes) {
        error = origin + ": the picture is larger than 64 MiB";
        return std::nullopt;
    }
    const int size = static_cast<int>(data.size());
    if (!stbi_info_from_memory(data.data(), size, &w, &h, &channels)) {
        error = origin + ": not a picture stb_image can read (" + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = origin + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                std::to_string(maxSide) + " on a side";
        return std::nullopt;
    }
    unsigned char* pixels = stbi_load_from_memory(data.data(), size, &w, &h, &channels, 4);
    if (!pixels) {
        error = origin + ": damaged picture (" + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Bitmap bitmap{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(pixels);
    return bitmap;
}

}  // namespace engine
