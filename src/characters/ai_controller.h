#pragma once
// Walks a non-player character over the navigation mesh: its agent plans the
// way to `target` (the player unless set otherwise) and its
// CharacterController walks the agent's velocity, once a physics step and
// never jumping. The agent is kept on the character: moved with it, or
// warped back when the character was pushed away from it.

#include "level_runtime/character_controller.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Orv {


class AIController : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float StoppingDistance = 2;

    void SetTarget(engine::Transform* t) { target = t; }
    void SetTargetPlayer();
    // Arrived: the planned path is complete and ends within the stopping distance, and the agent stands.
    bool ReachDestination() const;
    engine::Vector3 DirFromAngel(float angleInDegrees, bool angleIsGlobal) const;

    engine::NavMeshAgent* agent() const { return agent_.get(); }
    CharacterController* character() const { return character_.get(); }

    static void Bind(engine::TypeBuilder<AIController>& t);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine FindPlayer();
    void KeepAgentOnCharacter();

    engine::Handle<engine::NavMeshAgent> agent_;
    engine::Handle<CharacterController> character_;
};

}  // namespace Orv
