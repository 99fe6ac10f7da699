#pragma once
// The animation controller of a character: named parameters (floats, ints,
// bools, triggers) that game code sets and the controller asset's transitions
// read; the state being played and cross-fades between states; the pose it
// writes to the bone objects under it; root motion; humanoid bone look-up.
//
// Animators are evaluated once a frame, after Update and the timed routines
// and before LateUpdate (FramePhase::Animation). Each evaluation takes the
// transitions whose conditions hold, advances the states, writes the bones,
// fires the clips' events and the states' behaviours (enter, update, exit), then hands the root motion over: to the
// OnAnimatorMove of a component on the same object that implements
// AnimatorMoveHandler, or else (with applyRootMotion) to its own transform.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/animation/animator_controller.h"
#include "platform/animation/humanoid.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

// A component that takes the root motion over (the character's own velocity rules).
class AnimatorMoveHandler {
public:
    virtual ~AnimatorMoveHandler() = default;
    virtual void OnAnimatorMove() = 0;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // play time / clip length; past 1 once a clip has played through
    float length = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

// Calls the event's function on every live component of `object` that
// registers it (with no argument, or with the event's string).
void SendAnimationEvent(Object& object, const AnimationEvent& e);
// Sends every event of `clip` whose time the play head passed going from
// `from` to `to` seconds of play time.
void SendAnimationEventsPassed(Object& object, const AnimationClip& clip, bool loop, float from, float to);

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    bool applyRootMotion = false;
    float speed = 1.0f;
    std::string rootBone = "Hips";  // the bone whose horizontal travel is the root motion

    void SetFloat(std::string_view name, float value);
    // Eases towards `value` (critically damped over about `dampTime` seconds).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
    void ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
    bool IsTriggerSet(std::string_view name) const { return triggers_.count(std::string(name)) != 0; }

    // Cross-fades from what plays now to the named state over `seconds`
    // (0: at once). A fade to the state already faded to goes on as it was;
    // an unknown state is a warning and changes nothing.
    void CrossFade(std::string_view state, float seconds, int layer = 0);
    void Play(std::string_view state, int layer = 0) { CrossFade(state, 0, layer); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Share of the state faded to, 0..1 (0 when not in a transition).
    float transitionWeight() const;

    // The root bone's horizontal travel in the last evaluation, in world space.
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return Quaternion(1, 0, 0, 0); }

    // The named bone object under this animator, or nullptr.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    Transform* FindBone(const std::string& name) const;

    // One evaluation over `deltaTime` seconds of game time (the animation phase calls it).
    void Evaluate(float deltaTime);

    static void Bind(TypeBuilder<Animator>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;  // play time in seconds
    };
    struct Bone {
        Handle<Object> object;  // empty: no bone of that name (looked for once)
        BonePose rest;
    };

    using StateHook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);

    const AnimatorState* StateOf(const Playing& p) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    void Notify(const Playing& p, StateHook hook);
    void BindController();
    void Enter(Playing& p, int state);
    void TakeTransitions();
    bool ConditionsHold(const AnimatorTransition& t);
    void Advance(Playing& p, float seconds, bool fireEvents);
    void WritePose();
    Vector3 RootTravel(const Playing& p, float from, float to) const;
    Bone* BoneNamed(const std::string& name) const;
    void HandOverRootMotion();

    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, float> floatVelocities_;
    std::unordered_map<std::string, int> ints_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_set<std::string> triggers_;

    const AnimatorController* bound_ = nullptr;
    Playing current_, next_;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    bool fading_ = false;
    Vector3 rootTravel_{0, 0, 0};  // this evaluation, in the root bone's parent space
    Vector3 deltaPosition_{0, 0, 0};
    mutable std::unordered_map<std::string, Bone> bones_;
    std::unordered_map<std::string, BonePose> pose_;  // the pose being blended
};

}  // namespace engine
