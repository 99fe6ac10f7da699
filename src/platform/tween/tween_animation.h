#pragma once
// Authored tweens on objects, addressed by a string id: move, rotate, scale and
// fade (of a CanvasGroup, Image or Text on the object). Operations act on every
// tween of an object that carries the id.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Object;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
                  InBack, OutBack, InOutBack, OutBounce };
float Evaluate(Ease ease, float t);  // t in 0..1

class TweenAnimation : public Component {
public:
    enum class Kind { Move, LocalMove, Rotate, Scale, Fade, AnchorPos };

    std::string id;
    Kind kind = Kind::Scale;
    Vector3 from{0, 0, 0};  // Fade uses from.x and to.x
    Vector3 to{1, 1, 1};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool autoPlay = true;          // plays forward when enabled
    bool ignoreTimeScale = false;  // runs on unscaled time
    int loops = 1;                 // -1: for ever (yoyo not supported)
    EventList onComplete;          // reached the end going forward
    EventList onRewind;            // reached the start going backwards

    // This tween.
    void Restart();          // from the start, after its delay
    void PlayForward();
    void PlayBackwards();    // from where it is back to the start
    void Complete();         // jumps to the end
    void Kill();             // stops where it is
    bool IsPlaying() const { return playing_; }
    float position() const { return position_; }  // 0..duration

    // Every tween of `o` with `id`; returns how many.
    static int Restart(Object& o, std::string_view id);
    static int PlayBackwards(Object& o, std::string_view id);
    static int PlayForward(Object& o, std::string_view id);
    static int Complete(Object& o, std::string_view id);
    static int Kill(Object& o, std::string_view id);
    static int SetDelay(Object& o, std::string_view id, float seconds);

    static void Bind(TypeBuilder<TweenAnimation>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    template <class F>
    static int ForEachWithId(Object& o, std::string_view id, F&& act);
    float Progress() const;  // 0..1
    void Apply();
    void Finish();
    void Rewound();
    bool atEnd_ = false;  // reached the end going forward (for tweens of no duration)
    float position_ = 0;
    float waited_ = 0;
    int loopsDone_ = 0;
    bool playing_ = false;
    bool backwards_ = false;
};

void RegisterTweenTypes();

template <>
struct EnumValues<Ease> : EnumUpTo<Ease::OutBounce> {};
template <>
struct EnumValues<TweenAnimation::Kind> : EnumUpTo<TweenAnimation::Kind::AnchorPos> {};

}  // namespace engine
