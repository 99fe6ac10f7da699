/*
 * Clips read from JSON stay in the track, and the mixer made from it holds a reference to that
 * list plus one behaviour per clip, so inputs_[i] belongs to clips_[i]. Start resolves the
 * destination names and begins a fresh run; Evaluate then gives each destination to the bound
 * AIController at most once per run. The track must outlive its mixer, and its clip list must not
 * change during a run.
 */
#include "characters/nav_mesh_agent_control.h"

#include <nlohmann/json.hpp>

#include "characters/ai_controller.h"
#include "platform/core/object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/timeline/playable_director.h"

using namespace engine;

NavMeshAgentControlBehaviour NavMeshAgentControlClip::CreatePlayable(const PlayableDirector& director) const {
    NavMeshAgentControlBehaviour playable = template_;
    // An empty name, or one that resolves to nothing, leaves a null destination, and Evaluate
    // passes over such a clip.
    Object* resolved = destination.empty() ? nullptr : director.GetGenericBinding(destination);
    playable.destination = resolved ? &resolved->transform() : nullptr;
    return playable;
}

void NavMeshAgentControlMixerBehaviour::Start(const PlayableDirector& director) {
    inputs_.clear();
    inputs_.reserve(clips_.size());
    for (const NavMeshAgentControlClip& clip : clips_) {
        inputs_.push_back(clip.CreatePlayable(director));
        inputs_.back().OnGraphStart();
    }
    started_ = true;
}

void NavMeshAgentControlMixerBehaviour::Evaluate(const TrackFrame& frame) {
    auto* ai = frame.binding ? frame.binding->GetComponent<Orv::AIController>() : nullptr;
    if (!ai) return;
    // Covers an Evaluate that comes before Start. With no director either, inputs_ is still empty
    // and the loop does nothing.
    if (!started_ && frame.director) Start(*frame.director);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        NavMeshAgentControlBehaviour& input = inputs_[i];
        // The weight must be above one half, so when two clips blend with weights 0.6 and 0.4 only
        // the first can send.
        if (clips_[i].timing.Weight(frame.time) <= 0.5f || input.destinationSet || !input.destination) continue;
        // Not on the mesh yet (it is built at the end of the frame its scene loads): try next frame.
        const auto* agent = ai->gameObject().GetComponentInChildren<NavMeshAgent>();
        if (!agent || !agent->isOnNavMesh()) continue;
        ai->SetTarget(input.destination.get());
        input.destinationSet = true;
    }
}

std::unique_ptr<TrackMixer> NavMeshAgentControlTrack::CreateMixer() const {
    return std::make_unique<NavMeshAgentControlMixerBehaviour>(clips);
}

std::unique_ptr<TimelineTrack> NavMeshAgentControlTrack::Read(const nlohmann::json& j, const TrackReader& reader) {
    auto track = std::make_unique<NavMeshAgentControlTrack>();
    reader.Clips(j, [&](const nlohmann::json& c, const TrackReader& at, const ClipTiming& timing) {
        if (!c.contains("destination") || !c["destination"].is_string()) {
            // The faulty clip is reported and left out; the remaining clips are still read.
            at.Error("destination: expected the name of a director binding");
            return;
        }
        NavMeshAgentControlClip clip;
        clip.timing = timing;
        clip.destination = c["destination"].get<std::string>();
        track->clips.push_back(std::move(clip));
    });
    return track;
}
