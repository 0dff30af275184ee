// Writers of every BMP and TGA form the decoders read, and of WAV files in any layout, for tests
// and for maze files made from the same picture in several forms. Pixels are RGB triples, rows top
// to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

using Bytes = std::vector<uint8_t>;

struct BmpForm {
  std::string name;
  int bits = 24;             // 1, 4, 8, 16, 24 or 32
  uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
  int header = 40;           // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108, 124
  uint32_t masks[4] = {};    // red, green, blue, alpha for bit fields
  bool topDown = false;
  bool fullPalette = false;  // palette of 2^bits entries rather than only the colours used
};

// Every form, by name: "1-bit", "4-bit", "8-bit", "rle4", "rle8", "555", "565", "444", "24-bit",
// "32-bit", "32-bit masks", "32-bit alpha v5", "10-10-10", "os2 1.x", "os2 2.x", "v4" ...
std::vector<BmpForm> AllBmpForms();
BmpForm BmpFormNamed(const std::string& name);

// The picture in that form; palettes hold its colours most frequent first, so palette index 0
// is the background the run-length escapes leave behind.
Bytes EncodeBmp(const BmpForm& form, int width, int height, const uint8_t* rgb);

// TGA of `type` (1, 2, 3, 9, 10, 11) with `bits` per pixel (15, 16, 24, 32 for true colour; 8
// for grey and colour-mapped), rows stored from the given corner.
Bytes EncodeTga(int type, int bits, bool topDown, bool rightToLeft, int width, int height,
                const uint8_t* rgb);

// A RIFF WAVE of any format code, channel count, rate and sample width around `data`, with a
// LIST chunk of odd length (padded) before the format chunk when asked.
Bytes EncodeWav(int format, int channels, int rate, int bits, const Bytes& data, bool listChunk);

}  // namespace forms
