/*
 * Decodes a WAV held in memory into 16-bit samples. One pass walks the chunks and remembers the
 * format and the data bytes, skipping unknown chunks; validation and conversion wait until the
 * walk ends, so the two chunks may come in either order. If one is repeated, the last wins.
 */
#include "platform/audio/wav.h"

#include <cstring>
#include <optional>

namespace engine {

namespace {

// Assembles a little-endian value byte by byte, whatever the host's byte order: 44 AC 00 00 (hex)
// gives 44100. There is no bounds check here, so callers must have ensured that four bytes exist
// at `at`.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    int channels = 0, sampleRate = 0, bits = 0;
};

}  // namespace

std::shared_ptr<PcmClip> ParseWav(std::span<const std::uint8_t> b, const std::string& what, std::string& error) {
    const auto fail = [&](const std::string& problem) {
        error = what + ": " + problem;
        return nullptr;
    };
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return fail("not a WAV file (no RIFF/WAVE header)");
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction because `body + size` could wrap where size_t is 32 bits; the
        // loop condition keeps `body` within the buffer, so the right side cannot go below zero.
        if (size > b.size() - body) return fail("a chunk runs past the end of the file");
        if (Tag(b, at, "fmt ")) {
            if (size < 16) return fail("the format chunk is too short");
            if (U16(b, body) != 1) return fail("only uncompressed PCM is supported");
            // The 16 bytes checked above cover the last read, at offsets 14 and 15. A rate too
            // large for int turns negative and is refused by the range check below.
            format = Format{U16(b, body + 2), static_cast<int>(U32(b, body + 4)), U16(b, body + 14)};
        } else if (Tag(b, at, "data")) {
            data = b.subspan(body, size);
            haveData = true;
        }
        // A 5-byte chunk at offset 12 has its body at 20 and the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");
    if (format->channels != 1 && format->channels != 2) return fail("only mono and stereo are supported");
    if (format->bits != 8 && format->bits != 16) return fail("only 8- and 16-bit samples are supported");
    if (format->sampleRate < 1000 || format->sampleRate > 192000) return fail("the sample rate is out of range");

    auto clip = std::make_shared<PcmClip>();
    clip->channels = format->channels;
    clip->sampleRate = format->sampleRate;
    if (format->bits == 8) {
        // Eight-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (const std::uint8_t s : data) clip->samples.push_back(static_cast<std::int16_t>((s - 128) * 256));
    } else {
        // The `i + 1` bound leaves out an odd last byte, which is only half a sample.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2)
            clip->samples.push_back(static_cast<std::int16_t>(U16(data, i)));
    }
    // A frame is one sample per channel: 88200 stereo samples at 44100 Hz are 44100 frames, one
    // second.
    const auto frames = clip->samples.size() / static_cast<std::size_t>(clip->channels);
    clip->length = static_cast<float>(static_cast<double>(frames) / clip->sampleRate);
    return clip;
}

}  // namespace engine
