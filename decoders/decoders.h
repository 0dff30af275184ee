// Pictures and sounds from files anyone may have made: BMP, TGA and WAV read through SDL and
// SDL_image, with every size a header declares checked against the bytes that follow before
// anything is allocated for it. The games keep their own rules (limits, colour keys, frames) on
// top of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace decoders {

// RGBA, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Bits the file stored for red, green and blue (5 or 6 in 16-bit pictures): a colour the
  // reader compares must be compared at this precision, since 8-bit values came from widening.
  int channelBits[3] = {8, 8, 8};
};

// Largest picture a caller takes; bigger ones are refused before their pixels are read.
struct Limits {
  int maxSide = 16384;
  int64_t maxPixels = int64_t(1) << 26;
};

// Each returns true on success; on failure `error` names the fault ("BMP: ...", "TGA: ...").
// Every Windows and OS/2 BMP form: 1, 4 and 8-bit palettes, RLE4, RLE8, 16 and 32 bits with any
// bit-field masks, 24 bits, either row order. A BMP whose alpha is zero everywhere is opaque.
bool ReadBmp(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
             std::string& error);
// The form paint programs write by default, 24 bits uncompressed behind a 40, 108 or 124-byte
// Windows info header, read straight into `rgb` (red, green, blue; rows top to bottom) with no
// whole picture in between. False, leaving the outputs alone, for any other form and for a file of
// this one with anything odd about it: ReadBmp reads those, or names their fault.
bool ReadPlainBmpRgb(const uint8_t* data, size_t size, const Limits& limits, int32_t& width,
                     int32_t& height, std::vector<uint8_t>& rgb);
// TGA types 1, 2, 3, 9, 10 and 11, any origin corner.
bool ReadTga(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
             std::string& error);
// "BM" at the start is a BMP; anything else is tried as a TGA, which has no signature.
bool ReadPicture(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
                 std::string& error);

// 16-bit signed samples, interleaved when there are two channels.
struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

// Any WAVE encoding SDL reads, mono or stereo. A data chunk longer than the file gives the
// whole frames that are there.
bool ReadWav(const uint8_t* data, size_t size, Sound& out, std::string& error);

}  // namespace decoders
