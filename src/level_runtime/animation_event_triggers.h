#pragma once
// Animation-event glue: named events (from animation clips, timelines and
// humanoid actions) dispatched to authored event lists, and Align, which
// snaps an object onto a transform.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"

namespace engine {
class Transform;
}

namespace Orv {

class AnimationEvents {
public:
    std::string EventCallBack;
    engine::EventList OnEventCallBack;

    static void Bind(engine::TypeBuilder<AnimationEvents>& t);
};

class AnimationEventTriggers : public engine::Component {
public:
    std::vector<AnimationEvents> AnimationCallBacks;

    // Fires the first entry named exactly `str`; later entries of that name never fire.
    void EventTrigger(const std::string& str);

    static void Bind(engine::TypeBuilder<AnimationEventTriggers>& t);
};

class Align : public engine::Component {
public:
    void AlignTransform(engine::Transform* t);

    static void Bind(engine::TypeBuilder<Align>& t);
};

}  // namespace Orv
