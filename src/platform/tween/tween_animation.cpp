/*
 * Eases a value between `from` and `to` over time and writes it to the object's transform, rect or
 * alpha. Update moves position_ by the frame's time, Progress turns it into 0..1, Evaluate bends
 * that by the ease and Apply writes the result. Reaching either end goes through Finish or
 * Rewound, which settle the state before they invoke their event. The static calls run the same
 * operations on the tweens of one object that carry an id.
 */
#include "platform/tween/tween_animation.h"

#include <cmath>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

constexpr float kBack = 1.70158f;  // the usual ~10% overshoot

// Four arcs of one parabola, each meeting the next at 1. At t = 1/2.75 the first gives 7.5625 /
// 7.5625 = 1 and the second 0.25 + 0.75 = 1; the last ends at 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    auto arc = [&](float centre, float floor) {
        const float x = t - centre / d;
        return n * x * x + floor;
    };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return arc(1.5f, 0.75f);
    if (t < 2.5f / d) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

float Cube(float x) { return x * x * x; }

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN reads as the start
    if (t >= 1) return 1;
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic: return Cube(t);
        case Ease::OutCubic: return 1 - Cube(u);
        case Ease::InOutCubic: return t < 0.5f ? 4 * Cube(t) : 1 - 4 * Cube(u);
        case Ease::InBack: return (kBack + 1) * Cube(t) - kBack * t * t;
        case Ease::OutBack: return 1 - (kBack + 1) * Cube(u) + kBack * u * u;
        // Both halves meet at 0.5: at t = 0.5, s is 1, the first gives (c + 1 - c) / 2 and the
        // second (-1 + 2) / 2.
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            const float s = 2 * t;
            return t < 0.5f ? s * s * ((c + 1) * s - c) / 2 : ((s - 2) * (s - 2) * ((c + 1) * (s - 2) + c) + 2) / 2;
        }
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;  // an authored number outside the list eases linearly
}

// --- Playback ---

void TweenAnimation::Restart() {
    // Applying at once shows the `from` value during the delay too, not only once the tween starts
    // to move.
    position_ = 0;
    waited_ = 0;
    loopsDone_ = 0;
    atEnd_ = false;
    backwards_ = false;
    playing_ = true;
    Apply();
}

// Keeps position_ and waited_, so a tween turned round halfway goes on from there and a delay
// already waited out is not repeated.
void TweenAnimation::PlayForward() {
    if (atEnd_) return;  // already at the end: nothing to play
    backwards_ = false;
    playing_ = true;
}

// Backwards runs from wherever it is, without a delay; from the start it only
// reports the rewind (on its next update), so a "close" after an instant
// "open" still closes.
void TweenAnimation::PlayBackwards() {
    backwards_ = true;
    playing_ = true;
}

void TweenAnimation::Complete() {
    if (atEnd_ && !playing_) return;  // completed already
    position_ = std::fmax(duration, 0.0f);
    Finish();
}

void TweenAnimation::Kill() { playing_ = false; }

void TweenAnimation::OnEnable() {
    if (autoPlay) Restart();
}

void TweenAnimation::Update() {
    if (!playing_) return;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (backwards_) {
        // Without a duration Progress reads atEnd_ alone, so it must be cleared before Rewound
        // applies, or `to` would stay.
        atEnd_ = false;
        position_ -= dt;
        if (position_ > 0) Apply();
        else Rewound();
        return;
    }
    // With delay 0.5, waited_ 0.48 and dt 0.05, waited_ becomes 0.53 and 0.03 is left to play.
    // waited_ then stays past the delay, so later loops do not wait again.
    if (waited_ < delay) {
        waited_ += dt;
        if (waited_ < delay) return;
        dt = waited_ - delay;  // the rest of this frame plays
    }
    position_ += dt;
    if (position_ < duration) {
        Apply();
        return;
    }
    ++loopsDone_;
    // With loops = 3 the first two passes wrap and the third finishes. The duration check keeps
    // zero out of fmod and lets a tween of no duration finish even when loops is negative.
    if (duration > 0 && (loops < 0 || loopsDone_ < loops)) {
        // The overshoot carries into the next pass: duration 1 and position_ 1.25 go on from 0.25.
        position_ = std::fmod(position_ - duration, duration);
        Apply();
        return;
    }
    position_ = std::fmax(duration, 0.0f);
    Finish();
}

// The event comes last, so an onComplete entry that restarts or reverses this tween is not undone
// by these assignments.
void TweenAnimation::Finish() {
    atEnd_ = true;
    backwards_ = false;
    playing_ = false;
    Apply();
    onComplete.Invoke();
}

void TweenAnimation::Rewound() {
    position_ = 0;
    playing_ = false;
    backwards_ = false;
    Apply();
    onRewind.Invoke();
}

float TweenAnimation::Progress() const {
    if (duration <= 0) return atEnd_ ? 1.0f : 0.0f;
    return Clamp01(position_ / duration);
}

void TweenAnimation::Apply() {
    const float e = Evaluate(ease, Progress());
    const Vector3 value = LerpUnclamped(from, to, e);  // back eases overshoot on purpose
    Transform& t = transform();
    switch (kind) {
        case Kind::Move: t.SetPosition(value); break;
        case Kind::LocalMove: t.SetLocalPosition(value); break;
        case Kind::Rotate: t.SetLocalEulerAngles(value); break;
        case Kind::Scale: t.SetLocalScale(value); break;
        case Kind::Fade:
            // A CanvasGroup wins over a Graphic. With neither, nothing is written, but the tween
            // still runs and invokes its events.
            if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->SetAlpha(value.x);
            else if (auto* graphic = gameObject().GetComponent<Graphic>()) graphic->color.a = Clamp01(value.x);
            break;
        case Kind::AnchorPos:
            if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(value.x, value.y);
            break;
    }
}

// --- By id ---

template <class F>
int TweenAnimation::ForEachWithId(Object& o, std::string_view wanted, F&& act) {
    int count = 0;
    // Snapshot: an onComplete entry may add or remove tweens on this object.
    std::vector<Handle<Component>> tweens;
    for (TweenAnimation* t : o.GetComponents<TweenAnimation>())
        if (t->id == wanted) tweens.emplace_back(t);
    // A handle that no longer resolves is skipped and not counted, so the result is the number of
    // tweens acted on.
    for (const Handle<Component>& h : tweens)
        if (auto* t = static_cast<TweenAnimation*>(h.get())) {
            act(*t);
            ++count;
        }
    return count;
}

int TweenAnimation::Restart(Object& o, std::string_view id) {
    return ForEachWithId(o, id, [](TweenAnimation& t) { t.Restart(); });
}
int TweenAnimation::PlayBackwards(Object& o, std::string_view id) {
    return ForEachWithId(o, id, [](TweenAnimation& t) { t.PlayBackwards(); });
}
int TweenAnimation::PlayForward(Object& o, std::string_view id) {
    return ForEachWithId(o, id, [](TweenAnimation& t) { t.PlayForward(); });
}
int TweenAnimation::Complete(Object& o, std::string_view id) {
    return ForEachWithId(o, id, [](TweenAnimation& t) { t.Complete(); });
}
int TweenAnimation::Kill(Object& o, std::string_view id) {
    return ForEachWithId(o, id, [](TweenAnimation& t) { t.Kill(); });
}
int TweenAnimation::SetDelay(Object& o, std::string_view id, float seconds) {
    // Update compares waited_ with the delay each frame, so a tween still waiting follows the new
    // value.
    return ForEachWithId(o, id, [seconds](TweenAnimation& t) { t.delay = seconds; });
}

void TweenAnimation::Bind(TypeBuilder<TweenAnimation>& t) {
    t.field("id", &TweenAnimation::id)
        .field("kind", &TweenAnimation::kind)
        .field("from", &TweenAnimation::from)
        .field("to", &TweenAnimation::to)
        .field("duration", &TweenAnimation::duration)
        .field("delay", &TweenAnimation::delay)
        .field("ease", &TweenAnimation::ease)
        .field("autoPlay", &TweenAnimation::autoPlay)
        .field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .field("loops", &TweenAnimation::loops)
        .field("onComplete", &TweenAnimation::onComplete)
        .field("onRewind", &TweenAnimation::onRewind)
        .op("Restart", &TweenAnimation::Restart)
        .op("PlayForward", &TweenAnimation::PlayForward)
        .op("PlayBackwards", &TweenAnimation::PlayBackwards)
        .op("Complete", &TweenAnimation::Complete)
        .op("Kill", &TweenAnimation::Kill);
}

void RegisterTweenTypes() { Registry::Global().Add<TweenAnimation>("TweenAnimation"); }

}  // namespace engine
