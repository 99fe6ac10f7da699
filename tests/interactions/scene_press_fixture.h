#pragma once
// The interactions fixture with physics (presses on colliders) and a main
// camera 10 units behind the origin, looking along +Z.

#include <string>

#include "interaction_fixture.h"
#include "platform/physics/camera_rays.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace interaction_testing {

class ScenePressTest : public InteractionTest {
protected:
    ScenePressTest() {
        PhysicsWorld::Install(*engine_);
        auto cam = Detached("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = &cam->AddComponent<Camera>();
        Add(std::move(cam));
    }

    // A detached object with a unit box collider at `position`.
    static std::unique_ptr<Object> Pressable(const std::string& name, Vector3 position) {
        auto o = Detached(name);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>();
        return o;
    }
    Vector3 OnScreen(const Vector3& world) const { return WorldToScreenPointUnclipped(*camera, world); }
    Vector2 ScreenOf(const Object& o) const { return Vector2(OnScreen(o.transform().position())); }

    void Press(Vector2 at) {
        input().PointerDown(at);
        Frames(1);
    }
    void Move(Vector2 to, float seconds = 1.0f / 60.0f) {
        input().PointerMove(to);
        Frames(1, seconds);
    }
    void Release(Vector2 at) {
        input().PointerUp(at);
        Frames(1);
    }

    Camera* camera = nullptr;
};

}  // namespace interaction_testing
