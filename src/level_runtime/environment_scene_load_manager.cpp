/*
 * Loads one scene, chosen by a stored index, on top of those already loaded. Init caches the HUD's
 * loading widgets and the player's body, then LoadScene starts a coroutine that polls the load
 * once per frame, activates the scene and finally releases the body. The coroutine uses the
 * handles Init has set, so Init has to run before any LoadScene.
 */
#include "level_runtime/environment_scene_load_manager.h"

#include "level_runtime/game_manager.h"
#include "level_runtime/singleton_slot.h"
#include "level_runtime/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

namespace Orv {

using namespace engine;

namespace {
constexpr const char* kEnvironmentIndexKey = progress::kEnvironmentIndex;
constexpr float kSettleSeconds = 0.2f;       // the floor's first physics steps before the player may fall
constexpr float kLoadBuiltProgress = 0.9f;  // a background load holds here until it activates
}  // namespace

Handle<EnvironmentSceneLoadManager>& EnvironmentSceneLoadManager::_Instance() {
    static Handle<EnvironmentSceneLoadManager> slot;
    return slot;
}

Handle<EnvironmentSceneLoadManager> EnvironmentSceneLoadManager::Instance() { return SlotOrLookUp(_Instance()); }

void EnvironmentSceneLoadManager::Awake() {
    ClaimSlot(_Instance(), *this);
    if (InitFromGameManager) AddInit(*this);
}

void EnvironmentSceneLoadManager::Start() {
    if (!InitFromGameManager) Init();
}

void EnvironmentSceneLoadManager::Init() {
    m_UIManager = UIManager::Instance();
    m_Rigidbody = GameManager::Instance()->Player->gameObject().GetComponent<Rigidbody>();
    Loading = m_UIManager->Loading;
    LoadingSlider = m_UIManager->LoadingSlider;
    LoadingText = m_UIManager->LoadingText;
    const int index = PlayerPrefs::GetInt(kEnvironmentIndexKey);
    // The index comes from storage and may not fit this level's list: with 3 names, 0 to 2 pass
    // while -1 and 3 stop here. The player's body then stays as it was, since only LoadingRoutine
    // releases it.
    if (index < 0 || static_cast<std::size_t>(index) >= sceneName.size()) {
        Debug::LogError("EnvironmentSceneLoadManager on '" + gameObject().Path() + "': \"" + kEnvironmentIndexKey +
                        "\" is " + std::to_string(index) + " but sceneName has " + std::to_string(sceneName.size()) +
                        " entries; no environment is loaded");
        return;
    }
    LoadScene(sceneName[static_cast<std::size_t>(index)]);
}

void EnvironmentSceneLoadManager::LoadScene(const std::string& str) { StartCoroutine(LoadingRoutine(str)); }

Routine EnvironmentSceneLoadManager::LoadingRoutine(std::string name) {
    // Undoes a pause or slow motion left in the global time scale, which GameManager::TimeScale
    // also writes.
    Time::SetTimeScale(1);
    Loading->SetActive(true);
    operation = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
    // Refused or broken (the engine logs why): take the loading screen away rather than hide the level behind it.
    while (operation && !operation->isDone()) {
        ShowProgress(operation->progress());
        co_await NextFrame();
    }
    // A null operation skips the loop and arrives here too. The body is not released on this path,
    // because there may be no floor to land on.
    if (!operation || operation->failed()) {
        Loading->SetActive(false);
        co_return;
    }
    if (Scene* loaded = Engine::Current().world().FindScene(name)) SceneManager::SetActiveScene(*loaded);
    Loading->SetActive(false);
    // The loading screen is already gone during this wait; the player is merely held in place a
    // little longer.
    co_await WaitForSeconds(kSettleSeconds);
    // Tested after the wait, as the body may have been destroyed in the meantime.
    if (m_Rigidbody) m_Rigidbody->isKinematic = false;
}

void EnvironmentSceneLoadManager::ShowProgress(float progress) {
    // Rescaled so the bar is full when the load is built: 0.45 / 0.9 shows 50%. A finished load's
    // 1.0 / 0.9 is about 1.11, which the clamp brings back to 1.
    const float shown = Clamp01(progress / kLoadBuiltProgress);
    if (LoadingSlider) LoadingSlider->SetValue(shown);
    if (LoadingText) LoadingText->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
}

void EnvironmentSceneLoadManager::Bind(TypeBuilder<EnvironmentSceneLoadManager>& t) {
    t.field("InitFromGameManager", &EnvironmentSceneLoadManager::InitFromGameManager)
        .field("sceneName", &EnvironmentSceneLoadManager::sceneName)
        .op("Init", &EnvironmentSceneLoadManager::Init)
        .op<const std::string&>("LoadScene", &EnvironmentSceneLoadManager::LoadScene);
}

}  // namespace Orv
