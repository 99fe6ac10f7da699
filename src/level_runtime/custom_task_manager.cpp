/*
 * Gives event lists a set of named operations for a level's scripted steps: props, player
 * placement, sounds, help text and two counted tasks. Most pass straight on to another manager or
 * to a component on the player. The counted tasks keep their progress between calls, the screws in
 * screwCounter and the dust in the bar's fill, and do their finishing work on reaching a limit.
 * The player is reached through the game manager, which must therefore exist before Awake runs.
 */
#include "level_runtime/custom_task_manager.h"

#include "interactions/task_manager.h"
#include "level_runtime/action_trigger.h"
#include "level_runtime/controller_input_manager.h"
#include "level_runtime/fading.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/help_panel.h"
#include "level_runtime/singleton_slot.h"
#include "platform/animation/animator.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/effects/material.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"
#include "scene_utils/event_triggers.h"

using namespace engine;

namespace {
constexpr float kHelpShownSeconds = 3.0f;
// ScrewCounter compares for equality, so this has to match the number of screws that report to it.
constexpr int kScrewsHoldingTheFan = 4;
constexpr float kDustPerPass = 0.1f;
constexpr float kDelayedEventSeconds = 1.0f;
// Has to equal the tween's name on the damaged fan, or ScrewCounter logs its warning.
constexpr const char* kFanTween = "damage fan";

// Looked up on each call and not stored, so a replaced player is picked up.
Object& PlayerObject() { return Orv::GameManager::Instance()->Player->gameObject(); }

// A component the player must carry for the operation to make sense.
template <class T>
T& OnPlayer(const char* what) {
    // Throws with the player's path instead of returning null, so callers can use the reference
    // without a check.
    Object& player = PlayerObject();
    if (T* found = player.GetComponent<T>()) return *found;
    throw NullReferenceError(std::string("NullReference: no ") + what + " on the player '" + player.Path() + "'");
}
}  // namespace

Handle<CustomTaskManager>& CustomTaskManager::_Instance() {
    static Handle<CustomTaskManager> slot;
    return slot;
}

// Returns the slot as it stands, without the scene look-up CameraManager falls back on, so it is
// empty until an Awake has claimed it.
Handle<CustomTaskManager> CustomTaskManager::Instance() { return _Instance(); }

// Every manager created brings the player in, the instance or not: a level may
// author the player inactive until its task manager exists.
void CustomTaskManager::Awake() {
    Orv::ClaimSlot(_Instance(), *this);
    PlayerObject().SetActive(true);
}

void CustomTaskManager::ActivateProps(int index) { Orv::GameManager::Instance()->ActivateProps(index); }

void CustomTaskManager::DeactivateProps(int index) { Orv::GameManager::Instance()->Deactivate(index); }

void CustomTaskManager::PlayerPositionAndRotation(Transform* t) { Orv::GameManager::Instance()->SetPlayerPosition(t); }

// Used where a scripted pose takes the player over; nothing here gives control back.
void CustomTaskManager::ControlPlayerGrounder() {
    // A kinematic body no longer answers to gravity or contacts, which would pull the player out
    // of the pose.
    OnPlayer<Rigidbody>("Rigidbody").isKinematic = true;
    // Disabling the component ends its ticks, so Move is no longer called; clearing CanControl
    // would still send empty moves, and other code could set it again.
    OnPlayer<Orv::ControllerInputManager>("Orv::ControllerInputManager").SetEnabled(false);
    // Optional, unlike the two above: a player without the solver raises no error.
    if (GroundContactSolver* feet = PlayerObject().GetComponentInChildren<GroundContactSolver>(true))
        feet->SetEnabled(false);
}

// Only raises the flag; nothing here lowers it.
void CustomTaskManager::LerpThePlayerPosition() { OnPlayer<Orv::ActionTrigger>("Orv::ActionTrigger").Lerp = true; }

void CustomTaskManager::Fade() { Orv::Fading::Instance()->DoFadingDo(); }

void CustomTaskManager::SoundHandler(std::shared_ptr<AudioClip> audioClip) {
    // One-shot clips can overlap, so stopping first makes a new clip cut off the previous one.
    audioSource->Stop();
    audioSource->PlayOneShot(std::move(audioClip));
}

// A second call within the wait replaces the text; the first call's wait still
// sends the panel away, so the second text leaves early.
void CustomTaskManager::LevelInfo(const std::string& info) {
    // The timer starts only when ShowHelpPanel reports success, so a failed call hides nothing
    // later.
    if (Orv::ShowHelpPanel(*this, info)) StartCoroutine(HelpPanelBack());
}

Routine CustomTaskManager::HelpPanelBack() {
    co_await WaitForSeconds(kHelpShownSeconds);
    Orv::HideHelpPanel();
}

// Shows nothing itself; it only schedules the hiding. The operation is found by name, so renaming
// it means changing this string too.
void CustomTaskManager::LevelInfoPanelAppear() { Invoke("LevelInfoDisappear", kHelpShownSeconds); }

void CustomTaskManager::ControlCF2Input(bool status) { TaskManager_::Instance()->CF2Control(status); }

void CustomTaskManager::ScrewCounter() {
    // Counting from 0, calls one to three return here, the fourth goes on, and later ones return
    // again, so the swap happens once.
    if (++screwCounter != kScrewsHoldingTheFan) return;
    // A result of 0 is taken as no matching tween. That only logs a warning: the new fan and its
    // trigger still appear, so the level can go on.
    if (TweenAnimation::Restart(*damageFan, kFanTween) == 0)
        Debug::LogWarning("CustomTaskManager on '" + gameObject().Path() + "': the damaged fan '" + damageFan->Path() +
                          "' has no tween \"" + kFanTween + "\"");
    replacedFan->SetActive(true);
    fanTrigger->SetActive(true);
}

void CustomTaskManager::ChangeMotherBoardMaterial() { motherboardRenderer->SetSharedMaterial(mat); }

// The bar's progress lives in the widget, which clamps it: from an authored 0,
// ten passes in single precision fill it.
void CustomTaskManager::RemoveDustLoadingbar() {
    Image& bar = *dusFillImage;
    bar.SetFillAmount(bar.fillAmount() + kDustPerPass);
    // Reads the value back from the widget. From 0, passes one to nine stop here and the tenth
    // does the finishing work.
    if (bar.fillAmount() < 1) return;
    airBlower->SetActive(false);
    particles->SetActive(false);
    dustLoadingPanel->SetActive(false);
    // Both relays are given a delay of one second, so the new material is in place before their
    // events are due.
    StartDelayedEvents(delayAfterRemovedDust, "delayAfterRemovedDust");
    ChangeMotherBoardMaterial();
    StartDelayedEvents(showDialogue, "showDialogue");
}

// A carrier without its relay is reported and skipped, so the rest of the
// cleaning still happens.
void CustomTaskManager::StartDelayedEvents(const Handle<Object>& carrier, const char* field) {
    if (DelayTriggerEvent* relay = carrier->GetComponent<DelayTriggerEvent>()) {
        relay->TriggerEvent(kDelayedEventSeconds);
        return;
    }
    // The message carries the bound field name as well as both object paths, so the faulty link
    // can be found in the level data.
    Debug::LogError("CustomTaskManager on '" + gameObject().Path() + "': " + field + " '" + carrier->Path() +
                    "' has no DelayTriggerEvent");
}

// The template argument on an operation names the one parameter its caller has to supply;
// operations without one take nothing.
void CustomTaskManager::Bind(TypeBuilder<CustomTaskManager>& t) {
    t.field("audioSource", &CustomTaskManager::audioSource)
        .field("damageFan", &CustomTaskManager::damageFan)
        .field("replacedFan", &CustomTaskManager::replacedFan)
        .field("fanTrigger", &CustomTaskManager::fanTrigger)
        .field("airBlower", &CustomTaskManager::airBlower)
        .field("particles", &CustomTaskManager::particles)
        .field("dusFillImage", &CustomTaskManager::dusFillImage)
        .field("dustLoadingPanel", &CustomTaskManager::dustLoadingPanel)
        .field("delayAfterRemovedDust", &CustomTaskManager::delayAfterRemovedDust)
        .field("motherboardRenderer", &CustomTaskManager::motherboardRenderer)
        .field("mat", &CustomTaskManager::mat)
        .field("showDialogue", &CustomTaskManager::showDialogue)
        .op<int>("ActivateProps", &CustomTaskManager::ActivateProps)
        .op<int>("DeactivateProps", &CustomTaskManager::DeactivateProps)
        .op<Transform*>("PlayerPositionAndRotation", &CustomTaskManager::PlayerPositionAndRotation)
        .op("ControlPlayerGrounder", &CustomTaskManager::ControlPlayerGrounder)
        .op("LerpThePlayerPosition", &CustomTaskManager::LerpThePlayerPosition)
        .op("Fade", &CustomTaskManager::Fade)
        .op<std::shared_ptr<AudioClip>>("SoundHandler", &CustomTaskManager::SoundHandler)
        .op<const std::string&>("LevelInfo", &CustomTaskManager::LevelInfo)
        .op("LevelInfoPanelAppear", &CustomTaskManager::LevelInfoPanelAppear)
        .op("LevelInfoDisappear", &CustomTaskManager::LevelInfoDisappear)
        .op<bool>("ControlCF2Input", &CustomTaskManager::ControlCF2Input)
        .op("ScrewCounter", &CustomTaskManager::ScrewCounter)
        .op("ChangeMotherBoardMaterial", &CustomTaskManager::ChangeMotherBoardMaterial)
        .op("RemoveDustLoadingbar", &CustomTaskManager::RemoveDustLoadingbar)
        .op<const std::string&>("BlendShapeAnimations", &CustomTaskManager::BlendShapeAnimations)
        .op("StopBgSound", &CustomTaskManager::StopBgSound)
        .op("PlayBgSound", &CustomTaskManager::PlayBgSound);
}
