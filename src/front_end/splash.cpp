#include "front_end/splash.h"

#include "platform/core/instantiate.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_service.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {
constexpr float kLoadStartWait = 2.0f;
// Fixed on purpose: the text reads 100% at 8 seconds whatever Delay is.
constexpr float kPercentFactor = 0.125f;
constexpr float kFadeSeconds = 0.75f;
}  // namespace

// The desktop and headless front ends never dim the screen, so there is no
// sleep timeout to switch off here.
void Splash::Start() {
    CreateMusic();
    if (UseSlider) {
        Loading_Slider->SetMaxValue(Delay);
        Loading_Slider->SetValue(0);
    }
    if (UseText) loading_text->text = "";
    StartCoroutine(LoadInBackground());
}

// A faulty music template costs the music, not the splash.
void Splash::CreateMusic() {
    if (BGM.empty()) return;
    try {
        Object& music = InstantiateTemplate(BGM);
        Engine::Current().world().DontDestroyOnLoad(music);
    } catch (const SceneLoadError& e) {
        for (const auto& line : e.errors()) Debug::LogError("Splash.BGM: " + line);
    } catch (const EngineError& e) {
        Debug::LogError(std::string("Splash.BGM: ") + e.what());
    }
}

Routine Splash::LoadInBackground() {
    co_await WaitForSeconds(kLoadStartWait);
    asyncOperation = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    if (!asyncOperation) co_return;  // refused: the engine has said why
    asyncOperation->allowSceneActivation = false;
    while (!asyncOperation->isDone()) co_await NextFrame();
}

void Splash::FixedUpdate() {
    if (!Load) return;
    if (loading_value < Delay) {
        loading_value += Time::deltaTime();
        const int percent = static_cast<int>(loading_value * 100.0f * kPercentFactor);
        if (UseSlider) Loading_Slider->SetValue(loading_value);
        if (UseText) loading_text->text = std::to_string(percent) + "%";
        return;
    }
    if (UseFade) {
        StartCoroutine(FadeToMainMenu());
    } else {
        if (!asyncOperation) return;  // the load starts after 2 s: try again next step
        asyncOperation->allowSceneActivation = true;
    }
    Load = false;
}

Routine Splash::FadeToMainMenu() {
    Fadeimg->SetActive(true);
    for (TweenAnimation* tween : Fadeimg->GetComponents<TweenAnimation>()) tween->Restart();
    co_await WaitForSeconds(kFadeSeconds);
    SceneManager::LoadScene("Main_Menu");
}

void Splash::Bind(TypeBuilder<Splash>& t) {
    t.field("sceneName", &Splash::sceneName)
        .field("Delay", &Splash::Delay)
        .field("UseFade", &Splash::UseFade)
        .field("UseSlider", &Splash::UseSlider)
        .field("UseText", &Splash::UseText)
        .field("Loading_Slider", &Splash::Loading_Slider)
        .field("loading_text", &Splash::loading_text)
        .field("Fadeimg", &Splash::Fadeimg)
        .field("BGM", &Splash::BGM);
}
