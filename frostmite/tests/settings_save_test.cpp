// A player's Options.ini through a start and an Alt+Enter, in the forms and places a real
// desktop gives it: what the save leaves must be what was read, with the one value changed, or
// the file untouched and the reason said.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "config.h"
#include "window.h"

namespace frostmite {
namespace {

namespace fs = std::filesystem;

// The player wrote the language line (the game never does) and a section of his own.
constexpr const char* kSettings =
    "[Screen]\r\nWidth=1024\r\nHeight=768\r\nBit=32\r\nHerz=60\r\nSync=1\r\nFullScreen=0\r\n"
    "CenterScreen=1\r\n[Media]\r\nPlayMusic=1\r\nPlaySound=1\r\n[Game]\r\nLanguage=en\r\n"
    "[Net]\r\nServer=192.168.1.5\r\n";
// The same after the player switched to full screen.
constexpr const char* kSaved =
    "[Screen]\r\nWidth=1024\r\nHeight=768\r\nBit=32\r\nHerz=60\r\nSync=1\r\nFullScreen=1\r\n"
    "CenterScreen=1\r\n[Media]\r\nPlayMusic=1\r\nPlaySound=1\r\n[Game]\r\nLanguage=en\r\n"
    "[Net]\r\nServer=192.168.1.5\r\n";

std::string Read(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Runs `body` in a child process, as another user when `uid` is set, and tells whether it passed
// (the child reports through its exit status; gtest failures in it end it with 1).
bool InChild(const std::function<void()>& body, uid_t uid = 0) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A start (ReadConfig), then Alt+Enter (the full-screen setting saved), in the folder the case
// lays out; each case says what the file holds afterwards.
struct SaveCase {
  const char* name;
  // Lays out the folder; returns the settings file's name as the game is given it.
  std::function<std::string(const fs::path&)> layOut;
  // The text the file holds afterwards, and where.
  const char* after;
  std::function<fs::path(const fs::path&)> afterAt;
  int expectedWidth;   // what the start read
  const char* logged;  // part of a line the start or the save reported; "" for none
};

class SettingsSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("frostmite_save_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::all);
  }
  // rm takes paths longer than the system's limit apart folder by folder.
  void TearDown() override {
    ASSERT_EQ(std::system(("rm -rf '" + dir_.string() + "'").c_str()), 0);
  }
  fs::path dir_;
};

void StartAndSwitch(const SaveCase& c, const fs::path& folder) {
  ConfigFileName = c.layOut(folder);
  FullScreen = false;
  ReadConfig(ConfigFileName);
  EXPECT_EQ(ScreenWidth, c.expectedWidth) << c.name;
  FullScreen = true;
  testing::internal::CaptureStderr();
  SaveFullScreenSetting();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(c.afterAt(folder)), c.after) << c.name;
  if (c.logged[0] != '\0') {
    EXPECT_NE((Joined(ConfigFallbacks) + said).find(c.logged), std::string::npos)
        << c.name << ": " << Joined(ConfigFallbacks) << said;
  }
}

TEST_F(SettingsSave, WhatASaveLeavesOfThePlayersFile) {
  auto plain = [](const std::string& text) {
    return [text](const fs::path& folder) {
      std::ofstream(folder / "Options.ini", std::ios::binary) << text;
      return (folder / "Options.ini").string();
    };
  };
  auto here = [](const fs::path& folder) { return folder / "Options.ini"; };
  const SaveCase cases[] = {
      {"as shipped", plain(kSettings), kSaved, here, 1024, ""},
      // An editor's UTF-8 mark before the first header hid the whole [Screen] section.
      {"byte-order mark", plain(std::string("\xEF\xBB\xBF") + kSettings), kSaved, here, 1024, ""},
      {"LF line ends",
       [](const fs::path& folder) {
         std::string text = kSettings;
         for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
         std::ofstream(folder / "Options.ini", std::ios::binary) << text;
         return (folder / "Options.ini").string();
       },
       kSaved, here, 1024, ""},
      {"symbolic link",
       [](const fs::path& folder) {
         fs::create_directories(folder / "kept");
         std::ofstream(folder / "kept" / "mine.ini", std::ios::binary) << kSettings;
         fs::create_symlink(folder / "kept" / "mine.ini", folder / "Options.ini");
         return (folder / "Options.ini").string();
       },
       kSaved, [](const fs::path& folder) { return folder / "kept" / "mine.ini"; }, 1024, ""},
      // The game's own folder as the system names it, a backslash and all.
      {"backslash in the folder",
       [](const fs::path& folder) {
         const fs::path odd = folder / "back\\slash";
         fs::create_directories(odd);
         std::ofstream(odd / "Options.ini", std::ios::binary) << kSettings;
         return ChooseGamePlaces(odd.string(), true, "", "").configFile;
       },
       kSaved, [](const fs::path& folder) { return folder / "back\\slash" / "Options.ini"; }, 1024,
       ""},
      {"a folder where the file should be",
       [](const fs::path& folder) {
         fs::create_directories(folder / "Options.ini");
         return (folder / "Options.ini").string();
       },
       "", [](const fs::path& folder) { return folder / "Options.ini" / "absent"; }, 800,
       "is not a file"},
  };
  for (const SaveCase& c : cases) {
    const fs::path folder = dir_ / c.name;
    fs::create_directories(folder);
    StartAndSwitch(c, folder);
  }
}

// Under a comma-decimal locale a dot in a value stays a dot.
TEST_F(SettingsSave, NothingReadOrWrittenDependsOnTheLocale) {
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
  const char* found = nullptr;
  for (const char* l : locales)
    if (std::setlocale(LC_ALL, l)) {
      found = l;
      break;
    }
  if (!found) GTEST_SKIP() << "no comma-decimal locale is installed on this machine";
  ::setenv("LC_ALL", found, 1);
  StartAndSwitch({"comma locale",
                  [](const fs::path& folder) {
                    std::ofstream(folder / "Options.ini", std::ios::binary) << kSettings;
                    return (folder / "Options.ini").string();
                  },
                  kSaved, [](const fs::path& folder) { return folder / "Options.ini"; }, 1024, ""},
                 dir_);
  ::unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");
}

// A file its owner can write but not read: what it holds is unknown, so it is never written
// over, and the player is told. Root reads anything, so root plays the owner as another user.
TEST_F(SettingsSave, AFileThatCannotBeReadIsNeverWrittenOver) {
  const fs::path file = dir_ / "Options.ini";
  std::ofstream(file, std::ios::binary) << kSettings;
  const uid_t player = ::geteuid() == 0 ? 65534 : 0;
  if (player != 0) {
    ASSERT_EQ(::chown(file.c_str(), player, player), 0);
  }
  fs::permissions(file, fs::perms::owner_write);
  EXPECT_TRUE(InChild(
      [&] {
        StartAndSwitch(
            {"write-only file", [&](const fs::path&) { return file.string(); }, "",
             [](const fs::path&) { return fs::path("/nonexistent"); }, 800, "cannot be read"},
            dir_);
      },
      player));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read(file), kSettings);
}

// A folder path at the length limit: the file's own path is longer than the system takes. The
// game says which file and why instead of silently playing with the defaults.
TEST_F(SettingsSave, APathTooLongForTheSystemIsSaid) {
  fs::path deep = dir_;
  std::string name(200, 'd');
  const fs::path here = fs::current_path();
  fs::current_path(dir_);
  // Folders of 200 characters, then one that brings the whole to 4,089.
  while (deep.string().size() < 4089) {
    if (deep.string().size() + 201 > 4089) name.resize(4089 - deep.string().size() - 1);
    ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(name.c_str()), 0);
    deep /= name;
  }
  ASSERT_EQ(deep.string().size(), 4089u);
  std::ofstream("Options.ini", std::ios::binary) << kSettings;
  fs::current_path(here);
  const std::string configFile = ChooseGamePlaces(deep.string(), true, "", "").configFile;
  ReadConfig(configFile);
  EXPECT_EQ(ScreenWidth, 800);
  EXPECT_NE(Joined(ConfigFallbacks).find("File name too long"), std::string::npos)
      << Joined(ConfigFallbacks);
}

}  // namespace
}  // namespace frostmite
