#include "level_runtime/trigger_events.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"

namespace Orv {

using namespace engine;

namespace {
void NotifyConditional(const Handle<Component>& events) {
    Component* c = events.get();
    if (!c) return;
    const OperationInfo* op = c->type() ? c->type()->FindOperation("OnEvent", ArgKind::None) : nullptr;
    if (!op) return Debug::LogError("TriggerEvents: " + c->TypeName() + " on " + c->gameObject().Path() + " has no OnEvent");
    op->Call(*c, Argument{});
}
}  // namespace

template <class Fire>
void TriggerEvents::ForEachMatchingTag(const Collider& other, Fire fire) {
    const Handle<TriggerEvents> self(this);
    const std::vector<std::string> tags = TriggerTags;  // an event may change the list
    for (const std::string& tag : tags) {
        if (!self) return;
        if (other.gameObject().CompareTag(tag)) fire();
    }
}

void TriggerEvents::OnTriggerEnter(Collider& other) {
    ForEachMatchingTag(other, [this] {
        OnTriggerEnterEvent.Invoke();
        NotifyConditional(OnEnterConditionalEvents);
    });
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    ForEachMatchingTag(other, [this] {
        OnTriggerExitEvent.Invoke();
        NotifyConditional(OnExitConditionalEvents);
    });
}

void TriggerEvents::Bind(TypeBuilder<TriggerEvents>& t) {
    t.field("TriggerTags", &TriggerEvents::TriggerTags)
        .field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
        .field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
        .field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents)
        .op<Component*>("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
        .op<Component*>("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
        .op("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
        .op("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
}

}  // namespace Orv
