/*
 * Bridges a screen's mode-less preference keys and the per-mode ones, once in each direction:
 * Awake copies progress in, Carry copies the choice out, and both leave the store untouched when
 * Mode() gives a negative number.
 */
#include "front_end/chosen_level.h"

#include "platform/storage/key_value_store.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {
const char* const kModeNames[progress::kModeCount] = {"PC", "Laptop", "Mobile Phone"};
}

int ChosenLevel::Mode() const {
    const int m = mode >= 0 ? mode : PlayerPrefs::GetInt(progress::kMode);
    // A mode of 3 becomes -1. A negative stored mode is returned as it is and fails the callers' m
    // < 0 test too, so kModeNames is never indexed out of range.
    return m < progress::kModeCount ? m : -1;
}

void ChosenLevel::Awake() {
    const int m = Mode();
    if (m < 0) return;
    const int unlockedLevels = PlayerPrefs::GetInt(progress::UnlockedLevelsKey(m));
    PlayerPrefs::SetInt(progress::kUnlockedLevels, unlockedLevels);
    PlayerPrefs::SetInt(progress::kUnlockedLevelsPages, unlockedLevels);
    if (modeText) modeText->text = std::string(kModeNames[m]) + " repairs";
}

void ChosenLevel::Carry() {
    const int m = Mode();
    if (m < 0) return;
    PlayerPrefs::SetInt(progress::kMode, m);
    PlayerPrefs::SetInt(progress::ActivityKey(m), PlayerPrefs::GetInt(progress::kActivity));
}

void ChosenLevel::Bind(TypeBuilder<ChosenLevel>& t) {
    t.field("mode", &ChosenLevel::mode).field("modeText", &ChosenLevel::modeText).op("Carry", &ChosenLevel::Carry);
}
