// The PNG loader's rules (row order, colour types, refusals) and the log it writes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamelog.h"
#include "textures.h"
#include "writers.h"

namespace frostmite {
namespace {

using writers::PngColor;

// A picture whose every pixel tells where it is: red = column, green = row.
std::vector<uint8_t> Gradient(int w, int h, int channels) {
  std::vector<uint8_t> px;
  // Rows go in top first with interleaved channels. Column and row must each fit one byte, so a
  // side above 256 would repeat values.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c)
        px.push_back(static_cast<uint8_t>(c == 0 ? x : c == 1 ? y : 200 + c));
  return px;
}

// Reads each sampled pixel's origin back from its red and green; the unequal sides also expose
// swapped dimensions.
TEST(PngDecode, RowsComeBottomFirst) {
  const int w = 100, h = 60;
  const auto px = Gradient(w, h, 4);
  const auto png = writers::EncodePng(w, h, PngColor::Rgba, px.data());
  TexturePixels out;
  ASSERT_EQ(DecodePng(png.data(), png.size(), out), PngResult::Ok);
  ASSERT_EQ(out.width, w);
  ASSERT_EQ(out.height, h);
  EXPECT_EQ(out.colourType, 6);
  for (int r : {0, 1, 30, h - 1})
    for (int x : {0, 57, w - 1}) {
      // For r = 1 and x = 57 the offset is (1 * 100 + 57) * 4 = 628, with no row padding; green
      // there must be 60 - 1 - 1 = 58.
      const uint8_t* p = &out.rgba[(static_cast<size_t>(r) * w + x) * 4];
      EXPECT_EQ(p[0], x);
      EXPECT_EQ(p[1], h - 1 - r) << "texture row " << r << " is image row " << h - 1 - r;
      EXPECT_EQ(p[2], 202);
      EXPECT_EQ(p[3], 203);
    }
}

TEST(PngDecode, ColourTypesAndAlpha) {
  struct Case {
    PngColor type;
    std::vector<uint8_t> pixel;  // one pixel as stored
    // Body of the tRNS chunk: the transparent colour in two bytes per sample, high byte first, so
    // {0, 77} is grey 77. Both filled cases name the pixel's own colour, so applying the chunk
    // would turn alpha to 0.
    std::vector<uint8_t> trns;
    uint8_t r, g, b, a;
  } cases[] = {
      {PngColor::Grey, {77}, {}, 77, 77, 77, 255},
      {PngColor::Grey, {77}, {0, 77}, 77, 77, 77, 255},  // transparency chunk not applied
      {PngColor::GreyAlpha, {90, 33}, {}, 90, 90, 90, 33},
      {PngColor::Rgb, {10, 20, 30}, {}, 10, 20, 30, 255},
      {PngColor::Rgb, {10, 20, 30}, {0, 10, 0, 20, 0, 30}, 10, 20, 30, 255},
      {PngColor::Rgba, {10, 20, 30, 0}, {}, 10, 20, 30, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> px;
    // Four equal pixels make the check of the first one independent of row order.
    for (int i = 0; i < 4; ++i) px.insert(px.end(), c.pixel.begin(), c.pixel.end());
    writers::PngOptions options;
    options.trns = c.trns;
    const auto png = writers::EncodePng(2, 2, c.type, px.data(), options);
    TexturePixels out;
    ASSERT_EQ(DecodePng(png.data(), png.size(), out), PngResult::Ok) << int(c.type);
    // The enumerators must keep the PNG format's own colour type numbers for this cast to hold.
    EXPECT_EQ(out.colourType, static_cast<int>(c.type));
    EXPECT_EQ(out.rgba[0], c.r) << int(c.type);
    EXPECT_EQ(out.rgba[1], c.g) << int(c.type);
    EXPECT_EQ(out.rgba[2], c.b) << int(c.type);
    EXPECT_EQ(out.rgba[3], c.a) << int(c.type);
  }
}

TEST(PngDecode, RefusesPalettesAndDamage) {
  const std::vector<uint8_t> index(16, 1);
  writers::PngOptions options;
  options.palette = {{0, 0, 0}, {255, 0, 0}};
  const auto palette = writers::EncodePng(4, 4, PngColor::Palette, index.data(), options);
  TexturePixels out;
  EXPECT_EQ(DecodePng(palette.data(), palette.size(), out), PngResult::Palette);

  const auto px = Gradient(16, 16, 3);
  const auto good = writers::EncodePng(16, 16, PngColor::Rgb, px.data());
  // The untouched picture has to decode, or the refusals below would prove nothing about the
  // damage.
  ASSERT_EQ(DecodePng(good.data(), good.size(), out), PngResult::Ok);

  auto cut = good;
  cut.resize(good.size() / 2);  // the picture data stops half-way
  auto crc = good;
  // Signature, length, type and 13 header bytes take 8 + 4 + 4 + 13 = 29 bytes, so offset 30 lies
  // in the stored checksum at 29 to 32.
  crc[30] ^= 0xFF;  // inside the header chunk: its checksum no longer matches
  auto huge = good;
  // Width 0x00FFFFFF: beyond what we take, refused before any memory is spent.
  huge[16] = 0;
  huge[17] = 0xFF;
  huge[18] = 0xFF;
  huge[19] = 0xFF;
  std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  for (const auto* bad : {&cut, &crc, &huge, &notPng})
    EXPECT_EQ(DecodePng(bad->data(), bad->size(), out), PngResult::Damaged);
  EXPECT_EQ(DecodePng(nullptr, 0, out), PngResult::Damaged);
}

// A chunk with its length and checksum; `claimed` overrides the length field.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& body,
                           uint32_t claimed = UINT32_MAX) {
  // UINT32_MAX means "use the real size", so that one value cannot itself be claimed.
  const uint32_t length = claimed == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimed;
  std::vector<uint8_t> c;
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) c.push_back(uint8_t(v >> shift));
  };
  be32(length);
  for (int i = 0; i < 4; ++i) c.push_back(uint8_t(type[i]));
  c.insert(c.end(), body.begin(), body.end());
  // The checksum covers type and body but not the length, hence the skipped 4 bytes. A false claim
  // therefore leaves it correct for the bytes really there.
  be32(static_cast<uint32_t>(crc32(0, c.data() + 4, static_cast<uInt>(c.size() - 4))));
  return c;
}

// Splices chunks in after the header: well-formed extras must change no pixel, while false lengths
// or sizes must end in Damaged.
TEST(PngDecode, AncillaryChunksAreSkippedAndTheirClaimsCostNothing) {
  const auto px = Gradient(16, 16, 3);
  const auto good = writers::EncodePng(16, 16, PngColor::Rgb, px.data());
  TexturePixels plain;
  ASSERT_EQ(DecodePng(good.data(), good.size(), plain), PngResult::Ok);
  // The signature takes 8 bytes, the header chunk 4 + 4 + 13 + 4 = 25.
  const size_t afterHeader = 8 + 25;

  // Text, a colour profile, gamma, physical size, time and a private chunk: the same pixels.
  std::vector<uint8_t> rich(good.begin(), good.begin() + afterHeader);
  for (const auto& c :
       {Chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'}), Chunk("iCCP", {'p', 0, 0, 1, 2, 3}),
        Chunk("gAMA", {0, 0, 0xB1, 0x8F}), Chunk("pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1}),
        Chunk("tIME", {7, 0xE6, 1, 2, 3, 4, 5}), Chunk("prVt", {1, 2, 3})})
    rich.insert(rich.end(), c.begin(), c.end());
  rich.insert(rich.end(), good.begin() + afterHeader, good.end());
  TexturePixels out;
  ASSERT_EQ(DecodePng(rich.data(), rich.size(), out), PngResult::Ok);
  EXPECT_EQ(out.rgba, plain.rgba);

  // A chunk claiming 2 GiB, of every kind a texture does not use, right after the header.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "prVt"}) {
    std::vector<uint8_t> lie(good.begin(), good.begin() + afterHeader);
    // 0x7FFFFFFF is the largest length the PNG format allows, so the number alone is legal; only 8
    // body bytes and a checksum follow it.
    const auto c = Chunk(type, {'a', 'b', 'c', 0, 'd', 'e', 'f', 'g'}, 0x7FFFFFFF);
    lie.insert(lie.end(), c.begin(), c.end());
    EXPECT_EQ(DecodePng(lie.data(), lie.size(), out), PngResult::Damaged) << type;
  }
  // 4096 x 4096 RGBA in a file of 68 bytes: more than any deflate stream that size can hold.
  auto big = good;
  big.resize(afterHeader);
  // Width is at 16 to 19 and height at 20 to 23, high byte first: 00 00 10 00 is 4096.
  big[16] = big[20] = 0;
  big[17] = big[21] = 0;
  big[18] = big[22] = 0x10;
  big[19] = big[23] = 0;
  big[25] = 6;
  // Recomputed over the type and the 13 header bytes, so a stale checksum cannot be the cause of
  // the refusal.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, big.data() + 12, 17));
  big[29] = uint8_t(crc >> 24);
  big[30] = uint8_t(crc >> 16);
  big[31] = uint8_t(crc >> 8);
  big[32] = uint8_t(crc);
  for (const auto& c :
       {Chunk("IDAT", {0x78, 0x9C, 0x63, 0, 1, 0, 0, 5, 0, 1, 0}), Chunk("IEND", {})})
    big.insert(big.end(), c.begin(), c.end());
  // 33 + 23 + 12 bytes. Deflate expands at most about 1032 to 1, so 68 bytes yield some 70 KB at
  // best, against the 64 MiB this picture needs.
  ASSERT_EQ(big.size(), 68u);
  EXPECT_EQ(DecodePng(big.data(), big.size(), out), PngResult::Damaged);
}

// Points the global LogFileName into a folder of the test's own, so SetUp must run before OpenLog.
// Tests write through the log functions and read the file back with Lines.
class TextureLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs each case in a process of its own, possibly side by side.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("frostmite_log_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    LogFileName = (dir_ / "Log.txt").string();
  }
  void TearDown() override {
    // Closing comes before the folder is removed, because a test may leave the log open. Others
    // have closed it already, so CloseLog must bear a second call.
    CloseLog();
    LogFileName = "Log.txt";
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> Lines() {
    std::ifstream in(LogFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = s.str();
    size_t pos = 0, end;
    // Only CR LF ends a line; a lone LF would stay inside the text and fail the comparisons.
    while ((end = text.find("\r\n", pos)) != std::string::npos) {
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    // "a\r\nb" gives "a" and "b<no line end>"; a file ending in CR LF adds nothing here.
    if (pos < text.size()) lines.push_back(text.substr(pos) + "<no line end>");
    return lines;
  }
  std::filesystem::path dir_;
};

// Two of the four names are never created, one is a palette picture and one is damaged; each must
// give the same single ERROR line.
TEST_F(TextureLog, FailedLoadsAreLoggedAndLeaveTheTextureAlone) {
  const std::string palette = (dir_ / "palette.png").string();
  const std::string damaged = (dir_ / "damaged.png").string();
  {
    const std::vector<uint8_t> index(4, 0);
    writers::PngOptions options;
    options.palette = {{1, 2, 3}};
    writers::WriteFile(palette, writers::EncodePng(2, 2, PngColor::Palette, index.data(), options));
    // A correct signature with three stray bytes, too few for even a chunk's length field.
    writers::WriteFile(damaged, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3});
  }
  OpenLog();
  for (const std::string& name :
       {(dir_ / "missing.png").string(), palette, damaged, (dir_ / "picture.bmp").string()}) {
    // An arbitrary non-zero value, so that clearing the texture on failure would show as well.
    uint32_t texture = 77;
    EXPECT_FALSE(LoadTexture(name, texture)) << name;
    EXPECT_EQ(texture, 77u) << name;
  }
  CloseLog();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("Opening Log at ", 0), 0u);
  // Each line is stamped with the date and time, then ": ".
  auto body = [](const std::string& line) { return line.substr(line.find(": ") + 2); };
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(lines[i].rfind(LogDate() + " ", 0), 0u) << lines[i];
  // The cut is at the first ": ", which ends the stamp, so the one before ERROR stays in the text.
  EXPECT_EQ(body(lines[1]), "Loading Texture " + (dir_ / "missing.png").string() + ": ERROR");
  EXPECT_EQ(body(lines[2]), "Loading Texture " + palette + ": ERROR");
  EXPECT_EQ(body(lines[3]), "Loading Texture " + damaged + ": ERROR");
  EXPECT_EQ(body(lines[4]), "Loading Texture " + (dir_ / "picture.bmp").string() + ": ERROR");
  EXPECT_EQ(lines[5].rfind("Closing Log at ", 0), 0u);
}

TEST_F(TextureLog, HalfLineIsOnDiskBeforeLoadingStarts) {
  OpenLog();
  // With both flags false the text gets neither stamp nor line end, yet it must reach the file
  // without CloseLog.
  LogWrite("Loading Texture x.png: ", false, false);
  // Not closed: what a crash during the load would leave behind.
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Loading Texture x.png: <no line end>");
}

TEST_F(TextureLog, EachStartBeginsAFreshLog) {
  OpenLog();
  LogWrite("first run", true, true);
  CloseLog();
  OpenLog();
  CloseLog();
  const auto lines = Lines();
  // Appending to the old file would give five lines: two openings, two closings and "first run".
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Opening Log at ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("Closing Log at ", 0), 0u);
}

}  // namespace
}  // namespace frostmite
