#pragma once
// The rig's per-engine registers: the live virtual cameras (so choosing one
// costs the number of cameras, not the size of the world) and the impulses
// still shaking.

#include <vector>

#include "platform/core/engine.h"
#include "platform/math/types.h"

namespace engine {

class VirtualCamera;

struct Impulse {
    double startTime = 0;  // game time
    float amplitude = 0;
    float frequency = 0;
    float duration = 0;
    Vector3 direction{0, 1, 0};
};

class CameraRig : public EngineService {
public:
    // The engine's rig, created on first use.
    static CameraRig& Of(Engine& engine);
    static CameraRig* Find(Engine& engine) { return engine.FindService<CameraRig>(); }

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    // Highest priority, then the latest activated; nullptr when none is live.
    VirtualCamera* Best() const;
    // Live cameras whose activation order is newer than any seen so far.
    unsigned long long NextActivationOrder() { return ++activations_; }

    void AddImpulse(const Impulse& impulse) { impulses_.push_back(impulse); }
    // Summed shake offset at game time `now`; drops impulses that have ended.
    Vector3 ShakeOffset(double now);
    std::size_t impulseCount() const { return impulses_.size(); }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<Impulse> impulses_;
    unsigned long long activations_ = 0;
};

void RegisterCameraRigTypes();

}  // namespace engine
