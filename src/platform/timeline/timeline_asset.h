#pragma once
// A timeline: tracks of clips laid on a time line, read from a content file
// (docs/content-format.md). Each track drives one named output; a director
// binds the outputs to scene objects by their stream names when it plays.
//
// Track kinds are registered by name like components: the built-in kinds
// (Animation, Activation, Transform, Signal, Camera) and any a game module
// adds. A track is immutable content; playing it goes through a mixer the
// director makes from it, evaluated once a frame.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset.h"

namespace engine {

class Object;
class PlayableDirector;

// Where a clip sits on its track, and how it blends in and out.
struct ClipTiming {
    double start = 0;
    double duration = 1;
    double blendIn = 0;   // seconds over which its weight rises from 0 to 1
    double blendOut = 0;  // seconds before its end over which it falls back
    double clipIn = 0;    // clip-local time at the clip's start

    double end() const { return start + duration; }
    // Both ends included, so the last frame of a timeline samples the clips ending on it.
    bool Contains(double t) const { return t >= start && t <= end(); }
    double LocalTime(double t) const { return t - start + clipIn; }
    // 0 outside the clip.
    float Weight(double t) const;
};

// One frame of a track as its mixer sees it.
struct TrackFrame {
    double time = 0;
    double previousTime = 0;
    bool jumped = false;  // the time was set (skip, loop wrap): nothing between is crossed
    Object* binding = nullptr;  // the object bound to the track's output; may be empty
    PlayableDirector* director = nullptr;
};

class TrackMixer {
public:
    virtual ~TrackMixer() = default;
    // A run of the timeline begins (played from the start): per-run state starts afresh.
    virtual void Start(const PlayableDirector& /*director*/) {}
    virtual void Evaluate(const TrackFrame& frame) = 0;
    // Playback ended or the director was disabled: undo what should not outlast it.
    virtual void Stop(Object* /*binding*/) {}
};

class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;
    std::string name;
    std::string output;  // the output (stream name) this track drives
    virtual std::unique_ptr<TrackMixer> CreateMixer() const = 0;
};

// What a track reader needs: its errors, the asset store for the assets its clips name.
struct TrackReader {
    std::string where;  // "tracks[2]"
    std::vector<std::string>* errors = nullptr;
    AssetStore* store = nullptr;

    void Error(const std::string& text) const { errors->push_back(where + ": " + text); }
    // A number field, the fallback when absent, an error when of another kind.
    double Number(const nlohmann::json& j, const char* key, double fallback) const;
    // start, duration, blendIn, blendOut, clipIn of a clip object.
    ClipTiming Timing(const nlohmann::json& clip, const std::string& clipWhere) const;
    // Calls `read` for each object of the track's "clips" list (absent: none) with a reader
    // placed on that clip and its timing; entries that are not objects are errors.
    void Clips(const nlohmann::json& track,
               const std::function<void(const nlohmann::json& clip, const TrackReader& at, const ClipTiming& timing)>&
                   read) const;
};

using TrackFactory = std::function<std::unique_ptr<TimelineTrack>(const nlohmann::json& track, const TrackReader&)>;

// The registered track kinds, by the "type" a track names in the file.
class TrackTypes {
public:
    static void Register(const std::string& type, TrackFactory factory);
    static const TrackFactory* Find(const std::string& type);
};

class TimelineAsset : public Asset {
public:
    double duration = 0;
    std::vector<std::string> outputs;  // stream names, in the file's order
    std::vector<std::unique_ptr<TimelineTrack>> tracks;
};

// Nothing (and `error` naming the file and the entry) for a file that is not a timeline.
std::shared_ptr<TimelineAsset> ReadTimelineAsset(const std::filesystem::path& file, AssetStore& store,
                                                 std::string& error);

}  // namespace engine
