#pragma once
// An animation clip: keyframed local positions and rotations of named bones,
// and events at times. Read from a content file (docs/content-format.md).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/math/types.h"

namespace engine {

struct BonePose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};

struct AnimationEvent {
    float time = 0;
    std::string function;  // an operation of a component on the animator's object
    std::optional<std::string> stringParameter;
};

class AnimationClip : public Asset {
public:
    struct PositionKey {
        float time;
        Vector3 value;
    };
    struct RotationKey {
        float time;
        Quaternion value;
    };
    struct Track {
        std::string bone;
        std::vector<PositionKey> position;  // by time; empty: the bone keeps its position
        std::vector<RotationKey> rotation;
    };

    float length = 1;
    bool loop = true;
    std::vector<Track> tracks;
    std::vector<AnimationEvent> events;  // by time

    // The track's pose at clip time `t`, linear between keys; keys missing on
    // one channel take `rest`'s value.
    static BonePose Sample(const Track& track, float t, const BonePose& rest);
    const Track* FindTrack(const std::string& bone) const;
};

// Nothing (and `error` naming the file and the entry) for a file that is not such a clip.
std::shared_ptr<AnimationClip> ReadAnimationClip(const std::filesystem::path& file, std::string& error);

}  // namespace engine
