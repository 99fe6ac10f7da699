/*
 * Runs a conversation as a queue of lines. StartDialogue copies the records into the manager,
 * opens the box through Dialoging and shows the first line; each DisplayNextSentence then takes
 * one line off the queue, and a call on an empty queue leads to EndDialogue. Typing is a
 * coroutine, so the text grows over several frames while the line's action and events start at
 * once. Camera, HUD and box are switched on and off by the same method, from state that
 * StartDialogue has stored beforehand.
 */
#include "level_runtime/dialogue_manager.h"

#include <vector>

#include "level_runtime/action_trigger.h"
#include "level_runtime/camera_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/humanoid_behavior.h"
#include "level_runtime/singleton_slot.h"
#include "level_runtime/ui_manager.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

namespace Orv {

using namespace engine;

namespace {

constexpr int kFocusPriority = 20;

// Length of the UTF-8 character starting with byte `lead`, so a line never shows half a character.
std::size_t CharacterLength(unsigned char lead) {
    // The lead byte's range gives the length: 0xC3 gives 2, 0xE2 gives 3 and ASCII 0x41 gives 1. A
    // stray continuation byte (0x80 to 0xBF) also gives 1, so the typing loop still moves forward.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

Handle<DialogueManager>& DialogueManager::_Instance() {
    static Handle<DialogueManager> slot;
    return slot;
}

Handle<DialogueManager> DialogueManager::Instance() { return SlotOrLookUp(_Instance()); }

void DialogueManager::Awake() {
    ClaimSlot(_Instance(), *this);
    // The init-all list fires from GameManager::Start; Start below skips Init in that case, so it
    // does not run twice.
    if (InitFromGameManager) AddInit(*this);
}

void DialogueManager::Start() {
    if (!InitFromGameManager) Init();
}

void DialogueManager::Init() {
    AllDialogues.clear();
    UI = UIManager::Instance();
    if (TweenAnimation* box = DialogueBox.get()) TweenAnimation::Restart(box->gameObject(), "IsClose");
}

void DialogueManager::StartDialogue(const Dialogues& dialogues) {
    // Tested before the first assignment, so a refused conversation leaves a running one
    // untouched.
    if (!dialogues.Focus) {
        Debug::LogError("There is No Focus For Dialogue");
        return;
    }
    BlendModeStart = dialogues.BlendModeStart;
    BlendModeEnd = dialogues.BlendModeEnd;
    m_Character = dialogues.Human;
    currentDialogue = dialogues;
    Focus = dialogues.Focus;
    filedOfView = dialogues.FiledOfview;
    defaultState = dialogues.AtEndDefaultState;
    // Reads Focus and filedOfView, so it has to come after the assignments above.
    Dialoging(true);
    if (Text* name = nameText.get()) name->SetText(m_Character ? m_Character->CharacterName : std::string());
    // Replaces the whole queue, dropping lines left over from a conversation that was interrupted.
    AllDialogues.assign(dialogues.dialogue.begin(), dialogues.dialogue.end());
    SetDefaultBlend(BlendModeStart);
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    // The call after the last line ends the conversation. With two lines, StartDialogue shows the
    // first, the next call shows the second and the one after that lands here.
    if (AllDialogues.empty()) {
        if (defaultState)
            if (HumanoidBehavior* character = m_Character.get()) character->SetDefaultState();
        EndDialogue();
        return;
    }
    // Ends the typing of the previous line, which would otherwise keep writing to the same text.
    // Advancing early therefore drops the rest of that line.
    StopAllCoroutines();
    // Taken out of the queue before the action and events run, because a listener may advance or
    // start a conversation and so change the queue; the local copy stays valid.
    const Dialogue line = std::move(AllDialogues.front());
    AllDialogues.pop_front();
    StartCoroutine(TypeSentence(line.sentences));
    if (ActionTrigger* action = line.Actions.get()) action->SetAction();
    line.TriggerEvents.Invoke();
}

void DialogueManager::EndDialogue() {
    SetDefaultBlend(BlendModeEnd);
    // Comes before the end events: a conversation started by a listener would otherwise have its
    // camera and box closed again here.
    Dialoging(false);
    if (currentDialogue) {
        const EventList ended = currentDialogue->DialogueEndEvent;  // a listener may start the next conversation
        ended.Invoke();
    }
}

void DialogueManager::CloseDialogue() {
    // Without this test a back key on a closed box would fire the last conversation's end events
    // again.
    if (!isDialoging) return;
    // An empty queue sends DisplayNextSentence into its ending branch, so the default state and
    // the end events are handled in one place.
    AllDialogues.clear();
    DisplayNextSentence();
}

void DialogueManager::Dialoging(bool on) {
    isDialoging = on;
    if (VirtualCamera* camera = Focus.get()) {
        camera->fieldOfView = filedOfView;
        camera->gameObject().SetActive(on);
        camera->priority = on ? kFocusPriority : 0;
    }
    // UI is filled by Init; the lookup covers a call made before that or after the stored handle
    // has gone empty.
    if (UIManager* ui = UI ? UI.get() : UIManager::Instance().get()) {
        ui->Focus(on);
        ui->HideControls(on);
    }
    TweenAnimation* box = DialogueBox.get();
    if (!box) return;
    Object& boxObject = box->gameObject();
    // Tweens still running are brought to their end first, so that opening and closing never
    // animate the box at the same time.
    for (TweenAnimation* tween : boxObject.GetComponents<TweenAnimation>())
        if (tween->IsPlaying()) tween->Complete();
    // The box is live (and holds the back key) only while it shows; its close tween may switch it off.
    if (on) boxObject.SetActive(true);
    TweenAnimation::Restart(boxObject, on ? "IsOpen" : "IsClose");
}

// The sentence is taken by value because the coroutine outlives the caller's local line.
Routine DialogueManager::TypeSentence(std::string sentence) {
    Text* text = dialogueText.get();
    if (!text) co_return;
    text->SetText("");
    for (std::size_t at = 0; at < sentence.size();) {
        if (at > 0) co_await NextFrame();
        // The minimum covers text cut off inside a character: a lead byte 0xE2 with one byte left
        // advances by 1, not 3, and the loop ends exactly at the size.
        const std::size_t length = std::min(CharacterLength(static_cast<unsigned char>(sentence[at])), sentence.size() - at);
        at += length;
        // Fetched again for every character, since the text may have been destroyed during the
        // wait.
        if (Text* live = dialogueText.get()) live->SetText(sentence.substr(0, at));
    }
}

void DialogueManager::SetDefaultBlend(const CameraBlendDefinition& blend) const {
    if (auto cameras = CameraManager::Instance(); cameras && cameras->CameraBrain) cameras->CameraBrain->SetDefaultBlend(blend);
}

void DialogueManager::Bind(TypeBuilder<DialogueManager>& t) {
    t.field("InitFromGameManager", &DialogueManager::InitFromGameManager)
        .field("nameText", &DialogueManager::nameText)
        .field("dialogueText", &DialogueManager::dialogueText)
        .field("DialogueBox", &DialogueManager::DialogueBox)
        .op("Init", &DialogueManager::Init)
        .op("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
        .op("EndDialogue", &DialogueManager::EndDialogue)
        .op("CloseDialogue", &DialogueManager::CloseDialogue);
}

}  // namespace Orv
