// The dialogue box: line order and typing, the focus camera, the HUD focus
// and the speaker's actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.h"
#include "level_runtime/action_trigger.h"
#include "level_runtime/camera_manager.h"
#include "level_runtime/dialogue_manager.h"
#include "level_runtime/dialogue_trigger.h"
#include "level_runtime/humanoid_behavior.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_animation.h"

namespace level_testing {
namespace {

// One sixty-fourth is exact in binary, so adding up frame times gives no rounding error: 16 frames
// make exactly the 0.25 s of the box tweens.
constexpr float kFrame = 1.0f / 64;

// The fixture's level with the player camera, a dialogue box (name, line,
// open and close tweens), a customer who speaks and a conversation on a trigger.
class DialogueTest : public LevelTest {
protected:
    // A separate call rather than a constructor, because the player trigger test needs just the
    // plain level. Everything is wired before the single frame at the end, in which the new
    // components start.
    void BuildDialogueLevel() {
        BuildLevel();
        Object& root = gm->gameObject();
        auto& cameras = root.AddComponent<Orv::CameraManager>();
        Object& main = Object::Create("Main Camera", root.transform());
        main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        cameras.CameraBrain = brain;
        cameras.MainCamera = &Object::Create("Player Camera", root.transform()).AddComponent<OrbitCamera>();

        Object& box = Object::Create("DialogueBox", root.transform());
        // Both tweens sit on the box and are told apart by id. The manager is handed only the
        // opening one, yet ExpectClosed wants the closing one to play, so the ids and the shared
        // object matter.
        open = &Tween(box, "IsOpen", 0, 1);
        close = &Tween(box, "IsClose", 1, 0);
        manager = &root.AddComponent<Orv::DialogueManager>();
        manager->DialogueBox = open;
        manager->nameText = &Object::Create("Name", box.transform()).AddComponent<Text>();
        manager->dialogueText = &Object::Create("Line", box.transform()).AddComponent<Text>();

        Object& customer = Object::Create("Customer", root.transform());
        customer.AddComponent<Animator>();
        human = &customer.AddComponent<Orv::HumanoidBehavior>();
        human->CharacterName = "Mrs Patel";
        rest = &Object::Create("Rest", customer.transform()).AddComponent<Orv::ActionTrigger>();
        rest->Behavior = human;
        rest->OnActionStart.AddListener([this] { said.push_back("rest"); });
        human->DefaultAction = rest;

        Object& focusObject = Object::Create("Talk Camera", root.transform());
        focus = &focusObject.AddComponent<VirtualCamera>();
        // Starts at 0 so that the rise to 20 during a conversation and the return afterwards can
        // both be seen.
        focus->priority = 0;
        trigger = &Object::Create("Talk", root.transform()).AddComponent<Orv::DialogueTrigger>();
        trigger->dialogues.Human = human;
        trigger->dialogues.Focus = focus;
        trigger->dialogues.DialogueEndEvent.AddListener([this] { said.push_back("end"); });
        Frames(1, kFrame);
        // Drops whatever the default action recorded during the start-up frame, so said holds just
        // what the conversation causes.
        said.clear();
    }
    TweenAnimation& Tween(Object& box, const char* id, float from, float to) {
        auto& t = box.AddComponent<TweenAnimation>();
        t.id = id;
        t.kind = TweenAnimation::Kind::Scale;
        t.from = Vector3(from);
        t.to = Vector3(to);
        t.duration = 0.25f;
        t.autoPlay = false;
        return t;
    }
    // Appends to the trigger's conversation, so repeated calls add up. Tests call it before
    // TriggerDialogue.
    void Lines(const std::vector<std::string>& lines) {
        for (const std::string& s : lines) {
            Orv::Dialogue line;
            line.sentences = s;
            trigger->dialogues.dialogue.push_back(line);
        }
    }
    std::string Shown() const { return manager->dialogueText->text; }
    bool FocusOn() const { return focus->gameObject().activeSelf(); }
    // Must be called within 0.25 s of the close, because the closing tween counts as playing only
    // while it runs.
    void ExpectClosed() const {
        EXPECT_FALSE(manager->dialoging());
        EXPECT_FALSE(FocusOn());
        EXPECT_EQ(focus->priority, 0);
        EXPECT_TRUE(close->IsPlaying()) << "the box plays IsClose";
        EXPECT_FALSE(ui->isFocused());
        EXPECT_TRUE(controller->CanControl);
    }

    // Null until BuildDialogueLevel has run; a test that calls only BuildLevel must not touch
    // them.
    CameraBrain* brain = nullptr;
    Orv::DialogueManager* manager = nullptr;
    Orv::HumanoidBehavior* human = nullptr;
    Orv::ActionTrigger* rest = nullptr;
    Orv::DialogueTrigger* trigger = nullptr;
    VirtualCamera* focus = nullptr;
    TweenAnimation* open = nullptr;
    TweenAnimation* close = nullptr;
    std::vector<std::string> said;
};

TEST_F(DialogueTest, LinesAreTypedOneCharacterAFrameInOrderAndTheLastOneEndsTheConversation) {
    BuildDialogueLevel();
    EXPECT_FALSE(FocusOn()) << "the trigger switches its camera off at start";
    Lines({"Hello", "It will not boot."});
    // Differs from the EaseInOut blend set at the start, so the last check can tell that the end
    // blend was applied.
    trigger->dialogues.BlendModeEnd = {BlendStyle::Linear, 1};
    trigger->TriggerDialogue();
    EXPECT_EQ(manager->nameText->text, "Mrs Patel");
    EXPECT_TRUE(FocusOn());
    EXPECT_EQ(focus->priority, 20);
    EXPECT_FLOAT_EQ(focus->fieldOfView, 22);
    EXPECT_TRUE(open->IsPlaying());
    EXPECT_TRUE(ui->isFocused());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EaseInOut);

    // The first character is there without any frame, so the list starts before the loop. Four
    // more frames finish "Hello", and the fifth shows that a finished line stays put.
    std::vector<std::string> frames{Shown()};
    for (int i = 0; i < 5; ++i) {
        Frames(1, kFrame);
        frames.push_back(Shown());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"H", "He", "Hel", "Hell", "Hello", "Hello"}));
    Frames(1, kFrame);
    EXPECT_EQ(brain->ActiveCamera().get(), focus) << "the conversation's camera has the view";

    manager->DisplayNextSentence();
    EXPECT_EQ(Shown(), "I");
    // One character at once and three by frames make "It w"; the space counts as a character.
    Frames(3, kFrame);
    EXPECT_EQ(Shown(), "It w") << "typing is bound to frames";
    // The last line is still being typed here. With no further line to show, the call ends the
    // conversation instead of completing the text.
    manager->DisplayNextSentence();
    ExpectClosed();
    EXPECT_EQ(said, (std::vector<std::string>{"rest", "end"})) << "back to the default action, then the end events";
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Linear);
}

TEST_F(DialogueTest, ANextLineWhileTypingReplacesItAtOnceAndLinesStartTheirActions) {
    BuildDialogueLevel();
    Lines({"A long first line", "Second"});
    auto& point = Object::Create("Point", gm->gameObject().transform()).AddComponent<Orv::ActionTrigger>();
    point.Behavior = human;
    point.ActionToPerform = "Point";
    // Attached after Lines has filled the list, to the second entry only, so neither the action
    // nor the event may come with the first line.
    trigger->dialogues.dialogue[1].Actions = &point;
    trigger->dialogues.dialogue[1].TriggerEvents.AddListener([this] { said.push_back("second"); });
    trigger->dialogues.AtEndDefaultState = false;
    trigger->TriggerDialogue();
    // The call types "A" and the two frames add the space and the "l".
    Frames(2, kFrame);
    EXPECT_EQ(Shown(), "A l");
    manager->DisplayNextSentence();
    EXPECT_EQ(Shown(), "S") << "typed from its start";
    EXPECT_EQ(human->ActionPerforming, "Point");
    EXPECT_EQ(said, std::vector<std::string>{"second"});
    // Five frames would finish "Second". The three spare ones would reveal typing left over from
    // the first line.
    Frames(8, kFrame);
    EXPECT_EQ(Shown(), "Second");
    manager->DisplayNextSentence();
    EXPECT_EQ(said, (std::vector<std::string>{"second", "end"})) << "AtEndDefaultState false: no rest";
    EXPECT_EQ(human->ActionPerforming, "Point");
}

// No frame runs between the call and the checks, so camera, HUD focus and player control must all
// be given back inside TriggerDialogue, and the end events must still fire.
TEST_F(DialogueTest, AConversationWithoutLinesOpensAndClosesInOneCall) {
    BuildDialogueLevel();
    trigger->TriggerDialogue();
    ExpectClosed();
    EXPECT_EQ(said, (std::vector<std::string>{"rest", "end"}));
}

TEST_F(DialogueTest, WithoutAFocusCameraTheConversationIsRefused) {
    BuildDialogueLevel();
    Lines({"Hello"});
    // The refusal must come before anything is changed: no conversation, no HUD focus and no text,
    // even though a line is waiting.
    trigger->dialogues.Focus = nullptr;
    trigger->TriggerDialogue();
    EXPECT_TRUE(Logged("There is No Focus For Dialogue"));
    EXPECT_FALSE(manager->dialoging());
    EXPECT_FALSE(ui->isFocused());
    EXPECT_EQ(Shown(), "");
}

TEST_F(DialogueTest, ClosingTheBoxEndsTheConversationAsItsLastLineWould) {
    BuildDialogueLevel();
    Lines({"One", "Two", "Three"});
    trigger->TriggerDialogue();
    // Called during the first of three lines. The other two are skipped, but the default action
    // and the end events run just as after a last line.
    manager->CloseDialogue();
    ExpectClosed();
    EXPECT_EQ(said, (std::vector<std::string>{"rest", "end"}));
    // The count stays at 2, so the end events cannot fire twice for one conversation.
    manager->CloseDialogue();
    EXPECT_EQ(said.size(), 2u) << "closing a closed box does nothing";
}

TEST_F(DialogueTest, APlayerTriggerSpeaksWithThePlayersCharacter) {
    BuildLevel();
    auto& own = gm->Player->gameObject().AddComponent<Orv::HumanoidBehavior>();
    auto& t = Object::Create("Think", gm->gameObject().transform()).AddComponent<Orv::DialogueTrigger>();
    // Set before the first frame, with Human left empty, so that the trigger itself has to find
    // the character on the player.
    t.isPlayer = true;
    Frames(1, kFrame);
    EXPECT_EQ(t.dialogues.Human.get(), &own);
}

}  // namespace
}  // namespace level_testing
