/*
 * Advances a bar by increaseInValue per step, either at once through _Slider and _ImageFiller or
 * after a delay through SliderWait. A step reads the current value back from the widget, fires the
 * start and end lists at the edges of the range, and finishes with the stage check. Reaching the
 * end clears the mode flag and autoProressStatus, which is what breaks the chain of delayed steps.
 */
#include "interactions/progress_slider.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {
constexpr const char* kNoModeArmed =
    "All Sliders are bool==false, Please Check anyone of these slider bool==true then slider will work";
constexpr const char* kNoFillSprite = "Fill Image is missing. Please Assign fill Image";
}  // namespace

float TruncateToTenth(float value) {
    // Rounds down: 0.37 becomes 3.7, then 3, then 0.3. Negative values move away from zero, so
    // -0.25 gives -0.3.
    const float tenths = std::floor(value * 10.0f);
    return tenths / 10.0f;
}

void SpecificTask::Bind(TypeBuilder<SpecificTask>& t) {
    t.field("eachTaskStatus", &SpecificTask::eachTaskStatus)
        .field("specificValue", &SpecificTask::specificValue)
        .field("specificEvent", &SpecificTask::specificEvent)
        .field("useColor", &SpecificTask::useColor)
        .field("sliderColor", &SpecificTask::sliderColor);
}

// Empties both widgets on enabling, but leaves the mode flags and the stages' eachTaskStatus as
// they were, so stages already fired stay done.
void Slider_::OnEnable() {
    if (fillerImage) fillerImage->SetFillAmount(0);
    if (slider) slider->SetValue(sliderMinValue);
}

void Slider_::Start() {
    if (!slider) return;
    slider->SetMinValue(sliderMinValue);
    slider->SetMaxValue(sliderMaxValue);
}

void Slider_::StartSlider() {
    if (useSlider || useImageFiller) StartCoroutine(SliderWait());
}

void Slider_::ResetToDefaultAndCall() {
    autoProressStatus = true;
    useImageFiller = true;
    fillerImage->SetFillAmount(0);
    StartSlider();
}

// The flags are read after the wait, so a mode change made meanwhile counts, and slider mode wins
// when both are set. With the default step of 0.01 and wait of 0.1 s, going from 0 to 1 takes
// about 100 steps, or 10 seconds.
Routine Slider_::SliderWait() {
    co_await WaitForSeconds(sliderWait);
    if (useSlider) _Slider();
    else if (useImageFiller) _ImageFiller();
    else Debug::Log(kNoModeArmed);
    // Tested after the step, so a step that has just filled the bar starts no further wait.
    if (autoProressStatus) StartCoroutine(SliderWait());
}

void Slider_::_Slider() {
    Slider& bar = *slider;
    // Has to come before the step, which moves the bar off its minimum. A bar brought back to the
    // minimum fires the start list again.
    if (bar.value() == bar.minValue()) sliderStartEvent.Invoke();
    bar.SetValue(bar.value() + increaseInValue);
    if (bar.value() >= sliderMaxValue) {
        // Both flags drop before sliderEndEvent runs, so whatever its listeners set stays set.
        useSlider = false;
        autoProressStatus = false;
        bar.SetValue(bar.maxValue());
        sliderEndEvent.Invoke();
    }
    // Follows the end list: with a maximum of 1, a stage at 1 fires after sliderEndEvent.
    RunSpecificTasks(Bar::Slider);
}

// Same sequence as _Slider, but the fill runs from 0 to 1 whatever sliderMinValue and
// sliderMaxValue hold.
void Slider_::_ImageFiller() {
    Image& bar = *fillerImage;
    if (!bar.sprite) {
        Debug::Log(kNoFillSprite);
        return;
    }
    if (bar.fillAmount() == 0) sliderStartEvent.Invoke();
    bar.SetFillAmount(increaseInValue + bar.fillAmount());
    if (bar.fillAmount() >= 1) {
        useImageFiller = false;
        autoProressStatus = false;
        bar.SetFillAmount(1);
        sliderEndEvent.Invoke();
    }
    RunSpecificTasks(Bar::Filler);
}

// Stage events may move the bar, so each record reads the value afresh. A stage
// is marked done before its event fires, so a faulty or re-entrant event list
// cannot make it fire twice.
void Slider_::RunSpecificTasks(Bar bar) {
    if (!specificTask) return;
    for (std::size_t i = 0; i < specificTasks.size(); ++i) {
        if (!specificTasks[i].eachTaskStatus) continue;
        // Exact comparison, so specificValue must itself be a whole tenth: a bar at 0.35 matches
        // 0.3, while a stage set to 0.35 matches nothing. Steps wider than a tenth can pass a
        // stage by: 0.25 then 0.5 gives tenths 0.2 and 0.5, skipping 0.3.
        if (specificTasks[i].specificValue != TruncateToTenth(BarValue(bar))) continue;
        specificTasks[i].eachTaskStatus = false;
        specificTasks[i].specificEvent.Invoke();
        // Needs both the bar's own useColor and the stage's, and applies the colour after the
        // stage's event has run.
        if (useColor && specificTasks[i].useColor) Recolour(bar, specificTasks[i].sliderColor);
    }
}

float Slider_::BarValue(Bar bar) const { return bar == Bar::Slider ? slider->value() : fillerImage->fillAmount(); }

void Slider_::Recolour(Bar bar, const Color& color) {
    Image* image = bar == Bar::Slider ? slider->fillImage() : fillerImage.get();
    if (!image) {
        Debug::LogWarning("Slider_ on '" + gameObject().Path() +
                          "': a stage recolours the bar, but the slider's fill rectangle has no Image");
        return;
    }
    image->color = color;
}

void Slider_::Bind(TypeBuilder<Slider_>& t) {
    t.field("autoProressStatus", &Slider_::autoProressStatus)
        .field("sliderWait", &Slider_::sliderWait)
        .field("increaseInValue", &Slider_::increaseInValue)
        .field("useSlider", &Slider_::useSlider)
        .field("sliderMinValue", &Slider_::sliderMinValue)
        .field("sliderMaxValue", &Slider_::sliderMaxValue)
        .field("slider", &Slider_::slider)
        .field("useImageFiller", &Slider_::useImageFiller)
        .field("fillerImage", &Slider_::fillerImage)
        .field("useColor", &Slider_::useColor)
        .field("sliderStartEvent", &Slider_::sliderStartEvent)
        .field("sliderEndEvent", &Slider_::sliderEndEvent)
        .field("specificTask", &Slider_::specificTask)
        .field("specificTasks", &Slider_::specificTasks)
        .op("StartSlider", &Slider_::StartSlider)
        .op("ResetToDefaultAndCall", &Slider_::ResetToDefaultAndCall)
        .op("_Slider", &Slider_::_Slider)
        .op("_ImageFiller", &Slider_::_ImageFiller);
}
