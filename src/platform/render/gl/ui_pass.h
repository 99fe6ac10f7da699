#pragma once
// The screen-space UI: every live canvas by sort order (the order presses use),
// each one's widgets depth first, so children cover parents and later
// siblings cover earlier ones.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shader.h"

namespace engine {
class Engine;
class Font;
class Image;
class Text;
class InputField;
struct Rect;
}  // namespace engine

namespace engine::gl {

class TextureCache;

class UiPass {
public:
    UiPass(Font& font, TextureCache& textures);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Draw(Engine& engine, Vector2 framebufferSize);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Widget;
    void DrawImage(const Image& image, const Rect& rect, Color color, float unitPixels);
    void DrawText(const Text& text, const Rect& rect, Color color, const InputField* caretOf, double sinceChange);
    void Quad(const Rect& rect, Vector2 uvTopLeft, Vector2 uvBottomRight, Color color);
    void Use(GLuint texture, bool coverage);
    void Flush();

    Font& font_;
    TextureCache& textures_;
    Shader shader_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    bool coverage_ = false;
    // The caret shows at once after focus or typing, then blinks.
    const InputField* caretField_ = nullptr;
    std::string caretText_;
    double caretSince_ = 0;
};

}  // namespace engine::gl
