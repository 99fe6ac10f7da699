#include "characters/register_characters.h"

#include "platform/core/registry.h"

void RegisterCharactersTypes() {
    [[maybe_unused]] engine::Registry& r = engine::Registry::Global();
}
