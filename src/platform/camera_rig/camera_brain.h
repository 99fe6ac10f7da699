#pragma once
// The brain sits on the object of the rendering camera and drives it: it
// shows the live virtual camera of highest priority and, when that changes,
// blends to the new one with its default blend as it stands at the change.
// A change in the middle of a blend starts from the blended view of that
// moment. Impulses (camera shake) are added on top of the result.

#include "platform/camera_rig/camera_blend.h"
#include "platform/camera_rig/camera_state.h"
#include "platform/core/component.h"
#include "platform/core/enum_values.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {

class Camera;
class VirtualCamera;

enum class UpdateMethod : int {
    FixedUpdate = 0,   // after each physics step
    LateUpdate = 1,    // late in the frame
    SmartUpdate = 2,   // cameras following a rigid body after each physics step, the rest late
    ManualUpdate = 3,  // only when ManualUpdate() is called
};
template <>
struct EnumValues<UpdateMethod> : EnumUpTo<UpdateMethod::ManualUpdate> {};

class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend{BlendStyle::EaseInOut, 2.0f};
    UpdateMethod updateMethod = UpdateMethod::LateUpdate;
    float impulseGain = 1.0f;  // scales every impulse the brain hears

    // The camera being shown (blended to), or empty.
    Handle<VirtualCamera> ActiveCamera() const { return active_; }
    bool IsBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
    // Weight of the active camera in the current blend (1 when not blending).
    float BlendWeight() const;
    // The view last applied to the rendering camera (shake included).
    const CameraState& output() const { return output_; }

    void SetDefaultBlend(const CameraBlendDefinition& blend) { defaultBlend = blend; }
    // Accepts 0..3; anything else is refused with a warning.
    void SetUpdateMethod(int method);
    // One step of `deltaTime` seconds: choose, move and blend the cameras, then
    // drive the rendering camera. The update method calls it; with
    // ManualUpdate the owner does.
    void ManualUpdate(float deltaTime);
    void ManualUpdate();  // with this frame's delta time

    static void Bind(TypeBuilder<CameraBrain>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Step(float deltaTime, bool physicsStep);
    void SwitchTo(VirtualCamera* next);
    CameraState Blended(float deltaTime, bool physicsStep);
    CameraState StateOf(VirtualCamera& camera, float deltaTime, bool physicsStep);
    void Apply(const CameraState& state);

    Handle<VirtualCamera> active_;
    Handle<VirtualCamera> from_;  // outgoing live camera, empty when blending from a snapshot
    CameraState fromSnapshot_;
    CameraBlendDefinition blend_;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;  // 0: not blending
    CameraState output_;    // shake included
    CameraState unshaken_;  // what a blend that starts now starts from
    bool hasOutput_ = false;
    Handle<Camera> camera_;
};

}  // namespace engine
