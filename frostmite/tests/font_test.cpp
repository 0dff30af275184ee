// The font behind every text: "Arial" must come out as a face that has the whole Russian
// alphabet, since the game prints Windows-1251 text.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "platform.h"
#include "text.h"

namespace frostmite::platform {
namespace {

TEST(Font, ArialResolvesToAFaceWithCyrillic) {
  const std::string file = FontFileFor("Arial");
  ASSERT_FALSE(file.empty());
  // fonts-liberation is installed with the game: its Sans is Arial's metric twin.
  EXPECT_NE(file.find("LiberationSans"), std::string::npos) << file;
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const char32_t ch = Cp1251ToUnicode(static_cast<uint8_t>(byte));
    if (ch == 0 || byte == 0x7F) continue;
    EXPECT_NE(FT_Get_Char_Index(face, ch), 0u) << "byte " << byte;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST(Text, Cp1251RoundTrip) {
  // "Пауза" and "Новая игра" as the game stores them.
  EXPECT_EQ(Utf8ToCp1251("Пауза"), "\xCF\xE0\xF3\xE7\xE0");
  EXPECT_EQ(Cp1251ToUtf8("\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0"), "Новая игра");
  EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251("Ёжик №1 — «ёлка»")), "Ёжик №1 — «ёлка»");
  EXPECT_EQ(Utf8ToCp1251("日"), "?");
  // Every byte with a character comes back as itself.
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    if (byte == 0x98) continue;
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << byte;
  }
}

}  // namespace
}  // namespace frostmite::platform
