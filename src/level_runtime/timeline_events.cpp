/*
 * Treats being enabled as the start of a cut-scene and being disabled as its end. Both pass
 * through Switch, which sets cameras, other characters and the manager to the matching state
 * before the start or end event is invoked, so listeners see the new state.
 */
#include "level_runtime/timeline_events.h"

#include "level_runtime/timeline_handler.h"
#include "level_runtime/timeline_manager.h"
#include "platform/core/object.h"

namespace Orv {

using namespace engine;

void TimelineEvents::OnEnable() {
    Switch(true);
    OnTimelineStart.Invoke();
}

void TimelineEvents::OnDisable() {
    Switch(false);
    OnTimelineEnd.Invoke();
}

void TimelineEvents::Switch(bool timeline) {
    if (Cameras) Cameras->SetActive(timeline);
    for (const Handle<TimelineHandler>& character : OtherCharacters)
        if (character) character->IsTimeLine(timeline);
    const Handle<TimelineManager> manager = TimelineManager::Instance();
    // Cameras and characters have been switched by now, so they change even without a manager.
    if (!manager) return;
    // The skip button appears only for a skippable cut-scene, and ending one turns it off whatever
    // SkipAble says.
    manager->SkipButtonHandler(timeline && SkipAble);
    manager->isTimeLine(timeline);
}

void TimelineEvents::Bind(TypeBuilder<TimelineEvents>& t) {
    t.field("SkipAble", &TimelineEvents::SkipAble)
        .field("Cameras", &TimelineEvents::Cameras)
        .field("OtherCharacters", &TimelineEvents::OtherCharacters)
        .field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
        .field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
}

}  // namespace Orv
