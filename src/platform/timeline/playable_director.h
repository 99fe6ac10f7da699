#pragma once
// The director plays a timeline asset on the scene: it advances its time
// every frame in FramePhase::Timeline (after the timed routines, before the
// animators), evaluates each track's mixer with the object bound to the
// track's output, and ends, holds or loops at the timeline's duration.
//
// Outputs are bound by stream name: authored in `bindings` or set at play
// time with SetGenericBinding. Stopping (or disabling the director) lets
// every track undo what should not outlast the playback.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/enum_values.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/timeline/timeline_asset.h"

namespace engine {

enum class DirectorWrapMode : int {
    Hold = 0,  // stays on the last frame, still playing
    Loop = 1,
    None = 2,  // stops at the end
};
template <>
struct EnumValues<DirectorWrapMode> : EnumUpTo<DirectorWrapMode::None> {};

enum class PlayState { Stopped, Playing, Paused };

struct DirectorBinding {
    std::string streamName;
    Handle<Object> object;
    static void Bind(TypeBuilder<DirectorBinding>& t);
};

class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = true;  // plays whenever it is enabled
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    float initialTime = 0;
    std::vector<DirectorBinding> bindings;
    EventList played;
    EventList paused;
    EventList stopped;

    // From the start (initialTime) when stopped; resumes when paused.
    void Play();
    void Pause();
    void Stop();
    // Evaluates the tracks at the current time now, crossing nothing.
    void Evaluate();

    double time() const { return time_; }
    // Moves the play head; playing goes on from there, and what lies between is not crossed.
    void SetTime(double seconds);
    double duration() const { return playableAsset ? playableAsset->duration : 0; }
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }

    // The stream names of the asset's outputs, in its order.
    const std::vector<std::string>& outputs() const;
    void SetGenericBinding(const std::string& streamName, Object* object);
    Object* GetGenericBinding(const std::string& streamName) const;

    // One frame of `deltaTime` seconds (the timeline phase calls it).
    void Advance(float deltaTime);

    static void Bind(TypeBuilder<PlayableDirector>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EvaluateSpan(double from, double to, bool jumped);
    void MakeMixers();

    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    bool fromStart_ = false;  // the next frame evaluates time_ itself, markers on it included
    std::shared_ptr<const TimelineAsset> mixedAsset_;  // the asset the mixers were made from
    std::vector<std::shared_ptr<TrackMixer>> mixers_;  // one per track
};

// The directors that play, advanced once a frame.
class TimelineSystem : public EngineService {
public:
    static TimelineSystem& Install(Engine& engine);
    void Add(PlayableDirector& director);
    void Remove(PlayableDirector& director);
    void Run();
    std::size_t playing() const { return playing_.size(); }

private:
    std::vector<Handle<PlayableDirector>> playing_;
};

void RegisterTimelineTypes();

}  // namespace engine
