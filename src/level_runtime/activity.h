#pragma once
// A level: one repair mission. It switches itself off when first created, so
// that only the level the ActivityManager activates runs its start sequence.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Transform;
}

namespace Orv {

class UIManager;

class Activity : public engine::Component {
public:
    engine::Handle<engine::Transform> PlayerInitPosition;
    int Cash = 100;
    float OnInitDelayTimer = 0;
    float OnCompleteDelayTimer = 0;  // authoring value; the delayed completion takes its own delay
    engine::EventList OnInit;
    engine::EventList OnComplete;
    engine::EventList OnFailed;

    void OnActivityInit();
    void ActivityComplete(float delay);
    void ActivityComplete();
    void ActivityFailed();

    static void Bind(engine::TypeBuilder<Activity>& t);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine StartWait();
    engine::Routine DelayedComplete(float delay);

    engine::Handle<UIManager> UI;
};

}  // namespace Orv
