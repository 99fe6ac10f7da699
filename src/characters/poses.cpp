/*
 * Start settles the pose number once and passes it to the animator's "pose" parameter, if the
 * object has an animator.
 */
#include "characters/poses.h"

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"

using namespace engine;

namespace {
constexpr int kPoseCount = 12;  // the last pose is only ever authored, never picked
}  // namespace

void poses::Start() {
    // The upper bound is exclusive, so a draw gives 1 to 11. An authored 12 passes both tests and
    // is kept; 13 is redrawn.
    if (pose <= 0) pose = Random::Range(1, kPoseCount);
    if (pose > kPoseCount) pose = Random::Range(1, kPoseCount);
    if (Animator* animator = gameObject().GetComponent<Animator>()) animator->SetInteger("pose", pose);
}

void poses::Bind(TypeBuilder<poses>& t) { t.field("pose", &poses::pose); }
