/*
 * Uploads pixels to GL textures and caches them by the address of their source. Sprites are held
 * weakly, so the cache does not keep them alive and Prune can find those that are gone; atlas
 * textures stay until the cache is destroyed. Every upload goes through UploadTexture.
 */
#include "platform/render/gl/texture.h"

#include "platform/render/bitmap.h"
#include "platform/render/font.h"
#include "platform/render/mip_chain.h"

namespace engine::gl {

GLuint UploadTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels,
                     TextureSampling sampling) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // One-channel rows need not be a multiple of four bytes: a row 5 wide takes 5 bytes, but the
    // default alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    const bool tiled = sampling == TextureSampling::TiledWithMipmaps;
    if (tiled && format == GL_RGBA) {
        // The mip chain is told whether the bytes are sRGB, so it can average them accordingly.
        const MipColor color = internalFormat == GL_SRGB8_ALPHA8 ? MipColor::Srgb : MipColor::Linear;
        // Level 0 is already uploaded; the increment before use puts the chain's first picture at
        // level 1.
        GLint level = 0;
        for (const MipLevel& m : MakeMipChain(width, height, static_cast<const std::uint8_t*>(pixels), color))
            glTexImage2D(GL_TEXTURE_2D, ++level, internalFormat, m.width, m.height, 0, format, GL_UNSIGNED_BYTE, m.rgba.data());
    } else if (tiled) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // One mip level a sample: half the reads of blending two, which software GL feels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tiled ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Tiled textures repeat; the others clamp, so filtering at one edge does not pick up the
    // opposite one.
    const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return id;
}

TextureCache::TextureCache() {
    // One white texel leaves the vertex colour unchanged when multiplied, so untextured quads can
    // use the same shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
}

TextureCache::~TextureCache() {
    glDeleteTextures(1, &white_);
    for (auto& [key, entry] : sprites_) glDeleteTextures(1, &entry.texture);
    for (auto& [key, id] : atlases_) glDeleteTextures(1, &id);
}

// A null sprite, one that is not a BitmapSprite and one with no pixels all get white.
GLuint TextureCache::ForSprite(const std::shared_ptr<Sprite>& sprite) {
    const auto* bitmapSprite = dynamic_cast<const BitmapSprite*>(sprite.get());
    if (!bitmapSprite || bitmapSprite->bitmap.rgba.empty()) return white_;
    auto it = sprites_.find(sprite.get());
    // A new sprite can be allocated at a dead one's address. The weak pointer tells them apart,
    // and the stale texture is deleted before its entry is replaced.
    if (it != sprites_.end() && it->second.sprite.lock() == sprite) return it->second.texture;
    if (it != sprites_.end()) glDeleteTextures(1, &it->second.texture);
    const Bitmap& b = bitmapSprite->bitmap;
    const GLuint id = UploadTexture(GL_RGBA8, GL_RGBA, b.width, b.height, b.rgba.data());
    sprites_[sprite.get()] = SpriteEntry{sprite, id};
    return id;
}

// An atlas is uploaded once, on its first use, and found by address from then on.
GLuint TextureCache::ForAtlas(const FontAtlas& atlas) {
    if (auto it = atlases_.find(&atlas); it != atlases_.end()) return it->second;
    const GLuint id = UploadTexture(GL_R8, GL_RED, atlas.width, atlas.height, atlas.coverage.data());
    atlases_[&atlas] = id;
    return id;
}

void TextureCache::Prune() { DeleteTexturesOfGoneSprites(sprites_); }

}  // namespace engine::gl
