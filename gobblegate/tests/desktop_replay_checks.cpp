// The real program at home on a desktop, under the replay harness: started from another folder,
// full screen and back, away from the window, paused, taps shorter than a frame, a gamepad.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "check.h"

namespace {

using replay::check::LoadCapture;
using replay::check::LoadState;
using replay::check::LoadTrace;
using replay::check::Num;
using replay::check::OutDir;
using replay::check::State;

int CountTrace(const std::string& needle) {
  int n = 0;
  for (const std::string& line : LoadTrace())
    if (line.find(needle) != std::string::npos) ++n;
  return n;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Elsewhere, TheMenuLooksAsWhenStartedFromItsOwnFolder) {
  const std::string mine = ReadFile(OutDir() + "/menu.png");
  const std::string shipped = ReadFile(OutDir() + "/../menu_start/menu.png");
  ASSERT_FALSE(mine.empty());
  ASSERT_FALSE(shipped.empty());
  EXPECT_TRUE(mine == shipped) << "the menu started from / differs from the one started beside "
                                  "the program";
  EXPECT_EQ(CountTrace("missing-file"), 0);
  EXPECT_EQ(LoadState("menu").at("map_file"), "Data/Maps/menu.bmp");
}

TEST(FullScreen, AltEnterGoesFullScreenAndBackToTheSameWindow) {
  struct Step {
    const char* dump;
    const char* size;
    const char* fullScreen;
  };
  // Xvfb's screen is 1280 x 1024 and has no window manager: full screen is the whole of it.
  const Step steps[] = {{"start", "640x480", "0"},    {"full", "1280x1024", "1"},
                        {"windowed", "640x480", "0"}, {"resized", "1000x700", "0"},
                        {"full2", "1280x1024", "1"},  {"windowed2", "1000x700", "0"}};
  for (const Step& s : steps) {
    const State st = LoadState(s.dump);
    EXPECT_EQ(st.at("window_size"), s.size) << s.dump;
    EXPECT_EQ(st.at("full_screen"), s.fullScreen) << s.dump;
    EXPECT_EQ(st.at("keys_held"), "none") << s.dump << ": Alt+Enter left a key held";
  }
  EXPECT_EQ(CountTrace(" window full-screen"), 2);
  EXPECT_EQ(CountTrace(" window windowed"), 2);
}

TEST(FullScreen, CapturesKeepThePictureAtItsOwnSize) {
  const replay::Image full = LoadCapture("full");
  EXPECT_EQ(full.width, 640);
  EXPECT_EQ(full.height, 480);
  // The menu maze as at start: only glow and particles move.
  const replay::Image start = replay::check::LoadPng(OutDir() + "/../menu_start/menu.png");
  EXPECT_LT(replay::check::DifferentShare(full, start), 0.05);
}

TEST(FullScreen, TheLastModeIsRemembered) {
  const std::string ini = ReadFile(OutDir() + "/config/gobblegate/settings.ini");
  EXPECT_NE(ini.find("fullscreen=0\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("window_width=1000\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("window_height=700\n"), std::string::npos) << ini;
}

TEST(Away, FocusLossHoldsPlayAndItsReturnResumes) {
  const State play = LoadState("play"), away = LoadState("away"), still = LoadState("still_away"),
              back = LoadState("back");
  EXPECT_EQ(play.at("state"), "play");
  EXPECT_EQ(play.at("paused"), "no");
  EXPECT_EQ(away.at("paused"), "away");
  EXPECT_EQ(away.at("window_active"), "0");
  // Not a tick passes while away.
  EXPECT_EQ(Num(still, "ticks"), Num(away, "ticks"));
  EXPECT_EQ(back.at("paused"), "no");
  EXPECT_GT(Num(back, "ticks"), Num(still, "ticks"));
  // Sound holds with play: away, back, P, P, minimised, restored.
  EXPECT_EQ(CountTrace(" sound-pause"), 3);
  EXPECT_EQ(CountTrace(" sound-resume"), 3);
  const State minimized = LoadState("minimized"), restored = LoadState("restored");
  EXPECT_EQ(minimized.at("paused"), "away");
  EXPECT_EQ(restored.at("paused"), "no");
}

TEST(Away, TheMenuDoesNotPause) {
  const State away = LoadState("menu_away");
  EXPECT_EQ(away.at("state"), "menu");
  EXPECT_EQ(away.at("window_active"), "0");
  EXPECT_EQ(away.at("paused"), "no");
  // Written at the first frame at or after 100 ms; every millisecond until then was played.
  EXPECT_GE(Num(away, "ticks"), 100);
}

TEST(Away, PTappedWithinAFramePausesAndResumes) {
  const State paused = LoadState("p_paused"), still = LoadState("p_still_paused"),
              resumed = LoadState("p_resumed");
  EXPECT_EQ(paused.at("paused"), "key");
  EXPECT_EQ(Num(still, "ticks"), Num(paused, "ticks"));
  EXPECT_EQ(resumed.at("paused"), "no");
}

TEST(Away, ThePausedFrameIsDimmedWithAPanel) {
  const replay::Image img = LoadCapture("p_paused");
  // The panel in the middle is black, its rim the highlight green; the frame around is dimmed.
  const auto inside = replay::check::PixelAt(img, 210, 212);
  EXPECT_EQ(inside.r + inside.g + inside.b, 0);
  const auto rim = replay::check::PixelAt(img, 300, 208);
  EXPECT_GT(rim.g, 200);
}

TEST(Away, TapsShorterThanAFrameStillAct) {
  // W pressed and let go 2 ms apart starts the hero walking up from the start cell.
  const State w = LoadState("tapped_w");
  EXPECT_EQ(w.at("moving"), "1");
  EXPECT_EQ(w.at("hero_heading"), "90");
  // A click 5 ms long fires the first portal, once.
  EXPECT_NE(LoadState("clicked").at("portal1"), "closed");
  EXPECT_EQ(CountTrace("portalgun_shoot1"), 1);
}

TEST(Pad, StickAndDpadWalkTheHero) {
  const State up = LoadState("stick_up");
  EXPECT_EQ(up.at("moving"), "1");
  EXPECT_EQ(up.at("hero_heading"), "90");
  EXPECT_EQ(LoadState("play").at("state"), "play");  // the d-pad took it through the portal
}

TEST(Pad, RightStickAimsAndTheTriggerFires) {
  EXPECT_EQ(LoadState("aimed").at("mouse"), "320 48");
  EXPECT_EQ(LoadState("aimed").at("portal1"), "closed");
  EXPECT_NE(LoadState("fired").at("portal1"), "closed");
  EXPECT_EQ(CountTrace("portalgun_shoot1"), 1);
}

TEST(Pad, StartPausesAndResumes) {
  EXPECT_EQ(LoadState("paused").at("paused"), "key");
  EXPECT_EQ(LoadState("resumed").at("paused"), "no");
}

TEST(Pad, PullingItOutLetsGoOfWhatItHeld) {
  EXPECT_EQ(LoadState("removed").at("keys_held"), "none");
}

}  // namespace
