#pragma once
// Sound clips from WAV files: uncompressed PCM, 8 or 16 bits, mono or stereo.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"

namespace engine {

// A clip with its samples, as an audio device plays it.
class PcmClip : public AudioClip {
public:
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved
};

// Nothing (and `error` set, naming `what` and what is wrong) for bytes that are not such a WAV
// (sound_file.h reads files).
std::shared_ptr<PcmClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& what, std::string& error);

}  // namespace engine
