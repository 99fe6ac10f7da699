#pragma once
// Sound: clips and the sources that play them. Without an audio device (the
// headless runner, tests) sources keep their state and time as if playing;
// with one (an AudioOutput service on the engine) they are heard too.

#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class AudioClip : public Asset {
public:
    float length = 1.0f;  // seconds
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float spatialBlend = 0.0f;  // 0: 2D, 1: fully 3D
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // The main clip is playing (one-shots do not count, as engines do).
    bool isPlaying() const;
    // Clips started on this source, in order (main clip and one-shots): what tests and the dump read.
    const std::vector<std::shared_ptr<AudioClip>>& played() const { return played_; }

    // The engine's global audio pause (all sources fall silent; state is kept).
    static bool pause();
    static void SetPause(bool paused);

    static void Bind(TypeBuilder<AudioSource>& t);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;  // falls silent, as a disabled source does
    void OnDestroy() override;

private:
    VoiceSettings Settings(float volumeScale = 1.0f) const;
    void StopVoices();

    double startedAt_ = -1;  // unscaled time the main clip started, -1: stopped
    std::vector<std::shared_ptr<AudioClip>> played_;
    AudioOutput::VoiceId voice_ = 0;            // the main clip on the device
    std::vector<AudioOutput::VoiceId> oneShots_;  // still sounding
};

// The listener's side of the global audio settings.
struct AudioListener {
    static float volume();            // 0..1, every source is scaled by it
    static void SetVolume(float volume);
};

}  // namespace engine
