/*
 * Runs a level from its start to its completed or failed end. Enabling it places the player,
 * reports the start and, after OnInitDelayTimer, fires OnInit. Completion and failure both go to
 * the UI handle that OnEnable fills, so they must come after it.
 */
#include "level_runtime/activity.h"

#include "ads_analytics/adds_calling.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/ui_manager.h"
#include "platform/core/object.h"

namespace Orv {

using namespace engine;

void Activity::Awake() { gameObject().SetActive(false); }

void Activity::OnEnable() {
    UI = UIManager::Instance();
    if (PlayerInitPosition) GameManager::Instance()->SetPlayerPosition(PlayerInitPosition.get());
    GameManager::Instance()->GoogleAnalytic(gameObject().name() + " Activity Start");
    StartCoroutine(StartWait());
}

// Runs the delayed OnInit again without moving the player or reporting another start.
void Activity::OnActivityInit() { StartCoroutine(StartWait()); }

Routine Activity::StartWait() {
    co_await WaitForSeconds(OnInitDelayTimer);
    OnInit.Invoke();
}

void Activity::ActivityComplete(float delay) { StartCoroutine(DelayedComplete(delay)); }

Routine Activity::DelayedComplete(float delay) {
    co_await WaitForSeconds(delay);
    ActivityComplete();
}

// The result goes to the UI with the cash first, then the report and the OnComplete listeners, and
// the ad call comes last.
void Activity::ActivityComplete() {
    UI->MissionComplete(Cash);
    GameManager::Instance()->GoogleAnalytic(gameObject().name() + " Activity Completed");
    OnComplete.Invoke();
    AddsCalling::Show_Ads();
}

// Failure passes no cash, sends no report and makes no ad call.
void Activity::ActivityFailed() {
    UI->MissionFailed();
    OnFailed.Invoke();
}

// The name ActivityComplete is bound twice, once without an argument and once with a float delay.
void Activity::Bind(TypeBuilder<Activity>& t) {
    t.field("PlayerInitPosition", &Activity::PlayerInitPosition)
        .field("Cash", &Activity::Cash)
        .field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
        .field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer)
        .field("OnInit", &Activity::OnInit)
        .field("OnComplete", &Activity::OnComplete)
        .field("OnFailed", &Activity::OnFailed)
        .op("OnActivityInit", &Activity::OnActivityInit)
        .op("ActivityComplete", &Activity::ActivityComplete)
        .op<float>("ActivityComplete", &Activity::ActivityComplete)
        .op("ActivityFailed", &Activity::ActivityFailed);
}

}  // namespace Orv
