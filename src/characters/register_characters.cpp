#include "characters/register_characters.h"

#include "characters/ai_controller.h"
#include "platform/core/registry.h"

void RegisterCharactersTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<Orv::AIController>("AIController");
}
