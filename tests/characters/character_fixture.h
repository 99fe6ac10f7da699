#pragma once
// A level with a walkable floor (physics and navigation mesh), a table in the
// middle, and non-player characters built the way the customer template is:
// rigid body, capsule, CharacterController with a Grounder, AIController, and
// a NavMeshAgent on a child.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../level_runtime/level_fixture.h"
#include "characters/ai_controller.h"
#include "level_runtime/character_controller.h"
#include "platform/core/read_context.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace character_testing {

using namespace engine;

constexpr float kStep = 0.02f;  // one physics step a frame

struct Npc {
    Object* root = nullptr;
    Orv::AIController* ai = nullptr;
    Orv::CharacterController* character = nullptr;
    NavMeshAgent* agent = nullptr;
    Vector3 position() const { return root->transform().position(); }
};

class CharacterTest : public level_testing::LevelTest {
protected:
    // A 20 x 20 floor around the origin and a 2 x 2 table at (0, 0, 4).
    void BuildNpcLevel() {
        std::filesystem::create_directories(content_ / "settings");
        std::ofstream(content_ / "settings" / "Grounder.json")
            << R"({"GroundCheckOffset": [[0.1, 0, 0.1], [-0.1, 0, 0.1], [0.1, 0, -0.1], [-0.1, 0, -0.1]]})";
        PhysicsWorld::Install(*engine_);
        BuildLevel();
        Block("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        Block("Table", {0, 0.5f, 4}, {2, 1, 2}, false);
    }

    Object& Block(const std::string& name, Vector3 center, Vector3 size, bool walkable) {
        Object& o = Object::Create(name);
        o.transform().SetPosition(center);
        o.transform().SetLocalScale(size);
        o.AddComponent<BoxCollider>();
        o.AddComponent<MeshRenderer>().mesh = PrimitiveShape::Box;
        o.AddComponent<NavMeshSurface>().walkable = walkable;
        return o;
    }

    Npc MakeNpc(const std::string& name, Vector3 at) {
        Npc npc;
        npc.root = &Object::Create(name);
        npc.root->transform().SetPosition(at);
        npc.root->AddComponent<Rigidbody>();
        // The controller's velocity goes out through the animator's root-motion hook.
        auto& animator = npc.root->AddComponent<Animator>();
        auto idle = std::make_shared<AnimatorController>();
        idle->states.push_back({"Idle", nullptr, 1, true, {}});
        idle->defaultState = "Idle";
        animator.runtimeAnimatorController = idle;
        auto& capsule = npc.root->AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.6f;
        capsule.center = Vector3(0, 0.8f, 0);
        npc.character = &npc.root->AddComponent<Orv::CharacterController>();
        Author(*npc.character, {{"m_Grounder", {{"asset", "settings/Grounder.json"}}},
                                {"GroundMask", 1},
                                {"UseRootMotion", false}});
        Object& agentObject = Object::Create("Agent", npc.root->transform());
        npc.agent = &agentObject.AddComponent<NavMeshAgent>();
        npc.agent->speed = 1;
        npc.ai = &npc.root->AddComponent<Orv::AIController>();
        return npc;
    }


    // Steps until `done` holds or `seconds` pass; the seconds it took, or infinity.
    float StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            Frames(1, kStep);
            if (done()) return t + kStep;
        }
        return std::numeric_limits<float>::infinity();
    }
};

}  // namespace character_testing
