/*
 * Drives the rendering camera from the virtual cameras. Whichever callback matches the update
 * method runs Step, which advances the blend clock, asks the rig for the best camera, switches if
 * it changed, computes the view, adds shake and writes the result to the transform and lens. The
 * blend state is shared between steps: `from_` or `fromSnapshot_` gives the outgoing side, and a
 * positive `blendDuration_` marks a blend as running until its time is up.
 */
#include "platform/camera_rig/camera_brain.h"

#include <string>

#include "platform/camera_rig/camera_rig.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace engine {

namespace {

// Kinematic bodies don't count: a camera following one is updated late, with the rest.
bool FollowsRigidbody(const VirtualCamera& camera) {
    if (!camera.follow) return false;
    const Rigidbody* body = camera.follow->gameObject().GetComponent<Rigidbody>();
    return body && !body->isKinematic;
}

}  // namespace

float CameraBrain::BlendWeight() const { return IsBlending() ? blend_.Weight(blendElapsed_) : 1.0f; }

void CameraBrain::SetUpdateMethod(int method) {
    if (method < 0 || method > 3) {
        Debug::LogWarning("CameraBrain on " + gameObject().name() + ": no update method " + std::to_string(method) +
                          " (0 physics step, 1 late, 2 smart, 3 manual)");
        return;
    }
    updateMethod = static_cast<UpdateMethod>(method);
}

void CameraBrain::OnEnable() { camera_ = gameObject().GetComponent<Camera>(); }

// Clearing `hasOutput_` makes the first switch after enabling again a cut, since a blend needs an
// earlier view to start from.
void CameraBrain::OnDisable() {
    active_ = nullptr;
    from_ = nullptr;
    blendDuration_ = 0;
    hasOutput_ = false;
}

void CameraBrain::FixedUpdate() {
    if (updateMethod == UpdateMethod::FixedUpdate) {
        Step(Time::deltaTime(), true);
        return;
    }
    if (updateMethod != UpdateMethod::SmartUpdate) return;
    // Cameras that follow a body moved by the physics step move with it, step by step.
    for (VirtualCamera* c : {active_.get(), from_.get()})
        if (c && c->isActiveAndEnabled() && FollowsRigidbody(*c)) c->UpdateState(Time::deltaTime());
}

void CameraBrain::LateUpdate() {
    if (updateMethod == UpdateMethod::LateUpdate || updateMethod == UpdateMethod::SmartUpdate)
        Step(Time::deltaTime(), false);
}

void CameraBrain::ManualUpdate() { ManualUpdate(Time::deltaTime()); }

void CameraBrain::ManualUpdate(float deltaTime) { Step(deltaTime, false); }

void CameraBrain::Step(float deltaTime, bool physicsStep) {
    // The clock moves before the camera is chosen, so a finished blend is cleared first. With a 2
    // s blend at 1.99 s, a 0.02 s step ends it, and a switch in that same step starts from the
    // live camera rather than a snapshot.
    if (IsBlending()) blendElapsed_ += deltaTime;
    if (!IsBlending()) {
        blendDuration_ = 0;
        from_ = nullptr;
    }
    CameraRig& rig = CameraRig::Of(Engine::Current());
    VirtualCamera* best = rig.Best();
    if (best != active_.get()) SwitchTo(best);
    if (!active_) return;  // nothing to show: the camera stays where it was
    unshaken_ = Blended(deltaTime, physicsStep);
    output_ = unshaken_;
    // Shake goes into `output_` alone. Were it added to `unshaken_`, a blend starting from the
    // snapshot would carry a frozen jolt through its whole length.
    output_.position += rig.ShakeOffset(Time::time()) * impulseGain;
    hasOutput_ = true;
    Apply(output_);
}

void CameraBrain::SwitchTo(VirtualCamera* next) {
    const bool blendable = hasOutput_ && active_ && next && !defaultBlend.IsCut();
    if (blendable) {
        // Mid-blend, start from the view as it is now; else from the outgoing camera, which keeps moving.
        from_ = IsBlending() ? nullptr : active_;
        fromSnapshot_ = unshaken_;
        // A copy, so changing `defaultBlend` later does not alter a blend already under way.
        blend_ = defaultBlend;
        blendElapsed_ = 0;
        blendDuration_ = defaultBlend.time;
    } else {
        from_ = nullptr;
        blendDuration_ = 0;
    }
    active_ = next;
}

CameraState CameraBrain::StateOf(VirtualCamera& camera, float deltaTime, bool physicsStep) {
    if (!camera.isActiveAndEnabled()) return camera.state();  // switched off: holds its last view
    // Under smart update, cameras following a body were moved in the physics step already.
    if (updateMethod == UpdateMethod::SmartUpdate && !physicsStep && FollowsRigidbody(camera)) return camera.state();
    return camera.UpdateState(deltaTime);
}

CameraState CameraBrain::Blended(float deltaTime, bool physicsStep) {
    const CameraState to = StateOf(*active_, deltaTime, physicsStep);
    if (!IsBlending()) return to;
    // An empty `from_` during a blend means the outgoing side is the frozen snapshot.
    const CameraState from = from_ ? StateOf(*from_, deltaTime, physicsStep) : fromSnapshot_;
    return CameraState::Blend(from, to, blend_.Weight(blendElapsed_));
}

void CameraBrain::Apply(const CameraState& state) {
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (camera_) camera_->fieldOfView = state.fieldOfView;
}

void CameraBrain::Bind(TypeBuilder<CameraBrain>& t) {
    t.field("defaultBlend", &CameraBrain::defaultBlend)
        .field("updateMethod", &CameraBrain::updateMethod)
        .field("impulseGain", &CameraBrain::impulseGain)
        .op<int>("SetUpdateMethod", &CameraBrain::SetUpdateMethod)
        .op("ManualUpdate", static_cast<void (CameraBrain::*)()>(&CameraBrain::ManualUpdate));
}

}  // namespace engine
