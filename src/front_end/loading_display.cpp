/*
 * Polls an image's fill until it is nearly full and then fires an event list, and separately hides
 * an object after a fixed delay.
 */
#include "front_end/loading_display.h"

#include "platform/core/object.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {
constexpr float kWatchInterval = 0.1f;
constexpr float kFilled = 0.95f;
constexpr float kLoadHideDelay = 3.0f;
}  // namespace

void FillImageLoading::FillImage(Image* image) { StartCoroutine(Watch(image)); }

// Each check is its own routine: a fill below the mark starts the next one.
Routine FillImageLoading::Watch(Handle<Image> image) {
    // The wait comes first, so even an image that is already full is reported only after one
    // interval.
    co_await WaitForSeconds(kWatchInterval);
    if (image->fillAmount() >= kFilled) {
        loadingFillCompleteEvent.Invoke();
        // Ends the other watches on this component too, so two FillImage calls do not each fire
        // the event.
        StopAllCoroutines();
        co_return;
    }
    StartCoroutine(Watch(image));
}

void FillImageLoading::Bind(TypeBuilder<FillImageLoading>& t) {
    t.field("loadingFillCompleteEvent", &FillImageLoading::loadingFillCompleteEvent)
        .op<Image*>("FillImage", &FillImageLoading::FillImage);
}

void load::Start() { Invoke("NOW", kLoadHideDelay); }

void load::NOW() { gameObject().SetActive(false); }

void load::Bind(TypeBuilder<load>& t) { t.op("NOW", &load::NOW); }
