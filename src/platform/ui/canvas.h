#pragma once
// A screen-space canvas: the root of a widget tree. Canvases with a higher
// sort order draw over and take presses before lower ones.

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    static void Bind(TypeBuilder<Canvas>& t);
};

// Opacity of a widget subtree, and whether it takes presses.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // 0..1, multiplies every widget under it
    bool interactable = true;    // buttons under it react
    bool blocksRaycasts = true;  // widgets under it can be pressed
    void SetAlpha(float a);      // clamps to 0..1; a value that is not a number is ignored
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    // The product of the alphas of this object's groups and its parents' groups.
    static float EffectiveAlpha(const Object& o);
    static bool EffectiveInteractable(const Object& o);
    static bool EffectiveBlocksRaycasts(const Object& o);

    static void Bind(TypeBuilder<CanvasGroup>& t);

protected:
    void Awake() override;  // an authored alpha outside 0..1 is clamped
};

}  // namespace engine
