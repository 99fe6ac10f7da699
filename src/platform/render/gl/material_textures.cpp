/*
 * Turns sprites into mipmapped, repeating GL textures and keeps one for each pair of sprite and
 * kind, since the same picture can be needed both as sRGB colour and as plain data. A lookup
 * reuses the stored texture while its weak reference still leads to the same sprite, and otherwise
 * uploads again. The destructor deletes GL names, so the context must still be current then.
 */
#include "platform/render/gl/material_textures.h"

#include <cstdint>

#include "platform/render/bitmap.h"
#include "platform/render/gl/texture.h"
#include "platform/ui/widgets.h"

namespace engine::gl {

namespace {

GLuint Upload(GLint internalFormat, int width, int height, const void* pixels) {
    return UploadTexture(internalFormat, GL_RGBA, width, height, pixels, TextureSampling::TiledWithMipmaps);
}

}  // namespace

MaterialTextures::MaterialTextures() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Decoded as twice the value minus one, these bytes give about (0, 0, 1): 128 becomes 0.004
    // and 255 becomes 1.
    const std::uint8_t up[4] = {128, 128, 255, 255};
    white_ = Upload(GL_SRGB8_ALPHA8, 1, 1, white);
    flatNormal_ = Upload(GL_RGBA8, 1, 1, up);
}

MaterialTextures::~MaterialTextures() {
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &flatNormal_);
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
}

GLuint MaterialTextures::For(const std::shared_ptr<Sprite>& sprite, Kind kind) {
    const auto* bitmapSprite = dynamic_cast<const BitmapSprite*>(sprite.get());
    if (!bitmapSprite || bitmapSprite->bitmap.rgba.empty()) return 0;
    const auto key = std::make_pair(static_cast<const Sprite*>(sprite.get()), kind);
    auto it = entries_.find(key);
    // The key is an address, which a new sprite can take over from a freed one; the weak reference
    // tells the two apart.
    if (it != entries_.end() && it->second.sprite.lock() == sprite) return it->second.texture;
    if (it != entries_.end()) glDeleteTextures(1, &it->second.texture);
    const Bitmap& b = bitmapSprite->bitmap;
    // Pictures are stored top row first; flip so v = 0 is the bottom, as OBJ files count it.
    std::vector<std::uint8_t> flipped(b.rgba.size());
    const auto row = static_cast<std::size_t>(b.width) * 4;
    for (int y = 0; y < b.height; ++y)
        std::copy_n(b.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(b.height - 1 - y) * row));
    const GLuint id = Upload(kind == Kind::Color ? GL_SRGB8_ALPHA8 : GL_RGBA8, b.width, b.height, flipped.data());
    entries_[key] = Entry{sprite, id};
    return id;
}

void MaterialTextures::Prune() { DeleteTexturesOfGoneSprites(entries_); }

}  // namespace engine::gl
