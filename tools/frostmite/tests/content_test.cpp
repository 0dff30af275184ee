// Checks the pictures the generators put into the game folder: the sizes and colour types the
// game's loader expects, the atlas wall joins, the animation frames and where sprites sit.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "atlas_layout.h"

#ifdef FROSTMITE_HAS_SOUNDS
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace {

namespace fa = frostmite_atlas;

struct Image {
  int width = 0;
  int height = 0;
  int colorType = -1;
  std::vector<uint8_t> rgba;  // expanded to 8-bit RGBA, top row first
  bool ok = false;

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  int Alpha(int x, int y) const { return At(x, y)[3]; }
};

Image Load(const std::string& relative) {
  Image img;
  std::string path = std::string(FROSTMITE_GAME_DIR) + "/" + relative;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return img;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return Image{};
  }
  png_init_io(png, f);
  png_read_info(png, info);
  img.width = static_cast<int>(png_get_image_width(png, info));
  img.height = static_cast<int>(png_get_image_height(png, info));
  img.colorType = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  std::vector<png_bytep> rows(img.height);
  for (int y = 0; y < img.height; ++y) rows[y] = &img.rgba[static_cast<size_t>(y) * img.width * 4];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  img.ok = true;
  return img;
}

// ---- Every file the game loads, with the size and PNG colour type it must have ----

struct FileCase {
  const char* path;
  int width, height, colorType;
};

constexpr int kRgb = PNG_COLOR_TYPE_RGB;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;

const FileCase kFiles[] = {
    {"data/mylogo.png", 256, 256, kRgba},       {"data/gfx/Titul.png", 800, 600, kRgb},
    {"data/gfx/Titul11.png", 512, 512, kRgba},  {"data/gfx/sn1.png", 64, 64, kRgba},
    {"data/gfx/sn2.png", 64, 64, kRgba},        {"data/gfx/sn3.png", 64, 64, kRgba},
    {"data/gfx/snow.png", 112, 224, kRgb},      {"data/gfx/snow2.png", 112, 224, kRgb},
    {"data/gfx/Point1.png", 32, 32, kRgba},     {"data/gfx/SPoint1.png", 32, 32, kRgba},
    {"data/gfx/pack.png", 64, 64, kRgba},       {"data/gfx/tree1.png", 64, 128, kRgba},
    {"data/gfx/tree2.png", 64, 128, kRgba},     {"data/gfx/tree3.png", 64, 128, kRgba},
    {"data/gfx/tree4.png", 64, 128, kRgba},     {"data/gfx/tree5.png", 64, 128, kRgba},
    {"data/gfx/gh10.png", 28, 28, kRgba},       {"data/gfx/gh11.png", 28, 28, kRgba},
    {"data/gfx/gh12.png", 28, 28, kRgba},       {"data/gfx/gh20.png", 28, 28, kRgba},
    {"data/gfx/gh21.png", 28, 28, kRgba},       {"data/gfx/gh22.png", 28, 28, kRgba},
    {"data/gfx/gh30.png", 28, 28, kRgba},       {"data/gfx/gh31.png", 28, 28, kRgba},
    {"data/gfx/gh32.png", 28, 28, kRgba},       {"data/gfx/gh40.png", 28, 28, kRgba},
    {"data/gfx/gh41.png", 28, 28, kRgba},       {"data/gfx/gh42.png", 28, 28, kRgba},
    {"data/gfx/gh50.png", 28, 28, kRgba},       {"data/gfx/gh51.png", 28, 28, kRgba},
    {"data/gfx/gh52.png", 28, 28, kRgba},       {"data/gfx/Life.png", 32, 32, kRgba},
    {"data/gfx/LoseLife.png", 512, 512, kRgba}, {"data/gfx/LoseGame.png", 512, 512, kRgba},
    {"data/gfx/Win.png", 512, 512, kRgba},      {"data/gfx/b1.png", 32, 32, kRgba},
    {"data/gfx/b2.png", 32, 32, kRgba},         {"data/gfx/b3.png", 32, 32, kRgba},
    {"data/gfx/b4.png", 32, 32, kRgba},         {"data/gfx/b5.png", 32, 32, kRgba},
};
// The pictures with words, in English.
const FileCase kEnglishFiles[] = {
    {"data/gfx/en/Titul11.png", 512, 512, kRgba},
    {"data/gfx/en/LoseLife.png", 512, 512, kRgba},
    {"data/gfx/en/LoseGame.png", 512, 512, kRgba},
    {"data/gfx/en/Win.png", 512, 512, kRgba},
};

class GameImage : public testing::TestWithParam<FileCase> {};

TEST_P(GameImage, HasTheSizeAndColourTypeTheLoaderTakes) {
  const FileCase& c = GetParam();
  Image img = Load(c.path);
  ASSERT_TRUE(img.ok) << c.path << " is missing or unreadable";
  EXPECT_EQ(img.width, c.width) << c.path;
  EXPECT_EQ(img.height, c.height) << c.path;
  // The loader refuses palette images and ignores tRNS, so transparency must be a real channel.
  EXPECT_EQ(img.colorType, c.colorType) << c.path;
  if (c.colorType == kRgba) {
    // A sprite drawn over the maze must not be a solid block: some of it is see-through.
    int clear = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) clear += img.Alpha(x, y) == 0;
    EXPECT_GT(clear, 0) << c.path << " has no transparent pixel";
  }
}

std::string CaseName(const testing::TestParamInfo<FileCase>& info) {
  std::string name;
  for (const char* p = info.param.path; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}
INSTANTIATE_TEST_SUITE_P(Files, GameImage, testing::ValuesIn(kFiles), CaseName);
INSTANTIATE_TEST_SUITE_P(EnglishFiles, GameImage, testing::ValuesIn(kEnglishFiles), CaseName);

// On a case-insensitive file system (a FAT stick, macOS) two names differing only in letter case
// are one: copying the game folder there would merge or collide them.
TEST(GameFolder, HoldsOneSpellingOfEveryName) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> seen;  // lower-cased path -> the path as it is
  for (const auto& entry : fs::recursive_directory_iterator(FROSTMITE_GAME_DIR)) {
    const std::string path = fs::relative(entry.path(), FROSTMITE_GAME_DIR).string();
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto [it, fresh] = seen.emplace(lower, path);
    EXPECT_TRUE(fresh) << "'" << path << "' and '" << it->second << "' differ only in case";
  }
  EXPECT_TRUE(fs::is_directory(fs::path(FROSTMITE_GAME_DIR) / "data" / "gfx"));
}

// ---- Atlas wall joins ----

// The outline is night blue; nothing else in the atlas is that close to it.
bool IsOutline(const uint8_t* p) {
  int dr = p[0] - 0x1B, dg = p[1] - 0x2A, db = p[2] - 0x4A;
  return dr * dr + dg * dg + db * db < 30 * 30;
}

// Share of outline pixels along one side of a tile, over the straight middle part of that side
// (the corners may be rounded).
double OutlineShare(const Image& atlas, fa::TilePos t, int side) {
  int hits = 0, total = 0;
  for (int i = 9; i <= 18; ++i) {
    int x = 0, y = 0;
    switch (side) {
      case fa::kNorth: x = i, y = 0; break;
      case fa::kSouth: x = i, y = fa::kTile - 1; break;
      case fa::kWest: x = 0, y = i; break;
      case fa::kEast: x = fa::kTile - 1, y = i; break;
    }
    hits += IsOutline(atlas.At(t.col * fa::kTile + x, t.row * fa::kTile + y));
    ++total;
  }
  return static_cast<double>(hits) / total;
}

class AtlasJoins : public testing::TestWithParam<const char*> {};

TEST_P(AtlasJoins, WallsAreOutlinedExactlyOnTheirOpenSides) {
  Image atlas = Load(GetParam());
  ASSERT_TRUE(atlas.ok);
  ASSERT_EQ(atlas.width, fa::kTile * fa::kColumns);
  ASSERT_EQ(atlas.height, fa::kTile * fa::kRows);
  for (int mask = 0; mask < 16; ++mask) {
    for (int side : {fa::kNorth, fa::kEast, fa::kSouth, fa::kWest}) {
      double share = OutlineShare(atlas, fa::Wall(mask), side);
      if (mask & side) {
        EXPECT_EQ(share, 0.0) << GetParam() << " mask " << mask << " side " << side
                              << " is joined but shows an edge";
      } else {
        EXPECT_GT(share, 0.8) << GetParam() << " mask " << mask << " side " << side
                              << " is open but has no outline";
      }
    }
  }
}

TEST_P(AtlasJoins, GroundTilesHaveNoEdgeLines) {
  Image atlas = Load(GetParam());
  ASSERT_TRUE(atlas.ok);
  for (int row = 4; row < fa::kRows; ++row) {
    for (int col = 0; col < fa::kColumns; ++col) {
      for (int side : {fa::kNorth, fa::kEast, fa::kSouth, fa::kWest})
        EXPECT_EQ(OutlineShare(atlas, {col, row}, side), 0.0)
            << GetParam() << " ground tile " << col << "," << row;
    }
  }
}

TEST_P(AtlasJoins, JoinedWallsMeetWithoutAStep) {
  // Two walls side by side with the same open top and bottom must continue each other: the
  // colours along the shared edge agree row by row.
  Image atlas = Load(GetParam());
  ASSERT_TRUE(atlas.ok);
  for (int a = 0; a < 16; ++a) {
    if (!(a & fa::kEast)) continue;
    for (int b = 0; b < 16; ++b) {
      if (!(b & fa::kWest)) continue;
      if ((a & (fa::kNorth | fa::kSouth)) != (b & (fa::kNorth | fa::kSouth))) continue;
      fa::TilePos ta = fa::Wall(a), tb = fa::Wall(b);
      double diff = 0;
      for (int y = 0; y < fa::kTile; ++y) {
        const uint8_t* pa = atlas.At(ta.col * fa::kTile + fa::kTile - 1, ta.row * fa::kTile + y);
        const uint8_t* pb = atlas.At(tb.col * fa::kTile, tb.row * fa::kTile + y);
        for (int ch = 0; ch < 3; ++ch) diff += std::abs(pa[ch] - pb[ch]);
      }
      EXPECT_LT(diff / (fa::kTile * 3), 30) << GetParam() << " masks " << a << " | " << b;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Atlases, AtlasJoins,
                         testing::Values("data/gfx/snow.png", "data/gfx/snow2.png"));

// ---- Sprites: frames that animate, and where each sprite stands ----

std::string EnemyFrame(int set, int frame) {
  return "data/gfx/gh" + std::to_string(set) + std::to_string(frame) + ".png";
}

double ShareDifferent(const Image& a, const Image& b) {
  int diff = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int ch = 0; ch < 4; ++ch) d += std::abs(a.rgba[i + ch] - b.rgba[i + ch]);
    diff += d > 24;
  }
  return static_cast<double>(diff) / (a.rgba.size() / 4);
}

struct Centroid {
  double x = 0, y = 0, lowest = -1;
};

// Centre of the solid part of a sprite and the lowest solid row.
Centroid Solid(const Image& img) {
  Centroid c;
  double n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.Alpha(x, y) > 160) {
        c.x += x + 0.5;
        c.y += y + 0.5;
        n += 1;
        c.lowest = y;
      }
  if (n > 0) c.x /= n, c.y /= n;
  return c;
}

TEST(EnemyFrames, EachSetOfThreeFramesReallyAnimates) {
  for (int set = 1; set <= 5; ++set) {
    Image f[3] = {Load(EnemyFrame(set, 0)), Load(EnemyFrame(set, 1)), Load(EnemyFrame(set, 2))};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(f[i].ok) << EnemyFrame(set, i);
    for (int i = 0; i < 3; ++i)
      EXPECT_GT(ShareDifferent(f[i], f[(i + 1) % 3]), 0.03)
          << "set " << set << ": frames " << i << " and " << (i + 1) % 3 << " look the same";
  }
}

TEST(EnemyFrames, TheThreeSpiritsHaveDistinctColours) {
  double mean[3][3] = {};
  for (int set = 1; set <= 3; ++set) {
    Image img = Load(EnemyFrame(set, 0));
    ASSERT_TRUE(img.ok);
    double n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.Alpha(x, y) == 255) {
          for (int ch = 0; ch < 3; ++ch) mean[set - 1][ch] += img.At(x, y)[ch];
          n += 1;
        }
    ASSERT_GT(n, 100) << "set " << set << " is almost empty";
    for (double& ch : mean[set - 1]) ch /= n;
  }
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      double d =
          std::hypot(mean[a][0] - mean[b][0], mean[a][1] - mean[b][1], mean[a][2] - mean[b][2]);
      EXPECT_GT(d, 50) << "spirits " << a + 1 << " and " << b + 1 << " are too alike";
    }
}

TEST(EnemyFrames, FrightenedSpiritsStandOutOnTheSnow) {
  // The snow is nearly white: a frightened spirit's solid body must be clearly darker than it.
  const double snowLuma = 0.3 * 0xF4 + 0.59 * 0xF8 + 0.11 * 0xFF;
  for (int frame = 0; frame < 3; ++frame) {
    Image img = Load(EnemyFrame(4, frame));
    ASSERT_TRUE(img.ok);
    double luma = 0, n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.Alpha(x, y) == 255) {
          const uint8_t* p = img.At(x, y);
          luma += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
          n += 1;
        }
    ASSERT_GT(n, 100) << frame;
    EXPECT_LT(luma / n, snowLuma - 110) << "frame " << frame;
  }
}

TEST(SpritePlacement, SpritesSitWhereTheGameDrawsTheirCell) {
  // The game draws a point at its cell's corner (centre of the cell = sprite (14, 14)), the super
  // point and bonuses 2 px left and 4 px up (cell centre = (16, 18)), the player 16 px left and
  // 44 px up with the feet near the bottom, and an enemy 10 px up.
  struct Case {
    const char* path;
    double cx, cy, tolerance;
  };
  const Case cases[] = {
      {"data/gfx/Point1.png", 14, 14, 2}, {"data/gfx/SPoint1.png", 16, 18, 3},
      {"data/gfx/b1.png", 16, 17, 3},     {"data/gfx/b3.png", 16, 17, 3},
      {"data/gfx/b4.png", 16, 17, 3},     {"data/gfx/b5.png", 16, 17, 3},
      {"data/gfx/pack.png", 30, 44, 6},   {"data/gfx/gh10.png", 14, 14, 3},
  };
  for (const Case& c : cases) {
    Image img = Load(c.path);
    ASSERT_TRUE(img.ok) << c.path;
    Centroid s = Solid(img);
    EXPECT_NEAR(s.x, c.cx, c.tolerance) << c.path;
    EXPECT_NEAR(s.y, c.cy, c.tolerance) << c.path;
  }
  Image player = Load("data/gfx/pack.png");
  EXPECT_GE(Solid(player).lowest, 58) << "the player's feet should reach the image's bottom";
}

TEST(ResultPictures, ArePanelsWithClearCornersAndASolidMiddle) {
  for (const char* path :
       {"data/gfx/LoseLife.png", "data/gfx/LoseGame.png", "data/gfx/Win.png",
        "data/gfx/en/LoseLife.png", "data/gfx/en/LoseGame.png", "data/gfx/en/Win.png"}) {
    Image img = Load(path);
    ASSERT_TRUE(img.ok) << path;
    EXPECT_EQ(img.Alpha(0, 0), 0) << path;
    EXPECT_EQ(img.Alpha(511, 511), 0) << path;
    EXPECT_EQ(img.Alpha(256, 256), 255) << path;
    EXPECT_EQ(img.Alpha(256, 440), 255) << path;
  }
  // The three pictures must be told apart at a glance.
  Image a = Load("data/gfx/LoseLife.png"), b = Load("data/gfx/LoseGame.png"),
        c = Load("data/gfx/Win.png");
  EXPECT_GT(ShareDifferent(a, b), 0.2);
  EXPECT_GT(ShareDifferent(b, c), 0.2);
  EXPECT_GT(ShareDifferent(a, c), 0.2);
}

// The English pictures with words are the Russian ones with other words: row for row the same
// picture above the words, and words that differ.
TEST(WordsPictures, TheEnglishSetDiffersOnlyInTheWords) {
  struct Case {
    const char* name;
    int wordsTop, wordsBottom;  // the rows the words are drawn in
  } cases[] = {{"Titul11.png", 176, 218},
               {"LoseLife.png", 360, 472},
               {"LoseGame.png", 360, 472},
               {"Win.png", 360, 472}};
  for (const Case& c : cases) {
    const Image ru = Load(std::string("data/gfx/") + c.name);
    const Image en = Load(std::string("data/gfx/en/") + c.name);
    ASSERT_TRUE(ru.ok && en.ok) << c.name;
    const size_t row = static_cast<size_t>(ru.width) * 4;
    EXPECT_TRUE(std::equal(ru.rgba.begin(), ru.rgba.begin() + c.wordsTop * row, en.rgba.begin()))
        << c.name << ": the picture above the words differs";
    EXPECT_TRUE(std::equal(ru.rgba.begin() + c.wordsBottom * row, ru.rgba.end(),
                           en.rgba.begin() + c.wordsBottom * row))
        << c.name << ": the picture below the words differs";
    int changed = 0;
    for (size_t i = c.wordsTop * row; i < c.wordsBottom * row; i += 4)
      changed += !std::equal(&ru.rgba[i], &ru.rgba[i] + 4, &en.rgba[i]);
    EXPECT_GT(changed, 500) << c.name << ": the words are the same";
  }
}

}  // namespace

// ---- The build makes the same files every time ----

namespace {

std::vector<char> ReadAll(const std::string& path) {
  std::vector<char> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return bytes;
}

std::string ScratchDir(const char* name) {
  std::string dir = testing::TempDir() + "frostmite_" + name;
  std::string cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return dir;
}

// The tool runs on a scratch game folder that has the built one's catalogue (the pictures take
// their English words from it).
void ExpectSameFiles(const std::string& tool, const char* scratch,
                     const std::vector<std::string>& files) {
  std::string dir = ScratchDir(scratch);
  std::filesystem::create_directories(dir);
  std::filesystem::create_directory_symlink(std::string(FROSTMITE_GAME_DIR) + "/locale",
                                            dir + "/locale");
  std::string cmd = "'" + tool + "' '" + dir + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const std::string& f : files) {
    std::vector<char> again = ReadAll(dir + "/" + f);
    ASSERT_FALSE(again.empty()) << f << " was not made again";
    EXPECT_TRUE(again == ReadAll(std::string(FROSTMITE_GAME_DIR) + "/" + f))
        << f << " differs between two runs";
  }
}

}  // namespace

TEST(Reproducible, PicturesAreTheSameOnEveryBuild) {
  std::vector<std::string> files;
  for (const FileCase& c : kFiles) files.push_back(c.path);
  for (const FileCase& c : kEnglishFiles) files.push_back(c.path);
  ExpectSameFiles(FROSTMITE_ART_TOOL, "art", files);
}

#ifdef FROSTMITE_HAS_SOUNDS
namespace {

struct SoundCase {
  const char* path;
  double minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"data/sound/sound507.mp3", 0.2, 1.0}, {"data/sound/sound508.mp3", 0.2, 1.0},
    {"data/sound/sound509.mp3", 0.2, 1.0}, {"data/sound/sound510.mp3", 0.5, 2.0},
    {"data/sound/sound512.mp3", 1.5, 5.0}, {"data/sound/sound515.mp3", 0.5, 3.0},
};

class Audio : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ready_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    Mix_Init(MIX_INIT_MP3);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static bool ready_;
};
bool Audio::ready_ = false;

TEST_F(Audio, EffectsDecodeWithTheGamesMixerAndAreAudible) {
  ASSERT_TRUE(ready_) << SDL_GetError();
  std::vector<std::vector<int16_t>> decoded;
  for (const SoundCase& s : kSounds) {
    std::string path = std::string(FROSTMITE_GAME_DIR) + "/" + s.path;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << s.path << ": " << Mix_GetError();
    const int16_t* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
    size_t n = chunk->alen / 2;
    double seconds = n / 2.0 / 44100.0;
    EXPECT_GE(seconds, s.minSeconds) << s.path;
    EXPECT_LE(seconds, s.maxSeconds) << s.path;
    int peak = 0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    EXPECT_GT(peak, 8000) << s.path << " is nearly silent";
    EXPECT_LT(peak, 32767) << s.path << " clips";
    decoded.emplace_back(pcm, pcm + n);
    Mix_FreeChunk(chunk);
  }
  // The three point sounds are variations, not copies.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) EXPECT_NE(decoded[a], decoded[b]) << "points " << a << b;
}

TEST_F(Audio, MusicIsALongLoopTheMixerCanStream) {
  ASSERT_TRUE(ready_) << SDL_GetError();
  std::string path = std::string(FROSTMITE_GAME_DIR) + "/data/music/sound517.mp3";
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  double seconds = Mix_MusicDuration(music);
  EXPECT_GT(seconds, 20.0);
  EXPECT_LT(seconds, 90.0);
  Mix_FreeMusic(music);
}

TEST(Reproducible, SoundsAreTheSameOnEveryBuild) {
  std::vector<std::string> files;
  for (const SoundCase& s : kSounds) files.push_back(s.path);
  files.push_back("data/music/sound517.mp3");
  ExpectSameFiles(FROSTMITE_SOUNDS_TOOL, "sounds", files);
}

}  // namespace
#endif
