#pragma once
// Smooth motion for what a rigid body carries on screen. The body moves in
// physics steps (50 a second) while frames come at their own rate (60), so
// some frames see no step and a walking character would stutter. Put on the
// body's visual child (the model the cameras follow), this moves the child
// ahead of the body by the body's velocity times the time since the last
// step, so the model travels evenly; the body itself, which the game's logic
// and ray casts use, is left where physics put it. The lead is at most one
// step's travel.
//
// It runs in the animation phase as a pose solver, before the solvers on the
// objects under it (it is enabled first), so the feet probe the ground from
// where the model is drawn.

#include "platform/animation/animation_system.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Rigidbody;

class MotionSmoothing : public Component, public PoseSolver {
public:
    Handle<Rigidbody> body;  // empty: the rigid body on the nearest parent

    void SolvePose() override;

    static void Bind(TypeBuilder<MotionSmoothing>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 rest_{0, 0, 0};  // the child's own local position
};

}  // namespace engine
