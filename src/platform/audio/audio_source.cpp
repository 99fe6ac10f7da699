/*
 * Tracks by the unscaled clock whether a source is playing, and mirrors that on the engine's
 * AudioOutput when there is one. Play stamps startedAt_ and Update clears it once the clip's
 * length has passed, so isPlaying never asks the device. Voice id 0 means that nothing sounds on
 * the device. The pause flag and the volume are shared by all sources; a pause is passed on to the
 * output, while the volume is only stored here for an output to read.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

namespace {
// The global pause and volume belong to the engine's audio output; there is one output per process.
bool g_paused = false;
float g_volume = 1.0f;

// Looked up afresh on each call, so no pointer is kept past the engine's life.
AudioOutput* Output() { return Engine::HasCurrent() ? Engine::Current().FindService<AudioOutput>() : nullptr; }
}  // namespace

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

// The product is clamped, not the factors: volume 0.8 at scale 0.5 gives 0.4, at scale 2 it gives
// 1. The listener's volume is not part of it.
VoiceSettings AudioSource::Settings(float volumeScale) const {
    return VoiceSettings{std::clamp(volume * volumeScale, 0.0f, 1.0f), loop, std::clamp(spatialBlend, 0.0f, 1.0f),
                         transform().position()};
}

// A sound effect started while the sound is off is not heard at all: held
// back, it would play late, out of place, once the sound is on again. Looping
// sources (music) wait and go on with the sound.
void AudioSource::Play() {
    if (!clip) return;
    // Stamped before the output is looked at, so the state runs on even when no voice starts.
    startedAt_ = Time::unscaledTime();
    played_.push_back(clip);
    if (AudioOutput* out = Output()) {
        if (g_paused && !loop) {
            if (voice_) out->Stop(voice_);
            voice_ = 0;
            return;
        }
        // The old voice must stop before its id is overwritten; afterwards nothing here could
        // reach it.
        if (voice_) out->Stop(voice_);
        voice_ = out->Start(clip, Settings());
    }
}

void AudioSource::Stop() {
    startedAt_ = -1;
    if (AudioOutput* out = Output(); out && voice_) out->Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    played_.push_back(oneShot);
    if (g_paused) return;
    if (AudioOutput* out = Output()) {
        VoiceSettings settings = Settings(volumeScale);
        settings.loop = false;
        if (const auto id = out->Start(oneShot, settings)) oneShots_.push_back(id);
    }
}

bool AudioSource::isPlaying() const { return startedAt_ >= 0; }

void AudioSource::Update() {
    if (AudioOutput* out = Output()) {
        if (voice_) out->Update(voice_, Settings());
        // Forgets one-shots that have ended, or the list would grow with each one played.
        std::erase_if(oneShots_, [out](AudioOutput::VoiceId id) { return !out->IsPlaying(id); });
    }
    if (startedAt_ < 0 || loop || !clip) return;
    // A 1.5 s clip started at 10.0 counts as playing until the clock reaches 11.5.
    if (Time::unscaledTime() - startedAt_ >= clip->length) startedAt_ = -1;
}

// Silences the one-shots too, which Stop leaves sounding.
void AudioSource::StopVoices() {
    if (AudioOutput* out = Output()) {
        if (voice_) out->Stop(voice_);
        for (const auto id : oneShots_) out->Stop(id);
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::OnDisable() {
    startedAt_ = -1;
    StopVoices();
}

void AudioSource::OnDestroy() { StopVoices(); }

bool AudioSource::pause() { return g_paused; }
void AudioSource::SetPause(bool paused) {
    g_paused = paused;
    if (AudioOutput* out = Output()) out->SetPaused(paused);
}

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float volume) {
    // std::clamp would let a NaN through, so it is refused here and the old volume stays.
    if (!std::isnan(volume)) g_volume = std::clamp(volume, 0.0f, 1.0f);
}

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
