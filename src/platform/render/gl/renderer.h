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
    // On: at a quality that draws the scene below the window's resolution, the scale follows
    // the frame times reported to FrameTook (dynamic_resolution.h). Off (the default): the
    // quality's own scale, the same picture every run.
    void SetDynamicResolution(bool on);
    // One frame's work, against the time a frame may take at the frame cap.
    void FrameTook(double seconds, double budgetSeconds);
    // The share of the window's width and height the last frame's 3D scene was drawn at.
    float sceneScale() const;
    void Draw();

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
