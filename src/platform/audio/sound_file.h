#pragma once
// Sound files as the game ships them. The content build encodes every WAV of
// the game to Ogg Vorbis beside it (tools/encode_sounds); scenes keep naming
// the WAV, and its encoded twin is what is read when it is there (the page
// ships only the twins). Any other file is read as Ogg Vorbis or WAV by its
// first bytes.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/wav.h"

namespace engine {

// The file the game reads for `file`: its .ogg twin when `file` is a WAV that has one, else `file`.
std::filesystem::path SoundFileToRead(const std::filesystem::path& file);

// Nothing (and `error` set, naming the file and what is wrong) for a file that is neither a playable WAV nor
// Ogg Vorbis.
std::shared_ptr<PcmClip> ReadSoundClip(const std::filesystem::path& file, std::string& error);

}  // namespace engine
