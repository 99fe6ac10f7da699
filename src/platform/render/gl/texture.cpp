#include "platform/render/gl/texture.h"

#include "platform/render/bitmap.h"
#include "platform/render/font.h"

namespace engine::gl {

namespace {

// Leaves the current binding as it was: a texture made while a batch is queued
// (a new font size's atlas, a sprite seen for the first time) must not change
// the texture that batch is drawn with.
GLuint Upload(GLint internalFormat, GLenum format, int width, int height, const void* pixels) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return id;
}

}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(GL_RGBA8, GL_RGBA, 1, 1, white);
}

TextureCache::~TextureCache() {
    glDeleteTextures(1, &white_);
    for (auto& [key, entry] : sprites_) glDeleteTextures(1, &entry.texture);
    for (auto& [key, id] : atlases_) glDeleteTextures(1, &id);
}

GLuint TextureCache::ForSprite(const std::shared_ptr<Sprite>& sprite) {
    const auto* bitmapSprite = dynamic_cast<const BitmapSprite*>(sprite.get());
    if (!bitmapSprite || bitmapSprite->bitmap.rgba.empty()) return white_;
    auto it = sprites_.find(sprite.get());
    if (it != sprites_.end() && it->second.sprite.lock() == sprite) return it->second.texture;
    if (it != sprites_.end()) glDeleteTextures(1, &it->second.texture);
    const Bitmap& b = bitmapSprite->bitmap;
    const GLuint id = Upload(GL_RGBA8, GL_RGBA, b.width, b.height, b.rgba.data());
    sprites_[sprite.get()] = SpriteEntry{sprite, id};
    return id;
}

GLuint TextureCache::ForAtlas(const FontAtlas& atlas) {
    if (auto it = atlases_.find(&atlas); it != atlases_.end()) return it->second;
    const GLuint id = Upload(GL_R8, GL_RED, atlas.width, atlas.height, atlas.coverage.data());
    atlases_[&atlas] = id;
    return id;
}

void TextureCache::Prune() { DeleteTexturesOfGoneSprites(sprites_); }

}  // namespace engine::gl
