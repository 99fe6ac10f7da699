#pragma once
// Sound clips from Ogg Vorbis files, the compressed form the content build
// encodes the game's sounds to (tools/encode_sounds).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/wav.h"

namespace engine {

// Nothing (and `error` set, naming `what` and what is wrong) for bytes that are not a playable Ogg Vorbis stream.
std::shared_ptr<PcmClip> ParseOggVorbis(std::span<const std::uint8_t> bytes, const std::string& what, std::string& error);

}  // namespace engine
