/*
 * Start draws the delay, collects the bodies below this object and makes them kinematic. Update
 * adds up frame time until the delay has passed, then turns the animator off and has SetSimulated
 * release the bodies. SetSimulated reaches only bones that Start has collected.
 */
#include "characters/rag_doll.h"

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

using namespace engine;

void RagDoll::Start() {
    time = Random::Range(1.0f, 4.0f);
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true))
        if (&body->gameObject() != &gameObject()) bones_.emplace_back(body);
    SetSimulated(false);
}

void RagDoll::Update() {
    counter += Time::deltaTime();
    if (counter <= time) return;
    if (Animator* animator = gameObject().GetComponent<Animator>()) animator->SetEnabled(false);
    // Without this test each later frame would zero the velocities again and hold back the fall.
    if (!simulated_) SetSimulated(true);
}

void RagDoll::SetSimulated(bool simulated) {
    simulated_ = simulated;
    for (const Handle<Rigidbody>& bone : bones_) {
        Rigidbody* body = bone.get();
        if (!body) continue;
        body->isKinematic = !simulated;
        body->useGravity = true;
        // A still start: nothing carried over from the animation flings a limb.
        body->velocity = Vector3(0);
        body->angularVelocity = Vector3(0);
        body->constraints = kFreezeRotation;
    }
}

void RagDoll::Bind(TypeBuilder<RagDoll>& t) { t.op("SetSimulated", &RagDoll::SetSimulated); }
