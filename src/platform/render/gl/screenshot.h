#pragma once
// Writes what the current framebuffer shows to a PNG file.

#include <filesystem>
#include <string>

namespace engine::gl {

// False (and `error` naming the file) when the file cannot be written.
bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace engine::gl
