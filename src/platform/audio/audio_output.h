#pragma once
// The sound device behind AudioSource. An engine without one (headless runs,
// tests, a machine with no audio device) keeps the sources' state only.

#include <cstdint>
#include <memory>

#include "platform/core/engine.h"
#include "platform/math/types.h"

namespace engine {

class AudioClip;

struct VoiceSettings {
    float volume = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;  // 0: the same in both ears, 1: placed at `position`
    Vector3 position{0, 0, 0};
};

class AudioOutput : public EngineService {
public:
    using VoiceId = std::uint32_t;  // 0: no voice

    // Starts playing `clip` (0 when it cannot be played: no samples, no free voice).
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // The global pause: every voice holds where it is.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
