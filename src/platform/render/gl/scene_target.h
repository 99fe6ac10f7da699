#pragma once
// Where the 3D scene is drawn when it is drawn below the window's resolution:
// an offscreen colour and depth buffer, stretched onto the window's
// framebuffer afterwards, so a software rasteriser shades fewer pixels while
// the widgets drawn after it stay sharp.

#include "platform/render/gl/gl_api.h"

namespace engine::gl {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds buffers of `width` × `height` (made again when the size changes) and sets the viewport to them.
    void Bind(int width, int height);
    // Stretches what was drawn onto the window's framebuffer of `width` × `height`, which is bound after.
    void Present(int width, int height);

private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
