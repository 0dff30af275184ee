// Ogg Vorbis encoding of whole sounds: the music generator's tracks, and test streams of any
// number of channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gobblegate_tools {

// `channels` (all of one length, samples within -1..1) encoded at `rate` samples a second with
// Vorbis' variable-rate `quality`, in the Ogg stream `serial`; `title` is the TITLE comment when
// not empty. The encoder is fed 4,096 samples a channel at a time, so the same input always
// gives the same bytes. Throws std::runtime_error when the encoder refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<std::vector<float>>& channels, int rate,
                                     float quality, uint32_t serial, const std::string& title);

}  // namespace gobblegate_tools
