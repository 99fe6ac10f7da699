#pragma once
// A foot of a walking character: its trigger collider touching something
// asks the character's StepsManager for one step (marks and a sound).

#include "characters/steps_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/enum_values.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

// Used directly as the step sound's spatial blend.
enum class SoundType { TwoDimensionSound = 0, ThreeDimensionSound = 1 };

template <>
struct engine::EnumValues<SoundType> : engine::EnumUpTo<SoundType::ThreeDimensionSound> {};

class StepTrigger : public engine::Component {
public:
    SoundType m_SoundType = SoundType::TwoDimensionSound;
    engine::Handle<engine::AudioSource> StepAudio;
    float Wait = 0.2f;

    bool HasTrack() const { return hastrack; }
    void SetHasTrack(bool value) { hastrack = value; }
    StepsManager* stepsManager() const { return _StepsManager.get(); }

    static void Bind(engine::TypeBuilder<StepTrigger>& t);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Handle<StepsManager> _StepsManager;
    bool hastrack = false;
};
