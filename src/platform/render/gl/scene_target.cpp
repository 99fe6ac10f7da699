/*
 * Draws go to a colour and a depth renderbuffer, which are then scaled onto the default
 * framebuffer. Bind comes before the scene's draws and Present after them; the stored size tells
 * Bind whether the buffers still fit, and tells Present how much to copy.
 */
#include "platform/render/gl/scene_target.h"

#include "platform/core/errors.h"

namespace engine::gl {

SceneTarget::~SceneTarget() { Release(); }

// Deleting the name 0 does nothing in GL, so this also works before the first Bind. Zeroing the
// size makes the next Bind build new buffers.
void SceneTarget::Release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void SceneTarget::Bind(int width, int height) {
    if (width != width_ || height != height_) {
        Release();
        const auto storage = [&](GLuint& buffer, GLenum format) {
            glGenRenderbuffers(1, &buffer);
            glBindRenderbuffer(GL_RENDERBUFFER, buffer);
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        };
        storage(color_, GL_RGBA8);
        storage(depth_, GL_DEPTH_COMPONENT24);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            // The size is stored only after success, so a later Bind tries again.
            Release();
            throw EngineError("the scene's framebuffer is not complete");
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
}

void SceneTarget::Present(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied; linear filtering smooths the stretch, say from 640 to 1280 wide.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace engine::gl
