#include "front_end/scene_loading.h"

#include <memory>

#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/math/mathf.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {

constexpr float kBuiltProgress = 0.9f;     // a held background load waits here
constexpr float kActivationWait = 0.75f;   // the full bar shows this long before the scene comes

void ShowProgress(const SceneLoadingDisplay& display, float progress) {
    const float shown = Clamp01(progress / kBuiltProgress);
    if (display.UseSlider) display.Loading_Slider->SetValue(shown);
    if (display.UseText) display.loading_text->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
}

void ShowReady(const SceneLoadingDisplay& display) {
    if (display.UseFade) {
        for (TweenAnimation* tween : display.Fadeimg->GetComponents<TweenAnimation>()) {
            tween->delay = 0;
            tween->PlayBackwards();
        }
    }
    if (display.UseText) display.loading_text->text = "100%";
    if (display.UseSlider) display.Loading_Slider->SetValue(display.Loading_Slider->maxValue());
}

}  // namespace

Routine RunLoadNewScene(SceneLoadingDisplay& display, std::string sceneName) {
    display.Loading_Panel->SetActive(true);
    co_await WaitForSeconds(display.Delay);
    const std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    if (!operation) {
        // Refused (the engine said why): give the screen back rather than a loading panel for ever.
        display.Loading_Panel->SetActive(false);
        co_return;
    }
    operation->allowSceneActivation = false;
    while (!operation->isDone()) {
        ShowProgress(display, operation->progress());
        co_await NextFrame();
        if (operation->progress() < kBuiltProgress) continue;
        ShowReady(display);
        co_await WaitForSeconds(kActivationWait);
        operation->allowSceneActivation = true;
    }
    if (operation->failed()) display.Loading_Panel->SetActive(false);  // a faulty scene file, reported by the engine
}
