/*
 * Runs camera cut-aways, orbit control and manager operations on a small rig added to the
 * fixture's level. A cut-away is a timed routine: Focus waits, switches its camera on, fires the
 * start events, holds the view, switches the camera off and fires the end events. The fixture
 * notes when each event fires, and RunTo steps the frames so that a test can look at the state
 * between two events. Control of the player and the HUD's focus change along with the routine, and
 * the orbit camera depends on that same control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.h"
#include "level_runtime/camera_focus.h"
#include "level_runtime/camera_manager.h"
#include "level_runtime/camera_target_set_player.h"
#include "level_runtime/camera_update_changer.h"
#include "level_runtime/character_controller.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_rig.h"
#include "platform/camera_rig/impulse_source.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"

namespace level_testing {
namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so times add up exactly

// The level of the fixture with the camera rig of a level scene: the brain on
// the rendering camera, the player's orbit camera, a shaker, and one
// cut-away (a focus camera and its CameraFocus).
class CameraTest : public LevelTest {
protected:
    // The level comes first because the orbit camera follows its player. The rig is then built
    // outside the world and wired completely before AddRoots, and one frame lets it start.
    void BuildCameraLevel() {
        BuildLevel();
        std::vector<std::unique_ptr<Object>> roots;
        auto rig = std::make_unique<Object>("Cameras");
        manager = &rig->AddComponent<Orv::CameraManager>();
        Object& main = Object::Create("Main Camera", rig->transform());
        main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        Object& orbitObject = Object::Create("Player Camera", rig->transform());
        orbit = &orbitObject.AddComponent<OrbitCamera>();
        orbit->follow = &gm->Player->transform();
        shaker = &rig->AddComponent<ImpulseSource>();
        manager->CameraBrain = brain;
        manager->MainCamera = orbit;
        manager->DefaultCameraShaker = shaker;

        Object& focusCamera = Object::Create("Focus Camera", rig->transform());
        focusCamera.transform().SetPosition({0, 1, 8});
        auto& vcam = focusCamera.AddComponent<VirtualCamera>();
        // Starts at the bottom, so that the raised priority during a focus, and its return to 0
        // afterwards, can both be seen.
        vcam.priority = 0;
        Object& focusObject = Object::Create("CutAway", rig->transform());
        focus = &focusObject.AddComponent<Orv::CameraFocus>();
        focus->VirtualCameraFocus = &vcam;
        focus->On_VirtualCameraFocus_Start.AddListener([this] { Record("start"); });
        focus->On_VirtualCameraFocus_End.AddListener([this] { Record("end"); });
        roots.push_back(std::move(rig));
        // The scene takes over the rig here. The raw pointers kept in the fixture are good only
        // until that scene is unloaded.
        engine_->world().AddRoots(*scene, std::move(roots));
        Frames(1, kFrame);
    }
    VirtualCamera& FocusCamera() const { return *focus->VirtualCameraFocus; }
    bool FocusOn() const { return FocusCamera().gameObject().activeSelf(); }
    // Adds to both lists at once, so events and times always match index by index.
    void Record(const std::string& what) {
        events.push_back(what);
        times.push_back(Time::time() - focusedAt);
    }
    void StartFocus() {
        // Taken before Focus, since the recorded times and RunTo both count from this moment.
        focusedAt = Time::time();
        focus->Focus();
    }
    // Runs frames until `seconds` after StartFocus.
    void RunTo(double seconds) {
        while (Time::time() - focusedAt < seconds - 1e-9) Frames(1, kFrame);
    }
    // Each wait ends at a frame, and a wait of 0 takes one frame, so times are met within two frames.
    void ExpectTimes(const std::vector<std::string>& names, const std::vector<double>& at) const {
        // Stops this helper if the names differ, so the loop below does not read a time that was
        // never recorded. The list of expected times must not be longer than the list of names.
        ASSERT_EQ(events, names);
        // The margin is two frames, about 0.031 s, plus a little for rounding.
        for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(times[i], at[i], 2.01 * kFrame) << names[i];
    }

    Orv::CameraManager* manager = nullptr;
    CameraBrain* brain = nullptr;
    OrbitCamera* orbit = nullptr;
    ImpulseSource* shaker = nullptr;
    Orv::CameraFocus* focus = nullptr;
    std::vector<std::string> events;
    std::vector<double> times;  // since StartFocus
    double focusedAt = 0;
};

TEST_F(CameraTest, DefaultFocusTakesTheViewForFiveSecondsAndGivesItBack) {
    BuildCameraLevel();
    // Nothing has been focused yet: the component switches its camera off when it starts, although
    // the fixture left it on.
    EXPECT_FALSE(FocusOn()) << "the focus camera is switched off when the cut-away starts";
    StartFocus();
    Frames(1, kFrame);  // a wait of StartDelay 0 still takes a frame
    EXPECT_TRUE(FocusOn());
    EXPECT_EQ(FocusCamera().priority, 11);
    EXPECT_TRUE(ui->isFocused());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EaseInOut);
    // The brain picks up the new camera a frame after it was switched on.
    Frames(1, kFrame);
    EXPECT_EQ(brain->ActiveCamera().get(), &FocusCamera());
    EXPECT_TRUE(brain->IsBlending()) << "it blends in";

    // Changed while the focus is already running, so the routine has to read it at the end and not
    // when it began.
    focus->BlendModeEnd = {BlendStyle::Linear, 1};
    // Just after the five seconds but before the further 0.1 s are over: the end blend is already
    // in place while the focus camera is still on, ready for the way back to the player.
    RunTo(5.0 + 3 * kFrame);
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Linear) << "the end blend is set after FocusTimer";
    EXPECT_TRUE(FocusOn());
    RunTo(5.1 + 4 * kFrame);
    EXPECT_FALSE(FocusOn());
    EXPECT_EQ(FocusCamera().priority, 0);
    // Two waits of 0 before the start events take a frame each, giving two frames. The end adds
    // 5.1 s and one more frame for its own wait of 0.
    ExpectTimes({"start", "end"}, {2 * kFrame, 5.1 + 3 * kFrame});
    EXPECT_NEAR(times[1] - times[0], 5.1, 2.01 * kFrame) << "off 5.1 s after the start events";
    EXPECT_FALSE(ui->isFocused());
    EXPECT_TRUE(controller->CanControl);
    Frames(1, kFrame);
    EXPECT_EQ(brain->ActiveCamera().get(), orbit) << "back to the player camera";
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(focus->gameObject().activeSelf()) << "the automatic end leaves the component's object alone";
}

TEST_F(CameraTest, DelaysSpaceOutCameraAndEvents) {
    BuildCameraLevel();
    // The delays follow one another. The camera goes on at 1 s and the start events come at 1.5 s;
    // the camera goes off 2.1 s later, at 3.6 s, and the end events come at 3.85 s.
    focus->StartDelay = 1;
    focus->StartEventDelay = 0.5f;
    focus->FocusTimer = 2;
    focus->EndEventDelay = 0.25f;
    StartFocus();
    RunTo(1 - kFrame);
    EXPECT_FALSE(FocusOn());
    EXPECT_TRUE(controller->CanControl);
    RunTo(1 + kFrame);
    EXPECT_TRUE(FocusOn());
    // 3.6 s plus one frame: the camera is already off, but the end events are still almost a
    // quarter of a second away.
    RunTo(3.5 + 0.1 + kFrame);
    EXPECT_FALSE(FocusOn()) << "off FocusTimer + 0.1 s after the start events";
    EXPECT_FALSE(controller->CanControl) << "controls come back only with the end events";
    RunTo(4);
    ExpectTimes({"start", "end"}, {1.5, 3.85});
    EXPECT_TRUE(controller->CanControl);
}

TEST_F(CameraTest, ControlsFlagsApplyAtStartAndEnd) {
    BuildCameraLevel();
    // OffControls decides what happens at the start and OnControls what happens at the end. With
    // both off, the start leaves the player in control and the end takes it away, the reverse of
    // the default.
    focus->OffControls = false;
    focus->OnControls = false;
    focus->FocusTimer = 1;
    StartFocus();
    Frames(2, kFrame);
    EXPECT_TRUE(FocusOn());
    EXPECT_FALSE(ui->isFocused());
    EXPECT_TRUE(controller->CanControl) << "the player keeps control during the focus";
    // The focus ends after 1.1 s here; the extra frames cover the waits of 0.
    RunTo(1.1 + 4 * kFrame);
    EXPECT_TRUE(ui->isFocused()) << "the end focuses the HUD";
    EXPECT_FALSE(controller->CanControl) << "and takes the controls";
}

TEST_F(CameraTest, ManualEndKeepsTheCameraUntilFocusEnd) {
    // Both values of DisableAtEnd run through the same course, each on a level of its own, so the
    // pass has to clean up after itself at the bottom of the loop.
    for (bool disableAtEnd : {true, false}) {
        BuildCameraLevel();
        focus->EndManually = true;
        focus->DisableAtEnd = disableAtEnd;
        focus->FocusTimer = 1;
        focus->EndEventDelay = 0.5f;
        focus->BlendModeEnd = {BlendStyle::Cut, 0};
        StartFocus();
        // Nine seconds past FocusTimer. The routine has set the end blend by now but must not
        // switch the camera off or fire the end events.
        RunTo(10);
        EXPECT_TRUE(FocusOn()) << "stays on after FocusTimer";
        EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Cut) << "the routine set the end blend";
        ExpectTimes({"start"}, {0});
        EXPECT_FALSE(controller->CanControl);

        // Switches the camera off at once. Only the events and the controls wait, so with a delay
        // of 0.5 s they come at 10.5 s.
        focus->FocusEnd();
        EXPECT_FALSE(FocusOn());
        RunTo(10.5 - kFrame);
        EXPECT_EQ(events.size(), 1u) << "end events wait EndEventDelay";
        RunTo(10.5 + 2 * kFrame);
        ExpectTimes({"start", "end"}, {0, 10.5});
        EXPECT_TRUE(controller->CanControl);
        // The end events were recorded in both passes, so switching the object off must not cut
        // their delay short.
        EXPECT_EQ(focus->gameObject().activeSelf(), !disableAtEnd);
        EXPECT_EQ(brain->ActiveCamera().get(), orbit);
        // ExpectTimes compares the whole list, so events left from this pass would fail the next
        // one.
        events.clear();
        times.clear();
        // The slots are emptied by hand so that the managers of the next pass do not find those of
        // this one in them.
        Orv::CameraManager::_Instance() = nullptr;
        Orv::UIManager::_Instance() = nullptr;
        Orv::GameManager::_Instance() = nullptr;
        engine_->world().UnloadScene(*scene);
    }
}

TEST_F(CameraTest, OrbitCameraTurnsWithTheDragOnlyWhileThePlayerHasControl) {
    BuildCameraLevel();
    EXPECT_TRUE(orbit->xAxis.inputAxisName.empty()) << "Init stops the rig reading axes itself";
    EXPECT_TRUE(orbit->yAxis.inputAxisName.empty());
    // With its axis names empty the rig no longer reads the input itself, so these values can only
    // arrive by being passed on to it.
    engine_->input().SetAxis("Mouse X", 0.5f);
    engine_->input().SetAxis("Mouse Y", -0.25f);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(orbit->xAxis.inputValue, 0.5f);
    EXPECT_FLOAT_EQ(orbit->yAxis.inputValue, -0.25f);
    const float turned = orbit->xAxis.value;
    EXPECT_GT(turned, 0);

    gm->SetControlls(false);
    // The mouse axes are still held at 0.5 and -0.25 in these frames, so the zeros below come from
    // the loss of control and not from the input.
    Frames(3, kFrame);
    EXPECT_FLOAT_EQ(orbit->xAxis.inputValue, 0);
    EXPECT_FLOAT_EQ(orbit->yAxis.inputValue, 0);
    EXPECT_FLOAT_EQ(orbit->xAxis.value, turned) << "the camera stops turning at once";

    // Sets the angle directly and works while the player has no control.
    manager->CameraRotateTo(45);
    EXPECT_FLOAT_EQ(orbit->xAxis.value, 45);
}

TEST_F(CameraTest, ManagerOperationsReachTheRig) {
    BuildCameraLevel();
    manager->Shake();
    EXPECT_EQ(CameraRig::Of(*engine_).impulseCount(), 1u);
    // The number stands for an UpdateMethod: 0 gives FixedUpdate here and 3 gives ManualUpdate
    // below. Starting from a different method makes the second change visible.
    manager->ChangeCameraUpdateMode(0);
    EXPECT_EQ(brain->updateMethod, UpdateMethod::FixedUpdate);
    auto& changer = manager->gameObject().AddComponent<Orv::CameraUpdateChanger>();
    changer.m_UpdateMethod = 3;
    changer.ChangeCameraUpdateMode();
    EXPECT_EQ(brain->updateMethod, UpdateMethod::ManualUpdate);
    manager->BlendModeChange({BlendStyle::HardOut, 0.5f});
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::HardOut);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.5f);
}

TEST_F(CameraTest, TargetSetterWaitsForTheLevelRuntime) {
    Scene& early = engine_->world().CreateScene("Early");
    auto cameraObject = std::make_unique<Object>("Dialogue Camera");
    auto& vcam = cameraObject->AddComponent<VirtualCamera>();
    auto& setter = cameraObject->AddComponent<Orv::CameraTargetSetPlayer>();
    setter.SetLookAt = false;
    engine_->world().AddRoot(early, std::move(cameraObject));
    // There is no player yet, so the setter must get through these frames without a target and
    // keep waiting.
    Frames(3, kFrame);
    EXPECT_FALSE(vcam.follow);
    BuildLevel();
    Object& model = Object::Create("Model", gm->Player->transform());
    // Added before the next frame, so the setter finds the character when it looks again. Its
    // target is the transform of the animated model, a child of the player, and not the player's
    // own.
    gm->Player->gameObject().AddComponent<Orv::CharacterController>().m_Character = &model.AddComponent<Animator>();
    Frames(1, kFrame);
    EXPECT_EQ(vcam.follow.get(), &model.transform()) << "the character's visible model";
    EXPECT_FALSE(vcam.lookAt) << "SetLookAt is off";
}

}  // namespace
}  // namespace level_testing
