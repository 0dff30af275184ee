/*
 * Everything here builds a whole file in memory as a byte vector, low byte first, from a caller's
 * RGB triples or sample data. The three encoders share no state and lean on the small append and
 * patch helpers at the top. For BMP, a form describes the layout, and the encoder turns it into a
 * palette, pixel bytes and headers in that order, since the headers need the sizes of the first
 * two. Size and offset fields are written as zeros and patched once the bytes they measure exist.
 */
#include "forms.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace forms {
namespace {

void U16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void U32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites bytes that are already there, so the buffer must hold at least at + 4 of them.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Gives 0xRRGGBB. Writing this value out low byte first yields blue, green, red, the order both
// palette writers rely on.
uint32_t Rgb(const uint8_t* p) {
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// One 8-bit channel value placed in a mask of any width.
uint32_t Pack(uint8_t value, uint32_t mask) {
  // Without this return an empty mask would keep the search for its lowest set bit going forever.
  if (!mask) return 0;
  int shift = 0, bits = 0;
  while (!((mask >> shift) & 1)) ++shift;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
  // Wide channels repeat the top bits below the value so that full brightness stays full: 255 in
  // 10 bits is 0x3FC | 3 = 0x3FF. Narrow ones drop low bits: 255 in 5 bits is 0x1F.
  const uint32_t v = bits >= 8 ? uint32_t(value) << (bits - 8) | (value >> (16 - bits))
                               : uint32_t(value) >> (8 - bits);
  return (v << shift) & mask;
}

// Run-length rows: runs of equal indices, absolute stretches of different ones, deltas over the
// background (index 0) inside a row, end of line where only background is left, end of bitmap.
Bytes EncodeRle(const std::vector<std::vector<uint8_t>>& rows, bool four) {
  Bytes out;
  // A 4-bit run alternates between the two halves of its byte, so a single-colour run needs the
  // index in both: 5 becomes 0x55.
  auto packed = [&](uint8_t index) { return four ? uint8_t(index << 4 | index) : index; };
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<uint8_t>& row = rows[r];
    const size_t width = row.size();
    size_t x = 0;
    while (x < width) {
      size_t zeros = 0;
      while (x + zeros < width && row[x + zeros] == 0) ++zeros;
      // Trailing background needs no codes, so a row of nothing but index 0 leaves only its
      // end-of-line mark.
      if (x + zeros == width) break;  // the rest of the row is background
      if (zeros >= 2) {
        // The distance must fit one byte, so 300 zeros become a skip of 255 and then one of 45.
        const size_t skip = std::min<size_t>(zeros, 255);
        out.insert(out.end(), {0, 2, uint8_t(skip), 0});
        x += skip;
        continue;
      }
      size_t run = 1;
      while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        out.insert(out.end(), {uint8_t(run), packed(row[x])});
        x += run;
        continue;
      }
      // An absolute stretch: up to the next pair of equal indices.
      size_t n = 1;
      while (x + n < width && n < 255 && !(x + n + 1 < width && row[x + n] == row[x + n + 1])) ++n;
      // After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so an
      // absolute stretch needs at least 3 pixels. Shorter ones go out as runs of one. In 8-bit
      // form 1 2 3 4 4 gives 0 3 1 2 3 0, then 2 4.
      if (n < 3) {
        out.insert(out.end(), {1, packed(row[x])});
        ++x;
        continue;
      }
      out.insert(out.end(), {0, uint8_t(n)});
      const size_t start = out.size();
      // The first pixel of each pair takes the high half; an odd last pixel leaves the low half
      // zero.
      if (four) {
        for (size_t i = 0; i < n; i += 2)
          out.push_back(uint8_t(row[x + i] << 4 | (i + 1 < n ? row[x + i + 1] : 0)));
      } else {
        out.insert(out.end(), row.begin() + long(x), row.begin() + long(x + n));
      }
      // Absolute data is padded to an even number of bytes, counted from its own start: five 4-bit
      // pixels take 3 bytes and one pad.
      if ((out.size() - start) & 1) out.push_back(0);
      x += n;
    }
    // The last row gets no end of line, because the end-of-bitmap mark below closes it.
    if (r + 1 < rows.size()) out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

}  // namespace

std::vector<BmpForm> AllBmpForms() {
  auto form = [](std::string name, int bits, uint32_t compression, int header) {
    BmpForm f;
    f.name = std::move(name);
    f.bits = bits;
    f.compression = compression;
    f.header = header;
    return f;
  };
  auto masked = [&](std::string name, int bits, int header, uint32_t r, uint32_t g, uint32_t b,
                    uint32_t a, uint32_t compression = 3) {
    BmpForm f = form(std::move(name), bits, compression, header);
    f.masks[0] = r;
    f.masks[1] = g;
    f.masks[2] = b;
    f.masks[3] = a;
    return f;
  };
  std::vector<BmpForm> all = {
      form("4-bit", 4, 0, 40),
      form("8-bit", 8, 0, 40),
      form("rle4", 4, 2, 40),
      form("rle8", 8, 1, 40),
      form("555", 16, 0, 40),
      masked("565", 16, 40, 0xF800, 0x07E0, 0x001F, 0),
      masked("444", 16, 40, 0x0F00, 0x00F0, 0x000F, 0),
      masked("1555 alpha", 16, 40, 0x7C00, 0x03E0, 0x001F, 0x8000, 6),
      form("24-bit", 24, 0, 40),
      form("32-bit", 32, 0, 40),
      masked("32-bit masks", 32, 40, 0x00FF0000, 0x0000FF00, 0x000000FF, 0),
      masked("32-bit masks bgr", 32, 40, 0x0000FF00, 0x00FF0000, 0xFF000000, 0),
      masked("10-10-10", 32, 40, 0x3FF00000, 0x000FFC00, 0x000003FF, 0),
      masked("32-bit alpha v3", 32, 56, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),
      masked("565 v2", 16, 52, 0xF800, 0x07E0, 0x001F, 0),
      masked("32-bit alpha v5", 32, 124, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),
      masked("565 v4", 16, 108, 0xF800, 0x07E0, 0x001F, 0),
      form("8-bit v5", 8, 0, 124),
      form("rle8 v4", 8, 1, 108),
      form("os2 1.x 8-bit", 8, 0, 12),
      form("os2 1.x 4-bit", 4, 0, 12),
      form("os2 1.x 24-bit", 24, 0, 12),
      form("os2 2.x 16-byte", 8, 0, 16),
      form("os2 2.x 64-byte", 24, 0, 64),
      form("os2 2.x rle8", 8, 1, 64),
  };
  // Headers without a colour count (OS/2 ones) carry the whole palette.
  for (BmpForm& f : all) f.fullPalette = f.bits <= 8 && (f.header < 40 || f.header == 64);
  // Added after the loop above, which would have cleared the flag for a 40-byte header.
  BmpForm full = form("8-bit full palette", 8, 0, 40);
  full.fullPalette = true;
  all.push_back(full);
  // The count is taken before the loop because the loop appends to the same vector; otherwise it
  // would visit its own top-down copies.
  const size_t plain = all.size();
  for (size_t i = 0; i < plain; ++i) {
    // Run-length forms stay bottom-up, and so do the headers shorter than 40 bytes.
    if (all[i].compression == 1 || all[i].compression == 2 || all[i].header < 40) continue;
    BmpForm f = all[i];
    f.name += " top-down";
    f.topDown = true;
    all.push_back(f);
  }
  return all;
}

BmpForm BmpFormNamed(const std::string& name) {
  // This form is not in the AllBmpForms list, so a loop over that list does not cover it. It takes
  // the default 40-byte header and holds at most two colours.
  if (name == "1-bit") {
    BmpForm f;
    f.name = name;
    f.bits = 1;
    return f;
  }
  for (const BmpForm& f : AllBmpForms())
    if (f.name == name) return f;
  throw std::invalid_argument("no BMP form " + name);
}

Bytes EncodeBmp(const BmpForm& form, int width, int height, const uint8_t* rgb) {
  const size_t count = size_t(width) * height;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> indices(count);
  if (form.bits <= 8) {
    std::map<uint32_t, int> uses;
    for (size_t i = 0; i < count; ++i) ++uses[Rgb(rgb + 3 * i)];
    for (const auto& [colour, n] : uses) palette.push_back(colour);
    // The map yields colours in ascending order and the sort is stable, so equally frequent
    // colours keep that order and the output is repeatable.
    std::stable_sort(palette.begin(), palette.end(),
                     [&](uint32_t a, uint32_t b) { return uses[a] > uses[b]; });
    if (palette.size() > (1u << form.bits))
      throw std::invalid_argument(form.name + ": too many colours");
    for (size_t i = 0; i < count; ++i)
      indices[i] =
          uint8_t(std::find(palette.begin(), palette.end(), Rgb(rgb + 3 * i)) - palette.begin());
    // Filler goes in after the indices are found, behind the real colours, so it neither shifts an
    // index nor hides an excess of colours from the check above.
    if (form.fullPalette) palette.resize(1u << form.bits, 0x123456);
  }
  // Rows in file order.
  std::vector<int> order;
  for (int r = 0; r < height; ++r) order.push_back(form.topDown ? r : height - 1 - r);

  Bytes pixels;
  if (form.compression == 1 || form.compression == 2) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y : order)
      rows.emplace_back(indices.begin() + long(y) * width, indices.begin() + long(y + 1) * width);
    pixels = EncodeRle(rows, form.compression == 2);
  } else {
    uint32_t masks[4] = {form.masks[0], form.masks[1], form.masks[2], form.masks[3]};
    // Plain 16-bit and 32-bit forms carry no masks of their own, so the fixed layout is filled
    // into this local copy; the header still writes the form's zeros.
    if (form.compression == 0 && form.bits == 16) {
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    }
    if (form.compression == 0 && form.bits == 32) {
      masks[0] = 0xFF0000;
      masks[1] = 0xFF00;
      masks[2] = 0xFF;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which rounds up
    // to 16 bytes.
    const size_t stride = (size_t(width) * form.bits + 31) / 32 * 4;
    for (int y : order) {
      Bytes row(stride, 0);
      for (int x = 0; x < width; ++x) {
        const size_t i = size_t(y) * width + x;
        const uint8_t* p = rgb + 3 * i;
        if (form.bits <= 8) {
          const int perByte = 8 / form.bits;
          // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1
          // by 0.
          const int shift = 8 - form.bits * (x % perByte + 1);
          row[x / perByte] |= uint8_t(indices[i] << shift);
        } else if (form.bits == 24) {
          row[3 * x] = p[2];
          row[3 * x + 1] = p[1];
          row[3 * x + 2] = p[0];
        } else {
          // The alpha mask is set whole, making every pixel opaque in forms that have one.
          const uint32_t v =
              Pack(p[0], masks[0]) | Pack(p[1], masks[1]) | Pack(p[2], masks[2]) | masks[3];
          for (int k = 0; k < form.bits / 8; ++k)
            row[x * form.bits / 8 + k] = uint8_t(v >> (8 * k));
        }
      }
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
  }

  Bytes b = {'B', 'M'};
  // These three zeros are the file size at offset 2, a reserved field at 6 and the pixel offset at
  // 10; the first and last are patched at the end.
  U32(b, 0);
  U32(b, 0);
  U32(b, 0);
  U32(b, uint32_t(form.header));
  // The 12-byte header has 16-bit sides and no compression or colour count; topDown has no effect
  // on its height field.
  if (form.header == 12) {
    U16(b, uint32_t(width));
    U16(b, uint32_t(height));
    U16(b, 1);
    U16(b, uint32_t(form.bits));
  } else {
    Bytes info;
    U32(info, uint32_t(width));
    U32(info, uint32_t(form.topDown ? -height : height));
    U16(info, 1);
    U16(info, uint32_t(form.bits));
    U32(info, form.compression);
    U32(info, uint32_t(pixels.size()));
    U32(info, 2835);
    U32(info, 2835);
    // Zero stands for the full 2^bits palette, and is also what forms without a palette write.
    U32(info, form.fullPalette ? 0 : uint32_t(palette.size()));
    U32(info, 0);
    const bool os2 = form.header < 40 || form.header == 64;
    // Longer headers hold the masks inside themselves, with alpha from 56 bytes on. The 64-byte
    // OS/2 header is kept out because it is not an extension of that layout.
    if (!os2 && form.header >= 52)
      for (int i = 0; i < (form.header >= 56 ? 4 : 3); ++i) U32(info, form.masks[i]);
    if (form.header >= 108) U32(info, 0x73524742);  // "sRGB"
    // This cuts as well as pads: the 16-byte header keeps just the sides, planes and bit depth, 12
    // bytes after its length field.
    info.resize(size_t(form.header - 4), 0);
    b.insert(b.end(), info.begin(), info.end());
    // A 40-byte header has no room for masks, so they follow it, ahead of any palette.
    if (form.header == 40 && (form.compression == 3 || form.compression == 6))
      for (int i = 0; i < (form.compression == 6 ? 4 : 3); ++i) U32(b, form.masks[i]);
  }
  for (uint32_t c : palette) {
    b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    if (form.header != 12) b.push_back(0);
  }
  // At this point the buffer ends where the pixels begin, so its size is their offset. The file
  // size must wait until they are appended.
  Set32(b, 10, uint32_t(b.size()));
  b.insert(b.end(), pixels.begin(), pixels.end());
  Set32(b, 2, uint32_t(b.size()));
  return b;
}

Bytes EncodeTga(int type, int bits, bool topDown, bool rightToLeft, int width, int height,
                const uint8_t* rgb) {
  const bool mapped = type == 1 || type == 9;
  const bool grey = type == 3 || type == 11;
  const size_t count = size_t(width) * height;
  std::vector<uint32_t> palette;
  // Colours are kept in order of first appearance. Each index is stored as one byte, so a mapped
  // picture must have at most 256 colours.
  if (mapped)
    for (size_t i = 0; i < count; ++i)
      if (std::find(palette.begin(), palette.end(), Rgb(rgb + 3 * i)) == palette.end())
        palette.push_back(Rgb(rgb + 3 * i));
  Bytes b(18, 0);
  b[1] = mapped ? 1 : 0;
  b[2] = uint8_t(type);
  b[5] = uint8_t(palette.size());
  b[6] = uint8_t(palette.size() >> 8);
  b[7] = mapped ? 24 : 0;
  b[12] = uint8_t(width);
  b[13] = uint8_t(width >> 8);
  b[14] = uint8_t(height);
  b[15] = uint8_t(height >> 8);
  b[16] = uint8_t(bits);
  // Bit 0x20 puts the first row at the top, 0x10 the first pixel at the right, and the low bits
  // give 8 bits of alpha for 32-bit pixels.
  b[17] = uint8_t((topDown ? 0x20 : 0) | (rightToLeft ? 0x10 : 0) | (bits == 32 ? 8 : 0));
  for (uint32_t c : palette) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});

  // One entry per pixel, already in file order, lets the packet code below compare whole pixels at
  // any depth.
  std::vector<Bytes> stored;
  for (int r = 0; r < height; ++r) {
    const int y = topDown ? r : height - 1 - r;
    for (int c = 0; c < width; ++c) {
      const int x = rightToLeft ? width - 1 - c : c;
      const uint8_t* p = rgb + 3 * (size_t(y) * width + x);
      if (mapped) {
        stored.push_back(
            {uint8_t(std::find(palette.begin(), palette.end(), Rgb(p)) - palette.begin())});
      } else if (grey) {
        // Grey takes the red channel alone, so the picture should have equal channels.
        stored.push_back({p[0]});
      } else if (bits == 24 || bits == 32) {
        stored.push_back({p[2], p[1], p[0]});
        if (bits == 32) stored.back().push_back(255);
      } else {
        // Five bits per channel, red highest: pure red is 0x7C00, and 16-bit pixels also set the
        // top bit, giving bytes 00 FC.
        const uint32_t v = uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | (p[2] >> 3);
        stored.push_back({uint8_t(v), uint8_t(v >> 8 | (bits == 16 ? 0x80 : 0))});
      }
    }
  }
  if (type < 9) {
    for (const Bytes& px : stored) b.insert(b.end(), px.begin(), px.end());
    return b;
  }
  // Run packets for repeats, raw packets for the rest; packets may cross rows.
  size_t i = 0;
  while (i < stored.size()) {
    size_t run = 1;
    while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) ++run;
    if (run >= 2) {
      // The high bit marks a run and the other seven hold the length less one, so 5 repeats give
      // 0x84 and 128 give 0xFF.
      b.push_back(uint8_t(0x80 | (run - 1)));
      b.insert(b.end(), stored[i].begin(), stored[i].end());
      i += run;
      continue;
    }
    // A raw packet stops before the next equal pair: A B C C becomes 1 A B, then 0x81 C. Unlike in
    // BMP, a single pixel is allowed.
    size_t n = 1;
    while (i + n < stored.size() && n < 128 &&
           !(i + n + 1 < stored.size() && stored[i + n] == stored[i + n + 1]))
      ++n;
    b.push_back(uint8_t(n - 1));
    for (size_t k = 0; k < n; ++k) b.insert(b.end(), stored[i + k].begin(), stored[i + k].end());
    i += n;
  }
  return b;
}

Bytes EncodeWav(int format, int channels, int rate, int bits, const Bytes& data, bool listChunk) {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  if (listChunk) {
    b.insert(b.end(), {'L', 'I', 'S', 'T'});
    // The size counts the 3 data bytes but not the pad byte after them, which a reader has to skip
    // by itself.
    U32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});
  }
  b.insert(b.end(), {'f', 'm', 't', ' '});
  U32(b, 16);
  U16(b, uint32_t(format));
  U16(b, uint32_t(channels));
  U32(b, uint32_t(rate));
  // Bytes per second, then bytes per frame below: 44100 Hz, 2 channels and 16 bits give 176400 and
  // 4.
  U32(b, uint32_t(rate * channels * bits / 8));
  U16(b, uint32_t(channels * bits / 8));
  U16(b, uint32_t(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  U32(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size leaves out its own 8-byte chunk header: 4 data bytes without the LIST chunk make
  // a 48-byte file and a size of 40.
  Set32(b, 4, uint32_t(b.size() - 8));
  return b;
}

}  // namespace forms
