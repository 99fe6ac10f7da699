// The level's custom task manager: the screw counter and the fan, the dust bar
// and its completion, the help panel, freezing the player, the singleton slot,
// and a level wiring it from a scene file.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "interactions/task_manager.h"
#include "level_fixture.h"
#include "level_runtime/action_trigger.h"
#include "level_runtime/custom_task_manager.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/core/time.h"
#include "platform/effects/material.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween_animation.h"
#include "scene_utils/event_triggers.h"

namespace level_testing {
namespace {

// A tween that is not played until asked, as the level's "help" and "damage fan" tweens are.
TweenAnimation& AddTween(Object& o, const char* id, Vector3 from, Vector3 to) {
    TweenAnimation& tween = o.AddComponent<TweenAnimation>();
    tween.id = id;
    tween.kind = TweenAnimation::Kind::LocalMove;
    tween.from = from;
    tween.to = to;
    tween.duration = 0.4f;
    tween.ease = Ease::Linear;
    tween.autoPlay = false;
    return tween;
}

// The fixture's level with a task manager whose fan, dust and motherboard
// objects all exist, and a help panel that slides from y 1 (away) to y 0.
class CustomTaskTest : public LevelTest {
protected:
    // BuildLevel comes first because the code below uses the ui, scene and engine it sets up. The
    // task objects are then built under a detached root, and the manager's fields are filled in
    // before AddRoot puts it in the world, so the manager never runs half wired.
    CustomTaskTest() {
        BuildLevel();
        auto root = std::make_unique<Object>("Tasks");
        tasks = &root->AddComponent<CustomTaskManager>();
        // Makes a child of the detached root and returns a plain pointer for the manager's fields.
        // The fan parts that pass false start switched off, so a later switch-on can only come
        // from the fourth screw.
        auto part = [&](const char* name, bool active = true) {
            Object& o = Object::Create(name, root->transform());
            o.SetActive(active);
            return &o;
        };
        tasks->damageFan = part("DamagedFan");
        fanTween = &AddTween(*tasks->damageFan, "damage fan", {0, 0, 0}, {0, 1, 0});
        tasks->replacedFan = part("NewFan", false);
        tasks->fanTrigger = part("FanTrigger", false);
        tasks->airBlower = part("AirBlower");
        tasks->particles = part("Dust");
        tasks->dustLoadingPanel = part("DustPanel");
        bar = &tasks->dustLoadingPanel->AddComponent<Image>();
        bar->SetFillAmount(0);
        tasks->dusFillImage = bar;
        // Pairs the address of each handle field with an object name, so one body wires both
        // relays. The listener keeps its own std::string copy because the loop's bindings are gone
        // when the event fires.
        for (auto [field, name] : {std::pair{&tasks->delayAfterRemovedDust, "AfterDust"},
                                   std::pair{&tasks->showDialogue, "ShowDialogue"}}) {
            *field = part(name);
            auto& relay = (*field)->AddComponent<DelayTriggerEvent>();
            relay.Events.AddListener([this, name = std::string(name)] { fired.push_back(name); });
        }
        Object& board = *part("Motherboard");
        motherboard = &board.AddComponent<MeshRenderer>();
        // The two materials differ only in address, which is enough because comparing shared
        // pointers compares addresses. The board starts on dusty and the manager holds clean, so
        // the swap shows.
        motherboard->SetSharedMaterial(dusty);
        tasks->motherboardRenderer = motherboard;
        tasks->mat = clean;

        Object& panel = *part("Help");
        help = &AddTween(panel, "help", {0, 1, 0}, {0, 0, 0});
        // The tween does not play by itself, so the panel is put at the tween's start by hand.
        // Without this it would already stand at y 0 and look shown before any help text came.
        panel.transform().SetLocalPosition({0, 1, 0});
        ui->helpText = &Object::Create("HelpText", panel.transform()).AddComponent<Text>();
        ui->helpPanel = &panel;
        // The world takes ownership here and root is empty afterwards. The plain pointers kept in
        // the fixture stay usable as long as their objects live in the world.
        engine_->world().AddRoot(*scene, std::move(root));
        Frames(1);
    }
    // Runs time in steps of 0.1 s. The added half rounds to the nearest step, so 2.4 gives 24.5
    // and then 24 frames; plain truncation could lose a frame when the float product falls just
    // below a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s * 10.0f + 0.5f), 0.1f); }
    float PanelY() const { return help->transform().localPosition().y; }
    // Reads the object's own switch, not that of its parents, so the result does not depend on the
    // state of the root.
    bool Active(const Handle<Object>& o) const { return o->activeSelf(); }

    // Set by the constructor and owned by the world, so none of these may be used after its object
    // is destroyed.
    CustomTaskManager* tasks = nullptr;
    TweenAnimation* fanTween = nullptr;
    TweenAnimation* help = nullptr;
    Image* bar = nullptr;
    MeshRenderer* motherboard = nullptr;
    std::shared_ptr<Material> dusty = std::make_shared<Material>();
    std::shared_ptr<Material> clean = std::make_shared<Material>();
    // Relay names in the order they fired, which lets a test check order and repeats with one
    // comparison.
    std::vector<std::string> fired;
};

TEST_F(CustomTaskTest, TheFourthScrewAndOnlyTheFourthReplacesTheFan) {
    for (int screw = 1; screw <= 3; ++screw) tasks->ScrewCounter();
    EXPECT_FALSE(fanTween->IsPlaying());
    EXPECT_FALSE(Active(tasks->replacedFan));
    EXPECT_FALSE(Active(tasks->fanTrigger));
    tasks->ScrewCounter();
    EXPECT_TRUE(fanTween->IsPlaying());
    EXPECT_TRUE(Active(tasks->replacedFan));
    EXPECT_TRUE(Active(tasks->fanTrigger));
    // One second outlasts the 0.4 s fan tween, so a tween still playing after the fifth screw
    // would have to be a new start. The new fan is switched off by hand for the same reason: a
    // repeated switch-on would show.
    Seconds(1);
    tasks->replacedFan->SetActive(false);
    tasks->ScrewCounter();
    EXPECT_FALSE(fanTween->IsPlaying()) << "the fifth screw does nothing";
    EXPECT_FALSE(Active(tasks->replacedFan));
    EXPECT_EQ(tasks->screwsRemoved(), 5);
    EXPECT_TRUE(Errors().empty());
}

// The bar starts at 0, must still be short of full after nine passes and must hold exactly 1 after
// the tenth. A change to the step size breaks one of these two checks.
TEST_F(CustomTaskTest, TheTenthDustPassCleansTheBoardAndStartsBothDelayedEvents) {
    for (int pass = 1; pass <= 9; ++pass) tasks->RemoveDustLoadingbar();
    EXPECT_LT(bar->fillAmount(), 1);
    EXPECT_TRUE(Active(tasks->airBlower));
    EXPECT_EQ(motherboard->sharedMaterial(), dusty);

    tasks->RemoveDustLoadingbar();
    EXPECT_EQ(bar->fillAmount(), 1);
    for (const auto* gone : {&tasks->airBlower, &tasks->particles, &tasks->dustLoadingPanel})
        EXPECT_FALSE(Active(*gone)) << (*gone)->name();
    EXPECT_EQ(motherboard->sharedMaterial(), clean) << "at once, not after the delay";
    // The two checks bracket the delay: nothing at 0.9 s, both relays by 1.1 s. The comparison
    // also fixes their order, with AfterDust first.
    Seconds(0.9f);
    EXPECT_TRUE(fired.empty());
    Seconds(0.2f);
    EXPECT_EQ(fired, (std::vector<std::string>{"AfterDust", "ShowDialogue"}));

    // Puts the dusty material back so that a second swap can be told from the first one's result.
    motherboard->SetSharedMaterial(dusty);
    tasks->RemoveDustLoadingbar();  // a full bar: the whole sequence again
    EXPECT_EQ(motherboard->sharedMaterial(), clean);
    Seconds(1.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"AfterDust", "ShowDialogue", "AfterDust", "ShowDialogue"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CustomTaskTest, ADelayCarrierWithoutItsRelayIsReportedAndTheCleaningGoesOn) {
    // Replaces the wired carrier with an object that has no relay. The expected error names the
    // field and the object's path, so a level builder can find the wrong reference.
    tasks->delayAfterRemovedDust = &Object::Create("Bare", tasks->transform());
    // Just short of full, so a single pass completes the bar instead of ten.
    bar->SetFillAmount(0.95f);
    tasks->RemoveDustLoadingbar();
    // An ASSERT, because the next line reads the first entry, which would be out of range if
    // nothing was reported.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("delayAfterRemovedDust 'Tasks/Bare' has no DelayTriggerEvent"), std::string::npos)
        << Errors()[0];
    EXPECT_EQ(motherboard->sharedMaterial(), clean);
    Seconds(1.1f);
    EXPECT_EQ(fired, std::vector<std::string>{"ShowDialogue"});
}

TEST_F(CustomTaskTest, HelpTextShowsForThreeSecondsAndTheFirstWaitEndsASecondText) {
    tasks->LevelInfo("Blow the dust away");
    EXPECT_EQ(ui->helpText->text, "Blow the dust away");
    Seconds(0.5f);
    EXPECT_EQ(PanelY(), 0) << "in";
    Seconds(2.4f);
    EXPECT_EQ(PanelY(), 0) << "still there at 2.9 s";
    Seconds(0.6f);
    EXPECT_EQ(PanelY(), 1) << "away after 3 s";

    // With the first text at 0 s and the second at 2 s, the panel is checked at 3.5 s. The first
    // wait ends at 3 s and the 0.4 s slide at 3.4 s. If the second call restarted the wait, the
    // panel would stay until 5 s and the check would fail.
    tasks->LevelInfo("First");
    Seconds(2);
    tasks->LevelInfo("Second");
    EXPECT_EQ(ui->helpText->text, "Second");
    Seconds(1.5f);
    EXPECT_EQ(PanelY(), 1) << "sent away by the first call's wait, 1 s after the second text came";

    tasks->LevelInfoPanelAppear();
    EXPECT_TRUE(tasks->IsInvoking("LevelInfoDisappear"));
    Seconds(3.5f);
    EXPECT_EQ(PanelY(), 1);
    EXPECT_EQ(ui->helpText->text, "Second") << "no visible effect";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CustomTaskTest, ControlPlayerGrounderFreezesBodyInputAndFeet) {
    Object& player = gm->Player->gameObject();
    auto& body = player.AddComponent<Rigidbody>();
    auto& feet = Object::Create("Rig", player.transform()).AddComponent<GroundContactSolver>();
    auto& action = player.AddComponent<Orv::ActionTrigger>();
    // The components were added to a player already in the level, so they get one frame before the
    // manager is asked to freeze them.
    Frames(1);
    tasks->ControlPlayerGrounder();
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(feet.enabled());
    Frames(30);
    EXPECT_TRUE(body.isKinematic && !controller->enabled() && !feet.enabled()) << "nothing gives them back";

    // Checks that the request reaches the player's ActionTrigger as its Lerp flag; the movement
    // itself is not tested here.
    tasks->LerpThePlayerPosition();
    EXPECT_TRUE(action.Lerp);
}

TEST_F(CustomTaskTest, OnlyTheFirstManagerTakesTheSlotButEveryOneBringsThePlayerIn) {
    EXPECT_EQ(CustomTaskManager::Instance().get(), tasks);
    Object& player = gm->Player->gameObject();
    player.SetActive(false);
    auto second = std::make_unique<Object>("MoreTasks");
    second->AddComponent<CustomTaskManager>();
    engine_->world().AddRoot(*scene, std::move(second));
    // No frame runs between AddRoot and this check, so the second manager must switch the player
    // on while it is being added, although the slot is already taken.
    EXPECT_TRUE(player.activeSelf());
    EXPECT_EQ(CustomTaskManager::Instance().get(), tasks);

    // The fixture's tasks pointer dangles from here on. The second manager is still in the scene,
    // which is what makes the empty slot below meaningful.
    engine_->world().DestroyImmediate(tasks->gameObject());
    EXPECT_FALSE(CustomTaskManager::Instance()) << "an empty slot is not filled from the scene";
}

// A level's scene file reaches the manager's operations by name, with their arguments.
TEST_F(CustomTaskTest, ALevelWiresTheManagerFromItsSceneFile) {
    // The order of the objects matters, since the test picks roots by index: 2 is the button and 3
    // the manager. The button names "steps" before that object appears in the file, so references
    // must resolve whatever the order.
    std::ofstream(content_ / "scenes" / "Bench.json") << R"({"objects": [
        {"id": "spot", "name": "Spot", "transform": {"position": [2, 0, 3], "rotation": [0, 90, 0]}},
        {"id": "gadgets", "name": "Gadgets", "components": [{"type": "TaskManager_"}]},
        {"id": "go", "name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "steps", "component": "CustomTaskManager", "operation": "ActivateProps", "argument": 1},
            {"target": "steps", "component": "CustomTaskManager", "operation": "PlayerPositionAndRotation",
             "argument": {"ref": "spot"}},
            {"target": "steps", "component": "CustomTaskManager", "operation": "ControlCF2Input", "argument": false},
            {"target": "steps", "component": "CustomTaskManager", "operation": "ScrewCounter"}]}}]},
        {"id": "steps", "name": "Steps", "components": [{"type": "CustomTaskManager"}]}]})";
    engine_->scenes().SetBuildList({"Gameplay", "Bench"});
    Scene& bench = engine_->scenes().LoadSceneNow("Bench", LoadSceneMode::Additive);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    Button* go = bench.GetRootGameObjects()[2]->GetComponent<Button>();
    ASSERT_NE(go, nullptr);
    // One click runs all four operations, covering a number, an object reference, a boolean and no
    // argument at all.
    go->onClick.Invoke();
    EXPECT_TRUE(gm->players[0]->GetComponent<Orv::Props>()->props[1]->activeSelf());
    EXPECT_NEAR(gm->Player->transform().position().x, 2, 1e-5f);
    EXPECT_NEAR(gm->Player->transform().position().z, 3, 1e-5f);
    EXPECT_FALSE(CrossPlatformInputManager::touchControlsEnabled());
    // The fixture's own manager was there first, so a count of 1 on this one shows that the calls
    // went to the target named in the file and not to the singleton.
    EXPECT_EQ(bench.GetRootGameObjects()[3]->GetComponent<CustomTaskManager>()->screwsRemoved(), 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // The touch switch is static and outlives this test, so it is turned on again for later ones.
    // The ASSERTs above stand before the click, so an early return there leaves the switch as it
    // was.
    CrossPlatformInputManager::SetTouchControlsEnabled(true);
}

}  // namespace
}  // namespace level_testing
