#include "decoders.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace decoders {
namespace {

uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool Fail(std::string& error, std::string what) {
  error = std::move(what);
  return false;
}

std::string Size(int64_t w, int64_t h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

bool WithinLimits(int64_t w, int64_t h, const Limits& limits, const char* kind,
                  std::string& error) {
  if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels)
    return Fail(error, std::string(kind) + ": picture of " + Size(w, h) + " is too large");
  return true;
}

// Any SDL surface as RGBA bytes, rows top to bottom.
void CopySurface(SDL_Surface* surface, Picture& out, std::string& error, const char* kind) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Fail(error, std::string(kind) + ": " + SDL_GetError());
    return;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(size_t(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + size_t(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  const SDL_PixelFormat* f = surface->format;
  const bool indexed = SDL_ISPIXELFORMAT_INDEXED(f->format);
  out.channelBits[0] = indexed ? 8 : 8 - f->Rloss;
  out.channelBits[1] = indexed ? 8 : 8 - f->Gloss;
  out.channelBits[2] = indexed ? 8 : 8 - f->Bloss;
  SDL_FreeSurface(rgba);
}

// ---- BMP

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// A colour channel given by a bit mask: where it starts and how wide it is.
struct MaskChannel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit MaskChannel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t Get(uint32_t v) const {
    if (!mask) return 0;
    const uint32_t x = (v >> shift) & ((bits >= 32 ? 0 : (1u << bits)) - 1);
    if (bits >= 8) return uint8_t(x >> (bits - 8));
    // Widen so that the channel's maximum is 255.
    const uint32_t max = (1u << bits) - 1;
    return uint8_t((x * 255 + max / 2) / max);
  }
};

// Bit-field pixels whose masks SDL has no pixel format for (4-4-4, 10-10-10 ...).
void DecodeMasked(const uint8_t* pixels, int width, int height, bool topDown, int bits,
                  const uint32_t masks[4], Picture& out) {
  const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
  const MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
  out.width = width;
  out.height = height;
  out.rgba.resize(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + stride * size_t(topDown ? y : height - 1 - y);
    uint8_t* d = out.rgba.data() + size_t(y) * width * 4;
    for (int x = 0; x < width; ++x, d += 4) {
      const uint32_t v = bits == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
      d[0] = r.Get(v);
      d[1] = g.Get(v);
      d[2] = b.Get(v);
      d[3] = a.mask ? a.Get(v) : 255;
    }
  }
  out.channelBits[0] = std::min(r.bits, 8);
  out.channelBits[1] = std::min(g.bits, 8);
  out.channelBits[2] = std::min(b.bits, 8);
}

// Walks the run-length escapes without painting anything: SDL needs the end-of-bitmap mark, and
// a stream cut before it should be refused before SDL allocates the picture.
bool CheckBmpRuns(const uint8_t* data, size_t size, bool four, std::string& error) {
  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t count = data[at], code = data[at + 1];
    at += 2;
    if (count || code == 0) continue;  // a run, or the end of a line
    if (code == 1) return true;        // the end of the bitmap
    if (code == 2) {                   // a jump right and down
      at += 2;
      continue;
    }
    const size_t bytes = four ? (code + 1u) / 2 : code;  // an absolute stretch, padded to words
    at += bytes + (bytes & 1);
  }
  return Fail(error, "BMP: run-length data cut off before its end mark");
}

bool DecodeBmp(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
               std::string& error) {
  if (size < 18) return Fail(error, "BMP: file too short for its headers");
  if (size > size_t(INT32_MAX)) return Fail(error, "BMP: file too large");
  if (data[0] != 'B' || data[1] != 'M') return Fail(error, "BMP: no 'BM' signature");
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t infoSize = U32(data + 14);
  // OS/2 2.x headers are a Windows header cut anywhere after its first 16 bytes, or 64 bytes.
  const bool os2v2 = infoSize == 64 || (infoSize >= 16 && infoSize < 40);
  if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
      infoSize != 124 && !os2v2)
    return Fail(error, "BMP: info header of " + std::to_string(infoSize) + " bytes not known");
  if (infoSize > size - 14) return Fail(error, "BMP: file too short for its headers");
  const uint8_t* info = data + 14;
  // A cut OS/2 2.x header leaves its missing fields zero.
  uint8_t full[40] = {};
  std::memcpy(full, info, std::min<size_t>(infoSize, sizeof full));
  int64_t width, height;
  int bits;
  uint32_t compression = kRgb, coloursUsed = 0;
  if (infoSize == 12) {
    width = U16(info + 4);
    height = int16_t(U16(info + 6));
    bits = U16(info + 10);
  } else {
    width = int32_t(U32(full + 4));
    height = int32_t(U32(full + 8));
    bits = U16(full + 14);
    compression = U32(full + 16);
    coloursUsed = U32(full + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return Fail(error, "BMP: bad size " + Size(width, height));
  if (!WithinLimits(width, height, limits, "BMP", error)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Fail(error, "BMP: " + std::to_string(bits) + " bits per pixel not supported");
  const bool masked = !os2v2 && (compression == kBitFields || compression == kAlphaBitFields);
  const bool known = compression == kRgb || (compression == kRle8 && bits == 8) ||
                     (compression == kRle4 && bits == 4) || (masked && (bits == 16 || bits == 32));
  if (!known)
    return Fail(error, "BMP: compression " + std::to_string(compression) + " with " +
                           std::to_string(bits) + " bits per pixel not supported");
  if (bits <= 8 && coloursUsed > (1u << bits))
    return Fail(error, "BMP: palette of " + std::to_string(coloursUsed) + " colours for " +
                           std::to_string(bits) + " bits per pixel");

  // What the header claims must fit in the bytes that follow it, before SDL allocates for it.
  if (pixelOffset > size) return Fail(error, "BMP: pixel data offset past the end");
  const uint64_t have = size - pixelOffset;
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  if (compression == kRle8 || compression == kRle4) {
    // Two bytes paint at most 255 pixels; a file whose escapes would leave most of its picture
    // unpainted is not something a paint program writes.
    if (pixels > have / 2 * 255)
      return Fail(error, "BMP: run-length data of " + std::to_string(have) +
                             " bytes too short for " + Size(width, height));
    if (!CheckBmpRuns(data + pixelOffset, size_t(have), compression == kRle4, error)) return false;
  } else {
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    if (stride * uint64_t(height) > have)
      return Fail(error, "BMP: pixel data cut off (" + Size(width, height) + " needs " +
                             std::to_string(stride * height) + " bytes, " + std::to_string(have) +
                             " there)");
  }

  uint32_t masks[4] = {0, 0, 0, 0};
  if (masked) {
    // Masks follow a 40-byte header, or sit inside larger ones.
    const size_t count = compression == kAlphaBitFields || infoSize >= 56 ? 4 : 3;
    if (14 + 40 + 4 * count > size) return Fail(error, "BMP: bit-field masks cut off");
    for (size_t i = 0; i < count; ++i) masks[i] = U32(data + 14 + 40 + 4 * i);
    if (bits == 16)
      for (uint32_t& m : masks) m &= 0xFFFF;
    if (!masks[0] && !masks[1] && !masks[2]) return Fail(error, "BMP: bit-field masks all zero");
    // SDL reads bit fields only where its pixel formats have the same masks, and alpha masks
    // only inside the larger headers.
    if (compression == kAlphaBitFields ||
        SDL_MasksToPixelFormatEnum(bits, masks[0], masks[1], masks[2], masks[3]) ==
            SDL_PIXELFORMAT_UNKNOWN) {
      DecodeMasked(data + pixelOffset, int(width), int(height), topDown, bits, masks, out);
      error.clear();
      return true;
    }
  }

  // SDL reads every other form; OS/2 2.x headers it takes once widened to the Windows layout.
  std::vector<uint8_t> widened;
  if (os2v2) {
    if (pixelOffset < 14 + infoSize)
      return Fail(error, "BMP: pixel data offset inside the headers");
    widened.reserve(size - infoSize + 40);
    widened.assign(data, data + 14);
    Put32(widened.data() + 10, pixelOffset - infoSize + 40);
    Put32(full, 40);
    widened.insert(widened.end(), full, full + sizeof full);
    widened.insert(widened.end(), data + 14 + infoSize, data + size);
    data = widened.data();
    size = widened.size();
  }
  SDL_Surface* surface = SDL_LoadBMP_RW(SDL_RWFromConstMem(data, int(size)), 1);
  if (!surface) return Fail(error, std::string("BMP: ") + SDL_GetError());
  error.clear();
  CopySurface(surface, out, error, "BMP");
  SDL_FreeSurface(surface);
  return error.empty();
}

// ---- TGA

// Walks the run-length packets without decoding them: they must cover the picture exactly and
// stay inside the data, which SDL_image does not insist on.
bool CheckTgaRuns(const uint8_t* data, size_t size, size_t pixels, size_t bytesPer,
                  std::string& error) {
  size_t at = 0, done = 0;
  while (done < pixels) {
    if (at >= size) return Fail(error, "TGA: run-length data cut off");
    const uint8_t head = data[at++];
    const size_t count = (head & 0x7F) + 1u;
    if (count > pixels - done) return Fail(error, "TGA: run-length packet runs past the picture");
    const size_t bytes = head & 0x80 ? bytesPer : count * bytesPer;
    if (bytes > size - at) return Fail(error, "TGA: run-length data cut off");
    at += bytes;
    done += count;
  }
  return true;
}

bool DecodeTga(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
               std::string& error) {
  if (size < 18) return Fail(error, "TGA: file too short for its header");
  if (size > size_t(INT32_MAX)) return Fail(error, "TGA: file too large");
  const int idLength = data[0];
  const int mapType = data[1];
  const int type = data[2];
  const int mapLength = U16(data + 5);
  const int mapEntryBits = data[7];
  const int width = U16(data + 12);
  const int height = U16(data + 14);
  const int depth = data[16];
  const bool mapped = type == 1 || type == 9;
  const bool grey = type == 3 || type == 11;
  const bool rle = type >= 9;
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
    return Fail(error, "TGA: image type " + std::to_string(type) + " not supported");
  if (mapType > 1) return Fail(error, "TGA: bad colour map type " + std::to_string(mapType));
  if (mapped && mapType != 1) return Fail(error, "TGA: colour-mapped picture without a map");
  const bool depthFits =
      mapped || grey ? depth == 8 : depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (!depthFits)
    return Fail(error, "TGA: " + std::to_string(depth) + " bits per pixel not supported");
  if (width == 0 || height == 0) return Fail(error, "TGA: empty picture");
  if (!WithinLimits(width, height, limits, "TGA", error)) return false;
  const size_t bytesPer = (depth + 7) / 8;
  const size_t at =
      18 + size_t(idLength) + (mapType == 1 ? size_t(mapLength) * ((mapEntryBits + 7) / 8) : 0);
  if (at > size) return Fail(error, "TGA: header fields reach past the end");
  const size_t pixels = size_t(width) * height;
  if (!rle && pixels * bytesPer > size - at)
    return Fail(error, "TGA: pixel data cut off (" + Size(width, height) + " needs " +
                           std::to_string(pixels * bytesPer) + " bytes, " +
                           std::to_string(size - at) + " there)");
  if (rle && !CheckTgaRuns(data + at, size - at, pixels, bytesPer, error)) return false;

  // SDL_image takes only left-to-right rows: read the picture as that and mirror it after.
  const bool rightToLeft = data[17] & 0x10;
  std::vector<uint8_t> copy;
  if (rightToLeft) {
    copy.assign(data, data + size);
    copy[17] &= ~0x10;
    data = copy.data();
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  SDL_Surface* surface = IMG_LoadTGA_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return Fail(error, std::string("TGA: ") + SDL_GetError());
  error.clear();
  CopySurface(surface, out, error, "TGA");
  SDL_FreeSurface(surface);
  if (!error.empty()) return false;
  if (rightToLeft)
    for (int y = 0; y < out.height; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(out.rgba.data() + size_t(y) * out.width * 4);
      std::reverse(row, row + out.width);
    }
  return true;
}

}  // namespace

bool ReadPlainBmpRgb(const uint8_t* data, size_t size, const Limits& limits, int32_t& width,
                     int32_t& height, std::vector<uint8_t>& rgb) {
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = U32(data + 10), infoSize = U32(data + 14);
  if (infoSize != 40 && infoSize != 108 && infoSize != 124) return false;
  const auto w = int32_t(U32(data + 18)), rows = int32_t(U32(data + 22));
  if (U16(data + 26) != 1 || U16(data + 28) != 24 || U32(data + 30) != 0) return false;
  if (w < 1 || rows == 0 || rows == INT32_MIN) return false;
  const int32_t h = rows < 0 ? -rows : rows;
  if (w > limits.maxSide || h > limits.maxSide || int64_t(w) * h > limits.maxPixels) return false;
  const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
  if (pixelOffset < 14 + infoSize || pixelOffset > size ||
      (size - pixelOffset) / stride < size_t(h))
    return false;
  width = w;
  height = h;
  rgb.resize(size_t(w) * size_t(h) * 3);
  uint8_t* d = rgb.data();
  for (int32_t y = 0; y < h; ++y) {
    // Rows are stored bottom-up unless the height is negative; each pixel blue, green, red.
    const uint8_t* s = data + pixelOffset + stride * size_t(rows < 0 ? y : h - 1 - y);
    for (int32_t x = 0; x < w; ++x, s += 3, d += 3) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  }
  return true;
}

bool ReadBmp(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
             std::string& error) {
  out = Picture{};
  if (!DecodeBmp(data, size, limits, out, error)) {
    out = Picture{};
    return false;
  }
  // Writers that leave the fourth byte zero mean no alpha at all.
  bool anyAlpha = false;
  for (size_t i = 3; i < out.rgba.size() && !anyAlpha; i += 4) anyAlpha = out.rgba[i] != 0;
  if (!anyAlpha)
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool ReadTga(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
             std::string& error) {
  out = Picture{};
  if (DecodeTga(data, size, limits, out, error)) return true;
  out = Picture{};
  return false;
}

bool ReadPicture(const uint8_t* data, size_t size, const Limits& limits, Picture& out,
                 std::string& error) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ReadBmp(data, size, limits, out, error);
  return ReadTga(data, size, limits, out, error);
}

bool ReadWav(const uint8_t* data, size_t size, Sound& out, std::string& error) {
  out = Sound{};
  if (size > size_t(INT32_MAX)) return Fail(error, "WAV: file too large");
  // SDL would also guess at files without the RIFF header; the chunk walk below needs it.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "WAV: no RIFF/WAVE header");
  // SDL allocates what a chunk header claims before it reads the chunk: claims beyond the end of
  // the file are cut to the bytes there first. A data chunk cut so gives the frames it holds.
  std::vector<uint8_t> bounded(data, data + size);
  for (size_t at = 12; at + 8 <= size;) {
    const size_t claimed = U32(data + at + 4), have = size - at - 8;
    if (claimed > have && std::memcmp(data + at, "fmt ", 4) == 0)
      return Fail(error, "WAV: format chunk cut off");
    if (claimed > have) Put32(bounded.data() + at + 4, uint32_t(have));
    at += 8 + std::min(claimed, have) + (claimed & 1);
  }
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bounded.data(), int(size)), 1, &spec, &buffer, &length))
    return Fail(error, std::string("WAV: ") + SDL_GetError());
  // SDL hands over 8-bit unsigned, 16 or 32-bit signed or float samples; each becomes 16-bit,
  // 8-bit ones shifted up exactly rather than scaled.
  const SDL_AudioFormat format = spec.format;
  if (spec.channels != 1 && spec.channels != 2) {
    Fail(error, "WAV: " + std::to_string(spec.channels) + " channels not supported");
  } else if (format != AUDIO_U8 && format != AUDIO_S16LSB && format != AUDIO_S32LSB &&
             format != AUDIO_F32LSB) {
    Fail(error, "WAV: sample format " + std::to_string(format) + " not supported");
  } else {
    const size_t width = SDL_AUDIO_BITSIZE(format) / 8;
    out.rate = spec.freq;
    out.channels = spec.channels;
    out.samples.resize(length / width / spec.channels * spec.channels);
    for (size_t i = 0; i < out.samples.size(); ++i) {
      const uint8_t* p = buffer + i * width;
      float f;
      switch (format) {
        case AUDIO_U8: out.samples[i] = int16_t((p[0] - 128) * 256); break;
        case AUDIO_S16LSB: out.samples[i] = int16_t(U16(p)); break;
        case AUDIO_S32LSB: out.samples[i] = int16_t(U32(p) >> 16); break;
        default:
          std::memcpy(&f, p, 4);
          out.samples[i] = int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767));
      }
    }
  }
  SDL_FreeWAV(buffer);
  return out.channels != 0;
}

}  // namespace decoders
