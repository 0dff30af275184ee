// The picture and sound readers: every BMP and TGA form gives the pixels of its plainest twin,
// and damaged or lying files are refused with the fault named.
#include "decoders.h"

#include <gtest/gtest.h>

#include <cstring>

#include "forms.h"
#include "writers.h"

namespace decoders {
namespace {

using forms::Bytes;

// A 9 x 5 picture of six colours: long runs, single pixels and stretches of background (the
// most frequent colour) inside rows and at their ends, so every run-length escape is written.
constexpr int kW = 9, kH = 5;
// One letter is one pixel and one string is one row, top row first. Every string must hold at
// least kW letters, since FixtureRgb indexes by width and does not look for the end of the string.
const char* const kRows[kH] = {
    "WWWWWWWWW", "W..o.RG.W", "W.BBBB..W", "WoRGoRG..", "W........",
};

// The result is tightly packed red, green, blue with no row padding, so pixel x,y starts at 3 * (y
// * w + x). ExpectSamePixels indexes it the same way.
std::vector<uint8_t> FixtureRgb(const char* const* rows, int w, int h) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      switch (rows[y][x]) {
        case 'W': rgb.insert(rgb.end(), {64, 64, 64}); break;
        case '.': rgb.insert(rgb.end(), {160, 160, 160}); break;
        case 'o': rgb.insert(rgb.end(), {255, 0, 110}); break;
        case 'R': rgb.insert(rgb.end(), {255, 0, 0}); break;
        case 'G': rgb.insert(rgb.end(), {0, 148, 255}); break;
        // This is the colour of 'B', but any other letter lands here too, so a mistyped row
        // changes the picture instead of failing.
        default: rgb.insert(rgb.end(), {33, 0, 127}); break;
      }
    }
  return rgb;
}

// The check is EXPECT rather than ASSERT because ASSERT can only return from a void function.
// After a failed read the picture comes back empty, and the size checks in ExpectSamePixels then
// stop the comparison.
Picture Read(const Bytes& b) {
  Picture p;
  std::string error;
  EXPECT_TRUE(ReadPicture(b.data(), b.size(), Limits{}, p, error)) << error;
  return p;
}

// Equal at the precision the file kept: widened 5- or 6-bit values keep their top bits.
void ExpectSamePixels(const Picture& p, const std::vector<uint8_t>& rgb, int w, int h) {
  // These three must hold before the loop indexes either buffer. ASSERT leaves only this helper,
  // so the calling test carries on with its next form.
  ASSERT_EQ(p.width, w);
  ASSERT_EQ(p.height, h);
  ASSERT_EQ(p.rgba.size(), size_t(w) * h * 4);
  int wrong = 0;
  // Five wrong channels are enough to show a pattern without flooding the log. The count is tested
  // once per pixel, so a last pixel with several wrong channels can take it a little past five.
  for (int i = 0; i < w * h && wrong < 5; ++i) {
    for (int c = 0; c < 3; ++c) {
      // With 5 stored bits the low 3 are dropped. A source value of 160 is stored as 20 and widens
      // to 165; both shift down to 20 and count as equal. With 8 bits nothing is dropped and the
      // match is exact.
      const int drop = 8 - p.channelBits[c];
      if ((p.rgba[4 * i + c] >> drop) != (rgb[3 * i + c] >> drop)) {
        ADD_FAILURE() << "pixel " << i % w << "," << i / w << " channel " << c << ": "
                      << int(p.rgba[4 * i + c]) << " instead of " << int(rgb[3 * i + c]);
        ++wrong;
      }
    }
    // The fixtures have no transparency, so every form must come back opaque, whether it stores a
    // fourth byte or not.
    EXPECT_EQ(p.rgba[4 * i + 3], 255) << "pixel " << i;
  }
}

int Bits(uint32_t mask) {
  int n = 0;
  // Each pass clears the lowest set bit, so 0x03E0 takes five passes and gives 5. The cap at 8
  // matches the one the decoder puts on channelBits.
  for (; mask; mask &= mask - 1) ++n;
  return std::min(n, 8);
}

TEST(Decoders, EveryBmpFormGivesThePixelsOfItsTwentyFourBitTwin) {
  const std::vector<uint8_t> rgb = FixtureRgb(kRows, kW, kH);
  // The twin is checked against the source colours first, so that the later comparisons with it
  // mean something.
  const Picture twin = Read(forms::EncodeBmp(forms::BmpFormNamed("24-bit"), kW, kH, rgb.data()));
  ExpectSamePixels(twin, rgb, kW, kH);
  for (const forms::BmpForm& form : forms::AllBmpForms()) {
    SCOPED_TRACE(form.name);
    const Picture p = Read(forms::EncodeBmp(form, kW, kH, rgb.data()));
    // 16-bit files keep fewer bits; everything else keeps all eight.
    const bool sixteen = form.bits == 16;
    // An uncompressed 16-bit BMP carries no masks and is read as 5-5-5, so the expected widths
    // come from that layout; bit-field forms use the masks they were written with.
    const uint32_t r = form.compression == 0 ? 0x7C00 : form.masks[0];
    const uint32_t g = form.compression == 0 ? 0x03E0 : form.masks[1];
    const uint32_t b = form.compression == 0 ? 0x001F : form.masks[2];
    EXPECT_EQ(p.channelBits[0], sixteen ? Bits(r) : 8);
    EXPECT_EQ(p.channelBits[1], sixteen ? Bits(g) : 8);
    EXPECT_EQ(p.channelBits[2], sixteen ? Bits(b) : 8);
    ExpectSamePixels(p, rgb, kW, kH);
    // 16-bit forms cannot match byte for byte, since widening changes values, as 160 to 165.
    if (!sixteen && form.bits != 32) {
      EXPECT_EQ(p.rgba, twin.rgba);
    }
  }
  // Two colours fit a one-bit palette.
  const char* const twoColours[2] = {"W.W.W.W.W", ".W.W..WWW"};
  // Nine pixels at one bit each spill into a second byte, so the partly used byte and the padding
  // of the row to four bytes are covered as well.
  const std::vector<uint8_t> mono = FixtureRgb(twoColours, kW, 2);
  for (bool topDown : {false, true}) {
    forms::BmpForm one = forms::BmpFormNamed("1-bit");
    one.topDown = topDown;
    ExpectSamePixels(Read(forms::EncodeBmp(one, kW, 2, mono.data())), mono, kW, 2);
  }
}

TEST(Decoders, BmpAlphaIsKeptWhereItHasAnyAndOpaqueWhereItIsZeroEverywhere) {
  // 2 x 1, 32 bits, fourth byte as alpha: one half-transparent pixel, or none at all.
  for (uint8_t alpha : {uint8_t(128), uint8_t(0)}) {
    const std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60};
    Bytes b = forms::EncodeBmp(forms::BmpFormNamed("32-bit alpha v5"), 2, 1, rgb.data());
    // The pixels are the last 8 bytes of the file, four to a pixel with alpha last, so these two
    // lines set the alpha of the first and then the second pixel.
    b[b.size() - 8 + 3] = alpha;
    b[b.size() - 4 + 3] = alpha == 0 ? 0 : 255;
    const Picture p = Read(b);
    ASSERT_EQ(p.rgba.size(), 8u);
    // With 128 and 255 stored, both values are kept. With zero in both pixels ReadBmp makes the
    // whole picture opaque, so both read 255.
    EXPECT_EQ(p.rgba[3], alpha == 0 ? 255 : alpha);
    EXPECT_EQ(p.rgba[7], 255);
    EXPECT_EQ(p.rgba[4], 40);
  }
}

TEST(Decoders, EveryTgaTypeAndOriginGivesTheSamePixels) {
  const std::vector<uint8_t> rgb = FixtureRgb(kRows, kW, kH);
  std::vector<uint8_t> grey;
  // Grey files are expected to give the red value in all three channels, so 'o' and 'R', both with
  // red 255, become the same grey.
  for (size_t i = 0; i < rgb.size(); i += 3) grey.insert(grey.end(), {rgb[i], rgb[i], rgb[i]});
  struct Case {
    int type;
    int bits;
  };
  // Types 9, 10 and 11 are the run-length versions of 1, 2 and 3, and the list pairs each type
  // with every depth DecodeTga accepts for it.
  const Case cases[] = {{1, 8},   {9, 8},   {2, 15},  {2, 16},  {2, 24}, {2, 32},
                        {10, 15}, {10, 16}, {10, 24}, {10, 32}, {3, 8},  {11, 8}};
  for (const Case& c : cases) {
    for (int corner = 0; corner < 4; ++corner) {
      // Bit 0 of the corner picks top or bottom and bit 1 picks right or left, so corner 2 is
      // bottom right. The right-hand corners go through the mirroring in DecodeTga.
      const bool topDown = corner & 1, rightToLeft = corner & 2;
      SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.bits) + " bits, " +
                   (topDown ? "top" : "bottom") + (rightToLeft ? " right" : " left"));
      const std::vector<uint8_t>& want = c.type == 3 || c.type == 11 ? grey : rgb;
      const Bytes file =
          forms::EncodeTga(c.type, c.bits, topDown, rightToLeft, kW, kH, want.data());
      const Picture p = Read(file);
      // Only true-colour files of 15 or 16 bits store 5 bits of red. Mapped and grey files also
      // have fewer than 24 bits per pixel, but their colours are full 8-bit values, so they are
      // excluded by type.
      EXPECT_EQ(p.channelBits[0],
                c.bits < 24 && c.type != 1 && c.type != 9 && c.type != 3 && c.type != 11 ? 5 : 8);
      ExpectSamePixels(p, want, kW, kH);
    }
  }
  // The writer the games' own art comes from, alpha included.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255};
  for (bool topDown : {false, true}) {
    const Bytes b = writers::EncodeTga(2, 2, 32, rgba, topDown);
    const Picture p = Read(b);
    // This compares alpha too, which ExpectSamePixels would reject when it is not 255. The stored
    // 128 and 0 must survive, as a TGA has no rule that turns zero alpha opaque.
    EXPECT_EQ(p.rgba, std::vector<uint8_t>(rgba, rgba + 16));
  }
}

// Little-endian fields poked into a copy.
Bytes Poke(Bytes b, size_t at, uint32_t value, int bytes) {
  // The low byte goes first: 300 over four bytes becomes 0x2C, 0x01, 0, 0. The copy must already
  // reach at + bytes, so a file is cut before it is poked.
  for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(value >> (8 * i));
  return b;
}
Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

TEST(Decoders, DamagedAndLyingPicturesAreRefusedWithTheFaultNamed) {
  const std::vector<uint8_t> rgb = FixtureRgb(kRows, kW, kH);
  const Bytes bmp24 = forms::EncodeBmp(forms::BmpFormNamed("24-bit"), kW, kH, rgb.data());
  const Bytes bmp8 = forms::EncodeBmp(forms::BmpFormNamed("8-bit"), kW, kH, rgb.data());
  const Bytes rle8 = forms::EncodeBmp(forms::BmpFormNamed("rle8"), kW, kH, rgb.data());
  const Bytes bmp565 = forms::EncodeBmp(forms::BmpFormNamed("565"), kW, kH, rgb.data());
  const Bytes tga = forms::EncodeTga(2, 24, false, false, kW, kH, rgb.data());
  const Bytes tgaRle = forms::EncodeTga(10, 24, false, false, kW, kH, rgb.data());
  const Bytes tgaMapped = forms::EncodeTga(1, 8, false, false, kW, kH, rgb.data());
  // An 18-byte TGA header claiming 8192 x 8192 run-length pixels and holding none.
  const Bytes tgaLie = Poke(Poke(Cut(tgaRle, 18), 12, 8192, 2), 14, 8192, 2);
  // A 19-byte uncompressed TGA claiming 4864 x 4096 pixels (57 MiB) and holding one byte.
  const Bytes tgaHollow = Poke(Poke(Cut(tga, 19), 12, 4864, 2), 14, 4096, 2);
  // A 58-byte BMP claiming 30000 x 30000 at 32 bits.
  const Bytes bmpLie = Poke(Poke(Poke(Cut(bmp24, 58), 18, 30000, 4), 22, 30000, 4), 28, 32, 2);
  // These limits let the huge claims past the size check, so that the refusal has to come from
  // comparing the claim with the bytes present. 30000 x 30000 is 900 million pixels, far above the
  // default 2^26.
  const Limits wide{65536, int64_t(1) << 40};
  struct Case {
    const char* what;
    Bytes bytes;
    const char* fault;
    Limits limits = Limits{};
  };
  // Each fault text belongs to one particular check, so a file refused for another reason still
  // fails the test. For example, head byte 0xFF announces 128 pixels where the picture has 45, and
  // 4864 x 4096 at three bytes each needs 59768832. The text for the pixel outside its palette
  // comes from SDL, as DecodeBmp does not look at pixel values.
  const Case cases[] = {
      {"nothing", {}, "TGA: file too short"},
      {"bmp cut in its header", Cut(bmp24, 30), "BMP: file too short for its headers"},
      {"bmp with an unknown header size", Poke(bmp24, 14, 200, 4), "info header of 200 bytes"},
      {"bmp of zero width", Poke(bmp24, 18, 0, 4), "bad size 0 x 5"},
      {"bmp of 2 bits per pixel", Poke(bmp8, 28, 2, 2), "2 bits per pixel not supported"},
      {"bmp holding a JPEG", Poke(bmp24, 30, 4, 4), "compression 4 with 24 bits"},
      {"bmp of 24-bit RLE8", Poke(bmp24, 30, 1, 4), "compression 1 with 24 bits"},
      {"bmp palette larger than 8 bits", Poke(bmp8, 46, 300, 4), "palette of 300 colours"},
      {"bmp pixel offset past the end", Poke(bmp24, 10, 100000, 4), "offset past the end"},
      {"bmp cut in its pixels", Cut(bmp24, bmp24.size() - 1), "pixel data cut off"},
      {"bmp claiming 30000 x 30000", bmpLie, "30000 x 30000 needs 3600000000 bytes", wide},
      {"bmp larger than the caller takes", bmpLie, "30000 x 30000 is too large"},
      {"rle8 claiming 4096 x 4096", Poke(Poke(rle8, 18, 4096, 4), 22, 4096, 4),
       "too short for 4096 x 4096"},
      {"rle8 cut before its end mark", Cut(rle8, rle8.size() - 2), "before its end mark"},
      {"bmp pixel outside its palette", Poke(bmp8, bmp8.size() - 4, 0x0F0F0F0F, 4), "palette"},
      {"bmp bit-field masks all zero", Poke(Poke(Poke(bmp565, 54, 0, 4), 58, 0, 4), 62, 0, 4),
       "masks all zero"},
      {"tga of image type 4", Poke(tga, 2, 4, 1), "image type 4 not supported"},
      {"tga colour map type 2", Poke(tga, 1, 2, 1), "bad colour map type 2"},
      {"tga colour-mapped without a map", Poke(tgaMapped, 1, 0, 1), "without a map"},
      {"tga of 12 bits", Poke(tga, 16, 12, 1), "12 bits per pixel"},
      {"tga of no width", Poke(tga, 12, 0, 2), "empty picture"},
      {"tga id field past the end", Poke(Cut(tga, 30), 0, 255, 1), "past the end"},
      {"tga cut in its pixels", Cut(tga, tga.size() - 1), "pixel data cut off"},
      {"tga claiming 4864 x 4096 in one byte", tgaHollow,
       "4864 x 4096 needs 59768832 bytes, 1 there"},
      {"tga run-length cut", Cut(tgaRle, tgaRle.size() - 1), "run-length data cut off"},
      {"tga packet past the picture", Poke(tgaRle, 18, 0xFF, 1), "runs past the picture"},
      {"tga claiming 8192 x 8192", tgaLie, "run-length data cut off", wide},
      {"tga larger than the caller takes", tgaLie, "8192 x 8192 is too large", Limits{4096}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    std::string error;
    EXPECT_FALSE(ReadPicture(c.bytes.data(), c.bytes.size(), c.limits, p, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // A refused file must leave no half-read picture behind; ReadBmp and ReadTga reset it on
    // failure.
    EXPECT_TRUE(p.rgba.empty());
  }
}

TEST(Decoders, WavesOfEveryWidthBecomeSixteenBitSamples) {
  struct Case {
    const char* what;
    Bytes bytes;
    int rate, channels;
    std::vector<int16_t> samples;
  };
  Bytes longer = forms::EncodeWav(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0}, false);
  // The six data bytes end the file and the four-byte chunk size sits just before them, so this is
  // its low byte. Six bytes hold one whole stereo frame and half of another, hence only the
  // samples 1 and 2 are expected.
  longer[longer.size() - 10] = 100;  // a data size larger than what follows
  Bytes huge = longer;
  // This is the top byte of the same size field, which now reads 0x40000064. ReadWav must cut it
  // to the six bytes there before SDL sees it.
  huge[huge.size() - 7] = 0x40;  // a data chunk claiming a gigabyte
  // 8-bit samples are centred on 128 and multiplied by 256, so 255 gives 127 * 256 and 0 gives
  // -32768. The 24-bit sample 0x123400 keeps its top 16 bits, 0x1234.
  const Case cases[] = {
      {"16-bit stereo",
       writers::EncodeWav16(22050, 2, {0, 1000, -1000, 32767, -32768, 5}),
       22050,
       2,
       {0, 1000, -1000, 32767, -32768, 5}},
      {"8-bit around 128",
       forms::EncodeWav(1, 1, 11025, 8, {128, 255, 0, 192}, true),
       11025,
       1,
       {0, 127 * 256, -128 * 256, 64 * 256}},
      {"24-bit",
       forms::EncodeWav(1, 1, 8000, 24, {0x00, 0x34, 0x12, 0x00, 0x00, 0x80}, false),
       8000,
       1,
       {0x1234, -32768}},
      {"data size past the end", longer, 8000, 2, {1, 2}},
      {"data chunk claiming a gigabyte", huge, 8000, 2, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sound s;
    std::string error;
    ASSERT_TRUE(ReadWav(c.bytes.data(), c.bytes.size(), s, error)) << error;
    EXPECT_EQ(s.rate, c.rate);
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.samples, c.samples);
  }
}

TEST(Decoders, DamagedWavesAreRefusedWithTheFaultNamed) {
  const Bytes wavNoRiff = forms::EncodeWav(1, 1, 8000, 16, {0, 0}, false);
  Bytes noData = forms::EncodeWav(1, 1, 8000, 16, {}, false);
  // With no samples written, the last 8 bytes are the data chunk's own id and size; removing them
  // leaves a file without that chunk.
  noData.resize(noData.size() - 8);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* fault;
  };
  // The texts for the zero rate and the absent data chunk come from SDL. Three channels load in
  // SDL and are refused afterwards by ReadWav, which then returns false because the channel count
  // of its output is still 0. For the unknown encoding only the prefix is checked.
  const Case cases[] = {
      {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no RIFF/WAVE header"},
      {"wave without its riff header", Bytes(wavNoRiff.begin() + 8, wavNoRiff.end()),
       "no RIFF/WAVE header"},
      {"three channels", forms::EncodeWav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}, false), "3 channels"},
      {"rate zero", forms::EncodeWav(1, 1, 0, 16, {0, 0}, false), "sample rate"},
      {"no data chunk", noData, "data chunk"},
      {"unknown encoding", forms::EncodeWav(0x55, 1, 8000, 16, {0, 0}, false), "WAV: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sound s;
    std::string error;
    EXPECT_FALSE(ReadWav(c.bytes.data(), c.bytes.size(), s, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace decoders
