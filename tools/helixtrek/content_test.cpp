// Checks what the content generators made: every entry the game fetches is there under its exact
// lower-case name, in a format the engine decodes, at its size; frame sets are complete and really
// animate; glows are black where they must vanish; tube pieces join their neighbours; the sounds
// are PCM and the ambient loop has no seam.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef HELIXTREK_ENGINE_CODECS
#include "codecs.h"
#endif

namespace {

const std::string kDir = HELIXTREK_CONTENT_DIR;

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(kDir + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8;
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}

struct Image {
  int width = 0, height = 0, bits = 0;
  std::string error;          // empty when decoded
  std::vector<uint8_t> rgba;  // rows top to bottom
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  int Luma(int x, int y) const {
    const uint8_t* p = At(x, y);
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
  }
};

// Uncompressed 24-bit BMP, as the engine reads it.
Image DecodeBmp(const std::vector<uint8_t>& b) {
  Image img;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return img.error = "not a BMP", img;
  const uint32_t offset = U32(b, 10);
  img.width = static_cast<int32_t>(U32(b, 18));
  const int32_t h = static_cast<int32_t>(U32(b, 22));
  img.height = std::abs(h);
  img.bits = U16(b, 28);
  if (U32(b, 30) != 0) return img.error = "compressed", img;
  if (img.bits != 24) return img.error = "not 24-bit", img;
  const size_t stride = (img.width * 3 + 3) / 4 * 4;
  if (offset + stride * img.height > b.size()) return img.error = "truncated", img;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    const int row = h > 0 ? img.height - 1 - y : y;
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &b[offset + row * stride + x * 3];
      uint8_t* q = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
    }
  }
  return img;
}

// Uncompressed true-colour TGA.
Image DecodeTga(const std::vector<uint8_t>& b) {
  Image img;
  if (b.size() < 18 || b[1] != 0 || b[2] != 2) return img.error = "not a true-colour TGA", img;
  img.width = U16(b, 12);
  img.height = U16(b, 14);
  img.bits = b[16];
  if (img.bits != 32 && img.bits != 24) return img.error = "bad depth", img;
  const bool topDown = b[17] & 0x20;
  const size_t bpp = img.bits / 8, start = 18 + b[0];
  if (start + bpp * img.width * img.height > b.size()) return img.error = "truncated", img;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    const int row = topDown ? y : img.height - 1 - y;
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &b[start + (static_cast<size_t>(row) * img.width + x) * bpp];
      uint8_t* q = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = bpp == 4 ? p[3] : 255;
    }
  }
  return img;
}

Image Load(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadFile(name);
  Image img;
  if (bytes.empty())
    img.error = "missing or empty";
  else if (name.ends_with(".bmp"))
    img = DecodeBmp(bytes);
  else
    img = DecodeTga(bytes);
  return img;
}

// How a texture is used decides what it must look like.
enum class Use {
  Tinted,  // opaque piece drawn in the level tint
  Sprite,  // alpha-blended sprite with transparent surroundings
  Glow,    // added to the frame: black all round its border
  Panel,   // opaque panel piece
};

struct Expected {
  std::string name;
  int width, height;
  Use use;
};

std::string N(const std::string& stem, int n, const std::string& ext) {
  return stem + std::to_string(n) + ext;
}

// The texture table of the game, with the sizes we draw them at.
std::vector<Expected> TextureTable() {
  std::vector<Expected> t;
  for (int n = 0; n < 16; ++n) t.push_back({N("tube", n, ".bmp"), 64, 64, Use::Tinted});
  t.push_back({"wall.bmp", 64, 64, Use::Tinted});
  t.push_back({"mut.tga", 32, 32, Use::Sprite});
  t.push_back({"enter.tga", 64, 64, Use::Sprite});
  t.push_back({"exit.tga", 64, 64, Use::Sprite});
  t.push_back({"exit1.tga", 64, 64, Use::Sprite});
  t.push_back({"replicator.tga", 128, 64, Use::Sprite});
  t.push_back({"faketube.bmp", 16, 32, Use::Tinted});
  t.push_back({"pass.tga", 64, 64, Use::Sprite});
  t.push_back({"core.bmp", 32, 32, Use::Glow});
  t.push_back({"pg.bmp", 64, 64, Use::Glow});
  for (int n = 0; n < 4; ++n) t.push_back({N("oral", n, ".tga"), 32, 32, Use::Sprite});
  for (int n = 0; n < 2; ++n) t.push_back({N("sparker", n, ".tga"), 32, 32, Use::Sprite});
  for (int n = 0; n < 3; ++n) t.push_back({N("spark", n, ".bmp"), 64, 16, Use::Glow});
  t.push_back({"hud.tga", 512, 64, Use::Panel});
  t.push_back({"energy.bmp", 2, 16, Use::Panel});
  t.push_back({"dna_hud0.bmp", 8, 8, Use::Panel});
  t.push_back({"dna_hud1.bmp", 8, 8, Use::Panel});
  t.push_back({"bbox.bmp", 64, 8, Use::Panel});
  t.push_back({"coreinv.bmp", 32, 32, Use::Glow});
  t.push_back({"bonus.bmp", 32, 32, Use::Glow});
  for (int n = 0; n < 5; ++n) t.push_back({N("thunder", n, ".bmp"), 64, 64, Use::Glow});
  t.push_back({"repliflash.bmp", 64, 16, Use::Panel});
  t.push_back({"replilight.bmp", 16, 1, Use::Panel});
  for (int k = 0; k < 5; ++k)
    for (int n = 0; n < 8; ++n)
      t.push_back({"enemy" + std::to_string(k) + std::to_string(n) + ".tga", 32, 32, Use::Sprite});
  t.push_back({"logo.bmp", 1024, 64, Use::Glow});
  t.push_back({"copyr.bmp", 128, 32, Use::Panel});
  return t;
}

const std::vector<std::string> kSounds = {"oral.wav",       "mut.wav",       "amb0.wav",
                                          "spark.wav",      "exit_open.wav", "hit.wav",
                                          "replicator.wav", "energy.wav",    "enter_replicator.wav",
                                          "bonusend.wav",   "bonusend1.wav", "enemyd.wav",
                                          "bonus_enter.wav"};

bool PowerOfTwo(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

TEST(Textures, EveryEntryDecodesAtItsSizeAndKind) {
  for (const Expected& e : TextureTable()) {
    SCOPED_TRACE(e.name);
    const Image img = Load(e.name);
    ASSERT_EQ(img.error, "");
    EXPECT_EQ(img.width, e.width);
    EXPECT_EQ(img.height, e.height);
    // The engine scales other sizes to powers of two when it builds mipmaps, blurring them.
    EXPECT_TRUE(PowerOfTwo(img.width) && PowerOfTwo(img.height));
    if (e.name.ends_with(".tga")) {
      EXPECT_EQ(img.bits, 32) << "sprites need their alpha";
    }
  }
}

TEST(Content, FolderHoldsExactlyTheGamesEntriesInLowerCase) {
  // The archive packs every file of the folder and finds entries by lower-case name only.
  std::set<std::string> expected(kSounds.begin(), kSounds.end());
  for (const Expected& e : TextureTable()) expected.insert(e.name);
  EXPECT_EQ(expected.size(), 91u + 13u);
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(kDir))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
  for (const std::string& name : found) {
    EXPECT_LE(name.size(), 39u) << name;
    for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
  }
}

TEST(Textures, SpritesAreCutOutAndGlowsFadeToBlack) {
  for (const Expected& e : TextureTable()) {
    if (e.use != Use::Sprite && e.use != Use::Glow) continue;
    SCOPED_TRACE(e.name);
    const Image img = Load(e.name);
    ASSERT_EQ(img.error, "");
    int opaque = 0, clear = 0, borderMax = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.At(x, y);
        if (e.use == Use::Sprite) {
          opaque += p[3] > 200;
          clear += p[3] == 0;
        } else if (x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1) {
          borderMax = std::max({borderMax, int{p[0]}, int{p[1]}, int{p[2]}});
        } else {
          opaque += p[0] + p[1] + p[2] > 300;
        }
      }
    EXPECT_GT(opaque, img.width * img.height / 40) << "hardly anything drawn";
    if (e.use == Use::Sprite) {
      EXPECT_GT(clear, img.width * img.height / 10) << "no transparent surroundings";
      EXPECT_EQ(img.At(0, 0)[3], 0);
      EXPECT_EQ(img.At(img.width - 1, img.height - 1)[3], 0);
    } else {
      // Added to the frame, so anything but black at the border shows as a hard edge. The spark
      // is stretched between electrodes at its short ends, where it may touch the border.
      if (!e.name.starts_with("spark") && !e.name.starts_with("logo")) {
        EXPECT_LE(borderMax, 12);
      }
    }
  }
}

// Mean absolute difference of two pixel runs across a shared cell side.
double SideMismatch(const Image& a, const Image& b, bool horizontal) {
  double sum = 0;
  for (int i = 0; i < 64; ++i)
    for (int c = 0; c < 3; ++c)
      sum += horizontal ? std::abs(a.At(63, i)[c] - b.At(0, i)[c])
                        : std::abs(a.At(i, 63)[c] - b.At(i, 0)[c]);
  return sum / (64 * 3);
}

TEST(Tubes, EveryPieceJoinsEveryNeighbourWithoutASeam) {
  std::vector<Image> tube;
  for (int n = 0; n < 16; ++n) tube.push_back(Load(N("tube", n, ".bmp")));
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) {
      // a on the left of b: both open towards each other, or both closed; the same for a above b.
      const bool rightOpen = a & 2, leftOpen = b & 8, downOpen = a & 4, upOpen = b & 1;
      if (rightOpen == leftOpen) {
        EXPECT_LT(SideMismatch(tube[a], tube[b], true), 14.0) << "tube" << a << " | tube" << b;
      }
      if (downOpen == upOpen) {
        EXPECT_LT(SideMismatch(tube[a], tube[b], false), 14.0) << "tube" << a << " / tube" << b;
      }
    }
}

TEST(Tubes, OpenSidesShowThePipeAndClosedSidesDoNot) {
  for (int mask = 0; mask < 16; ++mask) {
    const Image img = Load(N("tube", mask, ".bmp"));
    ASSERT_EQ(img.error, "");
    // Brightness along a band across the middle of each side, 3 pixels in.
    const int band[4][2] = {{32, 3}, {60, 32}, {32, 60}, {3, 32}};
    for (int side = 0; side < 4; ++side) {
      int brightest = 0;
      for (int d = -12; d <= 12; ++d) {
        const int x = side % 2 ? band[side][0] : band[side][0] + d;
        const int y = side % 2 ? band[side][1] + d : band[side][1];
        brightest = std::max(brightest, img.Luma(x, y));
      }
      if (mask >> side & 1)
        EXPECT_GT(brightest, 110) << "tube" << mask << " side " << side;
      else
        EXPECT_LT(brightest, 70) << "tube" << mask << " side " << side;
    }
  }
}

TEST(Textures, WallReadsTheSameTurnedAnyWay) {
  const Image wall = Load("wall.bmp");
  ASSERT_EQ(wall.error, "");
  // The game turns walls by multiples of 90 degrees: each side must meet its neighbour alike.
  double side[4] = {0, 0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    side[0] += wall.Luma(i, 0);
    side[1] += wall.Luma(63, i);
    side[2] += wall.Luma(i, 63);
    side[3] += wall.Luma(0, i);
  }
  for (int s = 1; s < 4; ++s) EXPECT_NEAR(side[s] / 64, side[0] / 64, 6.0) << "side " << s;
}

double FrameDifference(const Image& a, const Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
  return sum / a.rgba.size();
}

TEST(Animation, EveryFrameOfEveryFamilyMoves) {
  struct Family {
    std::string stem;
    int frames;
    std::string ext;
  };
  std::vector<Family> families = {
      {"oral", 4, ".tga"}, {"spark", 3, ".bmp"}, {"thunder", 5, ".bmp"}, {"sparker", 2, ".tga"}};
  for (int k = 0; k < 5; ++k) families.push_back({"enemy" + std::to_string(k), 8, ".tga"});
  for (const Family& f : families) {
    std::vector<Image> frames;
    for (int n = 0; n < f.frames; ++n) frames.push_back(Load(N(f.stem, n, f.ext)));
    for (int n = 0; n < f.frames; ++n) {
      SCOPED_TRACE(N(f.stem, n, f.ext));
      ASSERT_EQ(frames[n].error, "");
      ASSERT_EQ(frames[n].width, frames[0].width);
      ASSERT_EQ(frames[n].height, frames[0].height);
      // Each frame differs from the one after it, the last from the first (the loop goes on).
      const Image& next = frames[(n + 1) % f.frames];
      EXPECT_GT(FrameDifference(frames[n], next), 0.5);
    }
  }
}

TEST(Animation, MouthOpensFurtherFrameByFrame) {
  // The mouth cycle plays 0, 1, 2, 3, 2, 1: each frame must be further from the closed one than
  // the one before it, or the chomp stutters.
  const Image closed = Load("oral0.tga");
  ASSERT_EQ(closed.error, "");
  double previous = 0;
  for (int n = 1; n < 4; ++n) {
    const Image img = Load(N("oral", n, ".tga"));
    ASSERT_EQ(img.error, "");
    const double apart = FrameDifference(closed, img);
    EXPECT_GT(apart, previous + 0.5) << "oral" << n;
    previous = apart;
  }
}

TEST(Textures, CapsuleIconsJoinIntoOneHelix) {
  // The HUD lays the icons 1, 0, 1, 0 ... side by side: 1's right edge meets 0's left and the
  // other way round.
  const Image one = Load("dna_hud1.bmp"), zero = Load("dna_hud0.bmp");
  ASSERT_EQ(one.error, "");
  ASSERT_EQ(zero.error, "");
  for (const auto& [a, b] : {std::pair{&one, &zero}, std::pair{&zero, &one}}) {
    double sum = 0;
    for (int y = 0; y < 8; ++y) sum += std::abs(a->Luma(7, y) - b->Luma(0, y));
    EXPECT_LT(sum / 8, 40.0);
  }
  EXPECT_GT(FrameDifference(one, zero), 5.0);
}

// A capsule lying in a tube is drawn at 16 x 16 among the dots: halved, it still covers most of
// its square brightly.
TEST(Textures, ALyingCapsuleReadsAtHalfSize) {
  const Image img = Load("mut.tga");
  ASSERT_EQ(img.error, "");
  ASSERT_EQ(img.width, 32);
  int covered = 0;
  double luma = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int alpha = 0, l = 0;
      for (int d = 0; d < 4; ++d) {
        alpha += img.At(2 * x + d % 2, 2 * y + d / 2)[3];
        l += img.Luma(2 * x + d % 2, 2 * y + d / 2) * img.At(2 * x + d % 2, 2 * y + d / 2)[3];
      }
      if (alpha / 4 >= 128) ++covered;
      luma += alpha ? double(l) / alpha : 0;
    }
  EXPECT_GE(covered, 140);
  EXPECT_GE(luma / 256, 120);
}

// The HUD's capsule icons are 8 x 8: the strands stand out from their ground.
TEST(Textures, CapsuleIconsStandOutFromTheirGround) {
  for (const char* name : {"dna_hud0.bmp", "dna_hud1.bmp"}) {
    const Image img = Load(name);
    ASSERT_EQ(img.error, "") << name;
    std::vector<int> lumas;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) lumas.push_back(img.Luma(x, y));
    std::sort(lumas.begin(), lumas.end());
    double dark = 0, bright = 0;
    for (int i = 0; i < 12; ++i) dark += lumas[i], bright += lumas[lumas.size() - 1 - i];
    EXPECT_GE((bright - dark) / 12, 180) << name;
  }
}

struct Wav {
  std::string error;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

Wav DecodeWav(const std::vector<uint8_t>& b) {
  Wav w;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return w.error = "not RIFF WAVE", w;
  size_t at = 12;
  bool haveFmt = false;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const size_t size = U32(b, at + 4);
    if (at + 8 + size > b.size()) return w.error = "truncated chunk " + id, w;
    if (id == "fmt ") {
      w.format = U16(b, at + 8);
      w.channels = U16(b, at + 10);
      w.rate = U32(b, at + 12);
      w.bits = U16(b, at + 22);
      haveFmt = true;
    } else if (id == "data") {
      for (size_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<int16_t>(U16(b, at + 8 + i)));
    }
    at += 8 + size + (size & 1);
  }
  if (!haveFmt) w.error = "no fmt chunk";
  return w;
}

TEST(Sounds, EveryEntryIsAudiblePcmOfASensibleLength) {
  for (const std::string& name : kSounds) {
    SCOPED_TRACE(name);
    const Wav w = DecodeWav(ReadFile(name));
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.channels == 1 || w.channels == 2);
    ASSERT_GT(w.rate, 0);
    ASSERT_FALSE(w.samples.empty());
    const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 3000) << "too quiet to hear";
    EXPECT_LT(peak, 32767) << "clipped";
    if (name == "amb0.wav") EXPECT_GE(seconds, 4.0);
    // The mouth chomps every 0.3 s: its sound must be over long before the next.
    else if (name == "oral.wav")
      EXPECT_LT(seconds, 0.15);
    else
      EXPECT_LT(seconds, 2.5);
    // Effects start at once and fade out to silence instead of stopping with a click.
    if (name != "amb0.wav") {
      const size_t tail = w.samples.size() - w.channels;
      EXPECT_LT(std::abs(int{w.samples[tail]}), 800);
    }
  }
}

TEST(Sounds, AmbientLoopHasNoSeam) {
  const Wav w = DecodeWav(ReadFile("amb0.wav"));
  ASSERT_EQ(w.error, "");
  ASSERT_GE(w.channels, 1);
  const size_t frames = w.samples.size() / w.channels;
  ASSERT_GT(frames, 8820u);
  for (int ch = 0; ch < w.channels; ++ch) {
    auto at = [&](size_t i) { return static_cast<double>(w.samples[i * w.channels + ch]); };
    // The jump from the last sample back to the first is no bigger than ordinary steps.
    double step = 0, biggest = 0;
    for (size_t i = 1; i < frames; ++i) {
      step += std::abs(at(i) - at(i - 1));
      biggest = std::max(biggest, std::abs(at(i) - at(i - 1)));
    }
    step /= frames - 1;
    EXPECT_LT(std::abs(at(0) - at(frames - 1)), std::max(4 * step, 0.5 * biggest));
    // And the level carries on: the last and first tenth of a second are about as loud.
    const size_t tenth = w.rate / 10;
    double head = 0, tail = 0;
    for (size_t i = 0; i < tenth; ++i) {
      head += at(i) * at(i);
      tail += at(frames - tenth + i) * at(frames - tenth + i);
    }
    EXPECT_GT(head, 0);
    EXPECT_NEAR(std::sqrt(tail / head), 1.0, 0.5);
  }
}

TEST(Content, GeneratorsMakeTheSameBytesEveryTime) {
  // The build must be reproducible: running both generators again gives identical files.
  const std::filesystem::path again = std::filesystem::temp_directory_path() /
                                      ("helixtrek-content-again-" + std::to_string(::getpid()));
  std::filesystem::create_directories(again);
  const std::string art = std::string(HELIXTREK_ART_TOOL) + " " + again.string();
  const std::string sounds = std::string(HELIXTREK_SOUND_TOOL) + " " + again.string();
  ASSERT_EQ(std::system(art.c_str()), 0);
  ASSERT_EQ(std::system(sounds.c_str()), 0);
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(again)) {
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes == ReadFile(name)) << name << " differs between runs";
    ++compared;
  }
  EXPECT_EQ(compared, 91 + 13);
  std::filesystem::remove_all(again);
}

#ifdef HELIXTREK_ENGINE_CODECS
TEST(Content, EngineDecodesEveryFileAsWeDrewIt) {
  for (const Expected& e : TextureTable()) {
    SCOPED_TRACE(e.name);
    const std::vector<uint8_t> bytes = ReadFile(e.name);
    exgine::Picture picture;
    std::string error;
    ASSERT_TRUE(exgine::DecodePicture(bytes.data(), bytes.size(), picture, error)) << error;
    const Image ours = Load(e.name);
    ASSERT_EQ(picture.width, ours.width);
    ASSERT_EQ(picture.height, ours.height);
    // Same pixels the same way up: the top row of our drawing is the top row on screen.
    EXPECT_TRUE(picture.rgba == ours.rgba);
  }
  for (const std::string& name : kSounds) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadFile(name);
    exgine::Wave wave;
    std::string error;
    ASSERT_TRUE(exgine::DecodeWav(bytes.data(), bytes.size(), wave, error)) << error;
    const Wav ours = DecodeWav(bytes);
    EXPECT_EQ(wave.channels, ours.channels);
    EXPECT_EQ(wave.rate, ours.rate);
    EXPECT_TRUE(wave.samples == ours.samples);
  }
}
#endif

}  // namespace
