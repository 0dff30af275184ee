// The INI reader and writer: how lines become sections and keys, how names match, and what a
// rewrite puts on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "inifile.h"

namespace frostmite {
namespace {

TiniFile Parsed(const std::string& text) {
  TiniFile ini("/nonexistent/never.ini");
  ini.Parse(text);
  return ini;
}

TEST(IniParse, LinesBecomeSectionsAndKeys) {
  TiniFile ini = Parsed(
      "; a comment\r\n"
      "Stray=before any section\r\n"
      "[Screen]\r\n"
      "Width=1024\r\n"
      "\r\n"
      "   \t\r\n"
      "# another comment\r\n"
      " ;not a comment=1\r\n"
      "[Media] \r\n"
      "NoEquals\n"
      "a=b=c.d\r"
      "[Empty]");
  ASSERT_EQ(ini.SectionCount, 2);
  ASSERT_EQ(ini.Sections.size(), 2u);
  EXPECT_EQ(ini.Sections[0].Name, "Screen");
  ASSERT_EQ(ini.Sections[0].KeyCount, 5);
  EXPECT_EQ(ini.Sections[0].Keys[0].Key, "Width");
  EXPECT_EQ(ini.Sections[0].Keys[0].Value, "1024");
  // A semicolon after a blank is no comment, a header with a blank after it is a key line.
  EXPECT_EQ(ini.Sections[0].Keys[1].Key, " ;not a comment");
  EXPECT_EQ(ini.Sections[0].Keys[1].Value, "1");
  EXPECT_EQ(ini.Sections[0].Keys[2].Key, "[Media] ");
  EXPECT_EQ(ini.Sections[0].Keys[2].Value, "");
  EXPECT_EQ(ini.Sections[0].Keys[3].Key, "NoEquals");
  EXPECT_EQ(ini.Sections[0].Keys[3].Value, "");
  // Further "=" are dropped; a "." stays a ".", whatever the locale.
  EXPECT_EQ(ini.Sections[0].Keys[4].Key, "a");
  EXPECT_EQ(ini.Sections[0].Keys[4].Value, "bc.d");
  EXPECT_EQ(ini.Sections[1].Name, "Empty");
  EXPECT_EQ(ini.Sections[1].KeyCount, 0);
}

TEST(IniRead, MatchingRules) {
  TiniFile ini = Parsed(
      "[screen]\r\nWidth=1024\r\nwidth=5\r\nHeight = 768\r\n[Media]\r\nPlayMusic=1\r\n"
      "[Screen]\r\nBit=16\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Screen", "Width", "1024"},  // section names match without regard to a..z case
      {"SCREEN", "Width", "1024"},
      {"Screen", "width", "1024"},  // exact "width" exists; the
                                    // value is the first loose match
      {"Screen", "WIDTH", "-1"},    // no key spelt WIDTH exactly
      {"Screen", "Height", "-1"},   // the key is "Height " with its blank
      {"Screen", "Height ", " 768"},
      {"Screen", "Bit", "16"},  // second section of the same name
      {"Media", "PlayMusic", "1"},
      {"Media", "PlaySound", "-1"},
      {"Nowhere", "Width", "-1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key), c.expected) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.SectionExists("MEDIA"));
  EXPECT_FALSE(ini.SectionExists("Medi"));
}

TEST(IniRead, SectionNamesFoldOnlyLatinLetters) {
  // Cyrillic letters (Windows-1251) are compared as they are.
  TiniFile ini = Parsed("[\xCC\xE5\xED\xFE]\r\nKey=1\r\n");
  EXPECT_TRUE(ini.SectionExists("\xCC\xE5\xED\xFE"));
  EXPECT_FALSE(ini.SectionExists("\xEC\xE5\xED\xFE"));
}

TEST(IniWrite, ExistingKeysChangeNewOnesAreAppended) {
  TiniFile ini = Parsed("[Screen]\r\nWidth=800\r\n[media]\r\nPlayMusic=0\r\n");
  EXPECT_EQ(ini.WriteString("Media", "PlayMusic", "1.5"), "1.5");
  EXPECT_EQ(ini.ReadString("Media", "PlayMusic"), "1.5");  // stored unchanged
  EXPECT_EQ(ini.WriteString("Media", "PlaySound", "2.5"), "");
  EXPECT_EQ(ini.WriteString("Extra", "Key", "v"), "");
  EXPECT_FALSE(ini.AddSection("EXTRA"));
  EXPECT_EQ(ini.SectionCount, 3);
  EXPECT_EQ(ini.Sections[1].KeyCount, 2);
  EXPECT_EQ(
      ini.Text(),
      "[Screen]\r\nWidth=800\r\n[media]\r\nPlayMusic=1.5\r\nPlaySound=2.5\r\n[Extra]\r\nKey=v\r\n");
}

TEST(IniWrite, UpdateFileReplacesTheFileWhole) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("frostmite_ini_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Options.ini").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "; settings\r\n[Screen]\r\nWidth=640\r\n\r\n# end\r\n";
  }
  TiniFile ini(path);
  ini.WriteString("Screen", "Height", "480");
  ASSERT_TRUE(ini.UpdateFile());
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Screen]\r\nWidth=640\r\nHeight=480\r\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // A folder that cannot take the new file leaves the old one as it was.
  TiniFile lost((dir / "missing-folder" / "Options.ini").string());
  EXPECT_FALSE(lost.UpdateFile());
  std::filesystem::remove_all(dir);
}

// A settings file the player protected, or keeps elsewhere behind a link: the save honours both
// and still never leaves a half-written file.
TEST(IniWrite, ReadOnlyFileIsRefusedAndLinksAreWrittenThrough) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("frostmite_ini_protect_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  auto write = [](const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
  };

  const auto locked = dir / "Options.ini";
  write(locked, "[Media]\r\nPlayMusic=0\r\n");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  TiniFile ini(locked.string());
  ini.WriteString("Media", "PlayMusic", "1");
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_EQ(read(locked), "[Media]\r\nPlayMusic=0\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "Options.ini.tmp"));

  const auto real = dir / "kept" / "settings.ini";
  std::filesystem::create_directories(real.parent_path());
  write(real, "[Media]\r\nPlayMusic=0\r\n");
  const auto link = dir / "Linked.ini";
  std::filesystem::create_symlink(real, link);
  TiniFile linked(link.string());
  linked.WriteString("Media", "PlayMusic", "1");
  ASSERT_TRUE(linked.UpdateFile());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read(real), "[Media]\r\nPlayMusic=1\r\n");
  EXPECT_FALSE(std::filesystem::exists(real.string() + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(link.string() + ".tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace frostmite
