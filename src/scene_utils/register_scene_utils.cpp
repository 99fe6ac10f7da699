/*
 * Adds the scene utility types to the engine's global registry, each under a string name. MinMax
 * is the one plain value struct among them; the others are components.
 */
#include "scene_utils/register_scene_utils.h"

#include "platform/core/registry.h"
#include "scene_utils/button_events.h"
#include "scene_utils/deactivators.h"
#include "scene_utils/effects.h"
#include "scene_utils/event_triggers.h"
#include "scene_utils/min_max.h"
#include "scene_utils/trigger_relays.h"

void RegisterSceneUtilsTypes() {
    engine::Registry& r = engine::Registry::Global();
    // Names are written out by hand, so renaming a class leaves its registered name unchanged
    // until the string is edited too.
    r.Add<MinMax>("MinMax");
    r.Add<EventTriggers>("EventTriggers");
    r.Add<EventTriggersDelay>("EventTriggersDelay");
    r.Add<DelayTriggerEvent>("DelayTriggerEvent");
    r.Add<ConditionalTriggerEvents>("ConditionalTriggerEvents");
    // The namespace is part of this registered name, while the types outside a namespace use their
    // bare class name.
    r.Add<Orv::ButtonEventsAssign>("Orv::ButtonEventsAssign");
    r.Add<ButtonInvoker>("ButtonInvoker");
    r.Add<LookAtTrigger>("LookAtTrigger");
    r.Add<MakeChildEvent>("MakeChildEvent");
    r.Add<GoAwayAtEscapeKey>("GoAwayAtEscapeKey");
    r.Add<disable_em>("disable_em");
    r.Add<ChangeMaterial>("ChangeMaterial");
    r.Add<TextureSwitcher>("TextureSwitcher");
    r.Add<Panner>("Panner");
    r.Add<LocalScalePulse>("LocalScalePulse");
}
