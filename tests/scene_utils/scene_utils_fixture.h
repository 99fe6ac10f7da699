#pragma once
// The level fixture plus physics and a scratch scene for relays and effects.

#include <memory>
#include <string>
#include <vector>

#include "../level_runtime/level_fixture.h"
#include "platform/core/event_list.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace scene_utils_testing {

using namespace engine;

class SceneUtilsTest : public level_testing::LevelTest {
protected:
    SceneUtilsTest() {
        PhysicsWorld::Install(*engine_);
        scratch_ = &engine_->world().CreateScene("Scratch");
    }
    // The scenes go before the members their listeners write to.
    ~SceneUtilsTest() override { engine_.reset(); }

    Object& Make(const std::string& name, bool active = true) {
        auto o = std::make_unique<Object>(name);
        o->SetActive(active);
        return engine_->world().AddRoot(*scratch_, std::move(o));
    }
    // Counts the firings of `list` in `count`.
    static void Count(EventList& list, int& count) {
        list.AddListener([&count] { ++count; });
    }
    // A kinematic body with a small box collider, tagged `tag`, at `position`.
    Object& Walker(const std::string& tag, Vector3 position) {
        Object& o = Make("Walker " + tag);
        o.SetTag(tag);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        o.AddComponent<Rigidbody>().isKinematic = true;
        return o;
    }
    void Step() { Frames(1, 0.02f); }

    Scene* scratch_ = nullptr;
    std::vector<std::string> heard;
};

}  // namespace scene_utils_testing
