#include "characters/register_characters.h"

#include "characters/ai_controller.h"
#include "characters/step_trigger.h"
#include "characters/steps_manager.h"
#include "platform/core/registry.h"

void RegisterCharactersTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<Orv::AIController>("AIController");
    r.Add<StepsManager>("StepsManager");
    r.Add<StepTrigger>("StepTrigger");
}
