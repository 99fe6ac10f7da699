/*
 * Turns a JSON clip file into keyed bone tracks and timed events, and samples a track at a given
 * time. Reading goes top down, from the clip object to its tracks and events and on to single
 * keys, with one shared list of error texts that the levels append to, so a single read can report
 * several mistakes. Sampling relies on what reading enforces: keys in time order and a positive
 * length. A missing channel falls back to the rest pose the caller passes in.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {

using nlohmann::json;

// Finds the key at or before t and how far t lies towards the next one, as a fraction. With keys
// at 0, 1 and 3 and t = 2, it returns the key at 1 and (2 - 1) / (3 - 1) = 0.5. The list must not
// be empty, since both ends are read without a check.
template <class Key>
std::pair<const Key*, float> Bracket(const std::vector<Key>& keys, float t) {
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Key& k) { return time < k.time; });
    // Outside the keyed range the nearest end key holds. The fraction 0 also tells the caller not
    // to touch the next key, which does not exist after the last one.
    if (after == keys.begin()) return {&keys.front(), 0};
    if (after == keys.end()) return {&keys.back(), 0};
    const Key& a = *(after - 1);
    const float span = after->time - a.time;
    return {&a, span > 0 ? (t - a.time) / span : 0};
}

struct ClipReader {
    std::vector<std::string> errors;

    std::optional<std::array<float, 4>> Key(const json& k, const std::string& where) {
        if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); })) {
            errors.push_back(where + ": expected a key [time, x, y, z]");
            return std::nullopt;
        }
        return std::array<float, 4>{k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
    }

    // Appends the well-formed keys of one channel to out. A malformed key is reported and skipped,
    // but a key earlier than the last accepted one ends the list, because the binary search in
    // Bracket needs ascending times. Equal times pass and make a jump: from that time on the later
    // key counts.
    template <class KeyT, class Make>
    void Keys(const json& list, const std::string& where, std::vector<KeyT>& out, Make make) {
        if (!list.is_array()) {
            errors.push_back(where + ": expected a list of keys");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto k = Key(list[i], where + "[" + std::to_string(i) + "]")) {
                if (!out.empty() && (*k)[0] < out.back().time) {
                    errors.push_back(where + "[" + std::to_string(i) + "]: keys must be in time order");
                    return;
                }
                out.push_back(KeyT{(*k)[0], make(Vector3((*k)[1], (*k)[2], (*k)[3]))});
            }
    }

    void Track(const std::string& bone, const json& j, AnimationClip& clip) {
        const std::string where = "tracks." + bone;
        if (!j.is_object()) {
            errors.push_back(where + ": expected an object with position and rotation keys");
            return;
        }
        AnimationClip::Track track{bone, {}, {}};
        for (const auto& [key, value] : j.items()) {
            // The three numbers of a rotation key go through Euler here, so the clip stores
            // quaternions and sampling can slerp them directly.
            if (key == "position") Keys(value, where + ".position", track.position, [](Vector3 v) { return v; });
            else if (key == "rotation") Keys(value, where + ".rotation", track.rotation, [](Vector3 v) { return Euler(v); });
            else errors.push_back(where + ": unknown key \"" + key + "\" (expected position, rotation)");
        }
        clip.tracks.push_back(std::move(track));
    }

    void Event(const json& j, std::size_t index, AnimationClip& clip) {
        const std::string where = "events[" + std::to_string(index) + "]";
        // The order of these tests matters: contains comes before the index, because indexing a
        // const json object with an absent key is undefined.
        if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("function") ||
            !j["function"].is_string()) {
            errors.push_back(where + ": expected {\"time\": seconds, \"function\": name}");
            return;
        }
        AnimationEvent e{j["time"].get<float>(), j["function"].get<std::string>(), std::nullopt};
        if (j.contains("argument")) {
            if (j["argument"].is_string()) e.stringParameter = j["argument"].get<std::string>();
            else errors.push_back(where + ".argument: expected a string");
        }
        clip.events.push_back(std::move(e));
    }

    void Clip(const json& j, AnimationClip& clip) {
        for (const auto& [key, value] : j.items()) {
            if (key == "length") {
                // Zero is refused as well as negative numbers, because play times are divided by
                // the length to count laps.
                if (value.is_number() && value.get<float>() > 0) clip.length = value.get<float>();
                else errors.push_back("length: expected a positive number of seconds");
            } else if (key == "loop") {
                if (value.is_boolean()) clip.loop = value.get<bool>();
                else errors.push_back("loop: expected true or false");
            } else if (key == "tracks") {
                if (!value.is_object()) errors.push_back("tracks: expected an object of bone names");
                else
                    for (const auto& [bone, track] : value.items()) Track(bone, track, clip);
            } else if (key == "events") {
                if (!value.is_array()) errors.push_back("events: expected a list");
                else
                    for (std::size_t i = 0; i < value.size(); ++i) Event(value[i], i, clip);
            } else {
                errors.push_back("unknown key \"" + key + "\" (expected length, loop, tracks, events)");
            }
        }
        // A stable sort, so events with the same time keep their order from the file and are sent
        // in that order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
};

}  // namespace

BonePose AnimationClip::Sample(const Track& track, float t, const BonePose& rest) {
    BonePose pose = rest;
    if (!track.position.empty()) {
        const auto [a, f] = Bracket(track.position, t);
        // A fraction above 0 comes only from a t between two keys, so a + 1 is a valid key here.
        // At 0 the value is taken as it is, without reading a + 1.
        pose.position = f > 0 ? LerpUnclamped(a->value, (a + 1)->value, f) : a->value;
    }
    if (!track.rotation.empty()) {
        const auto [a, f] = Bracket(track.rotation, t);
        pose.rotation = f > 0 ? SlerpUnclamped(a->value, (a + 1)->value, f) : a->value;
    }
    return pose;
}

// The first track with the name wins. The pointer refers into tracks and lasts only until that
// vector changes.
const AnimationClip::Track* AnimationClip::FindTrack(const std::string& bone) const {
    for (const Track& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

std::shared_ptr<AnimationClip> ReadAnimationClip(const std::filesystem::path& file, std::string& error) {
    const auto j = ReadJsonObjectFile(file, "animation clip", error);
    if (!j) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    ClipReader reader;
    reader.Clip(*j, *clip);
    // When this check fails, the partly filled clip is dropped, so a caller gets a whole clip or
    // nullptr.
    if (!NoFileErrors(reader.errors, file, "animation clip", error)) return nullptr;
    return clip;
}

}  // namespace engine
