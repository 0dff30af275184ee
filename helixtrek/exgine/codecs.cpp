#include "codecs.h"

#include <cstring>

namespace exgine {
namespace {

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t S32(const uint8_t* p) {
  return static_cast<int32_t>(U32(p));
}

bool Fail(std::string& error, std::string what) {
  error = std::move(what);
  return false;
}

// A channel described by a bit mask (BMP bit fields): where it starts and how wide it is.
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
    uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(x >> (bits - 8));
    // Widen to 8 bits so that the channel's maximum is 255.
    uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>(x * 255 / max);
  }
};

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  if (size < 14 + 16) return Fail(error, "BMP: file too short for its headers");
  if (data[0] != 'B' || data[1] != 'M') return Fail(error, "BMP: no 'BM' signature");
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t infoSize = U32(data + 14);
  if (infoSize < 40 || infoSize > size - 14)
    return Fail(error, "BMP: info header of " + std::to_string(infoSize) + " bytes not supported");
  const uint8_t* info = data + 14;
  const int32_t width = S32(info + 4);
  const int32_t rawHeight = S32(info + 8);
  const int bpp = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  uint32_t colours = U32(info + 32);
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
    return Fail(error,
                "BMP: bad size " + std::to_string(width) + " x " + std::to_string(rawHeight));
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  if (static_cast<int64_t>(width) * height > kMaxPixels)
    return Fail(error, "BMP: picture too large");
  if (bpp != 8 && bpp != 24 && bpp != 32)
    return Fail(error, "BMP: " + std::to_string(bpp) + " bits per pixel not supported");
  if (compression != 0 && !(compression == 3 && bpp == 32))
    return Fail(error, "BMP: compression " + std::to_string(compression) + " not supported");

  // Colour masks of 32-bit pictures: bit fields after a 40-byte header, inside larger headers.
  uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  if (compression == 3) {
    const size_t at = 14 + 40;
    const size_t count = infoSize >= 56 ? 4 : 3;
    if (at + 4 * count > size) return Fail(error, "BMP: bit fields cut off");
    for (size_t i = 0; i < count; ++i) masks[i] = U32(data + at + 4 * i);
    if (count == 3) masks[3] = 0;
  }

  std::vector<uint8_t> palette;  // BGRx
  if (bpp == 8) {
    if (colours == 0 || colours > 256) colours = 256;
    const size_t at = 14 + infoSize;
    // Some writers leave the palette short; take what is there and treat the rest as black.
    size_t have = at < size ? (size - at) / 4 : 0;
    if (have > colours) have = colours;
    palette.assign(data + at, data + at + have * 4);
  }

  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  if (pixelOffset > size || stride * height > size - pixelOffset)
    return Fail(error, "BMP: pixel data cut off (" + std::to_string(width) + " x " +
                           std::to_string(height) + " needs " + std::to_string(stride * height) +
                           " bytes)");

  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  const MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
  bool anyAlpha = false;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = data + pixelOffset + stride * (topDown ? y : height - 1 - y);
    uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < width; ++x, dst += 4) {
      if (bpp == 8) {
        const size_t i = row[x];
        if (i * 4 + 3 < palette.size()) {
          dst[0] = palette[i * 4 + 2];
          dst[1] = palette[i * 4 + 1];
          dst[2] = palette[i * 4 + 0];
        }
        dst[3] = 255;
      } else if (bpp == 24) {
        dst[0] = row[x * 3 + 2];
        dst[1] = row[x * 3 + 1];
        dst[2] = row[x * 3 + 0];
        dst[3] = 255;
      } else {
        const uint32_t v = U32(row + x * 4);
        dst[0] = r.Get(v);
        dst[1] = g.Get(v);
        dst[2] = b.Get(v);
        dst[3] = a.Get(v);
        anyAlpha = anyAlpha || dst[3] != 0;
      }
    }
  }
  // A 32-bit picture whose fourth byte is zero everywhere carries no alpha: show it opaque.
  if (bpp == 32 && !anyAlpha)
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool DecodeTga(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  if (size < 18) return Fail(error, "TGA: file too short for its header");
  const int idLength = data[0];
  const int mapType = data[1];
  const int type = data[2];
  const int mapLength = U16(data + 5);
  const int mapEntryBits = data[7];
  const int width = U16(data + 12);
  const int height = U16(data + 14);
  const int depth = data[16];
  const int descriptor = data[17];
  const bool rle = type == 10 || type == 11;
  const bool grey = type == 3 || type == 11;
  if (type != 2 && type != 10 && type != 3 && type != 11)
    return Fail(error, "TGA: image type " + std::to_string(type) + " not supported");
  if (mapType > 1) return Fail(error, "TGA: bad colour map type");
  if (grey ? depth != 8 : (depth != 24 && depth != 32))
    return Fail(error, "TGA: " + std::to_string(depth) + " bits per pixel not supported");
  if (width == 0 || height == 0) return Fail(error, "TGA: empty picture");
  const size_t bytesPer = depth / 8;
  size_t at = 18 + idLength + (mapType == 1 ? mapLength * ((mapEntryBits + 7) / 8) : 0);
  if (at > size) return Fail(error, "TGA: header fields reach past the end");
  const size_t pixels = static_cast<size_t>(width) * height;
  if (!rle && pixels * bytesPer > size - at) return Fail(error, "TGA: pixel data cut off");
  // One packet of a header byte and a pixel covers at most 128 pixels.
  if (rle && pixels > (size - at) * 128) return Fail(error, "TGA: pixel data cut off");

  // Pixels in file order first, then placed by the origin bits.
  std::vector<uint8_t> raw(pixels * 4);
  auto put = [&](size_t i, const uint8_t* p) {
    uint8_t* d = raw.data() + i * 4;
    if (grey) {
      d[0] = d[1] = d[2] = p[0];
      d[3] = 255;
    } else {
      d[0] = p[2];
      d[1] = p[1];
      d[2] = p[0];
      d[3] = bytesPer == 4 ? p[3] : 255;
    }
  };
  if (!rle) {
    for (size_t i = 0; i < pixels; ++i) put(i, data + at + i * bytesPer);
  } else {
    size_t i = 0;
    while (i < pixels) {
      if (at >= size) return Fail(error, "TGA: run-length data cut off");
      const int head = data[at++];
      const size_t count = (head & 0x7F) + 1;
      if (count > pixels - i) return Fail(error, "TGA: run-length packet runs past the picture");
      if (head & 0x80) {
        if (bytesPer > size - at) return Fail(error, "TGA: run-length data cut off");
        for (size_t k = 0; k < count; ++k) put(i + k, data + at);
        at += bytesPer;
      } else {
        if (count * bytesPer > size - at) return Fail(error, "TGA: run-length data cut off");
        for (size_t k = 0; k < count; ++k) put(i + k, data + at + k * bytesPer);
        at += count * bytesPer;
      }
      i += count;
    }
  }
  const bool topDown = descriptor & 0x20;
  const bool rightToLeft = descriptor & 0x10;
  out.width = width;
  out.height = height;
  out.rgba.resize(pixels * 4);
  for (int y = 0; y < height; ++y) {
    const int srcY = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const int srcX = rightToLeft ? width - 1 - x : x;
      std::memcpy(out.rgba.data() + (static_cast<size_t>(y) * width + x) * 4,
                  raw.data() + (static_cast<size_t>(srcY) * width + srcX) * 4, 4);
    }
  }
  return true;
}

bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out, error);
  return DecodeTga(data, size, out, error);
}

bool DecodeWav(const uint8_t* data, size_t size, Wave& out, std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "WAV: no RIFF/WAVE header");
  size_t at = 12;
  bool haveFormat = false;
  int format = 0, channels = 0, bits = 0, block = 0;
  uint32_t rate = 0;
  while (at + 8 <= size) {
    const uint8_t* id = data + at;
    const uint32_t length = U32(data + at + 4);
    at += 8;
    const size_t have = size - at;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (length < 16 || length > have) return Fail(error, "WAV: format chunk cut off");
      const uint8_t* f = data + at;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      block = U16(f + 12);
      bits = U16(f + 14);
      // The extensible header names the real format in the first two bytes of its GUID.
      if (format == 0xFFFE && length >= 26) format = U16(f + 24);
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV: data before the format chunk");
      if (format != 1) return Fail(error, "WAV: format " + std::to_string(format) + " is not PCM");
      if (channels != 1 && channels != 2)
        return Fail(error, "WAV: " + std::to_string(channels) + " channels not supported");
      if (bits != 8 && bits != 16)
        return Fail(error, "WAV: " + std::to_string(bits) + "-bit samples not supported");
      if (rate == 0 || rate > 384000) return Fail(error, "WAV: bad sample rate");
      if (block != channels * bits / 8) return Fail(error, "WAV: block size does not match");
      // Writers that never patch the size leave it too large: take the samples that are there.
      size_t bytes = length < have ? length : have;
      bytes -= bytes % block;
      const size_t count = bytes / (bits / 8);
      out.rate = static_cast<int>(rate);
      out.channels = channels;
      out.sourceBits = bits;
      out.samples.resize(count);
      const uint8_t* s = data + at;
      for (size_t i = 0; i < count; ++i)
        out.samples[i] = bits == 8 ? static_cast<int16_t>((s[i] - 128) * 256)
                                   : static_cast<int16_t>(U16(s + 2 * i));
      return true;
    }
    if (length > have) break;
    at += length + (length & 1);
  }
  return Fail(error, haveFormat ? "WAV: no data chunk" : "WAV: no format chunk");
}

}  // namespace exgine
