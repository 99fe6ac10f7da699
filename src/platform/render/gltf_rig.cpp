/*
 * Turns the skins and animations of a parsed glTF file into the ModelSkin and AnimationClip
 * entries of a Model. Both refer to nodes by the strings in partNames, so that list must hold one
 * entry per node, in node order. For an animation channel, ReadChannel unpacks and checks the
 * sampler, LinearKeys reduces its interpolation to plain linear keys, and AddChannel mirrors them
 * into the node's track. ReadClipExtras runs after the channels because it checks event times
 * against the finished length. Bad input goes to Fault, and the code after those calls relies on
 * it not returning.
 */
#include "platform/render/gltf_rig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gltf_accessors.h"
#include "platform/render/gltf_model.h"
#include "platform/render/tiny_gltf_config.h"

namespace engine {

using namespace gltf;

namespace {

// Cubic-spline channels become linear keys this many to a key interval.
constexpr int kSplineSteps = 8;
// A step channel holds each value until just before the next key.
constexpr float kStepHold = 1e-4f;

// X mirrored on both sides: S M S with S = diag(-1, 1, 1).
Matrix4x4 MirrorX(Matrix4x4 m) {
    // Negates column 0 and row 0 in place. m[0][0] lies in both, so it flips twice and keeps its
    // sign, as S M S requires.
    for (int i = 0; i < 4; ++i) {
        m[0][i] = -m[0][i];
        m[i][0] = -m[i][0];
    }
    return m;
}

struct Channel {
    std::vector<float> times;
    std::vector<float> values;  // width floats a key (three a key for splines: in-tangent, value, out-tangent)
    std::size_t width = 0;
    std::string interpolation;
};

Channel ReadChannel(const tinygltf::Model& gltf, const tinygltf::Animation& a, const tinygltf::AnimationChannel& c,
                    const std::string& where) {
    const tinygltf::AnimationSampler& s = At(a.samplers, c.sampler, "samplers", where);
    Channel ch;
    ch.interpolation = s.interpolation.empty() ? "LINEAR" : s.interpolation;
    ch.width = c.target_path == "rotation" ? 4 : 3;
    ch.times = ReadFloats(gltf, s.input, TINYGLTF_TYPE_SCALAR, where + " times");
    // Strictly rising times keep every interval in LinearKeys longer than zero; two keys at the
    // same time are refused.
    for (std::size_t i = 0; i < ch.times.size(); ++i)
        if (ch.times[i] < 0 || (i > 0 && ch.times[i] <= ch.times[i - 1]))
            Fault(where, "key times must rise from 0 or more (key " + std::to_string(i) + ")");
    ch.values = ReadFloats(gltf, s.output, ch.width == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, where + " values");
    const std::size_t perKey = ch.interpolation == "CUBICSPLINE" ? 3 : 1;
    if (ch.interpolation != "LINEAR" && ch.interpolation != "STEP" && ch.interpolation != "CUBICSPLINE")
        Fault(where, "unknown interpolation '" + ch.interpolation + "'");
    // LinearKeys indexes values without bounds checks and relies on this exact count. Five
    // rotation keys with CUBICSPLINE need 5 * 4 * 3 = 60 floats, with LINEAR only 20.
    if (ch.values.size() != ch.times.size() * ch.width * perKey)
        Fault(where, std::to_string(ch.times.size()) + " key times do not match " +
                         std::to_string(ch.values.size() / ch.width) + " values");
    return ch;
}

// The channel as linear keys: (time, value of `width` floats).
std::vector<std::pair<float, Vector4>> LinearKeys(const Channel& ch) {
    // Outside splines a key stores a single value, so `part` is ignored. For a spline translation,
    // key 2 part 1 starts at float (2 * 3 + 1) * 3 = 21. With width 3 the fourth component stays
    // 0.
    const auto value = [&](std::size_t key, std::size_t part) {  // part: 0 in-tangent, 1 value, 2 out-tangent
        const std::size_t perKey = ch.interpolation == "CUBICSPLINE" ? 3 : 1;
        const std::size_t at = (key * perKey + (perKey == 3 ? part : 0)) * ch.width;
        Vector4 v(0);
        for (std::size_t k = 0; k < ch.width; ++k) v[static_cast<int>(k)] = ch.values[at + k];
        return v;
    };
    std::vector<std::pair<float, Vector4>> keys;
    const std::size_t n = ch.times.size();
    for (std::size_t i = 0; i < n; ++i) {
        keys.emplace_back(ch.times[i], value(i, 1));
        if (i + 1 == n) break;
        const float t0 = ch.times[i];
        const float d = ch.times[i + 1] - t0;
        if (ch.interpolation == "STEP") {
            // Repeats the old value just before the next key, so linear blending stays flat and
            // then jumps. Taking at most half the interval keeps the times rising even when keys
            // lie closer together than kStepHold.
            keys.emplace_back(ch.times[i + 1] - std::min(kStepHold, d / 2), value(i, 1));
        } else if (ch.interpolation == "CUBICSPLINE") {
            // Hermite interpolation between two keys. glTF tangents are per second, so they are
            // scaled by the interval length d to fit s, which runs from 0 to 1. At s = 0.5 the
            // weights are 0.5 for p0 and p1, 0.125 for m0 and -0.125 for m1. The loop leaves out
            // both ends, because the real keys supply them.
            const Vector4 p0 = value(i, 1), m0 = value(i, 2) * d, p1 = value(i + 1, 1), m1 = value(i + 1, 0) * d;
            for (int k = 1; k < kSplineSteps; ++k) {
                const float s = static_cast<float>(k) / kSplineSteps, s2 = s * s, s3 = s2 * s;
                keys.emplace_back(t0 + s * d, (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 +
                                                  (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * m1);
            }
        }
    }
    return keys;
}

void AddChannel(AnimationClip::Track& track, const std::string& path, const Channel& ch, const std::string& where,
                std::size_t& keys) {
    const auto linear = LinearKeys(ch);
    // The total runs on across all animations of the model and counts keys after expansion: three
    // spline keys become 3 + 2 * 7 = 17. Scale keys count too, though none are stored.
    keys += linear.size();
    if (keys > kMaxModelElements) Fault(where, "the model's clips hold more than " + std::to_string(kMaxModelElements) + " keys");
    for (const auto& [t, v] : linear) {
        if (path == "translation") {
            // The gltf:: prefix is needed: the matrix MirrorX in this unnamed namespace would
            // otherwise hide the vector and quaternion overloads.
            track.position.push_back({t, gltf::MirrorX(Vector3(v.x, v.y, v.z))});
        } else if (path == "rotation") {
            // glTF stores x, y, z, w, while the constructor takes w first. Blended spline values
            // drift from unit length, so each key is normalized, after ruling out a length near
            // zero that could not be divided by.
            const Quaternion q(v.w, v.x, v.y, v.z);
            if (glm::length(q) < 1e-6f) Fault(where, "a rotation key is not a unit quaternion");
            track.rotation.push_back({t, gltf::MirrorX(glm::normalize(q))});
        } else if (glm::length(Vector3(v) - Vector3(1)) > 1e-4f) {
            // Blender writes unit scale channels for every animated object; clips carry no scale yet.
            Fault(where, "scale animation is not supported (clips move and turn bones)");
        }
    }
}

// The clip's extras, as the model scripts write them from an action's custom properties:
// "loop" (true or false, 1 or 0; default true) and "events" ([{"time", "function", "argument"?}]).
void ReadClipExtras(const tinygltf::Value& extras, const std::string& where, AnimationClip& clip) {
    if (!extras.IsObject()) return;
    // Without a "loop" entry the clip keeps the value it was constructed with.
    if (extras.Has("loop")) {
        const tinygltf::Value& loop = extras.Get("loop");
        if (loop.IsBool()) clip.loop = loop.Get<bool>();
        else if (loop.IsNumber()) clip.loop = loop.GetNumberAsDouble() != 0;
        else Fault(where + ".extras.loop", "expected true or false");
    }
    if (!extras.Has("events")) return;
    const tinygltf::Value& events = extras.Get("events");
    if (!events.IsArray()) Fault(where + ".extras.events", "expected a list of {\"time\", \"function\"}");
    for (std::size_t i = 0; i < events.ArrayLen(); ++i) {
        const tinygltf::Value& e = events.Get(static_cast<int>(i));
        const std::string at = where + ".extras.events[" + std::to_string(i) + "]";
        if (!e.IsObject() || !e.Get("time").IsNumber() || !e.Get("function").IsString())
            Fault(at, "expected {\"time\": seconds, \"function\": name}");
        const double time = e.Get("time").GetNumberAsDouble();
        // Written as a negated range so that NaN fails as well. The small tolerance absorbs
        // rounding in exported times: for a 2 second clip 2.00005 passes and 2.001 does not.
        if (!(time >= 0 && time <= clip.length + 1e-4)) {
            std::ostringstream message;
            message << "time " << time << " is outside the clip's " << clip.length << " seconds";
            Fault(at, message.str());
        }
        AnimationEvent event{static_cast<float>(time), e.Get("function").Get<std::string>(), std::nullopt};
        if (e.Has("argument")) {
            if (!e.Get("argument").IsString()) Fault(at + ".argument", "expected a string");
            event.stringParameter = e.Get("argument").Get<std::string>();
        }
        clip.events.push_back(std::move(event));
    }
    // Events end up in time order whatever their order in the extras; those at the same time keep
    // the order they were listed in.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

void ReadGltfSkins(const tinygltf::Model& gltf, const std::vector<std::string>& partNames, Model& model) {
    // glTF nodes list only their children, so this inverts the links. Nodes without a parent keep
    // -1.
    std::vector<int> parentNode(gltf.nodes.size(), -1);
    for (std::size_t n = 0; n < gltf.nodes.size(); ++n)
        for (int c : gltf.nodes[n].children)
            if (c >= 0 && static_cast<std::size_t>(c) < parentNode.size()) parentNode[static_cast<std::size_t>(c)] = static_cast<int>(n);
    for (std::size_t i = 0; i < gltf.skins.size(); ++i) {
        const tinygltf::Skin& s = gltf.skins[i];
        const std::string where = Element("skins", i);
        if (s.joints.empty() || s.joints.size() > 1024) Fault(where, "needs 1 to 1024 joints");
        ModelSkin skin;
        // At yields a reference to the node, and subtracting the start of the array turns it back
        // into an index for partNames. Having passed here, the joint numbers can index parentNode
        // directly further down.
        for (int j : s.joints) skin.joints.push_back(partNames[static_cast<std::size_t>(&At(gltf.nodes, j, "nodes", where) - gltf.nodes.data())]);
        if (s.inverseBindMatrices >= 0) {
            const std::vector<float> m = ReadFloats(gltf, s.inverseBindMatrices, TINYGLTF_TYPE_MAT4, where + ".inverseBindMatrices");
            if (m.size() != s.joints.size() * 16) Fault(where, "needs one inverse bind matrix a joint");
            for (std::size_t j = 0; j < s.joints.size(); ++j)
                skin.inverseBindMatrices.push_back(MirrorX(glm::make_mat4(&m[j * 16])));
        } else {
            // glTF defines missing inverse bind matrices as identity, which mirroring would leave
            // unchanged.
            skin.inverseBindMatrices.assign(s.joints.size(), Matrix4x4(1.0f));
        }
        for (int j : s.joints) {
            // Parents are positions in the joint list, not node numbers. For a chain of nodes 5,
            // 6, 8 with joints {5, 6, 8} the result is {-1, 0, 1}. Only the direct parent counts,
            // so a joint below a node that is no joint gets -1.
            const auto found = std::find(s.joints.begin(), s.joints.end(), parentNode[static_cast<std::size_t>(j)]);
            skin.parents.push_back(found == s.joints.end() ? -1 : static_cast<int>(found - s.joints.begin()));
        }
        model.skins["skin" + std::to_string(i)] = std::move(skin);
    }
}

void ReadGltfAnimations(const tinygltf::Model& gltf, const std::vector<std::string>& partNames, Model& model) {
    std::size_t keys = 0;
    for (std::size_t i = 0; i < gltf.animations.size(); ++i) {
        const tinygltf::Animation& a = gltf.animations[i];
        auto clip = std::make_shared<AnimationClip>();
        // Translation and rotation arrive as separate channels; keying by node gathers them in one
        // track. The map also puts the clip's tracks in node order.
        std::map<int, AnimationClip::Track> tracks;  // by node
        float length = 0;
        for (std::size_t c = 0; c < a.channels.size(); ++c) {
            const tinygltf::AnimationChannel& ch = a.channels[c];
            const std::string where = Element("animations", i) + ".channels[" + std::to_string(c) + "]";
            if (ch.target_path == "weights") continue;  // morph targets are not read
            if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale")
                Fault(where, "unknown target path '" + ch.target_path + "'");
            // Called only for its index check, since partNames is indexed with the same number
            // below.
            At(gltf.nodes, ch.target_node, "nodes", where);
            const Channel read = ReadChannel(gltf, a, ch, where);
            length = std::max(length, read.times.back());
            AnimationClip::Track& track = tracks[ch.target_node];
            track.bone = partNames[static_cast<std::size_t>(ch.target_node)];
            AddChannel(track, ch.target_path, read, where, keys);
        }
        for (auto& [node, track] : tracks) clip->tracks.push_back(std::move(track));
        // A clip whose last key is at 0, such as a single pose, or one with no channels read gets
        // a length of one second. This must be set before ReadClipExtras uses it.
        clip->length = length > 0 ? length : 1;
        clip->name = a.name;
        ReadClipExtras(a.extras, Element("animations", i), *clip);
        model.clips["animation" + std::to_string(i)] = clip;
        // The name is a second key to the same clip object. When two animations share a name, the
        // first keeps it and the later one is reached by its number.
        if (!a.name.empty() && !model.clips.count(a.name)) model.clips[a.name] = clip;
    }
}

}  // namespace engine
