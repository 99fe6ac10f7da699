#pragma once
// Rotator glides an object to one of two authored poses and tells the scene
// once, the first time it arrives at the end pose. Axis_rotator spins an
// object about its local axes for good.

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

class Rotator : public engine::Component {
public:
    engine::Handle<engine::Transform> start;
    engine::Handle<engine::Transform> end;
    float speed = 0.5f;
    bool pointer = false;  // true: head for end
    bool controlRotation = false;
    engine::EventList endEvent;

    void ChangeTarget(bool m_pointer) { pointer = m_pointer; }

    static void Bind(engine::TypeBuilder<Rotator>& t);

protected:
    void FixedUpdate() override;

private:
    engine::Handle<engine::Transform> target;
    bool endEventCall = true;  // never re-armed
};

class Axis_rotator : public engine::Component {
public:
    float Xspeed = 0;
    float Yspeed = 0;
    float Zspeed = 0;

    static void Bind(engine::TypeBuilder<Axis_rotator>& t);

protected:
    void Update() override;

private:
    // Degrees, never wrapped.
    float xf = 0;
    float yf = 0;
    float zf = 0;
};
