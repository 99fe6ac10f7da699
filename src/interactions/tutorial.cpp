/*
 * Each frame this lights up the part to touch and puts the pointer over it, or between two parts
 * when multipleTarget is set. World positions plus offsets are projected to the screen and handed
 * to PlaceMarkerAt. A missing target or camera leaves the pointer where it is and is logged
 * through ReportOnce.
 */
#include "interactions/tutorial.h"

#include "interactions/screen_marker.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/camera_rays.h"
#include "platform/render/camera.h"
#include "platform/render/touch_highlight.h"

using namespace engine;

void Tutorial_::Update() {
    // The part to touch: the single target, or where a drag starts.
    Transform* part = multipleTarget ? target_1.get() : singleTarget.get();
    // This comes before the canMove check, so the glow keeps up with target changes while the
    // pointer stands still.
    Highlight(part ? &part->gameObject() : nullptr);
    if (!canMove) return;
    const Camera* camera = Camera::main();
    if (multipleTarget) {
        timer_ += Time::deltaTime();
        if (!target_1 || !target_2) return ReportOnce(!target_1 ? "target_1" : "target_2");
        if (!camera) return ReportOnce("main camera");
        // Both ends are projected before blending, which makes the glide straight and even on the
        // screen whatever the depth of the two parts.
        const Vector3 a = WorldToScreenPointUnclipped(*camera, target_1->position() + offset_t1);
        const Vector3 b = WorldToScreenPointUnclipped(*camera, target_2->position() + offset_t2);
        // With Lerp_Speed 0.5 and 3 seconds on the timer, the input 1.5 folds back to 0.5,
        // halfway. A speed of 0 keeps the pointer on the first part.
        const float t = PingPong(timer_ * Lerp_Speed, 1.0f);  // 0 to 1 and back every 2 units
        PlaceAt(a + (b - a) * t);
    } else if (singleTarget) {
        if (!camera) return ReportOnce("main camera");
        PlaceAt(WorldToScreenPointUnclipped(*camera, singleTarget->position() + offset_t1));
    }
}

void Tutorial_::PlaceAt(const Vector3& screenPoint) { PlaceMarkerAt(gameObject(), screenPoint); }

void Tutorial_::Highlight(Object* part) {
    if (highlighted_.get() == part) return;
    if (Object* before = highlighted_.get()) SetTouchHighlight(*before, HighlightReason::Hint, false);
    highlighted_ = part;
    if (part) SetTouchHighlight(*part, HighlightReason::Hint, true);
}

void Tutorial_::ReportOnce(const char* what) {
    // One flag serves all the messages, so only the first missing item is logged.
    if (reported_) return;
    reported_ = true;
    Debug::LogError("Tutorial_ on " + gameObject().Path() + ": no " + what + " to point at");
}

void Tutorial_::Bind(TypeBuilder<Tutorial_>& t) {
    t.field("Lerp_Speed", &Tutorial_::Lerp_Speed)
        .field("canMove", &Tutorial_::canMove)
        .field("singleTarget", &Tutorial_::singleTarget)
        .field("multipleTarget", &Tutorial_::multipleTarget)
        .field("target_1", &Tutorial_::target_1)
        .field("target_2", &Tutorial_::target_2)
        .field("offset_t1", &Tutorial_::offset_t1)
        .field("offset_t2", &Tutorial_::offset_t2)
        .op<Transform*>("Target1", &Tutorial_::Target1)
        .op<Transform*>("Target2", &Tutorial_::Target2)
        .op<bool>("MoveStatus", &Tutorial_::MoveStatus);
}
