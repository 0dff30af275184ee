/*
 * Encodes pixels and samples into complete PNG, TGA, BMP and WAV files in memory, and saves such
 * bytes to disk. Each encoder checks its arguments, builds the header with the Put functions and
 * appends the data; nothing touches the disk until WriteFile gets the result. Numbers are written
 * byte by byte, so the output does not depend on the machine's byte order. Pixels come in as
 * tightly packed rows from the top, and the caller must supply as many bytes as the size and
 * format call for.
 */
#include "writers.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace writers {
namespace {

// Low byte first, and just the low 16 bits: 0x1234 becomes 34 12.
void Put16(Bytes& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// PNG stores numbers high byte first, unlike the other formats here.
void Put32BigEndian(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

void PngChunk(Bytes& out, const char type[4], const Bytes& data) {
  Put32BigEndian(out, static_cast<uint32_t>(data.size()));
  // The length field counts the data alone, while the checksum covers type and data, so the start
  // is taken between the two.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32BigEndian(out, static_cast<uint32_t>(crc));
}

void CheckSize(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("image size must be positive");
}

}  // namespace

int BytesPerPixel(PngColor type) {
  switch (type) {
    case PngColor::Grey: return 1;
    case PngColor::Rgb: return 3;
    case PngColor::Palette: return 1;
    case PngColor::GreyAlpha: return 2;
    case PngColor::Rgba: return 4;
  }
  return 0;
}

Bytes EncodePng(int width, int height, PngColor type, const uint8_t* pixels,
                const PngOptions& options) {
  CheckSize(width, height);
  if (type == PngColor::Palette && (options.palette.empty() || options.palette.size() > 256))
    throw std::invalid_argument("a palette PNG needs 1 to 256 palette entries");
  const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel(type);

  // Filter type 0 on every row: simple, and zlib still packs flat art well.
  Bytes raw;
  // One filter byte precedes each row: 3 x 2 RGB takes (9 + 1) * 2 = 20 bytes.
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels + y * rowBytes, pixels + (y + 1) * rowBytes);
  }
  // compressBound gives the worst case, so the buffer is large enough. compress2 replaces
  // packedSize with the real length, and the buffer is then cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("PNG compression failed");
  packed.resize(packedSize);

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32BigEndian(header, width);
  Put32BigEndian(header, height);
  // Bit depth 8, the colour type, whose enum value is the one stored in the file, then
  // compression, filter and interlace methods, all 0.
  header.insert(header.end(), {8, static_cast<uint8_t>(type), 0, 0, 0});
  PngChunk(out, "IHDR", header);
  if (type == PngColor::Palette) {
    Bytes plte;
    for (const Rgb& c : options.palette) plte.insert(plte.end(), c.begin(), c.end());
    PngChunk(out, "PLTE", plte);
  }
  // PNG requires this order: tRNS after PLTE, and both before IDAT. The bytes are written as
  // given, so their layout for the colour type is up to the caller.
  if (!options.trns.empty()) PngChunk(out, "tRNS", options.trns);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return out;
}

Bytes EncodeTga(int width, int height, int bits, const uint8_t* rgba, bool topDown) {
  CheckSize(width, height);
  if (bits != 24 && bits != 32) throw std::invalid_argument("TGA must be 24 or 32 bits");
  // No image ID, no colour map, type 2 for uncompressed true colour, and an empty colour map
  // description.
  Bytes out = {0, 0, 2, 0, 0, 0, 0, 0};
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, width);
  Put16(out, height);
  out.push_back(static_cast<uint8_t>(bits));
  // Descriptor: alpha bits, and bit 5 for rows stored from the top.
  out.push_back(static_cast<uint8_t>((bits == 32 ? 8 : 0) | (topDown ? 0x20 : 0)));
  for (int row = 0; row < height; ++row) {
    int y = topDown ? row : height - 1 - row;
    // The input has four bytes a pixel at both depths; at 24 bits the alpha is skipped.
    const uint8_t* p = rgba + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, p += 4) {
      out.insert(out.end(), {p[2], p[1], p[0]});
      if (bits == 32) out.push_back(p[3]);
    }
  }
  return out;
}

namespace {

// The file header and an info header of `infoSize` bytes, of which the first 40 are written here.
Bytes BmpHeader(int width, int height, int bits, int paletteSize, bool topDown, size_t pixelBytes,
                uint32_t infoSize = 40, uint32_t compression = 0) {
  // Where the pixels begin: file header, info header, then four bytes per palette entry. An 8-bit
  // file with 4 entries gives 14 + 40 + 16 = 70.
  const uint32_t offset = 14 + infoSize + paletteSize * 4;
  Bytes out = {'B', 'M'};
  Put32(out, static_cast<uint32_t>(offset + pixelBytes));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, infoSize);
  Put32(out, static_cast<uint32_t>(width));
  // A negative height tells readers that the rows are stored from the top.
  Put32(out, static_cast<uint32_t>(topDown ? -height : height));
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, compression);
  Put32(out, static_cast<uint32_t>(pixelBytes));
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, paletteSize);
  Put32(out, 0);
  return out;
}

}  // namespace

Bytes EncodeBmp24(int width, int height, const uint8_t* rgb, bool topDown) {
  CheckSize(width, height);
  // BMP rows fill up to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16, so one zero
  // byte follows each row.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
  Bytes out = BmpHeader(width, height, 24, 0, topDown, stride * height);
  for (int row = 0; row < height; ++row) {
    int y = topDown ? row : height - 1 - row;
    const uint8_t* p = rgb + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x, p += 3) out.insert(out.end(), {p[2], p[1], p[0]});
    out.resize(out.size() + stride - static_cast<size_t>(width) * 3, 0);
  }
  return out;
}

Bytes EncodeBmp32(int width, int height, const uint8_t* rgba) {
  CheckSize(width, height);
  // Four bytes a pixel always end on a multiple of four, so these rows need no padding.
  const size_t pixelBytes = static_cast<size_t>(width) * height * 4;
  // Bit fields (3): the masks that follow say where each channel is.
  Bytes out = BmpHeader(width, height, 32, 0, false, pixelBytes, 108, 3);
  // Read as little-endian words, these masks put the bytes in the order B, G, R, A, as the loop
  // below writes them.
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, mask);
  Put32(out, 0x73524742);  // sRGB, so the end points and gammas after it are unused
  // 40 + 16 for the masks + 4 + 48 makes the 108 bytes promised in the header; any other sum would
  // move the pixels away from their offset.
  out.resize(out.size() + 48, 0);
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* p = rgba + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, p += 4) out.insert(out.end(), {p[2], p[1], p[0], p[3]});
  }
  return out;
}

Bytes EncodeBmp8(int width, int height, const uint8_t* indices, const std::vector<Rgb>& palette,
                 bool topDown) {
  CheckSize(width, height);
  if (palette.empty() || palette.size() > 256)
    throw std::invalid_argument("an 8-bit BMP needs 1 to 256 palette entries");
  const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t(3);
  Bytes out =
      BmpHeader(width, height, 8, static_cast<int>(palette.size()), topDown, stride * height);
  // A palette entry is blue, green, red and an unused byte.
  for (const Rgb& c : palette) out.insert(out.end(), {c[2], c[1], c[0], 0});
  for (int row = 0; row < height; ++row) {
    int y = topDown ? row : height - 1 - row;
    const uint8_t* p = indices + static_cast<size_t>(y) * width;
    out.insert(out.end(), p, p + width);
    out.resize(out.size() + stride - width, 0);
  }
  return out;
}

Bytes EncodeWav16(int sampleRate, int channels, const std::vector<int16_t>& samples) {
  if (sampleRate <= 0 || channels <= 0) throw std::invalid_argument("bad WAV format");
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  Bytes out = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, sampleRate);
  // Bytes per second, then bytes per frame over all channels: 22050 Hz stereo gives 88200 and 4.
  Put32(out, sampleRate * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  // The cast keeps the two's complement bits, so -1 is stored as FF FF.
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::path p(path);
  // A bare file name has no parent folder to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  // Streams report errors through their state and do not throw by default, so opening and writing
  // are each checked and turned into an exception.
  if (!f) throw std::runtime_error("cannot write " + path);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace writers
