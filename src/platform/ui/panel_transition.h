#pragma once
// A panel that comes in and goes: enabled, it fades in (through the CanvasGroup
// on its object) while growing from `scaleFrom` to its authored scale; Close
// plays that backwards and deactivates the object at the end. The first frame
// it is drawn is already part of the way, never the finished panel first, and
// the frame it is deactivated in is the last. Runs on unscaled time, so a pause
// menu moves while the game stands still. Switched off by code (SetActive), it
// goes at once as before.

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

template <class T>
class TypeBuilder;

class PanelTransition : public Component {
public:
    float duration = 0.18f;  // seconds each way
    float scaleFrom = 0.92f;

    // Plays the way out; the object goes inactive when it ends. Nothing while inactive.
    void Close();
    bool closing() const { return closing_; }
    float progress() const { return progress_; }  // 0 gone .. 1 fully in
    static void Bind(TypeBuilder<PanelTransition>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    Vector3 restScale_{1, 1, 1};
    bool restInteractable_ = true;
    float progress_ = 0;
    bool closing_ = false;
};

}  // namespace engine
