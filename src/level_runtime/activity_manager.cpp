/*
 * Turns the stored mode and level into one active level, and raises the unlocked level when the
 * newest one is finished. Init runs either through AddInit or from Start, depending on
 * InitFromGameManager, and leads to NextActivity, which sets currentActivity for
 * CurrentActivityComplete to use.
 */
#include "level_runtime/activity_manager.h"

#include "level_runtime/activity.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/singleton_slot.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

namespace Orv {

using namespace engine;

void ActivityData::Bind(TypeBuilder<ActivityData>& t) {
    t.field("LevelIndex", &ActivityData::LevelIndex)
        .field("modes", &ActivityData::modes)
        .field("mode", &ActivityData::mode)
        .field("m_Activity", &ActivityData::m_Activity);
}

Handle<ActivityManager>& ActivityManager::_Instance() {
    static Handle<ActivityManager> slot;
    return slot;
}

void ActivityManager::Awake() {
    ClaimSlot(_Instance(), *this);
    // The flag is tested here and, inverted, in Start, so just one of the two routes calls Init.
    if (InitFromGameManager) AddInit(*this);
}

void ActivityManager::Start() {
    if (!InitFromGameManager) Init();
}

void ActivityManager::Init() { NextActivity(); }

void ActivityManager::NextActivity() {
    Debug::Log("called");
    // Every mode root goes off first, so a repeated call leaves no earlier mode showing.
    for (ActivityData& record : Activity) record.modes->SetActive(false);
    const int mode = PlayerPrefs::GetInt(progress::kMode);
    for (std::size_t k = 0; k < Activity.size(); ++k) {
        ActivityData& record = Activity[k];
        // The first record with the stored mode wins. If none matches, all roots stay off and
        // currentActivity keeps its old value.
        if (record.mode != mode) continue;
        record.modes->SetActive(true);
        // The record needs at least one activity: StoredLevel returns 0 for an empty list too, and
        // at() then throws. Orv:: is needed because the member named Activity hides the class.
        Handle<Orv::Activity> chosen = record.m_Activity.at(StoredLevel(static_cast<int>(k), record));
        chosen->gameObject().SetActive(true);
        currentActivity = chosen;
        return;
    }
}

// The key's suffix is the record's position, which the scene keeps equal to its mode. A damaged
// value would leave the level without an activity (and Skip without one to skip): it reads as level 0.
std::size_t ActivityManager::StoredLevel(int position, const ActivityData& record) {
    const std::string key = progress::ActivityKey(position);
    const int level = PlayerPrefs::GetInt(key);
    // With 5 activities, 4 is accepted, while 5 or -1 gives level 0. The stored value itself is
    // not changed.
    if (level >= 0 && static_cast<std::size_t>(level) < record.m_Activity.size()) return static_cast<std::size_t>(level);
    Debug::LogWarning("\"" + key + "\" holds " + std::to_string(level) + ", outside the levels 0 to " +
                      std::to_string(static_cast<int>(record.m_Activity.size()) - 1) + "; level 0 is shown");
    return 0;
}

// Needs a current activity. The level completes in the normal way, and the skip is reported after
// it.
void ActivityManager::CurrentActivityComplete() {
    currentActivity->ActivityComplete();
    GameManager::Instance()->GoogleAnalytic(currentActivity->gameObject().name() + " Skip");
}

void ActivityManager::NexActivityUnlock() {
    const int m = PlayerPrefs::GetInt(progress::kMode);
    const int unlocked = PlayerPrefs::GetInt(progress::UnlockedLevelsKey(m));
    // Only the newest level moves the limit: with 3 unlocked, finishing level 3 stores 4, while
    // replaying level 1 changes nothing. The stored level must still be the finished one when this
    // runs.
    if (PlayerPrefs::GetInt(progress::ActivityKey(m)) == unlocked)
        PlayerPrefs::SetInt(progress::UnlockedLevelsKey(m), unlocked + 1);
}

void ActivityManager::Bind(TypeBuilder<ActivityManager>& t) {
    t.field("InitFromGameManager", &ActivityManager::InitFromGameManager)
        .field("Activity", &ActivityManager::Activity)
        .op("Init", &ActivityManager::Init)
        .op("NextActivity", &ActivityManager::NextActivity)
        .op("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete)
        .op("NexActivityUnlock", &ActivityManager::NexActivityUnlock);
}

}  // namespace Orv
