// The engine's picture and sound decoders: every layout the game's files may use, and damaged
// data refused with a reason instead of read past its end.
#include "codecs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "forms.h"
#include "writers.h"

namespace exgine {
namespace {

using Bytes = std::vector<uint8_t>;

// A 3 x 2 test picture, top row first: red, green, blue / white, black, half-transparent grey.
const uint8_t kRgba[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                         255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 64};

// Drops every fourth byte, the alpha, because the 24-bit BMP writer is given three bytes a pixel.
// `pixels` counts pixels, not bytes, so the source must hold 4 * pixels bytes.
std::vector<uint8_t> Rgb(const uint8_t* rgba, int pixels) {
  std::vector<uint8_t> out;
  for (int i = 0; i < pixels; ++i) out.insert(out.end(), rgba + 4 * i, rgba + 4 * i + 3);
  return out;
}

// A refusal is recorded with EXPECT rather than ASSERT, since ASSERT cannot be used in a function
// that returns a value. The caller then still gets a picture, and ExpectPixels checks its size
// first.
Picture Decode(const Bytes& b) {
  Picture p;
  std::string error;
  EXPECT_TRUE(DecodePicture(b.data(), b.size(), p, error)) << error;
  return p;
}

void ExpectPixels(const Picture& p, const uint8_t* rgba, bool keepAlpha) {
  // A wrong size leaves this function here, before the loop indexes p.rgba. The calling test still
  // goes on to its next picture.
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("pixel " + std::to_string(i));
    EXPECT_EQ(p.rgba[4 * i + 0], rgba[4 * i + 0]);
    EXPECT_EQ(p.rgba[4 * i + 1], rgba[4 * i + 1]);
    EXPECT_EQ(p.rgba[4 * i + 2], rgba[4 * i + 2]);
    // Formats that carry no alpha must come out fully opaque, not with the source's 64 in the last
    // pixel.
    EXPECT_EQ(p.rgba[4 * i + 3], keepAlpha ? rgba[4 * i + 3] : 255);
  }
}

TEST(Codecs, WrittenPicturesDecodeInEveryRowOrder) {
  const std::vector<uint8_t> rgb = Rgb(kRgba, 6);
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    ExpectPixels(Decode(writers::EncodeBmp24(3, 2, rgb.data(), topDown)), kRgba, false);
    ExpectPixels(Decode(writers::EncodeTga(3, 2, 24, kRgba, topDown)), kRgba, false);
    ExpectPixels(Decode(writers::EncodeTga(3, 2, 32, kRgba, topDown)), kRgba, true);
    // Palettised: indices into a palette of the six colours.
    std::vector<writers::Rgb> palette;
    for (int i = 0; i < 6; ++i)
      palette.push_back({kRgba[4 * i], kRgba[4 * i + 1], kRgba[4 * i + 2]});
    // The palette was filled in pixel order, so index i is simply pixel i.
    const uint8_t indices[] = {0, 1, 2, 3, 4, 5};
    ExpectPixels(Decode(writers::EncodeBmp8(3, 2, indices, palette, topDown)), kRgba, false);
  }
}

// A 32-bit BMP written by hand: 40-byte header, BGRA rows bottom-up.
Bytes Bmp32(const uint8_t* rgba, bool withAlpha) {
  // 14 bytes of file header and 40 of info header put the pixels at 54. Fields are little-endian
  // and each value set here fits in one byte, so the higher bytes stay zero, as does the
  // compression field at 30.
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[10] = 54;
  b[14] = 40;
  b[18] = 3;
  b[22] = 2;
  b[26] = 1;
  b[28] = 32;
  // A positive height means the bottom row is stored first, hence y from 1 down to 0. A row is 3 *
  // 4 = 12 bytes, already a multiple of four, so no padding is needed.
  for (int y = 1; y >= 0; --y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = rgba + (y * 3 + x) * 4;
      b.insert(b.end(), {p[2], p[1], p[0], static_cast<uint8_t>(withAlpha ? p[3] : 0)});
    }
  return b;
}

TEST(Codecs, ThirtyTwoBitBmpKeepsAlphaOnlyWhereItHasAny) {
  // One pixel has alpha 64 and the rest 255, so the alpha channel counts as used and must survive
  // unchanged.
  ExpectPixels(Decode(Bmp32(kRgba, true)), kRgba, true);
  ExpectPixels(Decode(Bmp32(kRgba, false)), kRgba, false);  // all-zero alpha means opaque
}

// Run-length TGA: a run of three red pixels then three raw ones, in either origin.
Bytes RleTga(int bits, bool topDown) {
  Bytes b(18, 0);
  b[2] = 10;
  b[12] = 3;
  b[14] = 2;
  b[16] = static_cast<uint8_t>(bits);
  // Bit 0x20 puts the origin at the top; the low four bits give the number of alpha bits, 8 in a
  // 32-bit file.
  b[17] = static_cast<uint8_t>((topDown ? 0x20 : 0) | (bits == 32 ? 8 : 0));
  const int bp = bits / 8;
  auto px = [&](const uint8_t* p) {
    b.insert(b.end(), {p[2], p[1], p[0]});
    if (bp == 4) b.push_back(p[3]);
  };
  // The high bit marks a run and the low seven bits hold the count less one, so 0x82 repeats the
  // one pixel after it three times. With the bit clear, as in the next packet, that many separate
  // pixels follow.
  b.push_back(0x80 | 2);  // run of 3
  px(kRgba);
  b.push_back(2);  // 3 raw
  // Pixels 3 to 5 are the second row of kRgba: white, black, grey.
  for (int i = 0; i < 3; ++i) px(kRgba + 4 * (3 + i));
  return b;
}

TEST(Codecs, RunLengthTgaDecodesInBothOrigins) {
  const uint8_t reds[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  for (int bits : {24, 32}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up"));
      Picture p = Decode(RleTga(bits, topDown));
      // Six pixels of four bytes, even from a 24-bit file. This also guards the indexing below.
      ASSERT_EQ(p.rgba.size(), 24u);
      // The file's first row is the picture's top row only in top-down files.
      const uint8_t* top = topDown ? reds : kRgba + 12;
      // A row is 12 bytes, so kRgba + 12 is the row written raw, and p.rgba[12] starts the decoded
      // bottom row.
      const uint8_t* bottom = topDown ? kRgba + 12 : reds;
      for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(p.rgba[4 * i + k], top[4 * i + k]);
          EXPECT_EQ(p.rgba[12 + 4 * i + k], bottom[4 * i + k]);
        }
        EXPECT_EQ(p.rgba[12 + 4 * i + 3], bits == 32 ? bottom[4 * i + 3] : 255);
      }
    }
  }
}

TEST(Codecs, DamagedPicturesAreRefusedWithAReason) {
  const std::vector<uint8_t> rgb = Rgb(kRgba, 6);
  const Bytes bmp = writers::EncodeBmp24(3, 2, rgb.data());
  const Bytes tga = writers::EncodeTga(3, 2, 32, kRgba);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // Both helpers take their bytes by value, so each case damages its own copy and calls can be
  // nested.
  auto cut = [](Bytes b, size_t n) {
    b.resize(n);
    return b;
  };
  auto poke = [](Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
  };
  // Offsets follow the file headers. In a BMP, width is at 18 to 21 and height at 22 to 25, low
  // byte first, so 0x7F at 21 and 25 makes both sides over two thousand million. In the run-length
  // file the first packet is at 18: 0x89 asks for a run of 10 in a picture of 6. Cutting that file
  // to 25 bytes leaves 18 + 4 + 1 and two bytes of the first raw pixel.
  const Case cases[] = {
      {"bmp cut in its pixels", cut(bmp, bmp.size() - 1), "cut off"},
      {"bmp cut in its header", cut(bmp, 20), "too short"},
      {"bmp 2-bit", poke(bmp, 28, 2), "bits per pixel"},
      {"bmp compressed", poke(bmp, 30, 1), "compression"},
      {"bmp zero width", poke(poke(bmp, 18, 0), 19, 0), "bad size"},
      {"bmp huge", poke(poke(bmp, 21, 0x7F), 25, 0x7F), "too large"},
      {"bmp pixel offset past the end", poke(bmp, 13, 0x7F), "past the end"},
      {"tga cut in its pixels", cut(tga, tga.size() - 1), "cut off"},
      {"tga colour-mapped without a map", poke(tga, 2, 1), "without a map"},
      {"tga 12-bit", poke(tga, 16, 12), "bits per pixel"},
      {"tga empty", poke(poke(tga, 12, 0), 13, 0), "empty"},
      {"tga id field past the end", poke(cut(tga, 30), 0, 255), "past the end"},
      {"rle cut", cut(RleTga(24, false), 25), "cut off"},
      {"rle packet past the picture", poke(RleTga(24, false), 18, 0x80 | 9), "past the picture"},
      {"nothing", {}, "too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p;
    // Fresh for each case, so a reason left by the one before cannot satisfy the search below.
    std::string error;
    EXPECT_FALSE(DecodePicture(c.bytes.data(), c.bytes.size(), p, error));
    // Only a fragment is matched, so the rest of a message may be reworded freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Codecs, WavesOfEveryWidthAndChannelCountDecode) {
  const std::vector<int16_t> stereo = {0, 1000, -1000, 32767, -32768, 5};
  // The same Wave takes all three decodes, so each must replace the samples of the last instead of
  // adding to them.
  Wave w;
  std::string error;
  Bytes written = writers::EncodeWav16(22050, 2, stereo);
  ASSERT_TRUE(DecodeWav(written.data(), written.size(), w, error)) << error;
  EXPECT_EQ(w.rate, 22050);
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.samples, stereo);

  // 8-bit samples are unsigned around 128 and widen to 16 bits.
  const Bytes eight = forms::EncodeWav(1, 1, 11025, 8, {128, 255, 0, 192}, true);
  ASSERT_TRUE(DecodeWav(eight.data(), eight.size(), w, error)) << error;
  EXPECT_EQ(w.rate, 11025);
  EXPECT_EQ(w.channels, 1);
  // Each byte becomes (v - 128) * 256: 255 gives 32512, 0 gives -32768 and 192 gives 16384.
  EXPECT_EQ(w.samples, (std::vector<int16_t>{0, 127 * 256, -128 * 256, 64 * 256}));

  // A data size larger than what follows: the whole frames that are there.
  Bytes longer = forms::EncodeWav(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0}, false);
  // The file ends with a four-byte size and six data bytes, so this is the size's low byte,
  // changed from 6 to 100. A stereo 16-bit frame takes four bytes, so one frame is whole and the
  // two bytes left over are dropped.
  longer[longer.size() - 10] = 100;
  ASSERT_TRUE(DecodeWav(longer.data(), longer.size(), w, error)) << error;
  EXPECT_EQ(w.samples, (std::vector<int16_t>{1, 2}));
}

TEST(Codecs, DamagedWavesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  Bytes noData = forms::EncodeWav(1, 1, 8000, 16, {}, false);
  // With no samples, the last eight bytes are the data chunk's own id and size; removing them
  // leaves a file that ends after its format.
  noData.resize(noData.size() - 8);
  // Each row is meant to fail for one reason. Three channels get six bytes, one whole frame, so
  // the data itself is sound, and the cut format chunk declares 16 bytes but holds two.
  const Case cases[] = {
      {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFF"},
      {"ADPCM of 16 bits", forms::EncodeWav(2, 1, 8000, 16, {0, 0}, false), "ADPCM"},
      {"three channels", forms::EncodeWav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}, false), "channels"},
      {"rate zero", forms::EncodeWav(1, 1, 0, 16, {0, 0}, false), "sample rate"},
      {"no data chunk", noData, "data chunk"},
      {"format cut", Bytes{'R', 'I', 'F', 'F', 0,   0,  0, 0, 'W', 'A', 'V',
                           'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,   1,   0},
       "format chunk cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wave w;
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes.data(), c.bytes.size(), w, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace exgine
