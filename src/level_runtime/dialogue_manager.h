#pragma once
// The level's dialogue box: runs one conversation at a time. While it runs
// the HUD is focused (the touch controls off the screen at once: the box
// covers the stick's corner), the conversation's camera takes the view and each line
// is typed into the box one character per frame; a line may start a
// character's action and fire events. Advancing is driven from outside (the
// box's continue button); the phone's back key closes the box.

#include <deque>
#include <optional>
#include <string>

#include "level_runtime/dialogue.h"
#include "platform/camera_rig/camera_blend.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class TweenAnimation;
class Text;
class VirtualCamera;
}  // namespace engine

namespace Orv {

class HumanoidBehavior;
class UIManager;

class DialogueManager : public engine::Component {
public:
    static engine::Handle<DialogueManager>& _Instance();
    // The slot, or (when it is empty) the DialogueManager of the loaded scenes.
    static engine::Handle<DialogueManager> Instance();

    bool InitFromGameManager = true;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> dialogueText;
    engine::Handle<engine::TweenAnimation> DialogueBox;

    void Init();
    void StartDialogue(const Dialogues& dialogues);
    void DisplayNextSentence();
    void EndDialogue();
    // The player closed the box (back key): the conversation ends as after its last line.
    void CloseDialogue();

    bool dialoging() const { return isDialoging; }
    std::size_t linesLeft() const { return AllDialogues.size(); }

    static void Bind(engine::TypeBuilder<DialogueManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void Dialoging(bool on);
    engine::Routine TypeSentence(std::string sentence);
    void SetDefaultBlend(const engine::CameraBlendDefinition& blend) const;

    std::deque<Dialogue> AllDialogues;
    bool isDialoging = false;
    engine::Handle<engine::VirtualCamera> Focus;
    engine::Handle<UIManager> UI;
    float filedOfView = 0;
    bool defaultState = false;
    engine::Handle<HumanoidBehavior> m_Character;
    std::optional<Dialogues> currentDialogue;
    engine::CameraBlendDefinition BlendModeStart{engine::BlendStyle::EaseInOut, 2};
    engine::CameraBlendDefinition BlendModeEnd{engine::BlendStyle::EaseInOut, 2};
};

}  // namespace Orv
