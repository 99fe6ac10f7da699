/*
 * Finds in-house ad objects by name and switches their children on or off. Each lookup is made
 * afresh and tolerates a missing object, so callers need no checks of their own.
 */
#include "ads_analytics/in_house_objects.h"

#include <initializer_list>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

using engine::Object;

Object* FirstChildOf(std::string_view name, int depth) {
    Object* object = engine::Engine::Current().world().Find(name);
    // A childless object turns the pointer null, which ends the loop; depth 0 returns the named
    // object itself.
    for (int i = 0; object && i < depth; ++i)
        object = object->transform().childCount() ? &object->transform().GetChild(0).gameObject() : nullptr;
    return object;
}

void SetFirstChildActive(std::string_view name, bool active) {
    if (Object* child = FirstChildOf(name)) child->SetActive(active);
}

void SetChildrenActive(std::string_view name, std::initializer_list<std::size_t> which, bool active) {
    Object* holder = engine::Engine::Current().world().Find(name);
    if (!holder) return;
    // Indices past the last child are skipped: with two children, {0, 1, 2} switches only 0 and 1.
    for (std::size_t index : which)
        if (index < holder->transform().childCount()) holder->transform().GetChild(index).gameObject().SetActive(active);
}
