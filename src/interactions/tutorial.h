#pragma once
// A pointer graphic on the screen that sits on a scene object, or glides back
// and forth between two, to show the player what to touch or where to drag.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"

class Tutorial_ : public engine::Component {
public:
    float Lerp_Speed = 0;
    bool canMove = true;
    engine::Handle<engine::Transform> singleTarget;
    bool multipleTarget = false;
    engine::Handle<engine::Transform> target_1;
    engine::Handle<engine::Transform> target_2;
    engine::Vector3 offset_t1{0, 0, 0};  // world units, added to target_1 and to singleTarget
    engine::Vector3 offset_t2{0, 0, 0};

    void Target1(engine::Transform* target) { target_1 = target; }
    void Target2(engine::Transform* target) { target_2 = target; }
    void MoveStatus(bool moveStatus) { canMove = moveStatus; }

    float timer() const { return timer_; }

    static void Bind(engine::TypeBuilder<Tutorial_>& t);

protected:
    void OnEnable() override { canMove = true; }
    void OnDisable() override { Highlight(nullptr); }
    void OnDestroy() override { Highlight(nullptr); }
    void Update() override;

private:
    // Puts the pointer's pivot on a screen point (a plain object goes to the point itself).
    void PlaceAt(const engine::Vector3& screenPoint);
    void ReportOnce(const char* what);
    // The part the pointer shows glows as touchable; the one before stops.
    void Highlight(engine::Object* part);

    float timer_ = 0;
    bool reported_ = false;
    engine::Handle<engine::Object> highlighted_;
};
