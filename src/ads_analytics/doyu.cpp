/*
 * Keeps its object across scene loads and renews the in-house banner on a timer. Timer creates a
 * new "Ban", destroys the current object and then calls MainMenuIH::banners.
 */
#include "ads_analytics/doyu.h"

#include "ads_analytics/main_menu_ih.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_service.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

using namespace engine;

void DOYU::Start() {
    Engine& engine = Engine::Current();
    engine.world().DontDestroyOnLoad(gameObject());
    const auto& build = engine.scenes().buildList();
    const Scene* active = SceneManager::GetActiveScene();
    // The canvas order is changed only when the active scene is the first in the build list.
    if (Object* canvasObject = engine.world().Find("Canvas");
        canvasObject && active && !build.empty() && active->name() == build.front()) {
        if (auto* canvas = canvasObject->GetComponent<Canvas>()) canvas->sortingOrder = 5;
    }
    // Other objects with this component are kept but not replaced.
    if (gameObject().name() == "Ban(Clone)") Invoke("Timer", 60);
}

void DOYU::Timer() {
    InstantiateInHouse("Ban");
    Engine::Current().world().Destroy(gameObject());
    MainMenuIH::banners();
}

void DOYU::Bind(TypeBuilder<DOYU>& t) { t.op("Timer", &DOYU::Timer); }
