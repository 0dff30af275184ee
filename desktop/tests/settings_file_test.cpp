// Settings files read and saved as the games keep them: what a reader is told about a file, and
// that a save never leaves a file empty, cut short or replaced by a stranger, even on a full disk
// or with another copy of the game saving at the same moment.
#include "settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("desktop_settings_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
  }
  // Every name in the folder: a save leaves nothing of its own behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(SettingsFile, WhatAReaderIsToldAboutEachKindOfFile) {
  Write(Path("plain.ini"), "a=1\n");
  fs::create_directories(Path("folder.ini"));
  fs::create_symlink(Path("gone.ini"), Path("dangling.ini"));
  fs::create_symlink("plain.ini", Path("linked.ini"));
  Write(Path("limit.ini"), std::string(kMaxSettingsFileBytes, 'x'));
  Write(Path("huge.ini"), std::string(kMaxSettingsFileBytes + 1, 'x'));
  const struct {
    const char* name;
    SettingsRead result;
    const char* said;  // part of the one line a player sees; "" for none
  } cases[] = {
      {"plain.ini", SettingsRead::Read, ""},
      {"linked.ini", SettingsRead::Read, ""},
      {"limit.ini", SettingsRead::Read, ""},
      {"absent.ini", SettingsRead::Missing, ""},
      {"folder.ini", SettingsRead::Unreadable, "is not a file"},
      {"dangling.ini", SettingsRead::Unreadable, "gone.ini, which does not exist"},
      {"huge.ini", SettingsRead::Unreadable, "larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    std::string text = "left over", error;
    EXPECT_EQ(ReadSettingsFile(Path(c.name), text, error), c.result) << c.name;
    if (c.result == SettingsRead::Read)
      EXPECT_EQ(text, Read(Path(c.name))) << c.name;
    else
      EXPECT_EQ(text, "") << c.name;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    if (c.said[0] != '\0') {
      EXPECT_NE(error.find(Path(c.name)), std::string::npos) << error;
    }
  }
}

TEST_F(SettingsFile, SaveReplacesTheFileWholeKeepingItsModeAndItsLink) {
  Write(Path("kept.ini"), "old\n");
  fs::permissions(Path("kept.ini"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(Path("kept.ini"), "new\n", error)) << error;
  EXPECT_EQ(Read(Path("kept.ini")), "new\n");
  EXPECT_EQ(fs::status(Path("kept.ini")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A link, relative and through a second link, stays a link; its far end gets the text.
  fs::create_directories(Path("real"));
  Write(Path("real/settings.ini"), "old\n");
  fs::create_symlink("real/settings.ini", Path("middle.ini"));
  fs::create_symlink(Path("middle.ini"), Path("link.ini"));
  ASSERT_TRUE(SaveSettingsFile(Path("link.ini"), "through\n", error)) << error;
  EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
  EXPECT_TRUE(fs::is_symlink(Path("middle.ini")));
  EXPECT_EQ(Read(Path("real/settings.ini")), "through\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept.ini", "link.ini", "middle.ini", "real"}));
  EXPECT_EQ(fs::directory_iterator(Path("real"))->path().filename(), "settings.ini");

  // A folder that is not there: nothing made, and the reason named.
  EXPECT_FALSE(SaveSettingsFile(Path("nowhere/settings.ini"), "x\n", error));
  EXPECT_NE(error.find(Path("nowhere/settings.ini")), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

// The disk fills up under the save: the write is cut off by a file size limit in a child
// process, which fails the way a full disk does.
TEST_F(SettingsFile, AFullDiskLeavesTheOldFileAsItWasAndSaysSo) {
  const std::string old = "fullscreen=0\nwidth=800\nheight=600\n";
  Write(Path("settings.ini"), old);
  int pipeFd[2];
  ASSERT_EQ(::pipe(pipeFd), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool saved = SaveSettingsFile(Path("settings.ini"), std::string(4096, 'y'), error);
    (void)!::write(pipeFd[1], error.data(), error.size());
    ::_exit(saved ? 1 : 0);
  }
  ::close(pipeFd[1]);
  std::string said;
  char buf[512];
  ssize_t n;
  while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
  ::close(pipeFd[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save claimed success";
  EXPECT_EQ(Read(Path("settings.ini")), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"});
  EXPECT_NE(said.find("cannot save " + Path("settings.ini")), std::string::npos) << said;
}

// Two copies of a game saving the same file as fast as they can: a reader only ever finds one
// whole text or the other.
TEST_F(SettingsFile, TwoCopiesSavingAtOnceNeverLeaveAReaderAPart) {
  const std::string texts[2] = {"fullscreen=1\n" + std::string(3000, 'a') + "\n",
                                "fullscreen=0\n" + std::string(5000, 'b') + "\n"};
  Write(Path("settings.ini"), texts[0]);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      int failures = 0;
      std::string error;
      while (std::chrono::steady_clock::now() < end)
        if (!SaveSettingsFile(Path("settings.ini"), texts[w], error)) ++failures;
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  int reads = 0, bad = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1900);
  while (std::chrono::steady_clock::now() < end) {
    std::string text, error;
    if (ReadSettingsFile(Path("settings.ini"), text, error) != SettingsRead::Read ||
        (text != texts[0] && text != texts[1]))
      ++bad;
    ++reads;
  }
  for (pid_t w : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(w, &status, 0), w);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, 100);
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"});
}

TEST(KeyLines, SettingKeysKeepsEveryOtherLineAndTheFilesLineEnds) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", "fullscreen=1\nwidth=640\n"},
      {"# kept\nwidth=800\nvolume=3\n", "# kept\nwidth=640\nvolume=3\nfullscreen=1\n"},
      {"fullscreen = 0\r\nwidth=1\r\n", "fullscreen=1\r\nwidth=640\r\n"},
      // Every line of a key changes, so a reader taking either finds the new value.
      {"width=1\n#width=2\nwidth=3", "width=640\n#width=2\nwidth=640\nfullscreen=1\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetKeyLines(c.text, {{"fullscreen", "1"}, {"width", "640"}}), c.expected) << c.text;

  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(KeyLines("a=1\r\n b = 2 \n#c=3\n;d=4\nnoequals\ne==5\n"),
            (Pairs{{"a", "1"}, {"b", "2"}, {"e", "=5"}}));
}

}  // namespace
}  // namespace desktop
