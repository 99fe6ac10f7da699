#pragma once
// A progress bar that fills in fixed steps: one step per trigger, or stepping
// on its own every `sliderWait` seconds until full. The bar is a slider widget
// (slider mode) or an image's fill amount (image-filler mode); the value lives
// in the widget. Staged tasks fire their events (and may recolour the bar) when
// the bar reaches their tenth.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/math/types.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

// One stage of a bar: fires once, at the first step whose value truncated to
// one decimal equals `specificValue`.
class SpecificTask {
public:
    bool eachTaskStatus = true;  // still pending
    float specificValue = 0;
    engine::EventList specificEvent;
    bool useColor = false;
    engine::Color sliderColor{0, 0, 0, 0};
    static void Bind(engine::TypeBuilder<SpecificTask>& t);
};

class Slider_ : public engine::Component {
public:
    bool autoProressStatus = false;
    float sliderWait = 0.1f;
    float increaseInValue = 0.01f;
    bool useSlider = true;
    float sliderMinValue = 0;
    float sliderMaxValue = 1;
    engine::Handle<engine::Slider> slider;
    bool useImageFiller = false;
    engine::Handle<engine::Image> fillerImage;
    bool useColor = false;
    engine::EventList sliderStartEvent;
    engine::EventList sliderEndEvent;
    bool specificTask = false;
    std::vector<SpecificTask> specificTasks;

    // One delayed step (a chain of them with auto progress), if a mode is armed.
    void StartSlider();
    // Re-arms image-filler mode with auto progress from an empty image.
    void ResetToDefaultAndCall();
    // One step at once.
    void _Slider();
    void _ImageFiller();

    static void Bind(engine::TypeBuilder<Slider_>& t);

protected:
    void OnEnable() override;
    void Start() override;

private:
    enum class Bar { Slider, Filler };
    engine::Routine SliderWait();
    void RunSpecificTasks(Bar bar);
    float BarValue(Bar bar) const;
    void Recolour(Bar bar, const engine::Color& color);
};

// The stage test: the value truncated to one decimal, in single precision.
float TruncateToTenth(float value);
