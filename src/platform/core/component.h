#pragma once
// The base of everything attached to an object. The engine calls the lifecycle
// hooks below; a component overrides the ones it needs.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/live_registers.h"

namespace engine {

class Object;
class Transform;
class Collider;
class TypeInfo;
class RoutineHandle;
class Routine;
class Scheduler;
struct RoutineId;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    // The registered type, or nullptr for a type that was never registered.
    const TypeInfo* type() const;
    std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and created.
    bool isActiveAndEnabled() const { return live_; }

    // Timed routines owned by this component (see routine.h).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    // Delayed calls of a registered operation by name.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    SlotId slotId() const { return slot_; }

protected:
    // Lifecycle, in the order the engine calls it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();       // the base versions tell the engine they are not needed
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Press events on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    // The pointer came onto / left this object's collider (no widget over it).
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}

    // Another collider began or stopped touching one of this object's colliders
    // (one of the two a trigger, one with a rigid body).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class Object;
    friend class World;
    friend class Scheduler;
    friend class LiveRegisters;

    Object* object_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;  // once found
    SlotId slot_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;       // OnEnable ran and OnDisable did not since
    bool destroyed_ = false;  // a destroy is pending or done
    // Bit per per-frame hook, cleared when the base version runs.
    unsigned char wants_ = 0b111;
    // Positions in the engine's dispatch lists, or -1.
    int listIndex_[4] = {-1, -1, -1, -1};
    std::vector<RoutineId> routines_;  // top-level routines it owns
    std::vector<RegisterSlot> registerSlots_;  // while live: its places in the world's registers
};

}  // namespace engine
