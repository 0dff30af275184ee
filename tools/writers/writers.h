// Writers for every data-file format the games read: PNG, TGA, BMP and WAV.
// All take pixel rows top to bottom; each format's own row order is handled here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

// PNG colour types, with the bytes per pixel the writer expects.
enum class PngColor : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };
int BytesPerPixel(PngColor type);

struct PngOptions {
  std::vector<Rgb> palette;   // colour type Palette: 1..256 entries
  std::vector<uint8_t> trns;  // optional tRNS chunk, written as given
};

// 8 bits per sample. `pixels` holds width * height * BytesPerPixel(type) bytes.
Bytes EncodePng(int width, int height, PngColor type, const uint8_t* pixels,
                const PngOptions& options = {});

// Uncompressed true-colour TGA, 24 or 32 bits. `rgba` holds width * height * 4 bytes (alpha is
// dropped for 24 bits). Rows are stored bottom-up unless `topDown`.
Bytes EncodeTga(int width, int height, int bits, const uint8_t* rgba, bool topDown = false);

// Windows BMP (BITMAPINFOHEADER). 24-bit from width * height * 3 RGB bytes; 8-bit palettised from
// one index a pixel. Rows are stored bottom-up unless `topDown` (a negative height).
Bytes EncodeBmp24(int width, int height, const uint8_t* rgb, bool topDown = false);
Bytes EncodeBmp8(int width, int height, const uint8_t* indices, const std::vector<Rgb>& palette,
                 bool topDown = false);
// 32-bit BMP with straight alpha from width * height * 4 RGBA bytes, bottom-up. It carries a
// version-4 header with explicit channel masks, since a plain 32-bit BMP leaves a reader guessing
// whether the fourth byte is alpha.
Bytes EncodeBmp32(int width, int height, const uint8_t* rgba);

// PCM 16-bit WAV; `samples` are interleaved when channels > 1.
Bytes EncodeWav16(int sampleRate, int channels, const std::vector<int16_t>& samples);

// Writes the bytes, creating missing parent folders. Throws std::runtime_error naming the path.
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace writers
