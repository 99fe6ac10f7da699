/*
 * Runs the registered GUI callbacks in the engine's Render phase, through a hook added by the
 * constructor. Without a backend, a click moves from clicks_ to pendingClicks_ when a pass starts,
 * and the Button call with that label consumes it.
 */
#include "platform/gui/immediate_gui.h"

#include <algorithm>

#include "platform/core/component.h"

namespace engine {

ImmediateGui& ImmediateGui::Of(Engine& engine) {
    if (auto* gui = engine.FindService<ImmediateGui>()) return *gui;
    return engine.AddService(std::make_unique<ImmediateGui>(engine));
}

ImmediateGui& ImmediateGui::Current() { return Of(Engine::Current()); }

ImmediateGui::ImmediateGui(Engine& engine) { engine.AddPhaseHook(FramePhase::Render, [this] { RunPass(); }); }

void ImmediateGui::Add(Component& owner, std::function<void()> onGui) {
    // Keeps one entry per component: adding again replaces the callback and moves it to the end.
    Remove(owner);
    entries_.push_back({&owner, std::move(onGui)});
}

void ImmediateGui::Remove(const Component& owner) {
    // Also sweeps out entries whose owner is already gone.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return !e.owner || e.owner.get() == &owner; }),
                   entries_.end());
}

bool ImmediateGui::Button(const GuiRect& rect, const std::string& label) {
    drawn_.push_back(label);
    if (backend_) return backend_->Button(rect, label);
    const auto it = std::find(pendingClicks_.begin(), pendingClicks_.end(), label);
    if (it == pendingClicks_.end()) return false;
    // One click presses one button, so of two with the same label the first drawn takes it.
    pendingClicks_.erase(it);
    return true;
}

void ImmediateGui::RunPass() {
    drawn_.clear();
    // Clicks queued during a callback wait for the next pass, and unmatched ones from the last
    // pass are discarded here.
    pendingClicks_ = std::move(clicks_);
    clicks_.clear();
    if (backend_) backend_->BeginPass();
    // A callback may add or remove panels: run over the list as it stood.
    const auto entries = entries_;
    for (const auto& entry : entries)
        if (entry.owner && entry.owner->isActiveAndEnabled()) entry.onGui();
    if (backend_) backend_->EndPass();
}

}  // namespace engine
