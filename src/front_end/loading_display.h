#pragma once
// Two small helpers of authored loading displays: a watcher that fires an
// event list once an image has filled, and a component that switches its own
// object off three seconds after it starts.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Image;
}

class FillImageLoading : public engine::Component {
public:
    engine::EventList loadingFillCompleteEvent;  // fired once the image is (nearly) full

    // Watches `image` every 0.1 seconds until its fill amount reaches 0.95.
    void FillImage(engine::Image* image);

    static void Bind(engine::TypeBuilder<FillImageLoading>& t);

private:
    engine::Routine Watch(engine::Handle<engine::Image> image);
};

class load : public engine::Component {
public:
    void NOW();  // deactivates this object

    static void Bind(engine::TypeBuilder<load>& t);

protected:
    void Start() override;
};
