#pragma once
// Sound through OpenAL (OpenAL Soft): a pool of voices, one buffer per clip,
// the listener at the main camera. Without a device the engine gets no
// output and sources keep their state only.

#include <memory>

#include "platform/audio/audio_output.h"

namespace engine {

class OpenAlOutput : public AudioOutput {
public:
    // Adds the output to `engine`; nullptr (nothing added) when no device opens.
    static OpenAlOutput* Install(Engine& engine);
    ~OpenAlOutput() override;

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;

    // The listener follows the main camera; the global volume is its gain.
    void UpdateListener();

private:
    OpenAlOutput();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
