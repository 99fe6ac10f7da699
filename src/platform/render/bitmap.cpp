/*
 * Turns picture files or bytes into RGBA pixels, and reads the optional slicing data beside a
 * picture into a Sprite. Reading a file checks its size, loads it whole and hands the bytes to the
 * decoder, which looks at the picture's header before it decodes the pixels. The slicing reader
 * compares borders with the sprite's size, so the size must be set beforehand.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "platform/core/json_file.h"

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
    // Checked before reading, so that an oversized file is not loaded into memory first.
    if (bytes > kMaxFileBytes) {
        error = file.string() + ": the picture file is larger than 64 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // If the file cannot be opened, the data stays empty and the decoder rejects it.
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodeBitmap(data, file.string(), error, kMaxSide);
}

std::optional<Bitmap> DecodeBitmap(const std::vector<std::uint8_t>& data, const std::string& origin, std::string& error,
                                   int maxSide) {
    int w = 0, h = 0, channels = 0;
    // Checked here too, because bytes can arrive without passing through ReadBitmap. The limit
    // also keeps the size within the int that stb_image takes.
    if (data.size() > kMaxFileBytes) {
        error = origin + ": the picture is larger than 64 MiB";
        return std::nullopt;
    }
    const int size = static_cast<int>(data.size());
    if (!stbi_info_from_memory(data.data(), size, &w, &h, &channels)) {
        error = origin + ": not a picture stb_image can read (" + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    // Only the header has been read so far, so a huge picture is refused before its pixels are
    // allocated: 8192 x 8192 at 4 bytes a pixel is already 256 MiB.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = origin + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                std::to_string(maxSide) + " on a side";
        return std::nullopt;
    }
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count.
    unsigned char* pixels = stbi_load_from_memory(data.data(), size, &w, &h, &channels, 4);
    if (!pixels) {
        error = origin + ": damaged picture (" + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    // The cast comes first so that the whole product is computed in size_t. The pixels are copied,
    // after which stb_image's buffer must be freed.
    Bitmap bitmap{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(pixels);
    return bitmap;
}

}  // namespace engine

namespace engine {

namespace {

// Four non-negative numbers, or an error naming the field.
bool ReadEdges(const nlohmann::json& j, const char* field, Vector4& edges, std::vector<std::string>& errors) {
    // An absent field is no error and leaves the edges as they were.
    if (!j.contains(field)) return true;
    const auto& v = j[field];
    if (!v.is_array() || v.size() != 4 || !std::all_of(v.begin(), v.end(), [](const auto& n) {
            return n.is_number() && n.template get<double>() >= 0;
        })) {
        errors.push_back(std::string("'") + field + "' must be four numbers of at least 0 (left, bottom, right, top)");
        return false;
    }
    edges = Vector4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
    return true;
}

}  // namespace

bool ReadSpriteSlicing(const std::filesystem::path& picture, Sprite& sprite, std::string& error) {
    std::filesystem::path file = picture;
    file += ".json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    const auto j = ReadJsonObjectFile(file, "sprite slicing", error);
    if (!j) return false;
    // Errors are gathered so that one pass can find several. Valid fields are stored even when
    // another one fails.
    std::vector<std::string> errors;
    ReadEdges(*j, "outset", sprite.outset, errors);
    // Left and right (x, z) share the width, bottom and top (y, w) the height: left 60 and right
    // 50 make 110 and fail on a picture 100 pixels wide. A malformed border skips this check.
    if (ReadEdges(*j, "border", sprite.border, errors) &&
        (sprite.border.x + sprite.border.z > sprite.size.x || sprite.border.y + sprite.border.w > sprite.size.y))
        errors.push_back("'border' is wider than the " + std::to_string(static_cast<int>(sprite.size.x)) + " x " +
                         std::to_string(static_cast<int>(sprite.size.y)) + " picture");
    if (j->contains("pixelsPerUnit")) {
        const auto& ppu = (*j)["pixelsPerUnit"];
        if (ppu.is_number() && ppu.get<double>() > 0) sprite.pixelsPerUnit = ppu.get<float>();
        else errors.push_back("'pixelsPerUnit' must be a number above 0");
    }
    return NoFileErrors(errors, file, "sprite slicing", error);
}

}  // namespace engine
