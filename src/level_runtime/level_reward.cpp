/*
 * Pays out the current level's Cash by reading the stored coin total, adding to it and writing it
 * back, then shows the amount on the HUD. Nothing records that a level has been paid, so each call
 * adds the reward again and callers must invoke it once per completion.
 */
#include "level_runtime/level_reward.h"

#include <string>

#include "level_runtime/activity.h"
#include "level_runtime/activity_manager.h"
#include "level_runtime/ui_manager.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

namespace Orv {

using engine::Debug;
using engine::PlayerPrefs;

void LevelReward::Collect() {
    const engine::Handle<ActivityManager> manager = ActivityManager::Instance();
    const Activity* level = manager ? manager->CurrentActivity().get() : nullptr;
    if (!level) {
        Debug::LogWarning("LevelReward: no level is being played, so there is no reward to collect");
        return;
    }
    const int total = PlayerPrefs::GetInt(progress::kCoins) + level->Cash;
    PlayerPrefs::SetInt(progress::kCoins, total);
    // The coins are stored by now, so a missing HUD costs only the label. With 200 stored and Cash
    // 50, the total becomes 250 and the label reads "X50".
    if (const engine::Handle<UIManager> ui = UIManager::Instance())
        if (engine::Text* reward = ui->MissionRewardTxt.get()) reward->SetText("X" + std::to_string(level->Cash));
    Debug::Log("Coins +" + std::to_string(level->Cash) + " = " + std::to_string(total));
}

void LevelReward::Bind(engine::TypeBuilder<LevelReward>& t) { t.op("Collect", &LevelReward::Collect); }

}  // namespace Orv
