/*
 * Drives the level's HUD from a few flags and one loading coroutine. Focus and HideControls set
 * flags that TickUpdate turns into a fade of the control groups, while the mission methods open
 * their panel and take the focus. Restart, MainMenu, LoadScene and Next all leave through
 * LoadingRoutine, which shows the load's progress until it is done. Init has to come before the
 * first Focus, because it fetches the GameManager that Focus calls.
 */
#include "level_runtime/ui_manager.h"

#include <algorithm>

#include "ads_analytics/adds_calling.h"
#include "ads_analytics/google_analytics.h"
#include "level_runtime/activity_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/singleton_slot.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

namespace Orv {

using namespace engine;

namespace {
// Levels are counted from zero, so with ten levels per mode this would be 9.
constexpr int kLastLevel = progress::kLevelsPerMode - 1;
constexpr float kLoadBuiltProgress = 0.9f;  // a background load holds here until it activates
}  // namespace

Handle<UIManager>& UIManager::_Instance() {
    static Handle<UIManager> slot;
    return slot;
}

Handle<UIManager> UIManager::Instance() { return SlotOrLookUp(_Instance()); }

void UIManager::Awake() {
    ClaimSlot(_Instance(), *this);
    // Registers Init to be run from outside; Start then leaves it alone and calls it only when
    // this flag is off.
    if (InitFromGameManager) AddInit(*this);
}

// Ticks arrive only while the HUD is enabled, so a fade stops where it is on disabling and goes on
// after enabling.
void UIManager::OnEnable() { AddUpdate(); }
void UIManager::OnDisable() { RemoveUpdate(); }
void UIManager::AddUpdate() { AddTick(*this); }
void UIManager::RemoveUpdate() { RemoveTick(*this); }

void UIManager::Start() {
    if (!InitFromGameManager) Init();
    Debug::Log("Activity " + std::to_string(PlayerPrefs::GetInt(progress::kActivity)));
}

// ControlsGroup and ActionButton must be assigned, as they are used here without a check. The
// controls start invisible and TickUpdate fades them in.
void UIManager::Init() {
    gameManager = GameManager::Instance();
    ControlsGroup->SetAlpha(0);
    ActionButton->gameObject().SetActive(false);
}

void UIManager::TickUpdate() {
    // Either flag alone is enough to hide the controls; both must be clear for them to return.
    const float target = isFocus || controlsHidden_ ? 0.0f : 1.0f;
    for (CanvasGroup* group : {ControlsGroup.get(), HUDIndicatorGroup.get()})
        if (group) group->SetAlpha(MoveTowards(group->alpha, target, Time::deltaTime()));
}

void UIManager::ShowFlowButtons(bool show) {
    for (const Handle<Object>& button : FlowButtons)
        if (button) button->SetActive(show);
}

void UIManager::HideControls(bool hidden) {
    controlsHidden_ = hidden;
    // Releasing needs no more than the cleared flag: TickUpdate raises the alpha again, unless the
    // focus still keeps it down.
    if (!hidden) return;
    for (CanvasGroup* group : {ControlsGroup.get(), HUDIndicatorGroup.get()})
        if (group) group->SetAlpha(0);
}

// The reward is shown as a multiplier-like label, so 50 coins read "X50".
void UIManager::MissionComplete(int Coins) {
    MissionCompletePanel->SetActive(true);
    MissionRewardTxt->text = "X" + std::to_string(Coins);
    Focus(true);
}

void UIManager::MissionFailed() {
    MissionFailedPanel->SetActive(true);
    Focus(true);
}

// A plain flag, not a count: one Focus(false) gives the controls back however many callers asked
// for focus before. It is separate from the flag of HideControls, which it leaves untouched.
void UIManager::Focus(bool focus) {
    isFocus = focus;
    gameManager->SetControlls(!focus);
}

void UIManager::Pause() {
    MissionPausedPanel->SetActive(true);
    // Restarted, not just played, so that a second pause shows the animation from its beginning.
    TweenAnimation::Restart(*MissionPausedPanel, "complete");
    AddsCalling::Show_Ads();
}

// Plays the tween of Pause in reverse; the panel is not deactivated here.
void UIManager::Resume() { TweenAnimation::PlayBackwards(*MissionPausedPanel, "complete"); }

void UIManager::Restart() { StartCoroutine(LoadingRoutine("Gameplay")); }
void UIManager::MainMenu() { StartCoroutine(LoadingRoutine("MainMenu")); }
void UIManager::LoadScene(const std::string& str) { StartCoroutine(LoadingRoutine(str)); }

// Moves the current mode on by one level. A stored level 3 becomes 4 and the gameplay scene loads;
// at the last level the stored value stays as it is and the level selection opens instead.
void UIManager::Next() {
    const int m = PlayerPrefs::GetInt(progress::kMode);
    const std::string key = progress::ActivityKey(m);
    const int level = PlayerPrefs::GetInt(key);
    if (level < kLastLevel) {
        // Stored before the load starts, so whatever reads this key in the next scene finds the
        // new level.
        PlayerPrefs::SetInt(key, level + 1);
        StartCoroutine(LoadingRoutine("Gameplay"));
    } else {
        StartCoroutine(LoadingRoutine("LevelSelection"));
    }
}

// Uses the same panel as a completed mission but leaves the reward text alone. The report reads
// the stored level after the unlock call, so it includes any change that call makes to it.
void UIManager::SkipLevel() {
    MissionCompletePanel->SetActive(true);
    Focus(true);
    ActivityManager::Instance()->NexActivityUnlock();
    const int m = PlayerPrefs::GetInt(progress::kMode);
    // Reports are fire-and-forget: without an analytics facade nothing is sent and skipping goes on.
    if (auto analytics = GoogleAnalytics::instance())
        analytics->LogScreen("Level Skiped = " + std::to_string(PlayerPrefs::GetInt(progress::ActivityKey(m))));
    AddsCalling::Show_Rewarded_Ads();
    Debug::Log("REwarded Video");
}

void UIManager::RateUs() {
    Debug::Log("Rate Us Called");
    AddsCalling::Show_Rating();
}

// The name is taken by value because a coroutine can outlive its caller's string; Restart, for
// one, passes a temporary.
Routine UIManager::LoadingRoutine(std::string sceneName) {
    // Leaving may happen while time is slowed or stopped, and the loading starts from normal speed
    // whatever was set.
    Time::SetTimeScale(1);
    Loading->SetActive(true);
    operation = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    if (!operation) co_return;  // refused: the scene is not in the build (logged by the engine)
    // Updates the display once per frame and gives control back in between, so the game keeps
    // drawing during the load.
    while (!operation->isDone()) {
        ShowLoadProgress(operation->progress());
        co_await NextFrame();
    }
}

// Stretches the range up to 0.9 over the whole bar: 0.45 shows as 50% and 0.9 as 100%, with
// anything above clamped. The text drops the fraction, so 0.3 gives 33%. Slider and text are both
// optional.
void UIManager::ShowLoadProgress(float progress) {
    const float shown = Clamp01(progress / kLoadBuiltProgress);
    if (LoadingSlider) LoadingSlider->SetValue(shown);
    if (LoadingText) LoadingText->text = std::to_string(static_cast<int>(shown * 100.0f)) + "%";
}

float UIManager::BoolFloat(bool Value, float PositiveValue, float NegativeValue) {
    return Value ? PositiveValue : NegativeValue;
}

bool UIManager::FloatBool(float value, float PositiveValue, float) { return Approximately(value, PositiveValue); }

void UIManager::Bind(TypeBuilder<UIManager>& t) {
    t.field("InitFromGameManager", &UIManager::InitFromGameManager)
        .field("ActionButton", &UIManager::ActionButton)
        .field("ControlsGroup", &UIManager::ControlsGroup)
        .field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup)
        .field("RewardCoinsTxt", &UIManager::RewardCoinsTxt)
        .field("MissionRewardTxt", &UIManager::MissionRewardTxt)
        .field("MissionCompletePanel", &UIManager::MissionCompletePanel)
        .field("MissionFailedPanel", &UIManager::MissionFailedPanel)
        .field("MissionPausedPanel", &UIManager::MissionPausedPanel)
        .field("Loading", &UIManager::Loading)
        .field("LoadingSlider", &UIManager::LoadingSlider)
        .field("LoadingText", &UIManager::LoadingText)
        .field("helpText", &UIManager::helpText)
        .field("helpPanel", &UIManager::helpPanel)
        .field("FlowButtons", &UIManager::FlowButtons)
        .op("Init", &UIManager::Init)
        .op<int>("MissionComplete", &UIManager::MissionComplete)
        .op("MissionFailed", &UIManager::MissionFailed)
        .op<bool>("Focus", &UIManager::Focus)
        .op("Pause", &UIManager::Pause)
        .op("Resume", &UIManager::Resume)
        .op("Restart", &UIManager::Restart)
        .op("MainMenu", &UIManager::MainMenu)
        .op("Next", &UIManager::Next)
        .op("SkipLevel", &UIManager::SkipLevel)
        .op("RateUs", &UIManager::RateUs)
        .op<const std::string&>("LoadScene", &UIManager::LoadScene)
        .op<bool>("ShowFlowButtons", &UIManager::ShowFlowButtons)
        .op<bool>("HideControls", &UIManager::HideControls);
}

}  // namespace Orv
