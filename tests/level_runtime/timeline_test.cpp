// Cut-scenes in a level: the TimelineManager, TimelineController,
// TimelineEvents and TimelineHandler, and the animation-event glue.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "level_runtime/animation_event_triggers.h"
#include "level_runtime/camera_manager.h"
#include "level_runtime/character_controller.h"
#include "level_runtime/timeline_controller.h"
#include "level_runtime/timeline_events.h"
#include "level_runtime/timeline_handler.h"
#include "level_runtime/timeline_manager.h"
#include "platform/app/asset_loaders.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/core/asset.h"
#include "platform/core/transform.h"
#include "platform/ik/look_at_ik.h"
#include "platform/render/camera.h"
#include "platform/timeline/playable_director.h"

namespace level_testing {
namespace {

// Builds a small level with a player, a camera rig and a cut-scene manager, plays timelines in it
// and checks the level's state during and after them. A timeline is written as JSON, read into an
// asset and given to a PlayableDirector on an inactive object; a TimelineController starts it, and
// the events on that object add to `fired`, the log the tests compare. Each test calls
// BuildTimelineLevel first, because the other helpers hang their objects on the manager it makes.
// Time moves in quarter-second frames, which floats hold exactly.
constexpr float kFrame = 0.25f;

class TimelineLevelTest : public LevelTest {
protected:
    // `content_` is inherited and so already built when `assets_` takes it.
    TimelineLevelTest() : assets_(content_) {
        InstallAssetLoaders(assets_);
    }

    void BuildTimelineLevel() {
        BuildLevel();
        Object& player = gm->Player->gameObject();
        // One shared controller goes to both the player and the fixture, so a test can tell that
        // this very one comes back after a cut-scene.
        playerController = gm->Player->runtimeAnimatorController = std::make_shared<AnimatorController>();
        handler = &player.AddComponent<TimelineHandler>();
        Object& model = Object::Create("Model", player.transform());
        modelAnimator = &model.AddComponent<Animator>();
        // The handler and the character controller must point at the same model: it is the object
        // that timelines move, while the player's root only follows it.
        handler->m_Character = modelAnimator;
        player.AddComponent<Orv::CharacterController>().m_Character = modelAnimator;
        Object& head = Object::Create("Head", model.transform());
        lookAt = &head.AddComponent<LookAtIK>();

        // Both trees are filled in before AddRoots hands them to the world, so the brain, the
        // camera and the skip button are set before these objects see a frame. The raw pointers
        // kept in the fixture survive the moves, since moving a unique_ptr leaves its object in
        // place.
        std::vector<std::unique_ptr<Object>> roots;
        auto rig = std::make_unique<Object>("Cameras");
        cameras = &rig->AddComponent<Orv::CameraManager>();
        Object& main = Object::Create("Main Camera", rig->transform());
        main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        cameras->CameraBrain = brain;
        cameras->MainCamera = &Object::Create("Player Camera", rig->transform()).AddComponent<OrbitCamera>();

        auto timelines = std::make_unique<Object>("Timelines");
        manager = &timelines->AddComponent<Orv::TimelineManager>();
        Object& skip = Object::Create("Skip", timelines->transform());
        skip.AddComponent<RectTransform>();
        manager->SkipButton = &skip.AddComponent<Button>();
        // Put on the button before the manager's first frame, to count clicks that still reach a
        // listener from before.
        skip.GetComponent<Button>()->onClick.AddListener([this] { ++staleClicks; });

        roots.push_back(std::move(rig));
        roots.push_back(std::move(timelines));
        engine_->world().AddRoots(*scene, std::move(roots));
        Frames(1, kFrame);
    }

    // Every call writes the same file, so the asset is read at once, before another call replaces
    // the text. The temporary stream closes at the end of its statement, which puts the text on
    // disk before the read. A failed read is reported with its error and gives back null.
    std::shared_ptr<TimelineAsset> Timeline(const std::string& text) {
        std::ofstream(content_ / "cut.timeline.json") << text;
        std::string error;
        auto asset = ReadTimelineAsset(content_ / "cut.timeline.json", assets_, error);
        EXPECT_TRUE(asset) << error;
        return asset;
    }
    // An inactive cut-scene object with its director and TimelineEvents.
    PlayableDirector& Cutscene(std::shared_ptr<TimelineAsset> asset, const std::string& name = "Cutscene") {
        Object& o = Object::Create(name, manager->transform());
        // Switched off before the director and the events are added, so nothing starts until a
        // controller plays it or a test activates it, and by then both listeners are in place.
        o.SetActive(false);
        auto& d = o.AddComponent<PlayableDirector>();
        d.playableAsset = std::move(asset);
        auto& events = o.AddComponent<Orv::TimelineEvents>();
        events.SkipAble = true;
        events.OnTimelineStart.AddListener([this, name] { fired.push_back(name + " start"); });
        events.OnTimelineEnd.AddListener([this, name] { fired.push_back(name + " end"); });
        return d;
    }
    Orv::TimelineController& ControllerFor(PlayableDirector& d) {
        // The controller gets an object of its own, because the cut-scene's object is inactive
        // until it is played.
        auto& c = Object::Create("Play " + d.gameObject().name(), manager->transform()).AddComponent<Orv::TimelineController>();
        c.playableDirector = &d;
        return c;
    }
    bool SkipShown() const { return manager->SkipButton->gameObject().activeSelf(); }
    // Outside a cut-scene the model is a child of the player; during one it has no parent, so the
    // timeline moves it free of the player's root.
    bool ModelDetached() const { return modelAnimator->transform().parent() == nullptr; }

    AssetStore assets_;
    // These pointers do not own what they point at: the world does. They are null until
    // BuildTimelineLevel has run.
    Orv::TimelineManager* manager = nullptr;
    Orv::CameraManager* cameras = nullptr;
    CameraBrain* brain = nullptr;
    TimelineHandler* handler = nullptr;
    Animator* modelAnimator = nullptr;
    LookAtIK* lookAt = nullptr;
    std::shared_ptr<AnimatorController> playerController;
    // Start, end and animation events in the order they fired.
    std::vector<std::string> fired;
    int staleClicks = 0;
};

TEST_F(TimelineLevelTest, PlayerAndCameraOutputsBindByStreamNameOthersKeepTheirs) {
    BuildTimelineLevel();
    PlayableDirector& d = Cutscene(Timeline(R"({"duration": 2, "outputs": ["Player", "Door", "Camera"]})"));
    Object& door = Object::Create("Door", manager->transform());
    d.SetGenericBinding("Door", &door);
    d.SetGenericBinding("Player", &door);  // replaced at play time
    ControllerFor(d).PlayerSet();
    // The Player stream gets the model's object, not the player's root, even though the door was
    // bound there before.
    EXPECT_EQ(d.GetGenericBinding("Player"), &modelAnimator->gameObject());
    EXPECT_EQ(d.GetGenericBinding("Camera"), &brain->gameObject());
    EXPECT_EQ(d.GetGenericBinding("Door"), &door);
}

TEST_F(TimelineLevelTest, SkipLandsOnTheLastTenthAndTheEndStillPlays) {
    BuildTimelineLevel();
    PlayableDirector& d = Cutscene(Timeline(R"({"duration": 12, "outputs": ["Scene"], "tracks": [
        {"type": "Activation", "output": "Scene", "clips": [{"start": 0, "duration": 12}], "postPlayback": "Inactive"}]})"));
    // The timeline's one track switches the cut-scene's own object, and its Inactive setting turns
    // that object off after the last clip. That deactivation is what ends the cut-scene.
    d.SetGenericBinding("Scene", &d.gameObject());
    ControllerFor(d).Play();
    EXPECT_EQ(manager->playableDirector(), &d);
    EXPECT_TRUE(manager->IsTimelinePlaying());
    EXPECT_TRUE(SkipShown());
    Frames(4, kFrame);
    manager->SkipButton->Click();
    EXPECT_EQ(staleClicks, 0) << "the skip button's earlier listeners are gone";
    // Skipping moves the clock to 12 - 0.1 = 11.9 s and stops nothing. The next 0.25 s frame
    // crosses 12 s, so the cut-scene ends the ordinary way and its end event still fires.
    EXPECT_NEAR(d.time(), 11.9, 1e-9);
    EXPECT_TRUE(manager->IsTimelinePlaying());
    Frames(1, kFrame);
    EXPECT_FALSE(d.gameObject().activeSelf());
    EXPECT_FALSE(manager->IsTimelinePlaying());
    EXPECT_FALSE(SkipShown());
    EXPECT_EQ(fired, (std::vector<std::string>{"Cutscene start", "Cutscene end"}));
}

TEST_F(TimelineLevelTest, TimelineModeIsEnteredAndLeftOnceWithNestedCutscenes) {
    BuildTimelineLevel();
    brain->SetUpdateMethod(1);
    PlayableDirector& outer = Cutscene(Timeline(R"({"duration": 30})"), "Outer");
    PlayableDirector& inner = Cutscene(Timeline(R"({"duration": 30})"), "Inner");
    // As a child of the outer cut-scene, the inner one can be active only while the outer one is.
    inner.gameObject().transform().SetParent(&outer.transform());

    ControllerFor(outer).Play();
    EXPECT_TRUE(manager->IsTimelinePlaying());
    EXPECT_TRUE(ui->isFocused());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(brain->updateMethod, UpdateMethod::SmartUpdate);
    EXPECT_FALSE(lookAt->enabled());
    EXPECT_EQ(gm->Player->runtimeAnimatorController, nullptr) << "the timeline drives the player";
    EXPECT_TRUE(ModelDetached());

    brain->SetUpdateMethod(3);  // marks what a second entry would overwrite
    // ManualUpdate is the marker here: a second entry would put the brain back on SmartUpdate, and
    // leaving at the inner end would put it on FixedUpdate. Finding it unchanged shows that
    // neither happened.
    inner.gameObject().SetActive(true);
    inner.gameObject().SetActive(false);
    EXPECT_TRUE(manager->IsTimelinePlaying()) << "the outer cut-scene still plays";
    EXPECT_EQ(brain->updateMethod, UpdateMethod::ManualUpdate);
    EXPECT_TRUE(ui->isFocused());

    Frames(2, kFrame);
    // Timeline mode is left inside this call, so the checks below need no frame in between.
    outer.gameObject().SetActive(false);
    EXPECT_FALSE(manager->IsTimelinePlaying());
    EXPECT_FALSE(ui->isFocused());
    EXPECT_EQ(brain->updateMethod, UpdateMethod::FixedUpdate) << "physics step, whatever it was before";
    EXPECT_TRUE(lookAt->enabled());
    EXPECT_EQ(gm->Player->runtimeAnimatorController, playerController);
    EXPECT_EQ(modelAnimator->transform().parent(), &handler->transform());
    EXPECT_EQ(fired, (std::vector<std::string>{"Outer start", "Inner start", "Inner end", "Outer end"}));

    outer.gameObject().SetActive(false);
    manager->isTimeLine(false);  // an end with none open changes nothing
    EXPECT_EQ(brain->updateMethod, UpdateMethod::FixedUpdate);
}

TEST_F(TimelineLevelTest, ThePlayersRootFollowsTheModelTheTimelineMoves) {
    BuildTimelineLevel();
    PlayableDirector& d = Cutscene(Timeline(R"({"duration": 1, "outputs": ["Player"], "tracks": [
        {"type": "Transform", "output": "Player", "clips": [{"start": 0, "duration": 1,
            "position": [[0, 0, 0, 0], [1, 4, 0, 0]]}]}]})"));
    ControllerFor(d).Play();
    // Three frames come to 0.5 s rather than 0.75 because the first shows the timeline at time 0.
    // Halfway from x = 0 to x = 4 the model is at 2, and the root has to be there with it.
    Frames(3, kFrame);  // 0.5 s into the timeline
    EXPECT_NEAR(handler->transform().position().x, 2, 1e-4f);
    Frames(3, kFrame);  // the end: mode left by the director's own deactivation
    // The frames above ran past the one-second end, leaving the model at the last key, x = 4. No
    // track here switches the object off, so the test does.
    d.gameObject().SetActive(false);
    Frames(1, kFrame);
    EXPECT_NEAR(handler->transform().position().x, 4, 1e-4f);
    // Root at 4 plus a local 0 keeps the model where the timeline left it; a leftover local 4
    // would make it jump to 8.
    EXPECT_NEAR(modelAnimator->transform().localPosition().x, 0, 1e-4f) << "the model sits at the root again";
}

TEST_F(TimelineLevelTest, AnimationEventsFireTheFirstEntryOfExactlyThatName) {
    BuildTimelineLevel();
    auto& triggers = Object::Create("Triggers", manager->transform()).AddComponent<Orv::AnimationEventTriggers>();
    for (const char* name : {"Grab", "Drop", "Grab"}) {
        Orv::AnimationEvents entry;
        entry.EventCallBack = name;
        // The index tells the two Grab entries apart: the tags come out as Grab0, Drop1 and Grab2.
        const std::string tag = name + std::to_string(triggers.AnimationCallBacks.size());
        entry.OnEventCallBack.AddListener([this, tag] { fired.push_back(tag); });
        triggers.AnimationCallBacks.push_back(std::move(entry));
    }
    // "grab" differs in case and "Throw" has no entry, so neither fires anything; Grab2 stays
    // silent behind Grab0.
    for (const char* name : {"Grab", "grab", "Drop", "Throw"}) triggers.EventTrigger(name);
    EXPECT_EQ(fired, (std::vector<std::string>{"Grab0", "Drop1"}));
}

}  // namespace
}  // namespace level_testing
