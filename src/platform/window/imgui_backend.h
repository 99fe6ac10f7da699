#pragma once
// Dear ImGui for the immediate-mode pass in the window: fed from the engine's
// own input (so input scripts reach it too), drawn with its OpenGL 3 backend
// over the frame the renderer drew.

#include <memory>

#include "platform/gui/immediate_gui.h"

namespace engine {

class ImGuiBackend : public ImmediateGui::Backend {
public:
    // Makes the context and hands the backend to the engine's pass; the
    // returned object draws (Draw) and must outlive the engine's frames.
    static ImGuiBackend& Install(Engine& engine, int framebufferWidth, int framebufferHeight);
    explicit ImGuiBackend(Engine& engine);
    ~ImGuiBackend() override;
    ImGuiBackend(const ImGuiBackend&) = delete;
    ImGuiBackend& operator=(const ImGuiBackend&) = delete;

    void SetFramebufferSize(int width, int height);
    // After the renderer: draws what the last pass built.
    void Draw();

    void BeginPass() override;
    bool Button(const GuiRect& rect, const std::string& label) override;
    void EndPass() override;

private:
    Engine& engine_;
    int width_ = 0, height_ = 0;
    int buttonIndex_ = 0;
    bool built_ = false;
};

}  // namespace engine
