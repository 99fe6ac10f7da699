#pragma once
// Draws the running game into the current GL context in the engine's render
// phase: the 3D pass from the main camera, then every canvas's widgets.

#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/render/render_quality.h"

namespace engine::gl {

class Renderer : public EngineService {
public:
    // Needs a current OpenGL 3.3 core (or ES 3.0) context. Throws EngineError
    // when the font cannot be read or a shader does not build.
    static Renderer& Install(Engine& engine, const std::filesystem::path& fontFile);
    ~Renderer() override;

    // The drawable size in pixels (the window's framebuffer).
    void SetFramebufferSize(int width, int height);
    // Fixes the quality for this run (the command line); without it the
    // store's "gearmonger.renderQuality" is followed, read every frame.
    void OverrideQuality(RenderQuality quality);
    RenderQuality quality() const;
    void Draw();

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
