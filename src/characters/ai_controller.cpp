/*
 * Each physics step puts the agent back on the character, gives it the target's current position
 * and passes the velocity it plans to the character's Move, so the agent steers and the character
 * does the walking. Start looks up both parts and starts a coroutine that waits for a game manager
 * and takes its player as the target. The target is read again at every step, so a new one takes
 * effect at the next.
 */
#include "characters/ai_controller.h"

#include <cmath>

#include "level_runtime/character_controller.h"
#include "level_runtime/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"

namespace Orv {

using namespace engine;

namespace {
// Farther than this from its character, the agent is warped back rather than moved.
constexpr float kAgentLeash = 0.5f;

// Without walking the world: every waiting character asks each frame.
bool GameManagerExists() {
    return GameManager::_Instance() || !Engine::Current().world().Live<GameManager>().empty();
}

Transform* PlayerTransform() {
    const Handle<GameManager> gm = GameManager::Instance();
    if (!gm || !gm->Player) return nullptr;
    return &gm->Player->transform();
}
}  // namespace

void AIController::Start() {
    agent_ = gameObject().GetComponentInChildren<NavMeshAgent>();
    character_ = gameObject().GetComponent<CharacterController>();
    if (NavMeshAgent* a = agent_.get()) {
        a->SetEnabled(true);
        a->transform().SetParent(&transform());
        a->updateRotation = false;
        a->updatePosition = true;
    }
    StartCoroutine(FindPlayer());
}

Routine AIController::FindPlayer() {
    for (;;) {
        if (GameManagerExists()) {
            target = PlayerTransform();
            co_return;
        }
        co_await NextFrame();
    }
}

void AIController::SetTargetPlayer() { target = PlayerTransform(); }

void AIController::KeepAgentOnCharacter() {
    NavMeshAgent& a = *agent_;
    const Vector3 here = transform().position();
    // An agent 0.3 away is simply set onto the character; one 0.8 away is beyond the leash and is
    // warped.
    if (Distance(here, a.transform().position()) > kAgentLeash) a.Warp(here);
    else a.transform().SetPosition(here);
}

void AIController::FixedUpdate() {
    CharacterController* c = character_.get();
    if (!agent_ || !c) return;
    KeepAgentOnCharacter();
    NavMeshAgent& a = *agent_;
    if (Transform* t = target.get()) {
        a.SetStopped(false);
        a.SetDestination(t->position());
        // Must be set before ReachDestination runs, which compares with the agent's value and not
        // with this component's field.
        a.stoppingDistance = StoppingDistance;
        if (!ReachDestination()) {
            c->Move(a.velocity(), false);
            return;
        }
    }
    // Reached without a target or on arrival: the character still gets its Move call, with zero
    // velocity, so it stops.
    c->Move(Vector3(0), false);
}

bool AIController::ReachDestination() const {
    const NavMeshAgent* a = agent_.get();
    if (!a || a->pathPending()) return false;
    const float remaining = a->remainingDistance();
    // A comparison with NaN is false, so without its own test an unknown distance would count as
    // close enough.
    if (std::isnan(remaining) || remaining > a->stoppingDistance) return false;
    const Vector3 v = a->velocity();
    // The dot product is the squared speed. An agent that still has a path must stand before it
    // counts as arrived.
    if (a->hasPath() && glm::dot(v, v) != 0) return false;
    return a->pathStatus() == NavMeshPathStatus::PathComplete;
}

// Gives a unit vector in the ground plane: 0 degrees is +Z and 90 is +X. A local angle has the
// character's yaw added first, so local 0 on a character turned by 90 gives +X.
Vector3 AIController::DirFromAngel(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float r = angleInDegrees * 0.017453292f;
    return {std::sin(r), 0, std::cos(r)};
}

void AIController::Bind(TypeBuilder<AIController>& t) {
    t.field("target", &AIController::target)
        .field("StoppingDistance", &AIController::StoppingDistance)
        .op("SetTarget", &AIController::SetTarget)
        .op("SetTargetPlayer", &AIController::SetTargetPlayer);
}

}  // namespace Orv
