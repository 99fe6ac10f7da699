#pragma once
// GL textures for materials: repeating, mipmapped, colour pictures read as
// sRGB and normal maps as plain data. Made on first use, kept while the
// sprite lives.

#include <map>
#include <memory>

#include "platform/render/gl/gl_api.h"

namespace engine {
class Sprite;
}

namespace engine::gl {

class MaterialTextures {
public:
    enum class Kind { Color, Data };

    MaterialTextures();
    ~MaterialTextures();
    MaterialTextures(const MaterialTextures&) = delete;
    MaterialTextures& operator=(const MaterialTextures&) = delete;

    GLuint White() const { return white_; }
    GLuint FlatNormal() const { return flatNormal_; }
    // The sprite's pixels; 0 for a sprite without any (the caller picks its default).
    GLuint For(const std::shared_ptr<Sprite>& sprite, Kind kind);
    // Forgets sprites that are gone.
    void Prune();

private:
    struct Entry {
        std::weak_ptr<Sprite> sprite;
        GLuint texture = 0;
    };
    GLuint white_ = 0, flatNormal_ = 0;
    std::map<std::pair<const Sprite*, Kind>, Entry> entries_;
};

}  // namespace engine::gl
