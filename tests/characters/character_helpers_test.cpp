// Character helpers: the pose picker, the ragdoll switch, the bool state
// behaviours, the placement copy and the mesh freezer.

#include <gtest/gtest.h>

#include <fstream>

#include "character_fixture.h"
#include "characters/animator_bool_behaviours.h"
#include "characters/player_position_and_rotation.h"
#include "characters/poses.h"
#include "characters/rag_doll.h"
#include "characters/skin_mesh_to_mesh.h"
#include "platform/math/mathf.h"

namespace character_testing {
namespace {

// Each test builds a few objects, attaches the helper in question, steps frames so that it can
// act, and reads the result from the animator, the bodies or the transforms. SetUp lays a plain
// floor instead of the fixture's NPC level, with no table and no navigation surface.
// AnimatedObject supplies an animator with a single Idle state unless the test brings its own
// controller, and Bone hangs bodies below it to form the ragdoll's skeleton.
class CharacterHelpersTest : public CharacterTest {
protected:
    void SetUp() override {
        PhysicsWorld::Install(*engine_);
        BuildLevel();
        Object& floor = Object::Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        // The box is 1 thick and centred at -0.5, so the floor's top lies at y = 0 and heights in
        // the tests can be read directly.
        floor.AddComponent<BoxCollider>().size = Vector3(20, 1, 20);
    }

    Animator& AnimatedObject(const std::string& name, std::shared_ptr<AnimatorController> states = nullptr) {
        Object& o = Object::Create(name);
        auto& animator = o.AddComponent<Animator>();
        if (!states) {
            states = std::make_shared<AnimatorController>();
            states->states.push_back({"Idle", nullptr, 1, true, {}});
            states->defaultState = "Idle";
        }
        animator.runtimeAnimatorController = states;
        return animator;
    }

    // A bone with a kinematic body and a capsule, `up` above its parent.
    Object& Bone(const std::string& name, Transform& parent, Vector3 offset) {
        Object& bone = Object::Create(name, parent);
        bone.transform().SetLocalPosition(offset);
        // Kinematic bodies ignore gravity, so the bones hold their places until the ragdoll
        // switches them over.
        bone.AddComponent<Rigidbody>().isKinematic = true;
        auto& capsule = bone.AddComponent<CapsuleCollider>();
        capsule.radius = 0.1f;
        capsule.height = 0.4f;
        return bone;
    }
};

TEST_F(CharacterHelpersTest, PosePickerKeepsAuthoredPosesUpToTwelve) {
    struct Case {
        int authored;
        int expected;  // 0: any of 1..11
    };
    // Zero, negative values and anything above 12 are replaced by a draw. 12 itself is kept when
    // authored although the draw stops at 11.
    for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{5, 5}, Case{12, 12}, Case{13, 0}, Case{99, 0}}) {
        // A draw is random, so it is repeated 20 times with a fresh object to catch a value out of
        // range. An authored pose has one possible result and leaves the loop after its first
        // round.
        for (int round = 0; round < 20; ++round) {
            Animator& animator = AnimatedObject("Idler");
            auto& picker = animator.gameObject().AddComponent<poses>();
            picker.pose = c.authored;
            Frames(1);
            if (c.expected) EXPECT_EQ(picker.pose, c.expected) << c.authored;
            else EXPECT_TRUE(picker.pose >= 1 && picker.pose <= 11) << c.authored << " gave " << picker.pose;
            EXPECT_EQ(animator.GetInteger("pose"), picker.pose);
            if (c.expected) break;
        }
    }
}

TEST_F(CharacterHelpersTest, RagDollCollapsesOntoTheFloorAndRests) {
    Animator& animator = AnimatedObject("Customer");
    // Each offset is relative to the parent bone: the hips start at height 1, the spine at 1.4,
    // the head at 1.8 and the leg at 0.5, all clear of the floor.
    Object& hips = Bone("Hips", animator.transform(), {0, 1, 0});
    Object& spine = Bone("Spine", hips.transform(), {0, 0.4f, 0});
    Object& head = Bone("Head", spine.transform(), {0, 0.4f, 0.05f});
    Bone("LegL", hips.transform(), {-0.15f, -0.5f, 0});
    auto& ragdoll = animator.gameObject().AddComponent<RagDoll>();
    Frames(1, kStep);
    // The delay is read after the first frame and has to lie between 1 and 4 seconds.
    EXPECT_GE(ragdoll.delay(), 1.0f);
    EXPECT_LE(ragdoll.delay(), 4.0f);
    EXPECT_TRUE(head.GetComponent<Rigidbody>()->isKinematic) << "animated until it collapses";
    const Vector3 headStart = head.transform().position();

    // 17 frames of 0.25 s add up to 4.25 s, just over the 4 s limit checked above.
    Frames(17, 0.25f);  // longer than any delay
    EXPECT_FALSE(animator.enabled());
    EXPECT_TRUE(ragdoll.simulated());
    EXPECT_FALSE(head.GetComponent<Rigidbody>()->isKinematic);
    // Two seconds are given for the fall. The positions are then noted and compared after one more
    // second to tell resting from slow sliding.
    Frames(100, kStep);
    std::vector<Vector3> rested;
    for (Object* bone : {&hips, &spine, &head}) rested.push_back(bone->transform().position());
    Frames(50, kStep);
    int i = 0;
    for (Object* bone : {&hips, &spine, &head}) {
        const Vector3 p = bone->transform().position();
        // A capsule 0.4 high standing on its end has its centre 0.2 above the floor, and 0.02 is
        // allowed for sinking in.
        EXPECT_GE(p.y, 0.2f - 0.02f) << bone->name() << " stays above the floor";
        EXPECT_LT(p.y, 0.35f) << bone->name() << " lies on it";
        // The index follows the same bone order in which the rested positions were stored.
        EXPECT_LT(Distance(p, rested[static_cast<std::size_t>(i++)]), 1e-3f) << bone->name() << " rests";
        // Only the horizontal distance from the head's starting point counts, so a bone thrown
        // sideways when the bodies are released fails here.
        EXPECT_LT(std::hypot(p.x - headStart.x, p.z - headStart.z), 0.5f) << bone->name() << " fell, not flew";
    }
    Frames(1, kStep);
    EXPECT_FALSE(animator.enabled()) << "kept off";
}

TEST_F(CharacterHelpersTest, BoolBehavioursDriveTheirParameterOnEnterUpdateAndExit) {
    std::filesystem::create_directories(content_ / "animation");
    // Idle's behaviour names no fields and so runs on its defaults, while Sit spells out its own.
    // Both parameters start as true, and Sit is the state entered first.
    std::ofstream(content_ / "animation" / "Customer.controller.json") << R"({
        "parameters": {"StickToGround": {"type": "bool", "default": 1},
                       "Sitting": {"type": "bool", "default": 1}},
        "states": [
            {"name": "Idle", "behaviours": [{"type": "m_AnimatorSetBool"}]},
            {"name": "Sit", "behaviours": [{"type": "m_AnimatorSetBool", "BoolString": "Sitting",
                                            "BoolEnterValue": true, "BoolUpdate": true, "BoolExitValue": false},
                                           {"type": "m_AnimatorExitBool", "BoolString": "StickToGround"}]}],
        "defaultState": "Sit"})";
    std::string error;
    auto customer = ReadAnimatorController(content_ / "animation" / "Customer.controller.json",
                                             engine_->scenes().assets(), error);
    ASSERT_TRUE(customer) << error;
    // States are indexed in file order, so 1 is Sit with its two behaviours.
    ASSERT_EQ(customer->BehavioursOf(1).size(), 2u);

    Animator& animator = AnimatedObject("Customer", customer);
    Frames(1);
    EXPECT_TRUE(animator.GetBool("Sitting")) << "entered and updated";
    // StickToGround is raised here so that its clearing on entering Idle can be seen later.
    // Sitting is set against the behaviour's value, so only an update, not the earlier entry, can
    // bring it back.
    animator.SetBool("StickToGround", true);
    animator.SetBool("Sitting", false);
    Frames(1);
    EXPECT_TRUE(animator.GetBool("Sitting")) << "every update sets it again";

    animator.CrossFade("Idle", 0.1f);
    // No frame has run since CrossFade, so the new state's enter behaviours must fire inside that
    // call.
    EXPECT_FALSE(animator.GetBool("StickToGround")) << "the defaults clear StickToGround on entering Idle";
    animator.SetBool("StickToGround", true);
    Frames(1, 0.02f);
    EXPECT_FALSE(animator.GetBool("StickToGround")) << "and on every update of Idle";
    // With the frame before, this makes 0.22 s, more than the 0.1 s fade. Sit's exit value is
    // applied only when the fade is over, not when it starts.
    Frames(10, 0.02f);
    EXPECT_FALSE(animator.GetBool("Sitting")) << "Sit was left when the fade ended";

    const std::string bad = R"({"states": [{"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}]}]})";
    std::ofstream(content_ / "animation" / "Bad.controller.json") << bad;
    EXPECT_FALSE(ReadAnimatorController(content_ / "animation" / "Bad.controller.json", engine_->scenes().assets(),
                                        error));
    // The message has to point to the failing entry by state and behaviour index, so that a bad
    // file can be corrected.
    EXPECT_NE(error.find("states[0].behaviours[0]"), std::string::npos) << error;
}

TEST_F(CharacterHelpersTest, PlacementCopyAndMeshFreezer) {
    Object& player = Object::Create("Player");
    auto& placement = player.AddComponent<PlayerPositionAndRotation>();
    Object& marker = Object::Create("Marker");
    // A position away from the origin and a quarter turn make sure that both parts of the
    // placement are copied.
    marker.transform().SetPositionAndRotation({3, 0, 2}, Euler(0, 90, 0));
    placement.PositionAndRotation(&marker.transform());
    EXPECT_EQ(player.transform().position(), Vector3(3, 0, 2));
    EXPECT_LT(Angle(player.transform().rotation(), Euler(0, 90, 0)), 1e-3f);

    // The model hangs below the moved and turned player, so the freezer is tried under a transform
    // that is not the identity.
    Object& model = Object::Create("Model", player.transform());
    Object& arm = Object::Create("Arm", model.transform());
    arm.transform().SetLocalPosition({0, 1, 0.5f});
    auto& armRenderer = arm.AddComponent<MeshRenderer>();
    armRenderer.mesh = PrimitiveShape::Box;
    armRenderer.color = Color{0.2f, 0.4f, 0.6f, 1};
    Object& head = Object::Create("Head", model.transform());
    head.transform().SetLocalPosition({0, 1.7f, 0});
    head.AddComponent<MeshRenderer>().mesh = PrimitiveShape::Sphere;

    auto& freezer = player.AddComponent<SkinMeshToMesh>();
    freezer.skinmesh = &model.transform();
    freezer.Convert();
    // The component's removal is checked only after a frame has run.
    Frames(1);
    EXPECT_EQ(player.GetComponent<SkinMeshToMesh>(), nullptr) << "gone after one conversion";
    Object* frozen = nullptr;
    // Convert hands back no reference, so the new object is looked up by its name.
    engine_->world().ForEachObject([&](Object& o) { if (o.name() == "SkinMeshToMesh") frozen = &o; }, true);
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->transform().position(), player.transform().position());
    const auto* renderer = frozen->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->meshFile);
    const MeshData& baked = renderer->meshFile->data;
    // Both parts are baked into one mesh without merging vertices, so the counts simply add up.
    const std::size_t expected = MakePrimitiveMesh(PrimitiveShape::Box).positions.size() +
                                 MakePrimitiveMesh(PrimitiveShape::Sphere).positions.size();
    EXPECT_EQ(baked.positions.size(), expected);
    // The arm and the head share one renderer after the conversion, and it carries the arm's
    // colour.
    EXPECT_EQ(renderer->color, armRenderer.color);
    // The arm's box, in the frozen object's own space, sits where it was posed.
    Vector3 lo(1e9f), hi(-1e9f);
    // A box has 6 faces of 4 vertices, so the first 24 belong to the arm, which was added before
    // the head. The bounds start inverted so that the first vertex replaces both.
    for (std::size_t v = 0; v < 24 && v < baked.positions.size(); ++v) {
        lo = glm::min(lo, baked.positions[v]);
        hi = glm::max(hi, baked.positions[v]);
    }
    // The middle of the bounds equals the arm's local offset of 1 up and 0.5 forward. The player's
    // own position and turn must not appear in the vertices, since the frozen object's transform
    // already holds them.
    EXPECT_NEAR((lo.y + hi.y) / 2, 1, 1e-4f);
    EXPECT_NEAR((lo.z + hi.z) / 2, 0.5f, 1e-4f);
    // Switching the model off would also hide the copy if it had been parented below it.
    model.SetActive(false);
    EXPECT_TRUE(frozen->activeInHierarchy()) << "the frozen copy does not depend on the model";
}

}  // namespace
}  // namespace character_testing
