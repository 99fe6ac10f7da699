/*
 * Reads a timeline asset from a JSON file and keeps the table of track factories it is built with.
 * ReadTimelineAsset passes the parsed object to a TimelineReader, which takes the output names
 * first, then finds each track's factory by its "type" and lets it build the track through a
 * TrackReader. The readers add to one shared error list instead of stopping at the first fault,
 * and that list decides at the end whether the asset is returned.
 */
#include "platform/timeline/timeline_asset.h"

#include <algorithm>
#include <map>

#include "platform/core/json_file.h"
#include "platform/timeline/builtin_tracks.h"

namespace engine {

using nlohmann::json;

// The lower of the two ramps counts where they overlap; they are not multiplied. With start 0,
// duration 4, blendIn 2 and blendOut 1, t = 1 gives 0.5 and t = 3.5 gives 0.5. A blend of 0 skips
// its ramp and with it a division by zero.
float ClipTiming::Weight(double t) const {
    if (!Contains(t)) return 0;
    double w = 1;
    if (blendIn > 0) w = std::min(w, (t - start) / blendIn);
    if (blendOut > 0) w = std::min(w, (end() - t) / blendOut);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

double TrackReader::Number(const json& j, const char* key, double fallback) const {
    if (!j.contains(key)) return fallback;
    if (j[key].is_number()) return j[key].get<double>();
    Error(std::string(key) + ": expected a number");
    return fallback;
}

ClipTiming TrackReader::Timing(const json& clip, const std::string& clipWhere) const {
    ClipTiming t;
    // The copy shares the error list through its pointer; only the place differs, giving errors
    // such as "tracks[2].clips[0]: start: expected a number".
    TrackReader at = *this;
    at.where = where + "." + clipWhere;
    t.start = at.Number(clip, "start", 0);
    t.duration = at.Number(clip, "duration", 1);
    t.blendIn = at.Number(clip, "blendIn", 0);
    t.blendOut = at.Number(clip, "blendOut", 0);
    t.clipIn = at.Number(clip, "clipIn", 0);
    if (t.start < 0 || t.duration <= 0) at.Error("expected start >= 0 and a positive duration");
    return t;
}

void TrackReader::Clips(const json& track,
                        const std::function<void(const json&, const TrackReader&, const ClipTiming&)>& read) const {
    if (!track.contains("clips")) return;
    if (!track["clips"].is_array()) return Error("clips: expected a list");
    for (std::size_t i = 0; i < track["clips"].size(); ++i) {
        const json& c = track["clips"][i];
        const std::string clipWhere = "clips[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            Error(clipWhere + ": expected an object");
            continue;
        }
        TrackReader at = *this;
        at.where = where + "." + clipWhere;
        // Timing adds clipWhere to the path itself, so it is called on this reader; on `at` the
        // clip would be named twice.
        read(c, at, Timing(c, clipWhere));
    }
}

namespace {

std::map<std::string, TrackFactory>& Factories() {
    // Built on the first call, so the built-in kinds are in place before a Register or Find
    // touches the map. They go into a local map because calling Register in here would re-enter
    // this initialiser.
    static std::map<std::string, TrackFactory> factories = [] {
        std::map<std::string, TrackFactory> builtin;
        RegisterBuiltinTracks([&builtin](const std::string& type, TrackFactory f) { builtin[type] = std::move(f); });
        return builtin;
    }();
    return factories;
}

struct TimelineReader {
    AssetStore& store;
    std::vector<std::string> errors;

    void Outputs(const json& value, TimelineAsset& asset) {
        if (!value.is_array()) return errors.push_back("outputs: expected a list of stream names");
        for (const json& o : value) {
            if (o.is_string()) asset.outputs.push_back(o.get<std::string>());
            else errors.push_back("outputs: expected a list of stream names");
        }
    }

    void Track(const json& j, std::size_t index, TimelineAsset& asset) {
        TrackReader reader{"tracks[" + std::to_string(index) + "]", &errors, &store};
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return reader.Error("expected an object with a \"type\"");
        const std::string type = j["type"].get<std::string>();
        const TrackFactory* factory = TrackTypes::Find(type);
        if (!factory) return reader.Error("unknown track type \"" + type + "\"");
        std::unique_ptr<TimelineTrack> track = (*factory)(j, reader);
        // A null from the factory drops the track with no error added here.
        if (!track) return;
        if (j.contains("name") && j["name"].is_string()) track->name = j["name"].get<std::string>();
        if (j.contains("output")) {
            if (!j["output"].is_string()) return reader.Error("output: expected a stream name");
            track->output = j["output"].get<std::string>();
            if (std::find(asset.outputs.begin(), asset.outputs.end(), track->output) == asset.outputs.end())
                return reader.Error("output \"" + track->output + "\" is not among the outputs");
        }
        asset.tracks.push_back(std::move(track));
    }

    void Timeline(const json& j, TimelineAsset& asset) {
        if (j.contains("outputs")) Outputs(j["outputs"], asset);  // tracks check their output against these
        for (const auto& [key, value] : j.items()) {
            if (key == "duration") {
                if (value.is_number() && value.get<double>() > 0) asset.duration = value.get<double>();
                else errors.push_back("duration: expected a positive number of seconds");
            } else if (key == "tracks") {
                if (!value.is_array()) errors.push_back("tracks: expected a list");
                else
                    for (std::size_t i = 0; i < value.size(); ++i) Track(value[i], i, asset);
            } else if (key != "outputs") {
                errors.push_back("unknown key \"" + key + "\" (expected duration, outputs, tracks)");
            }
        }
        // A duration that is present but wrong is reported in the loop, so this adds an error only
        // for an absent one.
        if (!j.contains("duration")) errors.push_back("duration: missing");
    }
};

}  // namespace

void TrackTypes::Register(const std::string& type, TrackFactory factory) { Factories()[type] = std::move(factory); }

// The pointer leads into the map itself, whose entries stay put as others are added; registering
// the same type again replaces the function behind it.
const TrackFactory* TrackTypes::Find(const std::string& type) {
    const auto& factories = Factories();
    const auto it = factories.find(type);
    return it == factories.end() ? nullptr : &it->second;
}

std::shared_ptr<TimelineAsset> ReadTimelineAsset(const std::filesystem::path& file, AssetStore& store,
                                                 std::string& error) {
    const auto j = ReadJsonObjectFile(file, "timeline", error);
    if (!j) return nullptr;
    auto asset = std::make_shared<TimelineAsset>();
    TimelineReader reader{store, {}};
    reader.Timeline(*j, *asset);
    if (!NoFileErrors(reader.errors, file, "timeline", error)) return nullptr;
    return asset;
}

}  // namespace engine
