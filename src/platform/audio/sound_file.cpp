/*
 * Resolves a requested sound path to the file to read, then loads that file whole and decodes it
 * into a clip. The extension decides only whether an encoded twin is looked for; the decoder is
 * chosen from the leading bytes, so a .wav that holds Ogg data still goes to the Vorbis parser.
 */
#include "platform/audio/sound_file.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/ogg_vorbis.h"

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

bool IsWav(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The cast through unsigned char is required: tolower is undefined for the negative values a
    // plain char can hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".wav";
}

}  // namespace

std::filesystem::path SoundFileToRead(const std::filesystem::path& file) {
    if (!IsWav(file)) return file;
    std::filesystem::path encoded = file;
    encoded.replace_extension(".ogg");
    std::error_code ec;
    // With an error code passed, a failed lookup yields false instead of throwing, so the original
    // path is used.
    return std::filesystem::is_regular_file(encoded, ec) ? encoded : file;
}

std::shared_ptr<PcmClip> ReadSoundClip(const std::filesystem::path& asked, std::string& error) {
    const std::filesystem::path file = SoundFileToRead(asked);
    std::error_code ec;
    // Measured before opening, so an oversized file is refused without being loaded; a missing
    // file also ends here.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read the sound (" + ec.message() + ")";
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        error = file.string() + ": the sound file is larger than 32 MiB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const bool ogg = bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' && bytes[3] == 'S';
    return ogg ? ParseOggVorbis(bytes, file.string(), error) : ParseWav(bytes, file.string(), error);
}

}  // namespace engine
