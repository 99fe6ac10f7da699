/*
 * Decodes a whole Ogg Vorbis stream in memory with stb_vorbis into a 16-bit PcmClip, checking the
 * input before decoding and the format after it.
 */
#include "platform/audio/ogg_vorbis.h"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

std::shared_ptr<PcmClip> ParseOggVorbis(std::span<const std::uint8_t> bytes, const std::string& what,
                                        std::string& error) {
    const auto fail = [&](const std::string& problem) {
        error = what + ": " + problem;
        return nullptr;
    };
    if (bytes.size() < 4 || bytes[0] != 'O' || bytes[1] != 'g' || bytes[2] != 'g' || bytes[3] != 'S')
        return fail("not an Ogg file (no OggS header)");
    // The decoder takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("the file is too large");
    int channels = 0, sampleRate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &sampleRate,
                                                &decoded);
    // The decoder allocates the samples with malloc; this owner frees them on every return below.
    const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) return fail("not a readable Ogg Vorbis stream");
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (sampleRate < 1000 || sampleRate > 192000) return fail("the sample rate is out of range");

    auto clip = std::make_shared<PcmClip>();
    clip->channels = channels;
    clip->sampleRate = sampleRate;
    // A frame holds one sample per channel: 44100 stereo frames are 88200 samples.
    clip->samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // Divided as double, since int division would drop the fraction: 66150 frames at 44100 Hz last
    // 1.5 s.
    clip->length = static_cast<float>(static_cast<double>(frames) / sampleRate);
    return clip;
}

}  // namespace engine
