/*
 * Drives a timeline asset: it keeps the position and state, makes one mixer per track, and hands
 * each mixer the span played since the last frame with the object bound to the track's output
 * name. Play adds the director to a system whose frame hook calls Advance; Pause and Stop remove
 * it. Mixers pair with tracks by index. Tracks and listeners may call back into the director, so
 * state changes come before those calls.
 */
#include "platform/timeline/playable_director.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

namespace {
// Markers exactly on the start are crossed by the first frame.
constexpr double kBeforeStart = 1e-9;
}  // namespace

void DirectorBinding::Bind(TypeBuilder<DirectorBinding>& t) {
    t.field("streamName", &DirectorBinding::streamName).field("object", &DirectorBinding::object);
}

const std::vector<std::string>& PlayableDirector::outputs() const {
    // Static, so the returned reference stays valid when there is no asset.
    static const std::vector<std::string> none;
    return playableAsset ? playableAsset->outputs : none;
}

void PlayableDirector::SetGenericBinding(const std::string& streamName, Object* object) {
    for (DirectorBinding& b : bindings)
        if (b.streamName == streamName) {
            b.object = object;
            return;
        }
    bindings.push_back({streamName, Handle<Object>(object)});
}

Object* PlayableDirector::GetGenericBinding(const std::string& streamName) const {
    for (const DirectorBinding& b : bindings)
        if (b.streamName == streamName) return b.object.get();
    return nullptr;
}

void PlayableDirector::MakeMixers() {
    // Mixers are kept while asset and track count are unchanged, so their state survives repeated
    // Evaluate calls.
    if (mixedAsset_ == playableAsset && mixers_.size() == (playableAsset ? playableAsset->tracks.size() : 0)) return;
    mixers_.clear();
    mixedAsset_ = playableAsset;
    if (!playableAsset) return;
    for (const auto& track : playableAsset->tracks) mixers_.push_back(track->CreateMixer());
}

void PlayableDirector::Play() {
    if (!playableAsset || !isActiveAndEnabled() || state_ == PlayState::Playing) return;
    // Resuming from a pause skips this block and carries on from the same position.
    if (state_ == PlayState::Stopped) {
        MakeMixers();
        time_ = initialTime;
        fromStart_ = true;
        for (const auto& mixer : mixers_) mixer->Start(*this);
    }
    state_ = PlayState::Playing;
    TimelineSystem::Install(Engine::Current()).Add(*this);
    played.Invoke();
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    if (auto* system = Engine::Current().FindService<TimelineSystem>()) system->Remove(*this);
    paused.Invoke();
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Set first: a mixer's Stop may deactivate this director's own object, and the nested Stop
    // from OnDisable then returns at once.
    state_ = PlayState::Stopped;
    if (auto* system = Engine::Current().FindService<TimelineSystem>()) system->Remove(*this);
    const auto mixers = mixers_;
    for (std::size_t i = 0; i < mixers.size() && playableAsset && i < playableAsset->tracks.size(); ++i)
        mixers[i]->Stop(GetGenericBinding(playableAsset->tracks[i]->output));
    time_ = 0;
    stopped.Invoke();
}

void PlayableDirector::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    // The next Advance moves on from the new position instead of treating it as a first frame.
    fromStart_ = false;
}

void PlayableDirector::Evaluate() {
    MakeMixers();
    // An empty span marked as a jump applies poses, activation and cameras without firing signals
    // or animation events.
    EvaluateSpan(time_, time_, true);
}

void PlayableDirector::Advance(float deltaTime) {
    if (state_ != PlayState::Playing) return;
    double from = time_;
    // The first frame shows the start itself, without adding the delta. From 0 the span is -1e-9
    // to 0, so a marker at 0 fires.
    if (fromStart_) {
        fromStart_ = false;
        from = time_ - kBeforeStart;
    } else {
        time_ += deltaTime;
    }
    const double end = duration();
    if (time_ < end) return EvaluateSpan(from, time_, false);
    const Handle<PlayableDirector> self(this);
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // The director keeps playing: later frames evaluate from end to end, holding the pose
            // while no marker fires again.
            time_ = end;
            EvaluateSpan(from, end, false);
            break;
        case DirectorWrapMode::Loop:
            // The wrap is split in two. With a duration of 5, going from 4.99 to 5.01 evaluates
            // 4.99 to 5, then the start to 0.01, so markers at both 5 and 0 fire.
            EvaluateSpan(from, end, false);
            if (!self || state_ != PlayState::Playing) return;
            // A zero duration would make fmod return NaN.
            time_ = end > 0 ? std::fmod(time_, end) : 0;
            EvaluateSpan(-kBeforeStart, time_, false);
            break;
        case DirectorWrapMode::None:
            time_ = end;
            EvaluateSpan(from, end, false);
            if (self && state_ == PlayState::Playing) Stop();
            break;
    }
}

// A track may stop, disable or destroy the director (an activation track on
// its own object): the rest of the span is then left out.
void PlayableDirector::EvaluateSpan(double from, double to, bool jumped) {
    if (!playableAsset) return;
    const Handle<PlayableDirector> self(this);
    // Local copies keep the loop steady if a track swaps the asset or rebuilds the mixers.
    const auto asset = playableAsset;
    const auto mixers = mixers_;
    const PlayState playing = state_;
    for (std::size_t i = 0; i < mixers.size() && i < asset->tracks.size(); ++i) {
        TrackFrame frame{to, from, jumped, GetGenericBinding(asset->tracks[i]->output), this};
        mixers[i]->Evaluate(frame);
        if (!self || state_ != playing) return;
    }
}

void PlayableDirector::OnEnable() {
    // Disabling stops playback, so enabling again restarts from initialTime.
    if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::Bind(TypeBuilder<PlayableDirector>& t) {
    t.field("playableAsset", &PlayableDirector::playableAsset)
        .field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .field("initialTime", &PlayableDirector::initialTime)
        .field("bindings", &PlayableDirector::bindings)
        .field("played", &PlayableDirector::played)
        .field("paused", &PlayableDirector::paused)
        .field("stopped", &PlayableDirector::stopped)
        .op("Play", &PlayableDirector::Play)
        .op("Pause", &PlayableDirector::Pause)
        .op("Stop", &PlayableDirector::Stop)
        .op("Evaluate", &PlayableDirector::Evaluate);
}

TimelineSystem& TimelineSystem::Install(Engine& engine) {
    if (auto* existing = engine.FindService<TimelineSystem>()) return *existing;
    TimelineSystem& system = engine.AddService(std::make_unique<TimelineSystem>());
    engine.AddPhaseHook(FramePhase::Timeline, [&system] { system.Run(); });
    return system;
}

void TimelineSystem::Add(PlayableDirector& director) {
    // Removing first prevents a double entry, which would advance the director twice per frame.
    Remove(director);
    playing_.emplace_back(&director);
}

void TimelineSystem::Remove(PlayableDirector& director) {
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [&](const Handle<PlayableDirector>& h) { return !h || h.get() == &director; }),
                   playing_.end());
}

void TimelineSystem::Run() {
    // Working on a copy, a director started during this pass first advances next frame; one
    // stopped is ignored by Advance, and a destroyed one yields null.
    const auto playing = playing_;  // a director may start or stop another
    const float dt = Time::deltaTime();
    for (const Handle<PlayableDirector>& h : playing)
        if (PlayableDirector* d = h.get()) d->Advance(dt);
}

void RegisterTimelineTypes() {
    Registry& r = Registry::Global();
    r.Add<DirectorBinding>("DirectorBinding");
    r.Add<PlayableDirector>("PlayableDirector");
}

}  // namespace engine
