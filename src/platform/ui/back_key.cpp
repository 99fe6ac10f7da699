/*
 * Keeps the enabled back keys of an engine in a line and hands an Escape press to the last of
 * them. A BackKey joins in OnEnable and leaves in OnDisable; Process reads the key.
 */
#include "platform/ui/back_key.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/input/input_state.h"

namespace engine {

void BackKey::OnEnable() {
    keys_ = &BackKeys::Install(Engine::Current());
    keys_->line_.push_back(this);
}

// The engine's services outlive its objects, so the line is still there.
void BackKey::OnDisable() {
    if (!keys_) return;
    auto& line = keys_->line_;
    // Keys can be disabled in any order, so this one is taken out wherever it stands, not just
    // from the back.
    line.erase(std::remove(line.begin(), line.end(), this), line.end());
    keys_ = nullptr;
}

void BackKey::Bind(TypeBuilder<BackKey>& t) { t.field("onBack", &BackKey::onBack); }

void AppQuit::Quit() {
    Engine& engine = Engine::Current();
    engine.log().Plain("Quitting");
    engine.RequestQuit();
}

void AppQuit::Bind(TypeBuilder<AppQuit>& t) { t.op("Quit", &AppQuit::Quit); }

BackKeys& BackKeys::Install(Engine& engine) {
    if (auto* existing = engine.FindService<BackKeys>()) return *existing;
    BackKeys& keys = engine.AddService(std::make_unique<BackKeys>());
    keys.engine_ = &engine;
    return keys;
}

void BackKeys::Process() {
    if (!engine_->input().GetKeyDown(KeyCode::Escape)) return;
    if (BackKey* top = Top()) top->onBack.Invoke();
}

}  // namespace engine
