/*
 * Checks where the program finds its own folder and the user's folders, changing the working
 * folder and environment variables of the whole test process to do so.
 */
#include "paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(DesktopPaths, ExecutableDirIsTheFolderOfThisProgramWhateverTheWorkingFolder) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path("/");
  const std::string dir = desktop::ExecutableDir();
  // Restored before the ASSERT, which would leave the test early on failure.
  std::filesystem::current_path(before);
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "desktop_tests"));
}

TEST(DesktopPaths, UserDirsFollowXdgThenHomeAndIgnoreRelativeValues) {
  const char* oldHome = std::getenv("HOME");
  // Copied because the setenv below may invalidate oldHome, which afterwards only tells whether
  // HOME was set.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/pat", 1);
  setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
  EXPECT_EQ(desktop::UserDir("XDG_STATE_HOME", "frostmite"), "/var/tmp/state/frostmite");
  setenv("XDG_STATE_HOME", "relative/state", 1);
  EXPECT_EQ(desktop::UserDir("XDG_STATE_HOME", "frostmite"), "/home/pat/.local/state/frostmite");
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(desktop::UserDir("XDG_CONFIG_HOME", "frostmite"), "/home/pat/.config/frostmite");
  unsetenv("HOME");
  EXPECT_EQ(desktop::UserDir("XDG_CONFIG_HOME", "frostmite"), "");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}
