/*
 * Drives a one-list level screen from the stored unlock count: the start pass opens buttons,
 * choosing a level switches the start control between its locked and usable looks, and a preview
 * call shows that level's picture. The shared base does the work, and the two concrete screens
 * vary it through virtual hooks for the frames, the animated start control and the name used in
 * errors. Here only Select_Level stores the chosen level, so it has to run before StartGame for a
 * new choice to count. The start controls and `levelText` are dereferenced directly and must be
 * assigned.
 */
#include "front_end/level_selection_list.h"

#include "front_end/authored_lists.h"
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
using front_end::Child;
using front_end::Element;

namespace {

constexpr std::size_t kLockOverlayChild = 1;
constexpr float kFirstPreviewDelay = 1.1f;

template <class T>
Handle<T> SlotOrLookUp(Handle<T>& slot) {
    // `slot` is the caller's static, so a screen found once is reused by later calls. While the
    // handle is empty, each call searches the world again.
    if (!slot) slot = Engine::Current().world().FindObjectOfType<T>();
    return slot;
}

// The scene utilities' delayed trigger on the first preview, reached through
// the registry: a screen without one simply has no delayed preview events.
void TriggerDelayedEvents(Object& preview, float seconds) {
    for (const auto& c : preview.components()) {
        // Matching by registered name keeps this file free of the component's header. A component
        // without type information, or without a float TriggerEvent, is passed over silently.
        if (c->TypeName() != "DelayTriggerEvent" || !c->type()) continue;
        if (const OperationInfo* op = c->type()->FindOperation("TriggerEvent", ArgKind::Float))
            op->invoke(c.get(), Argument{seconds});
    }
}

}  // namespace

// --- The shared list ---

// Levels 0 up to, not including, "UnlockedLevels" (re-read each pass), within the list.
void LevelListScreen::Unlocker() {
    const std::string field = std::string(ClassName()) + ".Levels";
    // With 3 stored, indexes 0, 1 and 2 are opened; 0 or a negative value opens none. An empty
    // entry, a missing Button or a missing overlay throws and ends the pass, leaving later levels
    // as they were.
    for (int i = 0; i < PlayerPrefs::GetInt(progress::kUnlockedLevels) && static_cast<std::size_t>(i) < Levels.size(); ++i) {
        Object& level = Element(Levels, i, field);
        front_end::SetButtonUsable(level, true, field + "[" + std::to_string(i) + "]");
        Child(level, kLockOverlayChild, field + "[" + std::to_string(i) + "]").SetActive(false);
    }
    unlocked->SetActive(true);
    if (AnimatesStart()) FireLockTrigger();
    else TweenAnimation::Restart(*unlocked, "btn");
}

void LevelListScreen::FireLockTrigger() {
    if (Animator* animator = unlocked->GetComponentInChildren<Animator>()) animator->SetTrigger("lock");
}

// The passes before the chosen level all show the same locked control, so one
// stands for them, and a damaged, huge stored value cannot keep the loop going.
// The chosen level is met on the first pass (level 0) or within the unlocked range.
void LevelListScreen::Select_Level(int level) {
    if (AnimatesStart()) Debug::Log("Unlocked " + std::to_string(PlayerPrefs::GetInt(progress::kUnlockedLevels)));
    // Any level but 0 first gets the locked look, so the early return below leaves the start
    // control locked for a level that is out of reach.
    if (level != 0) {
        TweenAnimation::Restart(*locked, "btn");
        TweenAnimation::PlayBackwards(*unlocked, "btn");
        unlocked->SetActive(false);
        locked->SetActive(true);
    }
    // With 3 stored, level 3 is met and level 4 is not; level 0 is met whatever the store holds.
    const bool met = level == 0 || (level >= 1 && level <= PlayerPrefs::GetInt(progress::kUnlockedLevels));
    if (!met) {
        // Nothing is written on this path. The second argument is only the fallback for a missing
        // key, so the previous choice stays stored.
        Debug::Log("Act " + std::to_string(PlayerPrefs::GetInt(progress::kActivity, level)));
        return;
    }
    TweenAnimation::Restart(*unlocked, "btn");
    TweenAnimation::PlayBackwards(*locked, "btn");
    PlayerPrefs::SetInt(progress::kActivity, level);
    unlocked->SetActive(true);
    locked->SetActive(false);
    if (AnimatesStart()) FireLockTrigger();
}

void LevelListScreen::Mobile_Repairing_level_Images(int level) {
    const std::string field = std::string(ClassName()) + ".levelImages";
    // Looked up before anything is hidden, so a bad index throws while the current preview is
    // still on screen.
    Object& shown = Element(levelImages, level, field);
    std::vector<Handle<Object>>* frames = Highlights();
    for (std::size_t i = 0; i < levelImages.size(); ++i) {
        if (Object* preview = levelImages[i].get()) {
            preview->SetActive(false);
            TweenAnimation::PlayBackwards(*preview, "render");
        }
        // Hiding tolerates a frame list that is short or has gaps, but the chosen level's own
        // frame must exist, or the Element call after the loop throws.
        if (frames && i < frames->size() && (*frames)[i]) (*frames)[i]->SetActive(false);
    }
    shown.SetActive(true);
    if (frames) Element(*frames, level, std::string(ClassName()) + ".highlight").SetActive(true);
    levelText->text = "";
    levelText->text = "Level " + std::to_string(level + 1);
    TweenAnimation::Restart(shown, "render");
}

void LevelListScreen::StartGame() { StartCoroutine(LoadNewScene("Gameplay")); }
void LevelListScreen::Back() { StartCoroutine(LoadNewScene("MainMenu")); }
void LevelListScreen::RateUs() { Debug::Log("Rate Us"); }
Routine LevelListScreen::LoadNewScene(const std::string& scene) { return RunLoadNewScene(*this, scene); }

// Members of the shared list are named with their types: the builder sees them as the screen's.
template <class Screen>
void LevelListScreen::BindList(TypeBuilder<Screen>& t) {
    using Objects = std::vector<Handle<Object>>;
    // The value type is spelled out because &Screen::Levels is a pointer to a member of
    // LevelListScreen. Naming the type lets it convert to a member of Screen, which deduction
    // would refuse.
    t.template field<Objects>("Levels", &Screen::Levels);
    BindSceneLoadingDisplay(t);
    t.template field<Objects>("levelImages", &Screen::levelImages)
        .template field<Handle<Text>>("levelText", &Screen::levelText)
        .template field<Handle<Object>>("locked", &Screen::locked)
        .template field<Handle<Object>>("unlocked", &Screen::unlocked)
        .template op<int, void>("Select_Level", &Screen::Select_Level)
        .template op<int, void>("Mobile_Repairing_level_Images", &Screen::Mobile_Repairing_level_Images)
        .op("StartGame", &Screen::StartGame)
        .op("Back", &Screen::Back)
        .op("RateUs", &Screen::RateUs);
}

// --- LevelSelection_ ---

Handle<LevelSelection_> LevelSelection_::Instance() {
    static Handle<LevelSelection_> slot;
    return SlotOrLookUp(slot);
}

void LevelSelection_::Start() {
    Debug::Log("Unlocked " + std::to_string(PlayerPrefs::GetInt(progress::kUnlockedLevels)));
    Unlocker();
    // The screen needs at least one preview: an empty levelImages list throws here, after the
    // buttons have been unlocked.
    TriggerDelayedEvents(Element(levelImages, 0, "LevelSelection_.levelImages"), kFirstPreviewDelay);
}

void LevelSelection_::ModeSelection(int index) {
    // Writes the index under a key made from that same index. The mode that Mode-based code reads,
    // kMode, is not changed here.
    PlayerPrefs::SetInt(progress::ModeEchoKey(index), index);
    Debug::Log("Mode " + std::to_string(PlayerPrefs::GetInt(progress::ModeEchoKey(index))));
}

void LevelSelection_::Bind(TypeBuilder<LevelSelection_>& t) {
    BindList(t);
    t.field("highlight", &LevelSelection_::highlight)
        .op<int>("ModeSelection", &LevelSelection_::ModeSelection)
        .op("LetsRepair", &LevelSelection_::LetsRepair);
}

// --- LevelSelection_Lap ---

Handle<LevelSelection_Lap> LevelSelection_Lap::Instance() {
    static Handle<LevelSelection_Lap> slot;
    return SlotOrLookUp(slot);
}

void LevelSelection_Lap::Start() {
    Unlocker();
    TweenAnimation::Restart(Element(levelImages, 0, "LevelSelection_Lap.levelImages"), "render");
}

// BindList's body is in this source file, so a further screen that binds through it must be
// defined here too, or the template moved to the header.
void LevelSelection_Lap::Bind(TypeBuilder<LevelSelection_Lap>& t) { BindList(t); }
