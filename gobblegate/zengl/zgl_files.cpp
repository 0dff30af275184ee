/*
 * Decodes TGA pictures into top-down RGBA pixels and WAV sounds into interleaved 16-bit samples,
 * both from bytes already in memory. Lengths found in the data are compared with the bytes left
 * before anything is copied, and input a decoder does not accept gives an empty optional. The
 * little-endian helpers build header fields byte by byte, so neither alignment nor the host's byte
 * order matters.
 */
#include "zgl_files.h"

#include <cstdio>
#include <cstring>

namespace zgl {

namespace {

uint32_t Le16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
// The top byte is widened to unsigned first, since 0x80 or more shifted by 24 does not fit a
// signed int.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

std::optional<Picture> DecodeTga(const uint8_t* data, size_t size) {
  if (size < 18) return std::nullopt;
  const int idLength = data[0];
  const int colorMapType = data[1];
  const int imageType = data[2];
  const int width = Le16(data + 12);
  const int height = Le16(data + 14);
  const int bits = data[16];
  const bool topDown = (data[17] & 0x20) != 0;
  const bool rightToLeft = (data[17] & 0x10) != 0;
  // Only true-colour pictures pass: type 2 is stored plain, type 10 run-length packed.
  if (colorMapType != 0 || (imageType != 2 && imageType != 10)) return std::nullopt;
  if (bits != 24 && bits != 32) return std::nullopt;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return std::nullopt;
  const size_t bpp = bits / 8;
  size_t pos = 18 + idLength;
  const size_t count = size_t(width) * height;
  std::vector<uint8_t> raw(count * bpp);
  if (imageType == 2) {
    // The position is tested first because size - pos is unsigned and would wrap if the id field
    // ran past the end.
    if (pos > size || size - pos < raw.size()) return std::nullopt;
    std::memcpy(raw.data(), data + pos, raw.size());
  } else {
    size_t filled = 0;
    while (filled < count) {
      if (pos >= size) return std::nullopt;
      const uint8_t head = data[pos++];
      // The low seven bits hold the count less one: 0x83 repeats the next pixel 4 times, 0x03 is
      // followed by 4 separate pixels.
      const size_t run = (head & 0x7F) + 1;
      // A run may cross the end of a row but not of the picture, which keeps the writes inside
      // raw.
      if (run > count - filled) return std::nullopt;
      if (head & 0x80) {
        if (size - pos < bpp) return std::nullopt;
        for (size_t i = 0; i < run; ++i) std::memcpy(&raw[(filled + i) * bpp], data + pos, bpp);
        pos += bpp;
      } else {
        if (size - pos < run * bpp) return std::nullopt;
        std::memcpy(&raw[filled * bpp], data + pos, run * bpp);
        pos += run * bpp;
      }
      filled += run;
    }
  }
  Picture pic;
  pic.width = width;
  pic.height = height;
  pic.hasAlpha = bits == 32;
  pic.rgba.resize(count * 4);
  for (int y = 0; y < height; ++y) {
    const int srcRow = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const int srcCol = rightToLeft ? width - 1 - x : x;
      const uint8_t* s = &raw[(size_t(srcRow) * width + srcCol) * bpp];
      uint8_t* d = &pic.rgba[(size_t(y) * width + x) * 4];
      // TGA stores blue first, so red and blue trade places; 24-bit pixels become opaque.
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = bpp == 4 ? s[3] : 255;
    }
  }
  return pic;
}

std::optional<Pcm> DecodeWav(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return std::nullopt;
  size_t pos = 12;
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  while (pos + 8 <= size) {
    const uint32_t chunk = Le32(data + pos + 4);
    const uint8_t* body = data + pos + 8;
    const size_t avail = size - pos - 8;
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (chunk < 16 || avail < 16) return std::nullopt;
      format = Le16(body);
      channels = Le16(body + 2);
      rate = int(Le32(body + 4));
      bits = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      if (!haveFormat || format != 1 || channels < 1 || channels > 2 || rate <= 0 ||
          (bits != 8 && bits != 16))
        return std::nullopt;
      // A data chunk that claims more than the input holds is cut to what is there rather than
      // refused.
      const size_t bytes = chunk < avail ? chunk : avail;
      Pcm pcm;
      pcm.sampleRate = rate;
      pcm.channels = channels;
      if (bits == 16) {
        pcm.samples.resize(bytes / 2);
        for (size_t i = 0; i < pcm.samples.size(); ++i)
          pcm.samples[i] = int16_t(Le16(body + 2 * i));
      } else {
        pcm.samples.resize(bytes);
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < bytes; ++i) pcm.samples[i] = int16_t((int(body[i]) - 128) << 8);
      }
      // Drops an incomplete last frame: 5 stereo samples become 4.
      pcm.samples.resize(pcm.samples.size() / channels * channels);
      return pcm;
    }
    if (chunk > avail) return std::nullopt;
    // Chunks are padded to an even length, so one of 5 bytes moves the position by 14.
    pos += 8 + chunk + (chunk & 1);
  }
  return std::nullopt;
}

}  // namespace zgl
