/*
 * Builds the engine's immediate-mode buttons with Dear ImGui and draws them over the finished
 * frame. A pass runs BeginPass, then Button for each control, then EndPass, which only prepares
 * the draw data; Draw puts it on the screen later. The constructor and destructor make and end the
 * ImGui context and its OpenGL side, so both need a current GL context.
 */
#include "platform/window/imgui_backend.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <string>

#include "platform/input/input_state.h"

namespace engine {

ImGuiBackend& ImGuiBackend::Install(Engine& engine, int framebufferWidth, int framebufferHeight) {
    auto backend = std::make_unique<ImGuiBackend>(engine);
    // Taken before the pointer is moved away; the engine's pass owns the backend from then on.
    ImGuiBackend& ref = *backend;
    ref.SetFramebufferSize(framebufferWidth, framebufferHeight);
    ImmediateGui::Of(engine).SetBackend(std::move(backend));
    return ref;
}

ImGuiBackend::ImGuiBackend(Engine& engine) : engine_(engine) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no layout file in the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiBackend::~ImGuiBackend() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiBackend::SetFramebufferSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void ImGuiBackend::BeginPass() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    // ImGui requires a time step above zero, which a first or paused frame may not have.
    io.DeltaTime = std::max(1e-4f, engine_.time().unscaledDeltaTime);
    const InputState& input = engine_.input();
    const Vector2 pointer = input.mousePosition();
    // With a height of 720, an engine pointer at y = 700 becomes 20.
    io.MousePos = ImVec2(pointer.x, static_cast<float>(height_) - pointer.y);  // ImGui counts from the top
    io.MouseDown[0] = input.GetMouseButton(0);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // Numbering restarts each pass, so the nth button keeps its window name from frame to frame.
    buttonIndex_ = 0;
}

bool ImGuiBackend::Button(const GuiRect& rect, const std::string& label) {
    // ImGui places widgets inside windows, so each button gets a bare one of its own at its exact
    // rectangle. The number keeps two buttons with the same label apart.
    const std::string window = "##gui" + std::to_string(buttonIndex_++);
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(window.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings);
    const bool clicked = ImGui::Button(label.c_str(), ImVec2(rect.width, rect.height));
    ImGui::End();
    ImGui::PopStyleVar();
    return clicked;
}

void ImGuiBackend::EndPass() {
    ImGui::Render();
    built_ = true;
}

void ImGuiBackend::Draw() {
    // Before the first finished pass there is no draw data to show.
    if (built_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
