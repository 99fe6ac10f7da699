#pragma once
// The load-scene routine every menu screen runs: show the loading panel, wait,
// load the next scene in the background with its activation held, fill the
// display up to "100%", then let the scene activate.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Object;
class Slider;
class Text;
}  // namespace engine

// The loading display of a screen that runs the routine; each owner derives
// from it and registers the fields with BindSceneLoadingDisplay.
struct SceneLoadingDisplay {
    bool UseFade = false;    // when the scene is ready, play the fade image's tween backwards
    bool UseSlider = false;  // drive Loading_Slider: 0 to 1, then its maximum
    bool UseText = false;    // write the percentage into loading_text
    float Delay = 2;         // seconds the panel shows before the load starts
    engine::Handle<engine::Object> Loading_Panel;
    engine::Handle<engine::Slider> Loading_Slider;
    engine::Handle<engine::Text> loading_text;
    engine::Handle<engine::Object> Fadeimg;
};

// The routine on `display`; the owner starts it with StartCoroutine and it ends
// when the scene replaces the owner's (or the owner goes away first).
engine::Routine RunLoadNewScene(SceneLoadingDisplay& display, std::string sceneName);

template <class Owner>
void BindSceneLoadingDisplay(engine::TypeBuilder<Owner>& t) {
    t.template field<bool>("UseFade", &Owner::UseFade)
        .template field<bool>("UseSlider", &Owner::UseSlider)
        .template field<bool>("UseText", &Owner::UseText)
        .template field<float>("Delay", &Owner::Delay)
        .template field<engine::Handle<engine::Object>>("Loading_Panel", &Owner::Loading_Panel)
        .template field<engine::Handle<engine::Slider>>("Loading_Slider", &Owner::Loading_Slider)
        .template field<engine::Handle<engine::Text>>("loading_text", &Owner::loading_text)
        .template field<engine::Handle<engine::Object>>("Fadeimg", &Owner::Fadeimg);
}
