#pragma once
// GL textures for sprites and font atlases, made on first use and kept while
// their source lives.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/render/gl/gl_api.h"

namespace engine {
struct Bitmap;
struct FontAtlas;
class Sprite;
}  // namespace engine

namespace engine::gl {

enum class TextureSampling { Clamped, TiledWithMipmaps };

// A new texture with the pixels. Leaves the current binding as it was: a texture
// made while a batch is queued (a new font size's atlas, a sprite seen for the
// first time) must not change the texture that batch is drawn with.
GLuint UploadTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels,
                     TextureSampling sampling = TextureSampling::Clamped);

// Deletes the textures of entries (with `sprite` and `texture`) whose sprite is gone, and the entries.
template <class Map>
void DeleteTexturesOfGoneSprites(Map& entries) {
    std::erase_if(entries, [](const auto& entry) {
        if (!entry.second.sprite.expired()) return false;
        glDeleteTextures(1, &entry.second.texture);
        return true;
    });
}

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint White() const { return white_; }
    // The sprite's pixels, or white for a sprite without any.
    GLuint ForSprite(const std::shared_ptr<Sprite>& sprite);
    // One channel: the glyphs' coverage.
    GLuint ForAtlas(const FontAtlas& atlas);
    // Forgets sprites that are gone.
    void Prune();

private:
    struct SpriteEntry {
        std::weak_ptr<Sprite> sprite;
        GLuint texture = 0;
    };
    GLuint white_ = 0;
    std::map<const Sprite*, SpriteEntry> sprites_;
    std::map<const FontAtlas*, GLuint> atlases_;
};

}  // namespace engine::gl
