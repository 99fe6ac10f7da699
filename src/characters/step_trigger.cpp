/*
 * Awake finds the steps manager among the parents and makes sure there is an audio source, then
 * sets it up from the sound type and the manager's volume. Entering the trigger reports this step
 * and its Wait to the manager.
 */
#include "characters/step_trigger.h"

#include "platform/core/object.h"
#include "platform/core/type_builder.h"

using namespace engine;

void StepTrigger::Awake() {
    _StepsManager = gameObject().GetComponentInParent<StepsManager>();
    StepAudio = gameObject().GetComponent<AudioSource>();
    if (!StepAudio) StepAudio = &gameObject().AddComponent<AudioSource>();
    // The sound type's number is itself the blend, so renumbering the type changes how steps
    // sound.
    StepAudio->spatialBlend = static_cast<float>(m_SoundType);
    if (StepsManager* manager = _StepsManager.get()) StepAudio->volume = manager->StepsVolume;
}

void StepTrigger::OnTriggerEnter(Collider&) {
    StepsManager* manager = _StepsManager.get();
    // Without a manager the entry is ignored and hastrack stays as it was.
    if (!manager) return;
    manager->EnterStep(*this, Wait);
    hastrack = true;
}

void StepTrigger::OnTriggerExit(Collider&) { hastrack = false; }

void StepTrigger::Bind(TypeBuilder<StepTrigger>& t) {
    t.field("m_SoundType", &StepTrigger::m_SoundType)
        .field("StepAudio", &StepTrigger::StepAudio)
        .field("Wait", &StepTrigger::Wait);
}
