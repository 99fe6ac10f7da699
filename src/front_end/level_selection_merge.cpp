/*
 * Lets the player pick one of three modes and a level in it, with progress kept under a separate
 * key per mode. Start opens the buttons of all three modes at once. ModeSelection must store the
 * mode before Sel or the preview call runs, because both read it back from the preferences to pick
 * their key or list. Select_Level is a separate path that works on the mode-less unlock and
 * activity keys. Both paths end by showing the usable start control, and StartGame then loads the
 * gameplay scene, with the choice handed over through the preferences.
 */
#include "front_end/level_selection_merge.h"

#include "ads_analytics/adds_calling.h"
#include "front_end/authored_lists.h"
#include "ads_analytics/google_analytics.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {

constexpr int kLastLevel = progress::kLevelsPerMode - 1;
constexpr int kLockOverlayChild = 1;

}  // namespace

Handle<LevelSelectionMerge_>& LevelSelectionMerge_::Slot() {
    // One slot serves the whole program; it is filled by Instance on demand, not by the screen
    // itself.
    static Handle<LevelSelectionMerge_> slot;
    return slot;
}

Handle<LevelSelectionMerge_> LevelSelectionMerge_::Instance() {
    Handle<LevelSelectionMerge_>& slot = Slot();
    // Searched again whenever the handle is empty, so a failed lookup is not remembered.
    if (!slot) slot = Engine::Current().world().FindObjectOfType<LevelSelectionMerge_>();
    return slot;
}

void LevelSelectionMerge_::Start() {
    for (int m = 0; m < progress::kModeCount; ++m)
        Debug::Log("Unlocked" + std::to_string(m) + " " +
                   std::to_string(PlayerPrefs::GetInt(progress::UnlockedLevelsKey(m))));
    Unlocker();
    // Analytics is optional: without an instance the screen opens just the same.
    if (auto analytics = GoogleAnalytics::instance()) analytics->LogScreen("In Level Selection");
}

void LevelSelectionMerge_::Unlocker() {
    // The last argument picks the progress key and must agree with the mode numbers used by Sel
    // and the preview lists: 0 for pcLevels, 1 for laptopLevels, 2 for mobileLevels.
    UnlockButtons(pcLevels, "pcLevels", 0);
    UnlockButtons(laptopLevels, "laptopLevels", 1);
    UnlockButtons(mobileLevels, "mobileLevels", 2);
}

// Levels 0 to the stored value, never past the last level: a value of 5 (or a
// damaged, huge one) still makes five buttons usable and nothing more.
void LevelSelectionMerge_::UnlockButtons(const std::vector<Handle<Object>>& buttons, const char* field, int mode) {
    const std::string key = progress::UnlockedLevelsKey(mode);
    // The bound is inclusive, so 0 stored opens level 0 and 2 stored opens three buttons. Nothing
    // is locked again here: a level above the stored value keeps the state it was authored with.
    for (int i = 0; i <= kLastLevel && i <= PlayerPrefs::GetInt(key); ++i) {
        const std::string where = std::string("LevelSelectionMerge_.") + field + "[" + std::to_string(i) + "]";
        if (static_cast<std::size_t>(i) >= buttons.size() || !buttons[static_cast<std::size_t>(i)]) {
            // Content faults are logged rather than thrown, so one missing button does not stop
            // the remaining levels or the modes that follow.
            Debug::LogError(where + ": no level button to unlock");
            continue;
        }
        Object& button = *buttons[static_cast<std::size_t>(i)];
        if (Button* widget = button.GetComponent<Button>()) widget->interactable = true;
        else Debug::LogError(where + " '" + button.name() + "' has no Button");
        // GetChild is reached only when child 1 exists, which takes at least two children. The
        // Button above and this overlay are handled separately, so a fault in one still lets the
        // other be updated.
        if (button.transform().childCount() > kLockOverlayChild)
            button.transform().GetChild(kLockOverlayChild).gameObject().SetActive(false);
        else Debug::LogError(where + " '" + button.name() + "' has no lock overlay (child 1)");
    }
}

void LevelSelectionMerge_::ModeSelection(int index) {
    PlayerPrefs::SetInt(progress::kMode, index);
    Debug::Log("Mode " + std::to_string(PlayerPrefs::GetInt(progress::kMode)));
}

void LevelSelectionMerge_::ModeUnlockingCheck(int index) {
    // The mode counts as complete once the stored value reaches the last level's index. With five
    // levels, 3 shows the locked control and 4 the unlocked one.
    if (PlayerPrefs::GetInt(progress::kUnlockedLevelsStem + std::to_string(index)) < kLastLevel) {
        modeUnlocked->SetActive(false);
        modeLocked->SetActive(true);
        return;
    }
    modeUnlocked->SetActive(true);
    modeLocked->SetActive(false);
    TweenAnimation::Restart(*modeUnlocked, "repair");
}

void LevelSelectionMerge_::Sel(int index) {
    // The level goes under the key of the stored mode only: with mode 1, Sel(3) writes 3 to
    // ActivityKey(1) and leaves the choices of the other modes alone. The index is stored without
    // a check against the unlocked range.
    if (PlayerPrefs::GetInt(progress::kMode) == 0) PlayerPrefs::SetInt(progress::ActivityKey(0), index);
    else if (PlayerPrefs::GetInt(progress::kMode) == 1) PlayerPrefs::SetInt(progress::ActivityKey(1), index);
    else if (PlayerPrefs::GetInt(progress::kMode) == 2) PlayerPrefs::SetInt(progress::ActivityKey(2), index);
    ShowStartUsable();
}

void LevelSelectionMerge_::ShowStartUsable() {
    // The two looks are exchanged as a pair: the tween of the control coming in restarts while the
    // other's runs backwards, and exactly one is left active. ShowStartLocked is the mirror image,
    // so a change to one belongs in both.
    TweenAnimation::Restart(*unlocked, "btn");
    TweenAnimation::PlayBackwards(*locked, "btn");
    unlocked->SetActive(true);
    locked->SetActive(false);
}

void LevelSelectionMerge_::ShowStartLocked() {
    TweenAnimation::Restart(*locked, "btn");
    TweenAnimation::PlayBackwards(*unlocked, "btn");
    unlocked->SetActive(false);
    locked->SetActive(true);
}

void LevelSelectionMerge_::Mobile_Repairing_level_Images(int index) {
    const int mode = PlayerPrefs::GetInt(progress::kMode);
    const std::vector<Handle<Object>>* previews = mode == 0   ? &pcLevelImages
                                                  : mode == 1 ? &laptopLevelImages
                                                  : mode == 2 ? &mobileLevelImages
                                                              : nullptr;
    // For a stored mode outside 0 to 2 there is no list to show, so the current preview and its
    // text stay as they are.
    if (!previews) return;
    const char* field = mode == 0 ? "pcLevelImages" : mode == 1 ? "laptopLevelImages" : "mobileLevelImages";
    // Validated before the loop hides anything, so a bad index throws with the old preview still
    // showing.
    Object& shown = front_end::Element(*previews, index, std::string("LevelSelectionMerge_.") + field);
    for (const Handle<Object>& preview : *previews) {
        if (!preview) continue;
        preview->SetActive(false);
        TweenAnimation::PlayBackwards(*preview, "render");
    }
    shown.SetActive(true);
    levelText->text = "";
    // Indexes start at 0 and the label at 1: index 0 reads "Level 1".
    levelText->text = "Level " + std::to_string(index + 1);
    TweenAnimation::Restart(shown, "render");
}

// The single-list selection against "UnlockedLevels". Every pass before the
// chosen level shows the same locked control, so one pass stands for them all
// and a damaged, huge stored value cannot keep the loop going.
void LevelSelectionMerge_::Select_Level(int index) {
    Debug::Log("Unlocked " + std::to_string(PlayerPrefs::GetInt(progress::kUnlockedLevels)));
    // A negative stored value ends the call before anything changes, even for level 0.
    if (PlayerPrefs::GetInt(progress::kUnlockedLevels) < 0) return;
    if (index != 0) {
        ShowStartLocked();
        // With 2 stored, levels 1 and 2 go on and 3 returns here, leaving the start control locked
        // and the stored choice unchanged. Level 0 skips this test.
        if (index < 0 || index > PlayerPrefs::GetInt(progress::kUnlockedLevels)) return;
    }
    TweenAnimation::Restart(*unlocked, "btn");
    TweenAnimation::PlayBackwards(*locked, "btn");
    // Stored under the mode-less key, unlike Sel, which writes the key of the current mode.
    PlayerPrefs::SetInt(progress::kActivity, index);
    unlocked->SetActive(true);
    locked->SetActive(false);
    if (Animator* animator = unlocked->GetComponentInChildren<Animator>()) animator->SetTrigger("lock");
}

void LevelSelectionMerge_::StartGame() {
    // The load runs as a coroutine, so the ad call follows without waiting for the load to finish.
    StartCoroutine(LoadNewScene("Gameplay"));
    AddsCalling::Show_Ads();
}

void LevelSelectionMerge_::Back() { StartCoroutine(LoadNewScene("MainMenu")); }

void LevelSelectionMerge_::RateUs() {
    AddsCalling::Show_Rating();
    Debug::Log("Rate Us");
}

Routine LevelSelectionMerge_::LoadNewScene(const std::string& scene) { return RunLoadNewScene(*this, scene); }

void LevelSelectionMerge_::Bind(TypeBuilder<LevelSelectionMerge_>& t) {
    t.field("pcLevels", &LevelSelectionMerge_::pcLevels)
        .field("laptopLevels", &LevelSelectionMerge_::laptopLevels)
        .field("mobileLevels", &LevelSelectionMerge_::mobileLevels);
    BindSceneLoadingDisplay(t);
    t.field("pcLevelImages", &LevelSelectionMerge_::pcLevelImages)
        .field("laptopLevelImages", &LevelSelectionMerge_::laptopLevelImages)
        .field("mobileLevelImages", &LevelSelectionMerge_::mobileLevelImages)
        .field("levelText", &LevelSelectionMerge_::levelText)
        .field("highlight", &LevelSelectionMerge_::highlight)
        .field("locked", &LevelSelectionMerge_::locked)
        .field("unlocked", &LevelSelectionMerge_::unlocked)
        .field("modeLocked", &LevelSelectionMerge_::modeLocked)
        .field("modeUnlocked", &LevelSelectionMerge_::modeUnlocked)
        .op<int>("ModeSelection", &LevelSelectionMerge_::ModeSelection)
        .op<int>("ModeUnlockingCheck", &LevelSelectionMerge_::ModeUnlockingCheck)
        .op<int>("Sel", &LevelSelectionMerge_::Sel)
        .op<int>("Mobile_Repairing_level_Images", &LevelSelectionMerge_::Mobile_Repairing_level_Images)
        .op<int>("Select_Level", &LevelSelectionMerge_::Select_Level)
        .op("StartGame", &LevelSelectionMerge_::StartGame)
        .op("Back", &LevelSelectionMerge_::Back)
        .op("RateUs", &LevelSelectionMerge_::RateUs);
}
