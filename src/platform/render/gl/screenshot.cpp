/*
 * Reads the bound framebuffer back as RGBA bytes, turns the rows over, sets every alpha to 255 and
 * hands the result to the PNG writer.
 */
#include "platform/render/gl/screenshot.h"

#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "platform/render/gl/gl_api.h"

namespace engine::gl {

bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = file.string() + ": nothing to capture, the window has no size";
        return false;
    }
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // Rows are read without padding, so each takes exactly width * 4 bytes, as the offsets below
    // assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top, PNG rows top to bottom; the picture is opaque.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, y = 0 takes row 2 and y = 2 takes row 0.
        const auto* src = pixels.data() + row * static_cast<std::size_t>(height - 1 - y);
        auto* dst = flipped.data() + row * static_cast<std::size_t>(y);
        for (std::size_t x = 0; x < row; x += 4) {
            dst[x] = src[x];
            dst[x + 1] = src[x + 1];
            dst[x + 2] = src[x + 2];
            dst[x + 3] = 255;
        }
    }
    if (file.has_parent_path()) {
        // An error in making the folders is not reported here; the write below then fails and
        // names the file.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = file.string() + ": cannot write the screenshot";
        return false;
    }
    return true;
}

}  // namespace engine::gl
