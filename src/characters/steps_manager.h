#pragma once
// Footstep feedback of a character: a footprint, a puff of dust or a water
// splash where a foot lands, and a random step sound from the foot's audio
// source. A throttle keeps steps from firing in quick succession.

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/effects/particle_system.h"
#include "platform/math/types.h"
#include "platform/physics/layer_mask.h"

class StepTrigger;

class StepsManager : public engine::Component {
public:
    // Templates (inactive objects), copied under the manager on the first step.
    engine::Handle<engine::ParticleSystem> Tracks;
    engine::Handle<engine::ParticleSystem> Dust;
    engine::Handle<engine::ParticleSystem> WaterSplash;
    float StepsVolume = 0.2f;
    float waitforNextStep = 0.2f;
    int DustParticles = 30;
    engine::LayerMask GroundLayer;
    engine::LayerMask WaterMask;
    engine::Vector3 Scale{1, 1, 1};
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::vector<std::shared_ptr<engine::AudioClip>> WaterClips;
    float trackOffset = 0.0085f;
    bool active = true;

    void EnterStep(StepTrigger& foot, float wait);
    void EnableSteps(bool value) { active = value; }
    engine::Routine WaitForStep(float seconds);
    bool throttled() const { return waitrack; }

    static void Bind(engine::TypeBuilder<StepsManager>& t);

private:
    void MakeCopies();
    engine::Handle<engine::ParticleSystem> CopyUnderManager(engine::ParticleSystem& system, bool scaled);
    void PlaySound(StepTrigger& foot, const std::vector<std::shared_ptr<engine::AudioClip>>& list);

    bool waitrack = false;
};
