#include "platform/audio/audio_source.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace engine {

namespace {
// The global pause belongs to the engine's audio output; there is one output per process.
bool g_paused = false;
}  // namespace

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    startedAt_ = Time::unscaledTime();
    played_.push_back(clip);
}

void AudioSource::Stop() { startedAt_ = -1; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float) {
    if (oneShot) played_.push_back(oneShot);
}

bool AudioSource::isPlaying() const { return startedAt_ >= 0; }

void AudioSource::Update() {
    if (startedAt_ < 0 || loop || !clip) return;
    if (Time::unscaledTime() - startedAt_ >= clip->length) startedAt_ = -1;
}

bool AudioSource::pause() { return g_paused; }
void AudioSource::SetPause(bool paused) { g_paused = paused; }

void AudioSource::Bind(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop);
}

}  // namespace engine
