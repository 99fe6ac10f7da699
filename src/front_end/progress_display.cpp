/*
 * Repaints the coin total and the done marks from the player's stored values. Nothing is cached
 * here, so a later change in the store needs another Refresh to show.
 */
#include "front_end/progress_display.h"

#include <string>

#include "platform/core/object.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using engine::PlayerPrefs;

void ProgressDisplay::Refresh() {
    if (engine::Text* coins = coinText.get()) coins->SetText(std::to_string(PlayerPrefs::GetInt(progress::kCoins)));
    // The order is the mode number, so kModeCount must not exceed the three lists named here.
    const std::vector<engine::Handle<engine::Object>>* marks[] = {&pcDone, &laptopDone, &mobileDone};
    for (int mode = 0; mode < progress::kModeCount; ++mode) {
        const int unlocked = PlayerPrefs::GetInt(progress::UnlockedLevelsKey(mode));
        // With 2 unlocked, marks 0 and 1 go on and the rest off.
        for (std::size_t level = 0; level < marks[mode]->size(); ++level)
            if (engine::Object* mark = (*marks[mode])[level].get()) mark->SetActive(static_cast<int>(level) < unlocked);
    }
}

void ProgressDisplay::Bind(engine::TypeBuilder<ProgressDisplay>& t) {
    t.field("coinText", &ProgressDisplay::coinText)
        .field("pcDone", &ProgressDisplay::pcDone)
        .field("laptopDone", &ProgressDisplay::laptopDone)
        .field("mobileDone", &ProgressDisplay::mobileDone)
        .op("Refresh", &ProgressDisplay::Refresh);
}
