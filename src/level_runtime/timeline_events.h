#pragma once
// On a cut-scene's object: enabling it enters timeline mode (its cameras on,
// its other characters handed to the timeline, the skip button offered),
// disabling it leaves the mode again, with authored events at both ends.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class TimelineHandler;

namespace Orv {

class TimelineEvents : public engine::Component {
public:
    bool SkipAble = false;
    engine::Handle<engine::Object> Cameras;
    std::vector<engine::Handle<TimelineHandler>> OtherCharacters;
    engine::EventList OnTimelineStart;
    engine::EventList OnTimelineEnd;

    static void Bind(engine::TypeBuilder<TimelineEvents>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Switch(bool timeline);
};

}  // namespace Orv
