// Replays of one script in two runs that must look alike or apart: a run under a Russian locale
// against the run under none, a run whose settings choose the language against one whose desktop
// does, and an English run against the Russian one. REPLAY_LIKE names the other run's folder,
// every capture of which this run must have, byte for byte; REPLAY_UNLIKE names it when the
// captures listed in REPLAY_UNLIKE_CAPTURES must differ (the words on them changed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "check.h"

namespace frostmite {
namespace {

namespace fs = std::filesystem;
using namespace replay::check;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TEST(ReplayCaptures, SameAsTheOtherRun) {
  const std::string other = Variable("REPLAY_LIKE");
  ASSERT_FALSE(other.empty()) << "REPLAY_LIKE is not set";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(other)) {
    if (entry.path().extension() != ".png") continue;
    const fs::path mine = fs::path(OutDir()) / entry.path().filename();
    ASSERT_TRUE(fs::exists(mine)) << mine << " is missing";
    EXPECT_TRUE(Bytes(mine) == Bytes(entry.path())) << mine << " differs from " << entry.path();
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no capture in " << other;
}

TEST(ReplayCaptures, TheWordsChangedTheListedCaptures) {
  const std::string other = Variable("REPLAY_UNLIKE");
  ASSERT_FALSE(other.empty()) << "REPLAY_UNLIKE is not set";
  std::istringstream names(Variable("REPLAY_UNLIKE_CAPTURES"));
  int compared = 0;
  for (std::string name; names >> name; ++compared) {
    const replay::Image mine = LoadCapture(name);
    const replay::Image theirs = LoadPng(other + "/" + name + ".png");
    ASSERT_EQ(mine.width, theirs.width) << name;
    ASSERT_EQ(mine.height, theirs.height) << name;
    // Words, not the whole picture: the rest of the screen is the same. The shortest word
    // changed ("Пауза", "Paused" in the status line) differs in under 200 pixels.
    const double share = DifferentShare(mine, theirs);
    EXPECT_GT(share * mine.width * mine.height, 100) << name;
    EXPECT_LT(share, 0.2) << name;
  }
  EXPECT_GT(compared, 0) << "REPLAY_UNLIKE_CAPTURES names no capture";
}

}  // namespace
}  // namespace frostmite
