/*
 * Runs camera brains, virtual cameras and shakes through simulated frames and checks where the
 * main camera ends up. A brain picks among the enabled virtual cameras by priority and writes the
 * chosen or blended view to its own object, which the tests read back through At. Changes to
 * priorities and targets therefore show only after Frames, or after ManualUpdate in manual mode.
 * Tests that hold back physics steps set the global time scale to 0 and return it to 1 before they
 * go on. The last test builds scenes from files and looks only at the errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_rig.h"
#include "platform/camera_rig/impulse_source.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/asset.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace engine::testing {
namespace {

class CameraRigTest : public EngineTest {
protected:
    // Scene files name components by type, so CameraBrain has to be registered before a
    // SceneBuilder meets it.
    CameraRigTest() { RegisterCameraRigTypes(); }

    CameraBrain& Brain(CameraBlendDefinition blend) {
        Object& o = Make("Main Camera");
        o.AddComponent<Camera>();
        auto& brain = o.AddComponent<CameraBrain>();
        brain.defaultBlend = blend;
        return brain;
    }
    // A still camera at `position` looking along +Z.
    VirtualCamera& Still(const std::string& name, Vector3 position, int priority, float fov = 60) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        // The camera is live from here on, so the order of Still calls decides ties between equal
        // priorities.
        auto& c = o.AddComponent<VirtualCamera>();
        c.priority = priority;
        c.fieldOfView = fov;
        return c;
    }
    static Vector3 At(const CameraBrain& b) { return b.transform().position(); }
};

TEST_F(CameraRigTest, BlendStylesRunFromZeroToOneWithTheirShapes) {
    struct Case {
        BlendStyle style;
        // The weight at t = 0.5 / 2 = 0.25. EaseInOut fits 3t² - 2t³, which is 0.1875 - 0.03125 =
        // 0.15625. HardIn is t cubed, and HardOut is its mirror: 1 - 0.75 cubed = 0.578125. EaseIn
        // and EaseOut mirror each other in the same way.
        float atQuarter;
    } cases[] = {
        {BlendStyle::EaseInOut, 0.15625f}, {BlendStyle::EaseIn, 0.109375f}, {BlendStyle::EaseOut, 0.296875f},
        {BlendStyle::HardIn, 0.015625f},   {BlendStyle::HardOut, 0.578125f}, {BlendStyle::Linear, 0.25f},
    };
    for (const Case& c : cases) {
        const CameraBlendDefinition blend(c.style, 2.0f);
        EXPECT_FALSE(blend.IsCut());
        EXPECT_FLOAT_EQ(blend.Weight(0), 0) << static_cast<int>(c.style);
        EXPECT_NEAR(blend.Weight(0.5f), c.atQuarter, 1e-5f) << static_cast<int>(c.style);
        EXPECT_FLOAT_EQ(blend.Weight(2), 1) << static_cast<int>(c.style);
        EXPECT_FLOAT_EQ(blend.Weight(5), 1) << "stays arrived";
    }
    EXPECT_TRUE(CameraBlendDefinition(BlendStyle::Cut, 2).IsCut());
    EXPECT_TRUE(CameraBlendDefinition(BlendStyle::Linear, 0).IsCut()) << "no time is a cut whatever the style";
    // A cut has arrived from the start, even with a time of 2 set.
    EXPECT_FLOAT_EQ(CameraBlendDefinition(BlendStyle::Cut, 2).Weight(0), 1);

    CameraBlendDefinition custom(BlendStyle::Custom, 1);
    custom.customCurve.keys = {{0, 0}, {0.6f, 1.2f}, {1, 1}};  // overshoots, then settles
    // Weights are not capped at 1, or a custom curve could not overshoot.
    EXPECT_FLOAT_EQ(custom.Weight(0.6f), 1.2f);
    EXPECT_FLOAT_EQ(custom.Weight(1), 1);
    EXPECT_GT(custom.Weight(0.3f), 0);
    custom.customCurve.keys.clear();
    EXPECT_FLOAT_EQ(custom.Weight(0.5f), 0.5f) << "a custom blend without a curve runs linearly";
}

TEST_F(CameraRigTest, HighestPriorityWinsAndTiesGoToTheLatestEnabled) {
    CameraBrain& brain = Brain({BlendStyle::Cut, 0});
    VirtualCamera& a = Still("A", {0, 0, 0}, 10);
    VirtualCamera& b = Still("B", {1, 0, 0}, 10);
    VirtualCamera& low = Still("Low", {2, 0, 0}, 5);
    Frames(1);
    EXPECT_EQ(brain.ActiveCamera().get(), &b) << "equal priority: B was enabled after A";

    // Switching off and on again counts as a new enabling, which moves A ahead of B in the tie.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain.ActiveCamera().get(), &a) << "re-enabled, A is now the latest";

    // Low was enabled before A's return, so it wins by priority alone, which is read anew and
    // needs no re-enabling.
    low.priority = 11;
    Frames(1);
    EXPECT_EQ(brain.ActiveCamera().get(), &low) << "a raised priority takes over";
    EXPECT_FLOAT_EQ(At(brain).x, 2);

    low.gameObject().SetActive(false);
    a.gameObject().SetActive(false);
    b.gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(brain.ActiveCamera()) << "none live";
    EXPECT_FLOAT_EQ(At(brain).x, 2) << "the view stays where it was";
}

TEST_F(CameraRigTest, ChangeBlendsWithTheDefaultBlendAsItStoodAtTheChange) {
    CameraBrain& brain = Brain({BlendStyle::Linear, 1});
    Still("Wide", {0, 0, 0}, 10, 60);
    VirtualCamera& close = Still("Close", {10, 0, 0}, 5, 20);
    // The brain needs this first frame to settle on Wide; there is no earlier view to blend from.
    Frames(1);
    EXPECT_FLOAT_EQ(At(brain).x, 0) << "the first camera is a cut";
    EXPECT_FALSE(brain.IsBlending());

    close.priority = 20;
    Frames(1, 0.25f);  // the change: the blend starts from the old view
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_FLOAT_EQ(At(brain).x, 0);
    brain.defaultBlend = {BlendStyle::Cut, 0};  // changing the default does not touch the running blend
    // The frame of the change counts as time 0, so these two bring the blend to 0.5 of its 1
    // second: x is halfway from 0 to 10, and the field of view halfway from 60 to 20.
    Frames(2, 0.25f);
    EXPECT_NEAR(At(brain).x, 5, 1e-4f);
    EXPECT_NEAR(brain.transform().gameObject().GetComponent<Camera>()->fieldOfView, 40, 1e-4f) << "lens blends too";
    // With these the blend has run its full second, so it ends and the brain sits exactly on
    // Close.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(At(brain).x, 10);
    EXPECT_FALSE(brain.IsBlending());

    close.priority = 0;  // back to Wide with the default now in force: a cut
    Frames(1);
    EXPECT_FLOAT_EQ(At(brain).x, 0);
}

TEST_F(CameraRigTest, AChangeMidBlendStartsFromTheBlendedView) {
    CameraBrain& brain = Brain({BlendStyle::Linear, 1});
    VirtualCamera& a = Still("A", {0, 0, 0}, 10);
    VirtualCamera& b = Still("B", {10, 0, 0}, 5);
    Frames(1);
    b.priority = 20;
    // One frame to start the blend and two to run it to 0.5, which puts the view at x = 5.
    Frames(3, 0.25f);
    ASSERT_NEAR(At(brain).x, 5, 1e-4f);
    b.priority = 0;  // back to A halfway
    Frames(1, 0.25f);
    EXPECT_NEAR(At(brain).x, 5, 1e-4f) << "no jump";
    // Halfway from the view at 5 back to A at 0 is 2.5. A blend that started from B's own place at
    // 10 would be at 5 here.
    Frames(2, 0.25f);
    EXPECT_NEAR(At(brain).x, 2.5f, 1e-4f);
    EXPECT_EQ(brain.ActiveCamera().get(), &a);
}

TEST_F(CameraRigTest, UpdateMethodsDecideWhenTheBrainMovesTheCamera) {
    CameraBrain& brain = Brain({BlendStyle::Cut, 0});
    VirtualCamera& a = Still("A", {3, 0, 0}, 10);
    brain.SetUpdateMethod(3);
    Frames(2);
    EXPECT_FLOAT_EQ(At(brain).x, 0) << "manual: nothing moves by itself";
    brain.ManualUpdate();
    EXPECT_FLOAT_EQ(At(brain).x, 3);

    brain.SetUpdateMethod(0);
    a.transform().SetPosition({4, 0, 0});
    // Frames still run at time scale 0, but no physics step happens in them. This tells waiting
    // for a step apart from moving in every frame.
    Time::SetTimeScale(0);  // no physics steps
    Frames(2);
    EXPECT_FLOAT_EQ(At(brain).x, 3) << "physics step: waits for a step";
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_FLOAT_EQ(At(brain).x, 4);

    // Smart: a camera following a moving body keeps step with the physics steps, others move late.
    brain.SetUpdateMethod(2);
    Object& body = Make("Body");
    // Without gravity the body stays where the test puts it.
    body.AddComponent<Rigidbody>().useGravity = false;
    Object& prop = Make("Prop");
    // Priority 20 beats A, which is still live at 10.
    VirtualCamera& onBody = Still("OnBody", {0, 0, 0}, 20);
    onBody.follow = &body.transform();
    // With no offset the camera's x equals its target's, so the checks can compare the numbers
    // directly.
    onBody.followOffset = {0, 0, 0};
    Frames(2);
    body.transform().SetPosition({6, 0, 0});
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(At(brain).x, 0) << "no step, so the camera on the body has not moved";
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_FLOAT_EQ(At(brain).x, 6);
    // The smart choice has to follow the target of the moment: time stands still below, so the
    // view reaches the prop only if the brain has changed over to late updates.
    onBody.follow = &prop.transform();
    prop.transform().SetPosition({7, 0, 0});
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_FLOAT_EQ(At(brain).x, 7) << "following no body, it moves late in every frame";
    Time::SetTimeScale(1);

    // The method set before this was 2, so the refusal must leave it at SmartUpdate.
    brain.SetUpdateMethod(7);
    EXPECT_EQ(brain.updateMethod, UpdateMethod::SmartUpdate) << "an unknown number is refused";
    EXPECT_TRUE(log_->Contains("CameraBrain on Main Camera: no update method 7 (0 physics step, 1 late, 2 smart, 3 manual)", LogLevel::Warning));
}

TEST_F(CameraRigTest, OrbitAxesTakeFedOrNamedInputAndStayInRange) {
    CameraBrain& brain = Brain({BlendStyle::Cut, 0});
    Object& target = Make("Target");
    target.transform().SetPosition({0, 0, 10});
    Object& o = Make("Orbit");
    auto& orbit = o.AddComponent<OrbitCamera>();
    orbit.follow = &target.transform();
    EXPECT_EQ(orbit.xAxis.inputAxisName, "Mouse X");

    engine().input().SetAxis("Mouse X", 0.5f);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(orbit.xAxis.value, 15) << "0.5 * 300 degrees/s * 0.1 s, read from the named axis";

    // The engine's "Mouse X" still reads 0.5. If it were still used, the next frame would take the
    // value from 15 to 30.
    orbit.xAxis.inputAxisName.clear();
    orbit.yAxis.inputAxisName.clear();
    orbit.xAxis.inputValue = 0;
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(orbit.xAxis.value, 15) << "without a name only the fed value counts";

    orbit.xAxis.value = 170;
    orbit.xAxis.inputValue = 1;
    // Far more than is needed to reach the top of the range, so the clamp at 1 is what stops it.
    orbit.yAxis.inputValue = 10;
    Frames(1, 0.1f);
    // 170 + 1 * 300 * 0.1 = 200, which wraps to 200 - 360 = -160.
    EXPECT_FLOAT_EQ(orbit.xAxis.value, -160) << "X wraps";
    EXPECT_FLOAT_EQ(orbit.yAxis.value, 1) << "Y clamps";

    // Fed values stay in force until changed, so they are cleared to keep the next frame from
    // turning the axes set below.
    orbit.xAxis.inputValue = 0;
    orbit.yAxis.inputValue = 0;
    orbit.xAxis.value = 90;
    // Y at 1 is the top rig, which is why its radius and height are expected below.
    orbit.yAxis.value = 1;
    Frames(1);
    const Vector3 p = At(brain);
    EXPECT_NEAR(p.x, -orbit.topRig.radius, 1e-4f) << "90 degrees: on the target's left, seen from behind";
    EXPECT_NEAR(p.y, orbit.topRig.height, 1e-4f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    const Vector3 forward = brain.transform().rotation() * Vector3(0, 0, 1);
    // The camera aims at the target's position plus lookAtOffset, not at the position itself.
    const Vector3 toTarget = Normalized(target.transform().position() + orbit.lookAtOffset - p);
    // A dot product above 0.9999 allows an error of less than one degree.
    EXPECT_GT(glm::dot(forward, toTarget), 0.9999f) << "looks at the target";
}

TEST_F(CameraRigTest, ShakeTremblesTheViewAndDiesAway) {
    CameraBrain& brain = Brain({BlendStyle::Cut, 0});
    Still("A", {0, 0, 0}, 10);
    auto& source = Make("Shaker").AddComponent<ImpulseSource>();
    source.duration = 0.5f;
    // Puts the view on A at the origin first, so that from here on its distance from the origin is
    // the shake alone.
    Frames(1);
    source.GenerateImpulse();
    // Compares the peaks of the first ten frames and the other twenty. A trembling view can pass
    // close to its rest position at any moment, so single offsets would prove nothing.
    float largestEarly = 0;
    float largestLate = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float offset = Magnitude(At(brain));
        (i < 10 ? largestEarly : largestLate) = std::max(i < 10 ? largestEarly : largestLate, offset);
    }
    EXPECT_GT(largestEarly, 0.03f) << "it shakes";
    EXPECT_LT(largestLate, largestEarly) << "and decays";
    EXPECT_LE(Magnitude(At(brain)), source.amplitude * 1.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Magnitude(At(brain)), 0) << "over after its duration";
    // A finished impulse is dropped from the rig's list and does not merely fall silent.
    EXPECT_EQ(CameraRig::Of(engine()).impulseCount(), 0u);

    // Each age is compared with one 0.05 later, so the envelope has to fall from the very start
    // and keep falling.
    for (float age : {0.0f, 0.1f, 0.25f, 0.4f}) EXPECT_GT(ImpulseEnvelope(age, 0.5f), ImpulseEnvelope(age + 0.05f, 0.5f));
    EXPECT_FLOAT_EQ(ImpulseEnvelope(0.5f, 0.5f), 0);
}

TEST_F(CameraRigTest, SceneFilesNameBlendAndUpdateNumbersOutsideTheirLists) {
    const std::filesystem::path content = std::filesystem::temp_directory_path() / ("gm-rig-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "templates");
    // Writes a scene with one brain that has the given fields, builds it and returns the errors.
    // The store, the cache and the builder are new for each call, so nothing read from the
    // previous Rig.json is carried over.
    auto build = [&](const std::string& brainFields) {
        std::ofstream(content / "scenes" / "Rig.json")
            << R"({"objects": [{"name": "Main Camera", "components": [{"type": "CameraBrain", "fields": )" << brainFields
            << "}]}]}";
        AssetStore assets(content);
        TemplateCache templates(content / "templates");
        SceneBuilder builder(content / "scenes" / "Rig.json", assets, templates);
        builder.Step(0);
        return builder.errors();
    };
    // Style 7 and method 2 are within their ranges, with 7 the highest style. Curve keys are pairs
    // of time and value.
    EXPECT_TRUE(build(R"({"updateMethod": 2, "defaultBlend": {"style": 7, "time": 1,
                          "customCurve": {"keys": [[0, 0], [1, 1]]}}})").empty());
    // Both mistakes are reported in one go, so a bad field does not hide the next. The blend's
    // error comes first although the method is written first in the file.
    EXPECT_EQ(build(R"({"updateMethod": 4, "defaultBlend": {"style": 8}})"),
              (std::vector<std::string>{
                  "scenes/Rig.json: Main Camera: CameraBrain.defaultBlend.style: 8 is not a value of BlendStyle (0 to 7)",
                  "scenes/Rig.json: Main Camera: CameraBrain.updateMethod: 4 is not a value of UpdateMethod (0 to 3)"}));
    std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace engine::testing
