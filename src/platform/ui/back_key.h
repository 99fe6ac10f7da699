#pragma once
// The phone's back button (Escape on the desktop). Every live BackKey stands
// in line; a back press goes to the one enabled last, as a phone's back goes to
// the screen or dialogue opened last: a panel that opens over a screen takes
// the back key until it closes again. An empty onBack swallows the press
// (a loading screen ignores back).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"

namespace engine {

template <class T>
class TypeBuilder;
class BackKeys;

class BackKey : public Component {
public:
    EventList onBack;

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(TypeBuilder<BackKey>& t);

private:
    BackKeys* keys_ = nullptr;
};

// Ends the app after this frame (a quit button's target).
class AppQuit : public Component {
public:
    void Quit();
    static void Bind(TypeBuilder<AppQuit>& t);
};

// The line of live back keys on one engine; the widgets' press phase
// (UiEvents) checks the key once a frame.
class BackKeys : public EngineService {
public:
    static BackKeys& Install(Engine& engine);
    // The back key a press would reach now, or nullptr.
    BackKey* Top() const { return line_.empty() ? nullptr : line_.back(); }
    void Process();

private:
    friend class BackKey;
    Engine* engine_ = nullptr;
    std::vector<BackKey*> line_;  // in the order they were enabled
};

}  // namespace engine
