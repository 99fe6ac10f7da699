/*
 * Shows a grid of levels whose buttons, lock pictures and stars follow the stored unlock count.
 * Start first makes level 0 the choice and then repaints the grid; after that, each
 * ClickedEffectImageChange moves the effect and stores the level, which Select leaves in the
 * preferences when it loads the gameplay scene. The per-level lists are parallel, with one index
 * meaning the same level in all of them.
 */
#include "front_end/level_selection_manager.h"

#include "front_end/authored_lists.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;
using front_end::Element;

namespace {
constexpr int kLastLevel = progress::kLevelsPerMode - 1;
const std::string kName = "LevelSelectionManager.";
}  // namespace

Handle<LevelSelectionManager>& LevelSelectionManager::Slot() {
    // A function-local static is built on first use, so the slot is ready however early Awake or
    // Instance is called.
    static Handle<LevelSelectionManager> slot;
    return slot;
}

Handle<LevelSelectionManager> LevelSelectionManager::Instance() { return Slot(); }

void LevelSelectionManager::Awake() {
    // A later screen does not displace one that is still held; it takes the slot only when the
    // handle is empty.
    if (!Slot()) Slot() = this;
}

void LevelSelectionManager::Start() {
    Debug::Log("Level Prefs Unlocked " + std::to_string(PlayerPrefs::GetInt(progress::kUnlockedLevels)));
    // Stored before the effect is touched, so level 0 is the choice even if the next call throws
    // for an empty effect list.
    PlayerPrefs::SetInt(progress::kActivity, 0);
    ClickedEffectImageChange(0);
    Unlock_Levels();
}

void LevelSelectionManager::ClickedEffectImageChange(int level) {
    for (const Handle<Object>& effect : clickedEffectImage)
        if (effect) effect->SetActive(false);
    // Throws for a bad index before the store is written, so the previous level stays chosen,
    // though the effects are already hidden.
    Element(clickedEffectImage, level, kName + "clickedEffectImage").SetActive(true);
    PlayerPrefs::SetInt(progress::kActivity, level);
    Debug::Log("Level Prefs Unlocked " + std::to_string(PlayerPrefs::GetInt(progress::kActivity)));
}

// Everything locked first, then levels 0 to "UnlockedLevels" (re-read each
// pass), never past the last level.
void LevelSelectionManager::Unlock_Levels() {
    for (std::size_t i = 0; i < levelBtns.size(); ++i) ShowLevel(static_cast<int>(i), false);
    // The bound is inclusive: 0 stored opens level 0, 2 stored opens levels 0 to 2, and a negative
    // value opens none. A button list shorter than the range ends the loop quietly.
    for (int i = 0; i <= PlayerPrefs::GetInt(progress::kUnlockedLevels) && i <= kLastLevel; ++i) {
        if (static_cast<std::size_t>(i) >= levelBtns.size()) break;
        ShowLevel(i, true);
    }
}

void LevelSelectionManager::ShowLevel(int level, bool unlockedLevel) {
    // The lock picture and locked stars take the opposite state to the button and unlocked stars.
    // Each of the four lists needs an entry for every button, since Element throws on a gap.
    Element(lockImage, level, kName + "lockImage").SetActive(!unlockedLevel);
    Element(levelBtns, level, kName + "levelBtns").interactable = unlockedLevel;
    Element(unlockedStars, level, kName + "unlockedStars").SetActive(unlockedLevel);
    Element(lockedStars, level, kName + "lockedStars").SetActive(!unlockedLevel);
}

void LevelSelectionManager::Select() { StartCoroutine(LoadNewScene("Gameplay")); }
void LevelSelectionManager::Back() { StartCoroutine(LoadNewScene("Main_Menu")); }
Routine LevelSelectionManager::LoadNewScene(const std::string& scene) { return RunLoadNewScene(*this, scene); }

void LevelSelectionManager::Bind(TypeBuilder<LevelSelectionManager>& t) {
    t.field("clickedEffectImage", &LevelSelectionManager::clickedEffectImage)
        .field("unlockedStars", &LevelSelectionManager::unlockedStars)
        .field("lockedStars", &LevelSelectionManager::lockedStars)
        .field("lockImage", &LevelSelectionManager::lockImage);
    BindSceneLoadingDisplay(t);
    t.field("levelBtns", &LevelSelectionManager::levelBtns)
        .op<int>("ClickedEffectImageChange", &LevelSelectionManager::ClickedEffectImageChange)
        .op("Unlock_Levels", &LevelSelectionManager::Unlock_Levels)
        .op("Select", &LevelSelectionManager::Select)
        .op("Back", &LevelSelectionManager::Back)
        .op("RateUs", &LevelSelectionManager::RateUs);
}
