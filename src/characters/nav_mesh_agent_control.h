#pragma once
// A timeline track that steers a non-player character: bound to an object
// with an AIController, each clip names a destination, and the first frame the
// play head is inside a clip (with the character's agent on the navigation
// mesh) the character is sent walking there. Leaving a clip changes nothing:
// the character walks on to the last destination it was given.
//
// In a timeline file:
//   {"type": "NavMeshAgentControlTrack", "output": "Customer",
//    "clips": [{"start": 0.1, "duration": 1, "destination": "Counter"}]}
// `destination` is an exposed reference: the name of one of the director's
// bindings, whose object is where the character walks.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/handle.h"
#include "platform/core/transform.h"
#include "platform/timeline/timeline_asset.h"

namespace engine {
class PlayableDirector;
}

// One clip's state for one run of the timeline.
struct NavMeshAgentControlBehaviour {
    engine::Handle<engine::Transform> destination;
    bool destinationSet = false;  // this clip has sent its destination

    void OnGraphStart() { destinationSet = false; }
};

class NavMeshAgentControlClip {
public:
    engine::ClipTiming timing;
    std::string destination;  // exposed name, resolved against the director's bindings
    NavMeshAgentControlBehaviour template_;

    // The clip's behaviour for one run, its destination resolved through `director`.
    NavMeshAgentControlBehaviour CreatePlayable(const engine::PlayableDirector& director) const;
};

class NavMeshAgentControlMixerBehaviour final : public engine::TrackMixer {
public:
    explicit NavMeshAgentControlMixerBehaviour(const std::vector<NavMeshAgentControlClip>& clips) : clips_(clips) {}

    void Start(const engine::PlayableDirector& director) override;
    void Evaluate(const engine::TrackFrame& frame) override;

private:
    const std::vector<NavMeshAgentControlClip>& clips_;
    std::vector<NavMeshAgentControlBehaviour> inputs_;  // one per clip, made when the run starts
    bool started_ = false;
};

class NavMeshAgentControlTrack final : public engine::TimelineTrack {
public:
    std::vector<NavMeshAgentControlClip> clips;

    std::unique_ptr<engine::TrackMixer> CreateMixer() const override;

    static std::unique_ptr<engine::TimelineTrack> Read(const nlohmann::json& track, const engine::TrackReader& reader);
};
