#pragma once
// A screen-space canvas: the root of a widget tree. Canvases with a higher
// sort order draw over and take presses before lower ones.

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // A nested canvas that overrides sorting draws and takes presses by its own
    // sortingOrder (a dialog over another canvas's overlays) and is laid out
    // like any widget in its parent; otherwise it counts with the outermost
    // canvas above it and covers the screen.
    bool overrideSorting = false;
    // The screen size the canvas was laid out for. Set, the canvas scales with
    // the screen's height: its widgets keep their share of the screen at any
    // window size or pixel density. [0, 0] (the default): plain screen pixels;
    // a nested canvas without one takes the scale of the canvas above it.
    Vector2 referenceResolution{0, 0};

    // Screen pixels per layout unit of the widgets under this canvas.
    float ScaleFactor() const;
    // The live canvas whose sort order places `o`'s widgets for drawing and for
    // presses alike: the nearest one above (or on) `o` that overrides sorting,
    // else the outermost. nullptr outside every canvas.
    static const Canvas* RootOf(const Object& o);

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
