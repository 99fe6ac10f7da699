/*
 * Reads five kinds of timeline track from JSON and plays them on the objects they are bound to.
 * The readers turn a clip or marker list into a track, and the track's CreateMixer makes a mixer
 * that holds what changes during playback. The director calls Evaluate with the new and previous
 * times, the bound object and a jump flag, and Stop when playback ends. Mixers keep a plain
 * reference to their track, so the track has to outlive them. Signals and animation events depend
 * on the span between the two times; poses, activation and camera shots follow the current time.
 */
#include "platform/timeline/builtin_tracks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/timeline/playable_director.h"

namespace engine {

using nlohmann::json;

namespace {

// Pairs the placement of a clip on the timeline with the data of one track kind, so that ReadClips
// can serve tracks with different clip fields.
template <class Clip>
struct Timed {
    ClipTiming timing;
    Clip clip;
};

// Reads the "clips" list of a track with `read` for each clip's own fields.
template <class Clip, class Read>
std::vector<Timed<Clip>> ReadClips(const json& track, const TrackReader& reader, Read read) {
    std::vector<Timed<Clip>> clips;
    reader.Clips(track, [&](const json& c, const TrackReader& at, const ClipTiming& timing) {
        Timed<Clip> timed{timing, {}};
        // A clip whose own fields are refused by `read` is left out, and the rest of the track
        // still loads.
        if (read(c, at, timed.clip)) clips.push_back(std::move(timed));
    });
    return clips;
}

// Searches depth first and does not test the root itself. The first match wins: with children A
// (holding a "Hand") and then "Hand", the one inside A is returned, because A's whole subtree is
// searched before its sibling.
Transform* FindNamed(const Transform& root, const std::string& name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        Transform& child = root.GetChild(i);
        if (child.gameObject().name() == name) return &child;
        if (Transform* deeper = FindNamed(child, name)) return deeper;
    }
    return nullptr;
}

// Blends `to` over `from` with weight w (1: `to` as it is).
BonePose Blend(const BonePose& from, const BonePose& to, float w) {
    // Returning early gives `to` exactly, and keeps a summed weight slightly above 1 from
    // overshooting the target in the unclamped interpolation.
    if (w >= 1) return to;
    return {LerpUnclamped(from.position, to.position, w), Slerp(from.rotation, to.rotation, w)};
}

BonePose LocalPose(const Transform& t) { return {t.localPosition(), t.localRotation()}; }
void SetLocalPose(Transform& t, const BonePose& p) {
    t.SetLocalPosition(p.position);
    t.SetLocalRotation(p.rotation);
}

// ---- Animation ------------------------------------------------------------

struct AnimationClipRef {
    std::shared_ptr<AnimationClip> clip;
};

class AnimationTrack final : public TimelineTrack {
public:
    std::vector<Timed<AnimationClipRef>> clips;
    std::unique_ptr<TrackMixer> CreateMixer() const override;
};

// Gathers a weighted pose for each bone from the clips under the play head, then writes each bone
// once. Writing after the loop means that every clip starts from the pose the bones had before
// this frame's blend.
class AnimationMixer final : public TrackMixer {
public:
    explicit AnimationMixer(const AnimationTrack& track) : track_(track) {}

    void Evaluate(const TrackFrame& frame) override {
        if (!frame.binding) return;
        // The clips under the play head, at most the two of a cross-fade.
        std::unordered_map<std::string, std::pair<BonePose, float>> blended;  // bone: pose, weight so far
        for (const auto& [timing, ref] : track_.clips) {
            const float w = timing.Weight(frame.time);
            if (w <= 0 || !ref.clip) continue;
            const AnimationClip& clip = *ref.clip;
            const float local = ClipTime(clip, timing.LocalTime(frame.time));
            for (const AnimationClip::Track& t : clip.tracks) {
                Transform* bone = Bone(*frame.binding, t.bone);
                if (!bone) continue;
                // The entry is made by the first clip that moves this bone, with weight 0; later
                // clips find it and keep adding to it.
                auto [it, fresh] = blended.try_emplace(t.bone, LocalPose(*bone), 0.0f);
                const BonePose sampled = AnimationClip::Sample(t, local, it->second.first);
                // Dividing by the running total gives a weighted mean without a second pass. With
                // weights 0.25 and 0.75, the first clip blends at 0.25 / 0.25 = 1 and replaces the
                // starting pose, then the second blends at 0.75 / 1 = 0.75, leaving a quarter of
                // the first.
                const float total = it->second.second + w;
                it->second = {Blend(it->second.first, sampled, w / total), total};
                (void)fresh;
            }
            // Events need a span that was really played through, so a jump sends none, nor does a
            // frame whose previous time lay outside the clip. The local times are passed
            // unwrapped, together with the loop flag.
            if (!frame.jumped && timing.Contains(frame.previousTime))
                SendAnimationEventsPassed(*frame.binding, clip, clip.loop,
                                          static_cast<float>(timing.LocalTime(frame.previousTime)),
                                          static_cast<float>(timing.LocalTime(frame.time)));
        }
        for (auto& [name, poseAndWeight] : blended) {
            Transform* bone = Bone(*frame.binding, name);
            // The summed weight decides how far the bone leaves its present pose: a lone clip
            // fading in at 0.3 moves it 30% of the way, and a full cross-fade adding up to 1
            // replaces it.
            if (bone) SetLocalPose(*bone, Blend(LocalPose(*bone), poseAndWeight.first, poseAndWeight.second));
        }
    }

private:
    // Maps time within the timeline clip to time within the animation. For an animation 2 s long,
    // local time 5 s gives 1 s when it loops and 2 s, the last pose, when it does not.
    static float ClipTime(const AnimationClip& clip, double local) {
        const float t = static_cast<float>(local);
        return clip.loop ? Repeat(t, clip.length) : Clamp(t, 0.0f, clip.length);
    }
    // Finds a bone once per name and remembers the result, since Evaluate asks for each bone every
    // frame. The cache belongs to one binding and is emptied when another object is bound.
    Transform* Bone(Object& binding, const std::string& name) {
        if (binding_ != &binding) {
            bones_.clear();
            binding_ = &binding;
        }
        auto it = bones_.find(name);
        if (it == bones_.end()) {
            const auto* animator = binding.GetComponent<Animator>();
            // With an Animator the lookup is left to it; otherwise the object's descendants are
            // searched by name. A miss is stored as well, so a name without a bone is not searched
            // for again under the same binding.
            Transform* t = animator ? animator->FindBone(name) : FindNamed(binding.transform(), name);
            it = bones_.emplace(name, Handle<Transform>(t)).first;
        }
        // The cache holds handles rather than pointers, so a bone destroyed since the lookup comes
        // back as null, which both callers check.
        return it->second.get();
    }

    const AnimationTrack& track_;
    const Object* binding_ = nullptr;
    std::unordered_map<std::string, Handle<Transform>> bones_;
};

std::unique_ptr<TrackMixer> AnimationTrack::CreateMixer() const { return std::make_unique<AnimationMixer>(*this); }

std::unique_ptr<TimelineTrack> ReadAnimationTrack(const json& j, const TrackReader& reader) {
    auto track = std::make_unique<AnimationTrack>();
    track->clips = ReadClips<AnimationClipRef>(j, reader, [](const json& c, const TrackReader& at, AnimationClipRef& ref) {
        if (!c.contains("clip") || !c["clip"].is_string()) {
            at.Error("clip: expected the path of an animation clip");
            return false;
        }
        std::string error;
        ref.clip = at.store->Load<AnimationClip>(c["clip"].get<std::string>(), error);
        if (!ref.clip) at.Error(error);
        // A clip that failed to load has been reported by now and is dropped, so it takes no part
        // in blending.
        return ref.clip != nullptr;
    });
    return track;
}

// ---- Activation -----------------------------------------------------------

enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

class ActivationTrack final : public TimelineTrack {
public:
    std::vector<ClipTiming> clips;
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;
    std::unique_ptr<TrackMixer> CreateMixer() const override;
};

// Makes the bound object's active state follow the clips: active inside one, inactive in the gaps
// between them and before the first.
class ActivationMixer final : public TrackMixer {
public:
    explicit ActivationMixer(const ActivationTrack& track) : track_(track) {}
    void Evaluate(const TrackFrame& frame) override {
        if (!frame.binding) return;
        // Taken before the first SetActive below, so that Revert restores the state from before
        // the timeline touched the object. Later frames must not overwrite it, hence the test.
        if (!before_) before_ = frame.binding->activeSelf();
        const bool inClip = std::any_of(track_.clips.begin(), track_.clips.end(),
                                        [&](const ClipTiming& c) { return c.Contains(frame.time); });
        // SetActive is called only on a change, so a frame that stays inside or outside the clips
        // leaves the object alone.
        if (frame.binding->activeSelf() != inClip) frame.binding->SetActive(inClip);
    }
    void Stop(Object* binding) override {
        if (!binding) return;
        switch (track_.postPlayback) {
            case PostPlayback::LeaveAsIs: break;
            case PostPlayback::Active: binding->SetActive(true); break;
            case PostPlayback::Inactive: binding->SetActive(false); break;
            case PostPlayback::Revert:
                // Empty when no frame was evaluated with a bound object; there is then nothing to
                // restore.
                if (before_) binding->SetActive(*before_);
                break;
        }
        // Forgetting the state lets the next playback record a new one, as the object may have
        // been switched in between.
        before_.reset();
    }

private:
    const ActivationTrack& track_;
    std::optional<bool> before_;
};

std::unique_ptr<TrackMixer> ActivationTrack::CreateMixer() const { return std::make_unique<ActivationMixer>(*this); }

std::unique_ptr<TimelineTrack> ReadActivationTrack(const json& j, const TrackReader& reader) {
    auto track = std::make_unique<ActivationTrack>();
    // Activation clips carry no fields of their own, so the bool is a filler and just the timings
    // are kept.
    for (auto& timed : ReadClips<bool>(j, reader, [](const json&, const TrackReader&, bool&) { return true; }))
        track->clips.push_back(timed.timing);
    if (j.contains("postPlayback")) {
        static const std::pair<const char*, PostPlayback> kinds[] = {{"LeaveAsIs", PostPlayback::LeaveAsIs},
                                                                    {"Active", PostPlayback::Active},
                                                                    {"Inactive", PostPlayback::Inactive},
                                                                    {"Revert", PostPlayback::Revert}};
        // A value that is not a string matches no entry, so it gives the same error as an unknown
        // name, and the track keeps LeaveAsIs.
        const auto* found = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) {
            return j["postPlayback"].is_string() && j["postPlayback"].get<std::string>() == k.first;
        });
        if (found == std::end(kinds)) reader.Error("postPlayback: expected LeaveAsIs, Active, Inactive or Revert");
        else track->postPlayback = found->second;
    }
    return track;
}

// ---- Transform ------------------------------------------------------------

class TransformTrack final : public TimelineTrack {
public:
    std::vector<Timed<AnimationClip::Track>> clips;
    std::unique_ptr<TrackMixer> CreateMixer() const override;
};

// Lays each clip's curves over the object's local pose in track order. It keeps no state between
// frames and needs no Stop of its own.
class TransformMixer final : public TrackMixer {
public:
    explicit TransformMixer(const TransformTrack& track) : track_(track) {}
    void Evaluate(const TrackFrame& frame) override {
        if (!frame.binding) return;
        Transform& t = frame.binding->transform();
        for (const auto& [timing, curves] : track_.clips) {
            const float w = timing.Weight(frame.time);
            if (w <= 0) continue;
            // Read again for every clip, so a later clip blends over the result of the one before
            // it.
            const BonePose now = LocalPose(t);
            SetLocalPose(t, Blend(now, AnimationClip::Sample(curves, static_cast<float>(timing.LocalTime(frame.time)), now), w));
        }
    }

private:
    const TransformTrack& track_;
};

std::unique_ptr<TrackMixer> TransformTrack::CreateMixer() const { return std::make_unique<TransformMixer>(*this); }

// Appends the keys under `key` to `out`. A missing key is valid and leaves `out` empty, so a clip
// may have position curves without rotation or the reverse. On failure `out` may hold the keys
// before the bad one, and the caller drops the clip.
bool ReadKeys(const json& c, const char* key, const TrackReader& at, std::vector<std::pair<float, Vector3>>& out) {
    if (!c.contains(key)) return true;
    const json& list = c[key];
    if (!list.is_array()) {
        at.Error(std::string(key) + ": expected a list of keys [time, x, y, z]");
        return false;
    }
    for (const json& k : list) {
        const bool ok = k.is_array() && k.size() == 4 &&
                        std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); });
        // Testing `ok` first keeps the number conversion away from malformed keys. Equal times
        // pass, going back does not: times 0, 1, 1 are accepted, while 0, 2, 1 is refused at the
        // third key.
        if (!ok || (!out.empty() && k[0].get<float>() < out.back().first)) {
            at.Error(std::string(key) + ": expected keys [time, x, y, z] in time order");
            return false;
        }
        out.emplace_back(k[0].get<float>(), Vector3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>()));
    }
    return true;
}

std::unique_ptr<TimelineTrack> ReadTransformTrack(const json& j, const TrackReader& reader) {
    auto track = std::make_unique<TransformTrack>();
    track->clips = ReadClips<AnimationClip::Track>(j, reader, [](const json& c, const TrackReader& at, AnimationClip::Track& curves) {
        std::vector<std::pair<float, Vector3>> position, rotation;
        if (!ReadKeys(c, "position", at, position) || !ReadKeys(c, "rotation", at, rotation)) return false;
        for (const auto& [time, v] : position) curves.position.push_back({time, v});
        // Rotation keys are written as three angles and converted here, once, so sampling works on
        // rotations.
        for (const auto& [time, v] : rotation) curves.rotation.push_back({time, Euler(v)});
        return true;
    });
    return track;
}

// ---- Signal ---------------------------------------------------------------

struct Marker {
    double time = 0;
    const TypeInfo* component = nullptr;  // nullptr: an operation of the object itself
    std::string operation;
    json argument;  // null: none
};

class SignalTrack final : public TimelineTrack {
public:
    std::vector<Marker> markers;  // by time
    std::unique_ptr<TrackMixer> CreateMixer() const override;
};

// The operation of that name whose argument kind the marker's value can fill.
const OperationInfo* OperationFor(const TypeInfo& type, const Marker& m, Argument& arg) {
    // The JSON type picks the argument kind, and `arg` is filled to match the operation returned.
    // A null argument looks for an operation that takes none.
    const json& a = m.argument;
    if (a.is_null()) return type.FindOperation(m.operation, ArgKind::None);
    if (a.is_boolean()) {
        arg.value = a.get<bool>();
        return type.FindOperation(m.operation, ArgKind::Bool);
    }
    if (a.is_string()) {
        arg.value = a.get<std::string>();
        return type.FindOperation(m.operation, ArgKind::String);
    }
    // A whole number prefers an integer operation but falls through to a float one: 3 calls the
    // Int version if there is one, otherwise the Float version with 3.0. A value of 2.5 goes
    // straight to Float.
    if (a.is_number_integer())
        if (const OperationInfo* op = type.FindOperation(m.operation, ArgKind::Int)) {
            arg.value = a.get<int>();
            return op;
        }
    arg.value = a.get<float>();
    return type.FindOperation(m.operation, ArgKind::Float);
}

// Fires the markers the play head passed in this frame, in time order. A jump fires none, so
// evaluating at a chosen time has no such side effects.
class SignalMixer final : public TrackMixer {
public:
    explicit SignalMixer(const SignalTrack& track) : track_(track) {}
    void Evaluate(const TrackFrame& frame) override {
        if (!frame.binding || frame.jumped) return;
        Handle<Object> binding(frame.binding);
        for (const Marker& m : track_.markers) {
            // The span leaves out its start and includes its end, so consecutive frames fire a
            // marker once. A marker at 2.0 fires in the frame from 1.98 to 2.0 and is skipped in
            // the one from 2.0 to 2.02.
            if (m.time <= frame.previousTime || m.time > frame.time) continue;
            if (!binding) return;  // a marker before destroyed it
            Fire(*binding, m);
        }
    }

private:
    // Calls the operation on the object itself when the marker names no component, otherwise on
    // the first component of that type. An operation that cannot be found ends in a warning and
    // playback goes on.
    void Fire(Object& target, const Marker& m) {
        Argument arg;
        if (!m.component) {
            const TypeInfo* objectType = Registry::Global().Find<Object>();
            const OperationInfo* op = objectType ? OperationFor(*objectType, m, arg) : nullptr;
            if (!op) return Missing(target, m);
            op->Call(target, arg);
            return;
        }
        for (const auto& c : target.components()) {
            if (!m.component->IsInstance(*c)) continue;
            const OperationInfo* op = OperationFor(*m.component, m, arg);
            if (!op) return Missing(target, m);
            Component& component = *c;
            Engine::Current().world().Guarded(component, "timeline signal", [&] { op->Call(component, arg); });
            // Returning here matters beyond taking the first match: the operation may have changed
            // the component list, so the loop must not go on.
            return;
        }
        Missing(target, m);
    }
    static void Missing(const Object& target, const Marker& m) {
        Debug::LogWarning("timeline signal at " + std::to_string(m.time) + " s: " + target.Path() + " has no " +
                          (m.component ? m.component->name() + "." : std::string()) + m.operation +
                          " for that argument");
    }

    const SignalTrack& track_;
};

std::unique_ptr<TrackMixer> SignalTrack::CreateMixer() const { return std::make_unique<SignalMixer>(*this); }

std::unique_ptr<TimelineTrack> ReadSignalTrack(const json& j, const TrackReader& reader) {
    auto track = std::make_unique<SignalTrack>();
    const json markers = j.value("markers", json::array());
    if (!markers.is_array()) {
        reader.Error("markers: expected a list");
        return track;
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const json& m = markers[i];
        // A copy of the reader with the marker's index in its location, so that errors point at
        // the entry, such as ".markers[2]".
        TrackReader at = reader;
        at.where = reader.where + ".markers[" + std::to_string(i) + "]";
        if (!m.is_object() || !m.contains("operation") || !m["operation"].is_string()) {
            at.Error("expected {\"time\": seconds, \"operation\": name}");
            // A malformed marker is skipped by itself; the others still load.
            continue;
        }
        Marker marker{at.Number(m, "time", 0), nullptr, m["operation"].get<std::string>(), m.value("argument", json())};
        if (m.contains("component")) {
            const std::string name = m["component"].is_string() ? m["component"].get<std::string>() : "";
            marker.component = Registry::Global().Find(name);
            // The type must be a component type, because Fire compares it with the components of
            // the bound object.
            if (!marker.component || marker.component->kind() != TypeInfo::Kind::Component) {
                at.Error("component: \"" + name + "\" is not a registered component type");
                continue;
            }
        }
        track->markers.push_back(std::move(marker));
    }
    // Evaluate fires in list order, so markers passed in one frame need sorting by time. The
    // stable sort keeps markers with equal times in the order they were written.
    std::stable_sort(track->markers.begin(), track->markers.end(),
                     [](const Marker& a, const Marker& b) { return a.time < b.time; });
    return track;
}

// ---- Camera ---------------------------------------------------------------

struct CameraShot {
    std::string camera;  // path under the director's object
};

class CameraTrack final : public TimelineTrack {
public:
    std::vector<Timed<CameraShot>> clips;
    std::unique_ptr<TrackMixer> CreateMixer() const override;
};

// Shows a shot by lending its camera a very high priority and giving the old one back when the
// shot changes or playback stops. At most one camera is raised by a mixer at a time.
class CameraMixer final : public TrackMixer {
public:
    explicit CameraMixer(const CameraTrack& track) : track_(track) {}
    void Evaluate(const TrackFrame& frame) override {
        // Unbound: there is no brain to show the shot.
        const CameraShot* shot = frame.binding ? ShotAt(frame.time) : nullptr;
        VirtualCamera* next = nullptr;
        if (shot && frame.director) {
            Transform* found = frame.director->transform().Find(shot->camera);
            next = found ? found->gameObject().GetComponent<VirtualCamera>() : nullptr;
            if (!next) ReportOnce(*frame.director, shot->camera);
        }
        // A camera that is already raised must not go through the steps below again, or its raised
        // priority would be saved as the one to restore.
        if (next == shown_.get()) return;
        // The previous camera gets its priority back before priorityBefore_ is reused for the
        // next. Saving first would hand the old camera the new one's priority.
        Release();
        if (!next) return;
        shown_ = next;
        priorityBefore_ = next->priority;
        next->priority = kTimelineCameraPriority;
    }
    void Stop(Object*) override { Release(); }

private:
    const CameraShot* ShotAt(double t) const {
        const CameraShot* found = nullptr;
        for (const auto& [timing, shot] : track_.clips)
            if (timing.Contains(t)) found = &shot;  // the later clip wins an overlap
        return found;
    }
    void Release() {
        // A camera destroyed while shown leaves a null handle and needs no restoring. One that had
        // priority 10 returns from 1000000 to 10.
        if (VirtualCamera* c = shown_.get()) c->priority = priorityBefore_;
        shown_ = nullptr;
    }
    // Evaluate runs every frame, so the flag limits a missing camera to one log line for the life
    // of the mixer.
    void ReportOnce(const PlayableDirector& director, const std::string& path) {
        if (reported_) return;
        reported_ = true;
        Debug::LogError("timeline camera track on " + director.gameObject().Path() + ": no virtual camera at \"" +
                        path + "\"");
    }

    const CameraTrack& track_;
    Handle<VirtualCamera> shown_;
    int priorityBefore_ = 0;
    bool reported_ = false;
};

std::unique_ptr<TrackMixer> CameraTrack::CreateMixer() const { return std::make_unique<CameraMixer>(*this); }

std::unique_ptr<TimelineTrack> ReadCameraTrack(const json& j, const TrackReader& reader) {
    auto track = std::make_unique<CameraTrack>();
    track->clips = ReadClips<CameraShot>(j, reader, [](const json& c, const TrackReader& at, CameraShot& shot) {
        if (!c.contains("camera") || !c["camera"].is_string()) {
            at.Error("camera: expected the path of a virtual camera under the director");
            return false;
        }
        shot.camera = c["camera"].get<std::string>();
        return true;
    });
    return track;
}

}  // namespace

void RegisterBuiltinTracks(const std::function<void(const std::string&, TrackFactory)>& add) {
    add("Animation", ReadAnimationTrack);
    add("Activation", ReadActivationTrack);
    add("Transform", ReadTransformTrack);
    add("Signal", ReadSignalTrack);
    add("Camera", ReadCameraTrack);
}

}  // namespace engine
