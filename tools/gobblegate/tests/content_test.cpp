// Checks the files the Gobblegate generators put into the game folder: sizes, frame grids,
// colour keys, facings and animation frames of the pictures, and lengths of the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kDir = GOBBLEGATE_DIR;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An uncompressed true-colour TGA as RGBA, rows top to bottom.
struct Tga {
  int w = 0, h = 0, bits = 0;
  std::vector<uint8_t> px;
  const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  uint32_t Rgb(int x, int y) const {
    const uint8_t* p = At(x, y);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
  bool Opaque(int x, int y) const { return At(x, y)[3] > 0; }
};

Tga LoadTga(const std::string& name) {
  std::vector<uint8_t> b = ReadAll(kDir + "/" + name);
  Tga t;
  if (b.size() < 18 || b[2] != 2) return t;
  t.w = b[12] | (b[13] << 8);
  t.h = b[14] | (b[15] << 8);
  t.bits = b[16];
  const bool topDown = b[17] & 0x20;
  const int bpp = t.bits / 8;
  const size_t start = 18 + b[0];
  if ((bpp != 3 && bpp != 4) || b.size() < start + static_cast<size_t>(t.w) * t.h * bpp) {
    t.w = t.h = 0;
    return t;
  }
  t.px.resize(static_cast<size_t>(t.w) * t.h * 4);
  for (int row = 0; row < t.h; ++row) {
    int y = topDown ? row : t.h - 1 - row;
    for (int x = 0; x < t.w; ++x) {
      const uint8_t* s = &b[start + (static_cast<size_t>(row) * t.w + x) * bpp];
      uint8_t* d = &t.px[(static_cast<size_t>(y) * t.w + x) * 4];
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = bpp == 4 ? s[3] : 255;
    }
  }
  return t;
}

// One frame of a sheet, numbered from 1 in reading order.
struct Frame {
  const Tga& t;
  int fw, fh, n;
  int X0() const { return ((n - 1) % (t.w / fw)) * fw; }
  int Y0() const { return ((n - 1) / (t.w / fw)) * fh; }
  bool Opaque(int x, int y) const { return t.Opaque(X0() + x, Y0() + y); }
  uint32_t Rgb(int x, int y) const { return t.Rgb(X0() + x, Y0() + y); }
  int OpaqueCount() const {
    int c = 0;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) c += Opaque(x, y);
    return c;
  }
  // Centre of the opaque pixels.
  std::pair<double, double> Centroid() const {
    double sx = 0, sy = 0;
    int c = 0;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
        if (Opaque(x, y)) sx += x, sy += y, ++c;
    return {c ? sx / c : -1, c ? sy / c : -1};
  }
  bool SameAs(const Frame& o) const {
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
        if (Opaque(x, y) != o.Opaque(x, y) || (Opaque(x, y) && Rgb(x, y) != o.Rgb(x, y)))
          return false;
    return true;
  }
};

constexpr int64_t kNoKey = -1;

struct TextureCase {
  const char* file;
  int w, h, fw, fh, frames;  // frames the game uses
  int64_t key;
};

const TextureCase kTextures[] = {
    {"Data/Textures/txWalls.tga", 64, 64, 16, 16, 16, 0x000000},
    {"Data/Textures/txBadWalls.tga", 64, 64, 16, 16, 16, 0x000000},
    {"Data/Textures/txSleepWalls.tga", 64, 64, 16, 16, 16, 0x000000},
    {"Data/Textures/txGobbler.tga", 64, 16, 16, 16, 4, 0x000000},
    {"Data/Textures/txGhost.tga", 64, 32, 16, 16, 8, 0x000000},
    {"Data/Textures/txGhostScared.tga", 64, 32, 16, 16, 8, 0x000000},
    {"Data/Textures/txGhostEaten.tga", 64, 32, 16, 16, 8, 0x000000},
    {"Data/Textures/txEat.tga", 32, 16, 16, 16, 2, 0x000001},
    {"Data/Textures/txPortals.tga", 96, 64, 16, 32, 12, 0x000001},
    {"Data/Textures/txWeapon.tga", 32, 32, 32, 32, 1, 0x000001},
    {"Data/Textures/txPortalEnd.tga", 128, 128, 128, 128, 1, 0x000001},
    {"Data/Textures/txZeroMask.tga", 128, 128, 128, 128, 1, kNoKey},
    {"Data/GUI/Gui.tga", 128, 128, 128, 128, 1, 0x000000},
    {"Data/GUI/Thefont.tga", 112, 140, 7, 10, 224, 0x000000},
    {"Data/GUI/Cursor.tga", 64, 64, 64, 64, 1, 0x000000},
};

void PrintTo(const TextureCase& c, std::ostream* os) {
  *os << c.file;
}

class TextureFiles : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TextureFiles, SizeGridAndColourKey) {
  const TextureCase& c = GetParam();
  Tga t = LoadTga(c.file);
  ASSERT_EQ(t.w, c.w) << c.file;
  ASSERT_EQ(t.h, c.h) << c.file;
  EXPECT_EQ(t.bits, 32) << c.file;
  EXPECT_EQ(t.w % c.fw, 0);
  EXPECT_EQ(t.h % c.fh, 0);
  EXPECT_GE((t.w / c.fw) * (t.h / c.fh), c.frames);
  if (c.key == kNoKey) return;
  // The key colour is the background and only the background: a loader that keys on colour
  // and one that reads the alpha channel see the same shape.
  int transparent = 0;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x) {
      bool isKey = t.Rgb(x, y) == static_cast<uint32_t>(c.key);
      bool clear = t.At(x, y)[3] == 0;
      ASSERT_EQ(isKey, clear) << c.file << " at " << x << "," << y;
      transparent += clear;
    }
  EXPECT_GT(transparent, 0) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Gobblegate, TextureFiles, ::testing::ValuesIn(kTextures),
                         [](const auto& info) {
                           std::string n = std::filesystem::path(info.param.file).stem();
                           return n;
                         });

TEST(Walls, JoinedSidesAreSolidAndLoneBlocksRounded) {
  for (const char* file : {"Data/Textures/txWalls.tga", "Data/Textures/txBadWalls.tga"}) {
    Tga t = LoadTga(file);
    ASSERT_EQ(t.w, 64);
    for (int mask = 1; mask <= 16; ++mask) {
      Frame f{t, 16, 16, mask};
      EXPECT_EQ(f.OpaqueCount() >= 16 * 16 - 12, true) << file << " mask " << mask;
      // Along a joined side every pixel is wall, so neighbouring tiles meet without a gap.
      const bool up = mask & 1 && mask != 16, left = mask & 2 && mask != 16,
                 right = mask & 4 && mask != 16, down = mask & 8 && mask != 16;
      for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(!up || f.Opaque(i, 0)) << file << " mask " << mask;
        EXPECT_TRUE(!left || f.Opaque(0, i)) << file << " mask " << mask;
        EXPECT_TRUE(!right || f.Opaque(15, i)) << file << " mask " << mask;
        EXPECT_TRUE(!down || f.Opaque(i, 15)) << file << " mask " << mask;
      }
      // Two sides meeting at a corner, neither joined: the corner is rounded off.
      EXPECT_EQ(f.Opaque(0, 0), up || left) << file << " mask " << mask;
      EXPECT_EQ(f.Opaque(15, 0), up || right) << file << " mask " << mask;
      EXPECT_EQ(f.Opaque(0, 15), down || left) << file << " mask " << mask;
      EXPECT_EQ(f.Opaque(15, 15), down || right) << file << " mask " << mask;
    }
    // Every mask has its own tile.
    for (int a = 1; a <= 16; ++a)
      for (int b = a + 1; b <= 16; ++b)
        EXPECT_FALSE((Frame{t, 16, 16, a}.SameAs(Frame{t, 16, 16, b}))) << a << " " << b;
  }
}

TEST(Doors, GatesShowTheFloorBetweenBars) {
  Tga t = LoadTga("Data/Textures/txSleepWalls.tga");
  ASSERT_EQ(t.w, 64);
  for (int mask = 1; mask <= 16; ++mask) {
    int n = Frame{t, 16, 16, mask}.OpaqueCount();
    EXPECT_GT(n, 40) << mask;
    EXPECT_LT(n, 16 * 16) << mask;
  }
}

TEST(Hero, FourChompingFramesFacingLeftSeenFromAbove) {
  Tga t = LoadTga("Data/Textures/txGobbler.tga");
  ASSERT_EQ(t.w, 64);
  for (int a = 1; a <= 4; ++a)
    for (int b = a + 1; b <= 4; ++b)
      if (!(a == 2 && b == 4)) {
        EXPECT_FALSE((Frame{t, 16, 16, a}.SameAs(Frame{t, 16, 16, b})));
      }
  // The open mouth is on the left, the back of the head on the right.
  Frame wide{t, 16, 16, 3};
  EXPECT_FALSE(wide.Opaque(2, 8));
  EXPECT_TRUE(wide.Opaque(13, 8));
  EXPECT_GT((Frame{t, 16, 16, 1}.OpaqueCount()), wide.OpaqueCount());
  // Seen from above: the game turns him by his heading, so each frame is its own mirror image
  // across the line he faces along and never shows upside down.
  for (int n = 1; n <= 4; ++n) {
    const Frame f{t, 16, 16, n};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(f.Opaque(x, y), f.Opaque(x, 15 - y)) << n << ": " << x << "," << y;
        if (f.Opaque(x, y)) {
          EXPECT_EQ(f.Rgb(x, y), f.Rgb(x, 15 - y)) << n << ": " << x << "," << y;
        }
      }
  }
}

TEST(Gun, PointsLeftFromTheHerosCentre) {
  Tga t = LoadTga("Data/Textures/txWeapon.tga");
  ASSERT_EQ(t.w, 32);
  int minX = 32, maxX = -1;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (t.Opaque(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x);
  EXPECT_LT(minX, 8);             // the muzzle reaches past the hero's left side
  EXPECT_LE(maxX, 16);            // nothing sticks out behind him
  EXPECT_TRUE(t.Opaque(15, 15));  // held from the centre
  EXPECT_FALSE(t.Opaque(16, 5));
}

TEST(Ghosts, BodiesRippleAndEyesLookRightDownLeftUp) {
  for (const char* file : {"Data/Textures/txGhost.tga", "Data/Textures/txGhostScared.tga",
                           "Data/Textures/txGhostEaten.tga"}) {
    Tga t = LoadTga(file);
    ASSERT_EQ(t.w, 64) << file;
    const bool eaten = std::strstr(file, "Eaten") != nullptr;
    for (int a = 1; a <= 4; ++a) {
      Frame body{t, 16, 16, a};
      if (eaten) {
        EXPECT_EQ(body.OpaqueCount(), 0) << file << " " << a;  // only the eyes go home
        continue;
      }
      EXPECT_GT(body.OpaqueCount(), 100) << file << " " << a;
      for (int b = a + 1; b <= 4; ++b) EXPECT_FALSE(body.SameAs(Frame{t, 16, 16, b}));
    }
    auto [rx, ry] = Frame{t, 16, 16, 5}.Centroid();
    auto [dx, dy] = Frame{t, 16, 16, 6}.Centroid();
    auto [lx, ly] = Frame{t, 16, 16, 7}.Centroid();
    auto [ux, uy] = Frame{t, 16, 16, 8}.Centroid();
    EXPECT_GT(rx, lx) << file;
    EXPECT_GT(dy, uy) << file;
    EXPECT_NEAR(ry, ly, 0.01) << file;
    EXPECT_NEAR(dx, ux, 0.51) << file;
  }
  // Normal bodies are light and neutral, so the ghost's tint gives its colour.
  Tga t = LoadTga("Data/Textures/txGhost.tga");
  Frame body{t, 16, 16, 1};
  uint32_t c = body.Rgb(8, 8);
  int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
  EXPECT_GT(lo, 180);
  EXPECT_LT(hi - lo, 16);
}

TEST(Items, PelletSmallEnergizerLarge) {
  Tga t = LoadTga("Data/Textures/txEat.tga");
  ASSERT_EQ(t.w, 32);
  int pellet = Frame{t, 16, 16, 1}.OpaqueCount(), energizer = Frame{t, 16, 16, 2}.OpaqueCount();
  EXPECT_GT(pellet, 4);
  EXPECT_GT(energizer, pellet * 3);
}

TEST(Portals, RingsInTheirPairsColoursWithGlows) {
  Tga t = LoadTga("Data/Textures/txPortals.tga");
  ASSERT_EQ(t.w, 96);
  const uint32_t colours[6] = {0xFF9400, 0x006AFF, 0x18CE00, 0x18CE00, 0x18CE00, 0x18CE00};
  for (int i = 1; i <= 6; ++i) {
    for (int frame : {i, i + 6}) {
      Frame f{t, 16, 32, frame};
      ASSERT_GT(f.OpaqueCount(), 100) << frame;
      // The mean colour of the frame leans to its portal's colour.
      double sum[3] = {0, 0, 0};
      int n = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
          if (f.Opaque(x, y)) {
            uint32_t c = f.Rgb(x, y);
            sum[0] += (c >> 16) & 255, sum[1] += (c >> 8) & 255, sum[2] += c & 255, ++n;
          }
      int strongest = 0;
      for (int k = 1; k < 3; ++k)
        if (sum[k] > sum[strongest]) strongest = k;
      const uint32_t want = colours[i - 1];
      int wantStrongest = (want >> 16) == 0xFF ? 0 : ((want & 255) == 0xFF ? 2 : 1);
      EXPECT_EQ(strongest, wantStrongest) << "frame " << frame;
      (void)n;
    }
    // The ring is an upright oval centred on the wall face: taller than wide.
    Frame ring{t, 16, 32, i};
    EXPECT_TRUE(ring.Opaque(8, 2));
    EXPECT_TRUE(ring.Opaque(8, 29));
    EXPECT_FALSE(ring.Opaque(0, 16));
    EXPECT_FALSE(ring.Opaque(15, 16));
  }
}

TEST(PortalView, MaskIsTheHalfDiscInFrontAndRimFollowsIt) {
  Tga mask = LoadTga("Data/Textures/txZeroMask.tga");
  ASSERT_EQ(mask.w, 128);
  EXPECT_EQ(mask.At(100, 64)[3], 255);
  EXPECT_EQ(mask.At(66, 10)[3], 255);
  EXPECT_EQ(mask.At(20, 64)[3], 0);  // behind the portal
  EXPECT_EQ(mask.At(127, 0)[3], 0);  // outside the disc
  EXPECT_EQ(mask.At(120, 120)[3], 0);
  Tga rim = LoadTga("Data/Textures/txPortalEnd.tga");
  ASSERT_EQ(rim.w, 128);
  EXPECT_TRUE(rim.Opaque(124, 64));   // on the arc
  EXPECT_FALSE(rim.Opaque(100, 64));  // the view shows through
  EXPECT_FALSE(rim.Opaque(20, 64));
}

TEST(Gui, ProgressBarPiecesAndCursor) {
  Tga gui = LoadTga("Data/GUI/Gui.tga");
  ASSERT_EQ(gui.w, 128);
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(gui.Opaque(x, 80)) << x;
  // The filled column (x 3) and the empty one (x 4) differ, and each matches its neighbour
  // inside the caps, so a filtered stretch blends alike.
  EXPECT_NE(gui.Rgb(3, 80), gui.Rgb(4, 80));
  for (int y = 72; y < 89; ++y) {
    EXPECT_EQ(gui.Rgb(2, y), gui.Rgb(3, y)) << y;
    EXPECT_EQ(gui.Rgb(4, y), gui.Rgb(5, y)) << y;
  }
  Tga cursor = LoadTga("Data/GUI/Cursor.tga");
  ASSERT_EQ(cursor.w, 64);
  EXPECT_TRUE(cursor.Opaque(32, 32));
  EXPECT_FALSE(cursor.Opaque(0, 0));
}

TEST(Font, EveryLetterHasItsOwnGlyph) {
  Tga t = LoadTga("Data/GUI/Thefont.tga");
  ASSERT_EQ(t.w, 112);
  auto glyph = [&](int code) { return Frame{t, 7, 10, code - 31}; };
  EXPECT_EQ(glyph(32).OpaqueCount(), 0);  // space
  std::vector<int> letters;
  for (int c = 'A'; c <= 'Z'; ++c) letters.push_back(c);
  for (int c = 'a'; c <= 'z'; ++c) letters.push_back(c);
  for (int c = '0'; c <= '9'; ++c) letters.push_back(c);
  for (int c = 0xC0; c <= 0xFF; ++c) letters.push_back(c);  // А..я
  letters.push_back(0xA8);                                  // Ё
  letters.push_back(0xB8);                                  // ё
  for (int c : letters) EXPECT_GT(glyph(c).OpaqueCount(), 4) << c;
  // Letters that differ must not share a picture (Latin and Cyrillic look-alikes may).
  for (size_t i = 0; i < letters.size(); ++i)
    for (size_t j = i + 1; j < letters.size(); ++j) {
      bool latinCyrillicPair = (letters[i] < 128) != (letters[j] < 128);
      if (latinCyrillicPair) continue;
      EXPECT_FALSE(glyph(letters[i]).SameAs(glyph(letters[j])))
          << letters[i] << " and " << letters[j];
    }
}

// The effect script defines every class the game asks for, and every sprite it names exists
// with a frame grid that divides it.
TEST(Effects, ScriptDefinesTheGamesClassesWithTheirSprites) {
  std::ifstream in(kDir + "/Data/Effects/index.ini");
  ASSERT_TRUE(in) << "no effect script";
  std::set<std::string> classes;
  std::string line, current;
  Tga tex;
  auto word = [](const std::string& l, std::string& rest) {
    size_t a = l.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    size_t b = l.find(' ', a);
    rest = b == std::string::npos ? "" : l.substr(b + 1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
    std::string w = l.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (!w.empty() && w.back() == '\r') w.pop_back();
    return w;
  };
  while (std::getline(in, line)) {
    std::string rest, key = word(line, rest);
    if (key == "addeffect") {
      current = rest;
      classes.insert(rest);
    } else if (!current.empty() && key == "texture") {
      tex = LoadTga("Data/Effects/" + rest);
      EXPECT_GT(tex.w, 0) << current << ": " << rest;
    } else if (!current.empty() && key == "frames") {
      int fw = std::stoi(rest), fh = std::stoi(rest.substr(rest.find('|') + 1));
      ASSERT_GT(tex.w, 0) << current;
      EXPECT_EQ(tex.w % fw, 0) << current;
      EXPECT_EQ(tex.h % fh, 0) << current;
    } else if (key == "end") {
      current.clear();
    }
  }
  for (const char* name :
       {"PortalFly1", "PortalFly2", "PortalFly3", "PortalTouch1", "PortalTouch2", "PortalTouch3",
        "PortalStay1", "PortalStay2", "PortalStay3", "plus10", "plus100", "plus500"})
    EXPECT_TRUE(classes.count(name)) << name;
}

// ---------------------------------------------------------------- sounds

struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<int16_t> samples;
  double Seconds() const { return rate ? double(samples.size()) / channels / rate : 0; }
  int Peak() const {
    int p = 0;
    for (int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
  }
};

Wav LoadWav(const std::string& name) {
  std::vector<uint8_t> b = ReadAll(kDir + "/" + name);
  Wav w;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4)) return w;
  auto u16 = [&](size_t i) { return b[i] | (b[i + 1] << 8); };
  auto u32 = [&](size_t i) { return u16(i) | (u16(i + 2) << 16); };
  size_t i = 12;
  while (i + 8 <= b.size()) {
    size_t len = u32(i + 4);
    if (!std::memcmp(&b[i], "fmt ", 4)) {
      w.channels = u16(i + 10);
      w.rate = u32(i + 12);
      w.bits = u16(i + 22);
    } else if (!std::memcmp(&b[i], "data", 4)) {
      len = std::min(len, b.size() - i - 8);
      w.samples.resize(len / 2);
      std::memcpy(w.samples.data(), &b[i + 8], w.samples.size() * 2);
    }
    i += 8 + len + (len & 1);
  }
  return w;
}

struct SoundCase {
  const char* file;
  double minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"wk.wav", 0.03, 0.15},  // four pellets a second
    {"energizer.wav", 0.3, 1.5},
    {"portalgun_shoot1.wav", 0.1, 0.8},
    {"portalgun_shoot2.wav", 0.1, 0.8},
    {"portalopen1.wav", 0.2, 1.5},
    {"portalopen2.wav", 0.2, 1.5},
    {"portalopen3.wav", 0.2, 1.5},
    {"portalfly.wav", 0.1, 1.0},
    {"portalexit1.wav", 0.05, 0.6},
    {"portalexit2.wav", 0.05, 0.6},
    {"premenu.wav", 0.5, 2.0},  // inside the 2 s chase
    {"newmsg.wav", 0.2, 1.5},
};

TEST(Sounds, EveryEffectIsThereAudibleAndShortEnough) {
  std::set<std::vector<int16_t>> distinct;
  for (const SoundCase& c : kSounds) {
    Wav w = LoadWav(std::string("Data/Sound/") + c.file);
    ASSERT_EQ(w.bits, 16) << c.file;
    EXPECT_EQ(w.channels, 1) << c.file;
    EXPECT_GE(w.Seconds(), c.minSeconds) << c.file;
    EXPECT_LE(w.Seconds(), c.maxSeconds) << c.file;
    EXPECT_GT(w.Peak(), 8000) << c.file;
    EXPECT_LT(w.Peak(), 32767) << c.file;                   // no clipping
    EXPECT_LT(std::abs(w.samples.front()), 200) << c.file;  // no click at the start
    EXPECT_LT(std::abs(w.samples.back()), 200) << c.file;
    distinct.insert(w.samples);
  }
  EXPECT_EQ(distinct.size(), std::size(kSounds));
}

// A tutorial line with chain set queues the next line 400 ticks before it runs out, so its
// voice must end by then; the others have their whole time on screen. The Russian voices and the
// English ones alike: the lines keep their times in both languages.
TEST(Voice, SixteenLinesEachEndingBeforeTheNextBegins) {
  const int factor[16] = {2, 1, 2, 2, 1, 2, 2, 3, 2, 2, 2, 3, 3, 3, 1, 2};
  const bool chain[16] = {false, true, true, true, false, true, true,  true,
                          true,  true, true, true, true,  true, false, false};
  for (const std::string folder : {"Data/Voice/", "Data/Voice/en/"}) {
    for (int n = 1; n <= 16; ++n) {
      Wav w = LoadWav(folder + std::to_string(n) + ".wav");
      ASSERT_EQ(w.bits, 16) << folder << n;
      double limit = factor[n - 1] * 2.2 - (chain[n - 1] ? 0.4 : 0.0);
      EXPECT_GT(w.Seconds(), 0.5) << folder << n;
      EXPECT_LE(w.Seconds(), limit) << folder << n;
      EXPECT_GT(w.Peak(), 4000) << folder << n;
    }
  }
}

TEST(Music, AtLeastThreeOggVorbisTracksWithFixedDistinctSerials) {
  std::set<uint32_t> serials;
  int tracks = 0;
  for (const auto& e : std::filesystem::directory_iterator(kDir + "/Data/Music")) {
    if (e.path().extension() != ".ogg") continue;
    std::vector<uint8_t> b = ReadAll(e.path());
    ASSERT_GT(b.size(), 10000u) << e.path();
    ASSERT_EQ(std::memcmp(b.data(), "OggS", 4), 0) << e.path();
    serials.insert(b[14] | (b[15] << 8) | (b[16] << 16) | (static_cast<uint32_t>(b[17]) << 24));
    // The first packet is the Vorbis identification header: stereo at 44.1 kHz.
    size_t packet = 27 + b[26];
    ASSERT_EQ(std::memcmp(&b[packet], "\x01vorbis", 7), 0) << e.path();
    EXPECT_EQ(b[packet + 11], 2) << e.path();
    EXPECT_EQ(b[packet + 12] | (b[packet + 13] << 8) | (b[packet + 14] << 16), 44100);
    ++tracks;
  }
  EXPECT_GE(tracks, 3);
  EXPECT_EQ(serials.size(), static_cast<size_t>(tracks));
}

}  // namespace
