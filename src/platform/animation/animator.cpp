/*
 * Plays a controller's states on a hierarchy of bones. An evaluation picks a transition, moves the
 * play heads on, works out the root bone's travel, blends one or two clips into a pose and writes
 * it, then hands the travel over. At most two states play at once: current_, and next_ while
 * fading_ is set. Play times grow without wrapping, and the code that reads them folds them into
 * the clip, which is how laps can be counted for events and root motion. Parameters live in maps
 * by name and outlast a change of controller.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/transform_search.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {

// Returns 0 or false for a name that was never set, and does not insert it, so const getters can
// use it.
template <class Map>
auto Lookup(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(std::string(name));
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// A state loops or holds its clip's last frame by its own setting.
float ClipTimeOf(const AnimatorState& s, float playTime) {
    const float length = s.clip->length;
    // With a length of 2 and a play time of 5, a looping state reads the clip at 1 and a holding
    // one at 2. The state must have a clip.
    return s.loop ? Repeat(playTime, length) : Clamp(playTime, 0.0f, length);
}

}  // namespace

void SendAnimationEvent(Object& object, const AnimationEvent& e) {
    // Handles are gathered first because a called operation may add or destroy components, which
    // would upset a walk over the live list.
    std::vector<Handle<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled() || !c->type()) continue;
        // The argument kind is part of the look-up: an event with a string finds only an operation
        // taking a string, and one without finds only an operation taking nothing.
        const OperationInfo* op = e.stringParameter ? c->type()->FindOperation(e.function, ArgKind::String)
                                                    : c->type()->FindOperation(e.function, ArgKind::None);
        if (!op) continue;
        Argument arg;
        if (e.stringParameter) arg.value = *e.stringParameter;
        Engine::Current().world().Guarded(*c, "animation event", [&] { op->Call(*c, arg); });
    }
}

void SendAnimationEventsPassed(Object& object, const AnimationClip& clip, bool loop, float from, float to) {
    if (clip.events.empty() || to <= from) return;
    // Laps of a looping clip included.
    const float length = clip.length;
    const int firstLap = static_cast<int>(std::floor(from / length));
    // A clip that does not loop has only lap 0, so once from has reached the length, firstLap is
    // past lastLap and nothing is sent.
    const int lastLap = loop ? static_cast<int>(std::floor(to / length)) : 0;
    for (int lap = firstLap; lap <= lastLap; ++lap)
        for (const AnimationEvent& e : clip.events) {
            const float at = static_cast<float>(lap) * length + e.time;
            // The range leaves out from and includes to, so an event right on the border of two
            // steps is sent once. With length 2 and an event at 0.5, going from 1.8 to 2.6 tests
            // 0.5 and 2.5, and only the second is sent.
            if (at > from && at <= to) SendAnimationEvent(object, e);
        }
}

void Animator::SetFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
    // Forgets the damping speed, so a later damped call starts from rest at the value set here.
    floatVelocities_.erase(std::string(name));
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const std::string key(name);
    // A reference into the map: SmoothDamp updates the speed in place and the next call for this
    // name carries on with it. A new name starts at speed 0 and value 0.
    float& v = floatVelocities_[key];
    floats_[key] = SmoothDamp(Lookup(floats_, name), value, v, dampTime, kInfinity, deltaTime);
}

float Animator::GetFloat(std::string_view name) const { return Lookup(floats_, name); }
int Animator::GetInteger(std::string_view name) const { return Lookup(ints_, name); }
bool Animator::GetBool(std::string_view name) const { return Lookup(bools_, name); }

void Animator::OnEnable() { AnimationSystem::Install(Engine::Current()).Add(*this); }

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Of(Engine::Current())) system->Remove(*this);
}

// Returns nullptr when no controller is bound or the index is out of range, as with the -1 of a
// fresh Playing. Callers take that as nothing being played.
const AnimatorState* Animator::StateOf(const Playing& p) const {
    if (!bound_ || p.state < 0 || p.state >= static_cast<int>(bound_->states.size())) return nullptr;
    return &bound_->states[static_cast<std::size_t>(p.state)];
}

// Parameters the game has not set yet start at the controller's defaults.
void Animator::BindController() {
    // Kept as a plain pointer and compared with runtimeAnimatorController in Evaluate and
    // CrossFade; a difference there is what triggers a new binding.
    bound_ = runtimeAnimatorController.get();
    current_ = next_ = Playing{};
    fading_ = false;
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters) {
        switch (p.type) {
            // try_emplace leaves an existing entry alone, so values set before the binding, or
            // kept from an earlier controller, win over the defaults.
            case AnimatorParameterType::Float: floats_.try_emplace(p.name, p.defaultValue); break;
            case AnimatorParameterType::Int: ints_.try_emplace(p.name, static_cast<int>(p.defaultValue)); break;
            case AnimatorParameterType::Bool: bools_.try_emplace(p.name, p.defaultValue != 0); break;
            case AnimatorParameterType::Trigger:
                if (p.defaultValue != 0) triggers_.insert(p.name);
                break;
        }
    }
    Enter(current_, bound_->FindState(bound_->defaultState));
}

void Animator::Enter(Playing& p, int state) {
    p = Playing{state, 0};
    // The state's bools are written before the enter hooks run, so a hook already reads the new
    // values.
    if (const AnimatorState* s = StateOf(p))
        for (const auto& [name, value] : s->setOnEnter) bools_[name] = value;
    Notify(p, &StateMachineBehaviour::OnStateEnter);
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (const AnimatorState* s = StateOf(p)) {
        info.name = s->name;
        info.length = s->clip ? s->clip->length : 0;
        // Not wrapped: 3 seconds into a clip of 2 gives 1.5. Without a clip both length and
        // normalized time are 0, which also avoids dividing by zero.
        info.normalizedTime = info.length > 0 ? p.time / info.length : 0;
    }
    return info;
}

void Animator::Notify(const Playing& p, StateHook hook) {
    if (!bound_) return;
    const StateBehaviours& list = bound_->BehavioursOf(p.state);
    if (list.empty()) return;
    // Taken once before the loop, so all behaviours in the list get the same info even if one of
    // them changes the state.
    const AnimatorStateInfo info = InfoOf(p);
    // The list is the asset's; a hook that changes states cannot change it.
    for (const auto& behaviour : list) ((*behaviour).*hook)(*this, info, 0);
}

void Animator::CrossFade(std::string_view state, float seconds, int /*layer*/) {
    // Binding here lets a fade be asked for before the first evaluation. Otherwise the state would
    // be searched in the old controller, or in none.
    if (bound_ != runtimeAnimatorController.get()) BindController();
    const int index = bound_ ? bound_->FindState(std::string(state)) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator.CrossFade: no state named " + std::string(state) + " on " + gameObject().name());
        return;
    }
    if (seconds <= 0) {
        Notify(current_, &StateMachineBehaviour::OnStateExit);
        if (fading_) Notify(next_, &StateMachineBehaviour::OnStateExit);
        fading_ = false;
        Enter(current_, index);
        return;
    }
    // Only the target of a running fade is skipped. Outside a fade, asking for the state that is
    // playing starts it again from 0 in next_ and blends into it.
    if (fading_ && next_.state == index) return;  // already on its way there
    Notify(current_, &StateMachineBehaviour::OnStateExit);
    if (fading_) current_ = next_;  // a new fade starts from where the last one was heading
    Enter(next_, index);
    fadeElapsed_ = 0;
    fadeDuration_ = seconds;
    fading_ = true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const { return InfoOf(current_); }

bool Animator::IsInTransition(int /*layer*/) const { return fading_; }

float Animator::transitionWeight() const {
    return fading_ && fadeDuration_ > 0 ? Clamp01(fadeElapsed_ / fadeDuration_) : 0.0f;
}

// Tests the exit time first, then the conditions, all of which must hold; a transition with no
// conditions passes on its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) {
    const AnimatorState* from = StateOf(current_);
    // exitTime is a share of the clip, and a negative one means there is none. With 0.75 and a
    // length of 2, the transition waits for play time 1.5. Play time does not wrap, so in a
    // looping state the wait is over for good after that. A state without a clip does not wait.
    if (t.exitTime >= 0 && from && from->clip && current_.time < t.exitTime * from->clip->length) return false;
    for (const AnimatorCondition& c : t.conditions) {
        // A float of this name goes before an int, and a name in neither map counts as 0.
        const float f = floats_.count(c.parameter) ? GetFloat(c.parameter) : static_cast<float>(GetInteger(c.parameter));
        const bool on = GetBool(c.parameter) || IsTriggerSet(c.parameter);
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = on; break;
            case ConditionMode::IfNot: holds = !on; break;
            case ConditionMode::Greater: holds = f > c.threshold; break;
            case ConditionMode::Less: holds = f < c.threshold; break;
            case ConditionMode::Equals: holds = f == c.threshold; break;
            case ConditionMode::NotEqual: holds = f != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// The first transition out of the current state (its own, then "Any") whose
// conditions hold starts; the triggers it tested are used up.
void Animator::TakeTransitions() {
    if (fading_ || !bound_) return;
    const AnimatorState* now = StateOf(current_);
    for (const bool any : {false, true})
        for (const AnimatorTransition& t : bound_->transitions) {
            // The first pass takes transitions from the current state, the second those from
            // "Any". The second skips those leading to the current state, which would otherwise
            // restart for as long as the conditions hold. Within a pass, the controller's list
            // order decides.
            if (any ? (t.from != "Any" || (now && t.to == now->name)) : (!now || t.from != now->name)) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are used up before the fade begins, so one set again by an enter hook
            // survives for a later evaluation. Names that are not triggers are simply not found.
            for (const AnimatorCondition& c : t.conditions) triggers_.erase(c.parameter);
            CrossFade(t.to, t.duration);
            return;
        }
}

void Animator::Advance(Playing& p, float seconds, bool fireEvents) {
    const AnimatorState* s = StateOf(p);
    if (!s) return;
    const float from = p.time;
    p.time += seconds * s->speed;
    // The play head has already moved on at this point; fireEvents holds back only the events.
    // Standing still or a negative step sends none.
    if (!fireEvents || !s->clip || s->clip->events.empty() || seconds <= 0) return;
    SendAnimationEventsPassed(gameObject(), *s->clip, s->loop, from, p.time);
}

// Found once by name and kept; a name no bone has is remembered as missing,
// so a clip naming one costs no search each frame.
Animator::Bone* Animator::BoneNamed(const std::string& name) const {
    // The cache is mutable so that const look-ups can fill it. Pointers to its entries stay valid
    // as more names are added, because unordered_map does not move its elements.
    auto [it, fresh] = bones_.try_emplace(name);
    Bone& bone = it->second;
    // An empty id marks a name that was searched without success and is not searched again. An id
    // whose object is gone causes a new search.
    if (fresh || (bone.object.id() != SlotId{} && !bone.object)) {  // new, or its bone was destroyed
        Transform* named = FindDescendant(transform(), name);
        Object* found = named ? &named->gameObject() : nullptr;
        // The rest pose is the local pose the bone has when it is found. WritePose looks a bone up
        // before writing to it, so a first search reads the pose from before this animator touched
        // it.
        bone = found ? Bone{Handle<Object>(found), BonePose{found->transform().localPosition(),
                                                            found->transform().localRotation()}}
                     : Bone{};
    }
    return bone.object ? &bone : nullptr;
}

Transform* Animator::FindBone(const std::string& name) const {
    Bone* b = BoneNamed(name);
    return b ? &b->object->transform() : nullptr;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const { return FindBone(std::string(HumanBoneName(bone))); }

// The root bone's travel between two play times; laps of a looping clip add
// the travel of a whole cycle.
Vector3 Animator::RootTravel(const Playing& p, float from, float to) const {
    const AnimatorState* s = StateOf(p);
    if (!s || !s->clip) return Vector3(0);
    const AnimationClip& clip = *s->clip;
    const AnimationClip::Track* track = clip.FindTrack(rootBone);
    if (!track || track->position.empty()) return Vector3(0);
    const auto at = [&](float playTime) {
        const float t = ClipTimeOf(*s, playTime);
        Vector3 v = AnimationClip::Sample(*track, t, BonePose{}).position;
        if (s->loop) {
            // Adds one cycle's travel per finished lap, so the position keeps growing across the
            // loop point. With keys at z 0 and 3 over a length of 2, going from 1.5 to 2.5 gives
            // 0.75 + 3 - 2.25 = 1.5; without the added cycle it would give -1.5.
            const Vector3 cycle = track->position.back().value - track->position.front().value;
            v += cycle * std::floor(playTime / clip.length);
        }
        return v;
    };
    Vector3 travel = at(to) - at(from);
    travel.y = 0;
    return travel;
}

// Blends the current state with the one faded to; bones a clip leaves alone
// keep their rest pose. The root bone stays over its start: its horizontal
// travel is the root motion.
void Animator::WritePose() {
    const float w = transitionWeight();
    std::unordered_map<std::string, BonePose>& pose = pose_;  // kept between frames for its buckets
    pose.clear();
    const auto layer = [&](const Playing& p, float weight) {
        const AnimatorState* s = StateOf(p);
        if (!s || !s->clip || weight <= 0) return;
        const float t = ClipTimeOf(*s, p.time);
        for (const AnimationClip::Track& track : s->clip->tracks) {
            Bone* bone = BoneNamed(track.bone);
            if (!bone) continue;
            BonePose sampled = AnimationClip::Sample(track, t, bone->rest);
            if (track.bone == rootBone && !track.position.empty()) {
                // Pins x and z to the first key, since that travel leaves through RootTravel and
                // would otherwise be applied twice. Height is still animated in the pose.
                sampled.position.x = track.position.front().value.x;
                sampled.position.z = track.position.front().value.z;
            }
            // A bone starts from its rest pose the first time a layer touches it, and each layer
            // then pulls it towards its sample. The current state has weight 1 and replaces the
            // rest. With heights 1 and 3 and a fade weight of 0.25, the result is 1.5.
            auto it = pose.try_emplace(track.bone, bone->rest).first;
            it->second.position = LerpUnclamped(it->second.position, sampled.position, weight);
            it->second.rotation = SlerpUnclamped(it->second.rotation, sampled.rotation, weight);
        }
    };
    layer(current_, 1);
    if (fading_) layer(next_, w);
    // Bones are written only after both layers are blended. Each name here came from a bone that
    // BoneNamed found, so its entry in bones_ has an object.
    for (const auto& [name, p] : pose) {
        Transform& t = bones_[name].object->transform();
        t.SetLocalPosition(p.position);
        t.SetLocalRotation(p.rotation);
    }
}

void Animator::HandOverRootMotion() {
    Transform* root = FindBone(rootBone);
    // The travel was measured in the space of the root bone's parent, so that parent turns it into
    // world space. This animator's transform stands in when there is no such bone or parent.
    const Transform* space = root && root->parent() ? root->parent() : &transform();
    deltaPosition_ = space->TransformDirection(rootTravel_);
    // RootTravel has already cleared y, but a tilted parent can turn horizontal travel into height
    // again.
    deltaPosition_.y = 0;
    for (const auto& c : gameObject().components())
        if (auto* handler = dynamic_cast<AnimatorMoveHandler*>(c.get()); handler && c->isActiveAndEnabled()) {
            // Only the first enabled handler is called, and applyRootMotion is then not looked at.
            // The handler can read the new deltaPosition, which was set above.
            handler->OnAnimatorMove();
            return;
        }
    if (applyRootMotion) transform().Translate(deltaPosition_);
}

void Animator::Evaluate(float deltaTime) {
    if (bound_ != runtimeAnimatorController.get()) BindController();
    rootTravel_ = Vector3(0);
    if (bound_) {
        TakeTransitions();
        const float seconds = deltaTime * speed;
        const float w = transitionWeight();
        // Read after TakeTransitions, which may have started a state at 0, and before Advance
        // moves the times. RootTravel needs both ends of the step.
        const float fromA = current_.time, fromB = next_.time;
        // During a fade, only the state with the larger share sends events, so two similar clips
        // do not both send theirs. From a weight of 0.5 on, that is next_.
        Advance(current_, seconds, !fading_ || w < 0.5f);
        if (fading_) {
            Advance(next_, seconds, w >= 0.5f);
            // Counts seconds already scaled by speed, so slower playback also stretches the fade.
            fadeElapsed_ += seconds;
        }
        const float blend = transitionWeight();
        // The two travels are mixed by the weight after the step, the same one WritePose uses. At
        // 0.25 the current state gives 0.75 of its travel and next_ gives 0.25.
        rootTravel_ = RootTravel(current_, fromA, current_.time) * (fading_ ? 1 - blend : 1.0f);
        if (fading_) rootTravel_ += RootTravel(next_, fromB, next_.time) * blend;
        WritePose();
        // Update hooks run after the bones are written, so a behaviour sees this evaluation's
        // pose.
        Notify(current_, &StateMachineBehaviour::OnStateUpdate);
        if (fading_) Notify(next_, &StateMachineBehaviour::OnStateUpdate);
        if (fading_ && fadeElapsed_ >= fadeDuration_) {
            fading_ = false;
            Notify(current_, &StateMachineBehaviour::OnStateExit);
            // next_ moves over with its play time, so its clip carries on from where it was
            // instead of starting again.
            current_ = next_;
        }
    }
    // Also runs without a controller, with zero travel, so a move handler is still called in each
    // evaluation.
    HandOverRootMotion();
}

// Registers only the settings; parameters, play state and the bone cache are built up while
// running.
void Animator::Bind(TypeBuilder<Animator>& t) {
    t.field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .field("rootBone", &Animator::rootBone);
}

}  // namespace engine
