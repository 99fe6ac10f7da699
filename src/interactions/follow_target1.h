#pragma once
// Keeps a marker of a screen-space overlay over one world target, or sweeps it
// back and forth between two.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"

namespace engine {
class Camera;
}

class Follow_Target1 : public engine::Component {
public:
    float Lerp_Speed = 0;
    engine::Handle<engine::Transform> target_1;
    engine::Handle<engine::Transform> target_2;
    engine::Vector3 offset_t1{0, 0, 0};
    engine::Vector3 offset_t2{0, 0, 0};
    engine::Handle<engine::Transform> Target;
    bool isLoop = false;
    // When set, the single-target mode points at Target + singleOffset.
    bool singleTargetOffset = false;
    engine::Vector3 singleOffset{0, 0, 0};

    void AssignTarget(engine::Transform* t) { Target = t; }
    void AssignTarget1(engine::Transform* t) { target_1 = t; }
    void AssignTarget2(engine::Transform* t) { target_2 = t; }
    void SingleObject(bool singleObject);

    // One frame of each mode.
    void SingleTarget();
    void MultipleTarget();

    static void Bind(engine::TypeBuilder<Follow_Target1>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 OnScreen(const engine::Vector3& world) const;

    engine::Handle<engine::Camera> Main_Cam;
    engine::Vector3 Lerp_Pos{0, 0, 0};
};
