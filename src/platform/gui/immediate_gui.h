#pragma once
// The immediate-mode GUI pass (developer panels): components that are live add
// a callback, and once a frame, after the late updates, every callback runs
// and draws its buttons. A button reports the click of this pass.
//
// Rectangles are screen pixels from the top-left corner (x, y, width, height).
// The window draws the buttons with Dear ImGui (platform/window/imgui_backend.h);
// without it the pass only records what it drew, and Click presses a button by
// its label in the next pass (headless runs, tests).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace engine {

class Component;

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class ImmediateGui : public EngineService {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void BeginPass() = 0;
        // True when the button was clicked in this pass.
        virtual bool Button(const GuiRect& rect, const std::string& label) = 0;
        virtual void EndPass() = 0;
    };

    static ImmediateGui& Of(Engine& engine);
    static ImmediateGui& Current();
    explicit ImmediateGui(Engine& engine);

    // A live component's drawing; the component takes it away when it goes.
    void Add(Component& owner, std::function<void()> onGui);
    void Remove(const Component& owner);

    // Inside a callback: draws a button.
    bool Button(const GuiRect& rect, const std::string& label);

    void SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
    // Without a backend: the next pass reports a click on the button labelled `label`.
    void Click(const std::string& label) { clicks_.push_back(label); }
    // The labels the last pass drew, in order.
    const std::vector<std::string>& drawn() const { return drawn_; }

    void RunPass();

private:
    struct Entry {
        Handle<Component> owner;
        std::function<void()> onGui;
    };
    std::vector<Entry> entries_;
    std::unique_ptr<Backend> backend_;
    std::vector<std::string> clicks_, pendingClicks_, drawn_;
};

}  // namespace engine
