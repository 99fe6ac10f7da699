/*
 * Keeps the list of live cameras and the running impulses, and answers which camera should show
 * and how far shake moves the view. Cameras are held as plain pointers that Best dereferences, so
 * each must be removed before it is destroyed.
 */
#include "platform/camera_rig/camera_rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/impulse_source.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/registry.h"
#include "platform/math/mathf.h"

namespace engine {

CameraRig& CameraRig::Of(Engine& engine) {
    if (CameraRig* rig = Find(engine)) return *rig;
    return engine.AddService(std::make_unique<CameraRig>());
}

void CameraRig::Add(VirtualCamera& camera) {
    // Adding a camera twice leaves one entry, so a single Remove is enough.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraRig::Remove(VirtualCamera& camera) { std::erase(cameras_, &camera); }

VirtualCamera* CameraRig::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        // Equal priorities go to the higher activation order, making the result independent of
        // list order.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
            best = c;
    }
    return best;
}

Vector3 CameraRig::ShakeOffset(double now) {
    // Ended impulses go first, which also drops those of zero duration before any envelope is
    // computed.
    std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startTime >= i.duration; });
    Vector3 sum(0, 0, 0);
    for (const Impulse& i : impulses_) {
        const float age = static_cast<float>(now - i.startTime);
        const float phase = 2 * std::numbers::pi_v<float> * i.frequency * age;
        const Vector3 main = Normalized(i.direction);
        // A weaker motion across the main axis, out of step with it, so the shake is not a straight line.
        Vector3 across = Normalized(Vector3(-main.y, main.x, main.z));
        // `across` is the main axis turned a quarter about Z, so (0, 1, 0) gives (-1, 0, 0). An
        // axis along Z is unchanged by that turn, and X is used instead.
        if (Magnitude(across - main) < 1e-3f) across = Vector3(1, 0, 0);
        // The cross motion has half the strength; its 1.7 times faster phase keeps the two from
        // repeating together each cycle.
        const Vector3 wobble = main * std::sin(phase) + across * (0.5f * std::sin(phase * 1.7f + 1.3f));
        sum += wobble * (i.amplitude * ImpulseEnvelope(age, i.duration));
    }
    return sum;
}

void RegisterCameraRigTypes() {
    Registry& r = Registry::Global();
    r.Add<AnimationCurve>("AnimationCurve");
    r.Add<CameraBlendDefinition>("CameraBlendDefinition");
    r.Add<OrbitAxis>("OrbitAxis");
    r.Add<OrbitRing>("OrbitRing");
    r.Add<VirtualCamera>("VirtualCamera");
    r.Add<OrbitCamera>("OrbitCamera");
    r.Add<CameraBrain>("CameraBrain");
    r.Add<ImpulseSource>("ImpulseSource");
}

}  // namespace engine
