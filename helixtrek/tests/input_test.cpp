// The engine's loop on a made-up clock (how often it draws and sleeps, how many updates run), the
// keys as the update reads them (by position, latched, at their own moment, from a controller),
// the remembered window mode, and the pause.
#include "input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game.h"
#include "main_loop.h"
#include "window_settings.h"

namespace {

// A display at 60 Hz; the swap either waits for its next refresh or returns at once. Keys are
// pressed at the moments in `presses` (whole milliseconds, in order), reach the loop's queue when
// it next pumps, and are taken by the first update due at or after them; `shownAfter` holds, for
// each press, the time from it to the end of the first frame drawn after the update that took it.
class FakeLoop final : public exgine::MainLoop {
 public:
  FakeLoop(bool vsyncAsked, bool swapWaits, double drawMs, std::vector<uint64_t> presses = {})
      : MainLoop(100, vsyncAsked, 60.0),
        swapWaits_(swapWaits),
        drawMs_(drawMs),
        presses_(std::move(presses)) {}

  double now = 0;
  int frames = 0;
  double slept = 0;
  std::vector<uint64_t> dues;
  std::vector<double> calledAt;
  std::vector<double> shownAfter;

 private:
  double ClockMs() override { return now; }
  bool VirtualClock() override { return false; }
  void Pump() override {
    while (pumped_ < presses_.size() && presses_[pumped_] <= now) ++pumped_;
  }
  void Update(uint64_t dueMs) override {
    dues.push_back(dueMs);
    calledAt.push_back(now);
    while (taken_ < pumped_ && presses_[taken_] <= dueMs) ++taken_;
  }
  double Frame() override {
    now += drawMs_;
    const double swapStart = now;
    if (swapWaits_) {
      const double period = 1000.0 / 60.0;
      now = std::ceil(now / period) * period;
    }
    ++frames;
    while (shownAfter.size() < taken_) shownAfter.push_back(now - presses_[shownAfter.size()]);
    return now - swapStart;
  }
  bool RestUntilEvent(double ms) override {
    const double until = now + ms;
    if (pumped_ < presses_.size() && presses_[pumped_] < until) {
      const double woken = std::max(now, static_cast<double>(presses_[pumped_]));
      slept += woken - now;
      now = woken;
      return true;
    }
    slept += ms;
    now = until;
    return false;
  }
  uint64_t NextPressMs() override { return taken_ < pumped_ ? presses_[taken_] : UINT64_MAX; }
  bool Stopped() override { return now >= 10000; }

  bool swapWaits_;
  double drawMs_;
  std::vector<uint64_t> presses_;
  size_t pumped_ = 0, taken_ = 0;
};

TEST(MainLoop, DrawsAtTheRefreshRateWhetherTheSwapWaitsOrNotAndUpdatesKeepTheirRate) {
  struct Case {
    const char* name;
    bool vsyncAsked, swapWaits;
    double drawMs;
    int minFrames, maxFrames;
    bool sleeps;
  };
  const Case cases[] = {
      {"the swap waits for the display: never slept on", true, true, 2, 598, 601, false},
      {"the swap returns at once: slept to the period", true, false, 2, 597, 603, true},
      // A frame slow to draw is no sign that the swap waited: still paced.
      {"the swap returns at once, frames near a period", true, false, 14, 597, 603, true},
      {"vsync off on purpose: as fast as frames go", false, false, 2, 4990, 5001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLoop loop(c.vsyncAsked, c.swapWaits, c.drawMs);
    loop.Run();
    EXPECT_GE(loop.frames, c.minFrames);
    EXPECT_LE(loop.frames, c.maxFrames);
    if (c.sleeps)
      EXPECT_GT(loop.slept, 10000 * (1.0 - c.drawMs * 60.0 / 1000.0) * 0.8);
    else
      EXPECT_EQ(loop.slept, 0.0);
    // A hundred updates a second of time (the last frame may stop short of the last two), each
    // for its own 10 ms moment, never early.
    EXPECT_GE(loop.dues.size(), 998u);
    EXPECT_LE(loop.dues.size(), 1000u);
    for (size_t i = 0; i < loop.dues.size(); ++i) {
      ASSERT_EQ(loop.dues[i], 10 * (i + 1)) << i;
      ASSERT_GE(loop.calledAt[i], static_cast<double>(loop.dues[i])) << i;
    }
  }
}

// With a swap that returns at once (the loop rests between frames), keys pressed at every phase
// of the frame and of the update: the frame showing each comes right after the update that takes
// it, at most an update's wait and a frame's drawing after the press (a frame the update would
// fall in waits for it), not up to a display period later; and pressing neither adds frames nor
// moves the updates.
TEST(MainLoop, APressIsShownByTheFrameRightAfterTheUpdateThatTakesIt) {
  std::vector<uint64_t> presses;
  for (uint64_t t = 203; t < 9900; t += 97) presses.push_back(t);  // 97 ms: every phase
  const struct {
    const char* name;
    double drawMs, maxMs;
  } cases[] = {
      // A press that came while a frame was being drawn waits for that frame, but its update
      // comes no later than a step after it either way.
      {"light frames", 2, 10 + 2},
      {"heavy frames", 9, 10 + 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLoop loop(true, false, c.drawMs, presses);
    loop.Run();
    ASSERT_EQ(loop.shownAfter.size(), presses.size());
    EXPECT_LE(*std::max_element(loop.shownAfter.begin(), loop.shownAfter.end()), c.maxMs);
    EXPECT_GE(loop.frames, 597);
    EXPECT_LE(loop.frames, 603);
    for (size_t i = 0; i < loop.dues.size(); ++i) ASSERT_EQ(loop.dues[i], 10 * (i + 1)) << i;
  }
}

TEST(Keys, VirtualKeysAreReadByPosition) {
  // Letters are the keys where a US layout prints them, whatever the layout in use prints.
  const struct {
    int vk;
    SDL_Scancode key;
  } table[] = {
      {'P', SDL_SCANCODE_P},        {'W', SDL_SCANCODE_W},        {'A', SDL_SCANCODE_A},
      {'Z', SDL_SCANCODE_Z},        {'0', SDL_SCANCODE_0},        {'9', SDL_SCANCODE_9},
      {0x25, SDL_SCANCODE_LEFT},    {0x26, SDL_SCANCODE_UP},      {0x27, SDL_SCANCODE_RIGHT},
      {0x28, SDL_SCANCODE_DOWN},    {0x1B, SDL_SCANCODE_ESCAPE},  {0x0D, SDL_SCANCODE_RETURN},
      {0x20, SDL_SCANCODE_SPACE},   {0x70, SDL_SCANCODE_F1},      {0x12, SDL_SCANCODE_LALT},
      {0x13, SDL_SCANCODE_UNKNOWN}, {0xFF, SDL_SCANCODE_UNKNOWN},
  };
  for (const auto& row : table) EXPECT_EQ(exgine::ScancodeOfVirtualKey(row.vk), row.key) << row.vk;

  // P on a Russian layout types "з"; the key is the same.
  exgine::Keys keys;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_P;
  e.key.keysym.sym = 0x437;  // Cyrillic small ze
  keys.Feed(e, 5);
  keys.ApplyUntil(10);
  EXPECT_TRUE(keys.Down(exgine::ScancodeOfVirtualKey('P')));
}

TEST(Keys, EachUpdateSeesTheKeysAtItsOwnMomentAndShortPressesOnce) {
  exgine::Keys keys;
  // Held from 1012 to 1047: the updates of 1020, 1030 and 1040 see it, not 1010 nor 1050.
  keys.Key(1012, SDL_SCANCODE_LEFT, true);
  keys.Key(1047, SDL_SCANCODE_LEFT, false);
  // Pressed and let go between two updates (a tap shorter than a frame and an update).
  keys.Key(1052, SDL_SCANCODE_UP, true);
  keys.Key(1055, SDL_SCANCODE_UP, false);
  std::vector<int> left, up;
  for (uint64_t t = 1010; t <= 1080; t += 10) {
    keys.ApplyUntil(t);
    left.push_back(keys.Down(SDL_SCANCODE_LEFT));
    up.push_back(keys.Down(SDL_SCANCODE_UP));
    keys.UpdateDone();
  }
  EXPECT_EQ(left, (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(up, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0}));

  // A key held down repeats, which changes nothing; a release is a release.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  keys.Feed(e, 2000);
  e.type = SDL_KEYUP;
  keys.Feed(e, 2001);
  e.type = SDL_KEYDOWN;
  e.key.repeat = 1;
  keys.Feed(e, 2002);
  keys.ApplyUntil(2010);
  EXPECT_TRUE(keys.Down(SDL_SCANCODE_RIGHT));  // the press itself, latched
  keys.UpdateDone();
  keys.ApplyUntil(2020);
  EXPECT_FALSE(keys.Down(SDL_SCANCODE_RIGHT));
}

TEST(Keys, AControllerPlaysTheArrowsEnterEscapeAndPause) {
  const struct {
    int button;
    SDL_Scancode key;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_SCANCODE_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_SCANCODE_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_SCANCODE_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_SCANCODE_RIGHT},
      {SDL_CONTROLLER_BUTTON_A, SDL_SCANCODE_RETURN},
      {SDL_CONTROLLER_BUTTON_B, SDL_SCANCODE_ESCAPE},
      {SDL_CONTROLLER_BUTTON_BACK, SDL_SCANCODE_ESCAPE},
      {SDL_CONTROLLER_BUTTON_START, SDL_SCANCODE_P},
      {SDL_CONTROLLER_BUTTON_X, SDL_SCANCODE_UNKNOWN},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_SCANCODE_UNKNOWN},
  };
  for (const auto& row : buttons) {
    EXPECT_EQ(exgine::ScancodeOfPadButton(row.button), row.key) << row.button;
    if (row.key == SDL_SCANCODE_UNKNOWN) continue;
    // Through SDL's own events, as a plugged-in controller sends them.
    exgine::Keys keys;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(row.button);
    keys.Feed(e, 1);
    keys.ApplyUntil(10);
    EXPECT_TRUE(keys.Down(row.key)) << row.button;
    keys.UpdateDone();
    e.type = SDL_CONTROLLERBUTTONUP;
    keys.Feed(e, 11);
    keys.ApplyUntil(20);
    EXPECT_FALSE(keys.Down(row.key)) << row.button;
  }

  const struct {
    int axis, value;
    SDL_Scancode key;
  } sticks[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, SDL_SCANCODE_LEFT},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, SDL_SCANCODE_RIGHT},
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, SDL_SCANCODE_UP},
      {SDL_CONTROLLER_AXIS_LEFTY, 20000, SDL_SCANCODE_DOWN},
      {SDL_CONTROLLER_AXIS_LEFTX, 9000, SDL_SCANCODE_UNKNOWN},  // resting off centre
      {SDL_CONTROLLER_AXIS_RIGHTX, -32768, SDL_SCANCODE_UNKNOWN},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, SDL_SCANCODE_UNKNOWN},
  };
  for (const auto& row : sticks)
    EXPECT_EQ(exgine::ScancodeOfPadAxis(row.axis, row.value), row.key)
        << row.axis << " " << row.value;

  // The stick let go while the d-pad still holds the same arrow: the arrow stays down, until
  // the controller is unplugged.
  exgine::Keys keys;
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -30000;
  keys.Feed(e, 1);
  keys.PadButton(2, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  e.caxis.value = 0;
  keys.Feed(e, 3);
  keys.ApplyUntil(10);
  keys.UpdateDone();
  EXPECT_TRUE(keys.Down(SDL_SCANCODE_LEFT));
  keys.PadGone(15);
  keys.ApplyUntil(20);
  EXPECT_FALSE(keys.Down(SDL_SCANCODE_LEFT));
}

TEST(WindowSettings, TheLastModeIsKeptInTheUsersConfigFolder) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "helixtrek-window-settings";
  std::filesystem::remove_all(dir);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const std::string path = exgine::WindowSettingsPath();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(path, (dir / "helixtrek" / "window.ini").string());

  exgine::WindowSettings loaded;
  EXPECT_FALSE(exgine::LoadWindowSettings(path, loaded));  // no file yet: the defaults stay
  EXPECT_FALSE(loaded.fullScreen);
  std::string error;
  EXPECT_TRUE(exgine::SaveWindowSettings(path, {true, 1280, 720}, error))
      << error;  // makes the folders
  ASSERT_TRUE(exgine::LoadWindowSettings(path, loaded));
  EXPECT_TRUE(loaded.fullScreen);
  EXPECT_EQ(loaded.width, 1280);
  EXPECT_EQ(loaded.height, 720);

  // A hand-edited file: what makes sense is taken, the rest left as it was.
  std::ofstream(path) << "fullscreen=0\nwidth=-5\nheight=abc\nvolume=3\n# note\nwidth=800\n";
  ASSERT_TRUE(exgine::LoadWindowSettings(path, loaded));
  EXPECT_FALSE(loaded.fullScreen);
  EXPECT_EQ(loaded.width, 800);
  EXPECT_EQ(loaded.height, 720);
  // A save sets its three keys and keeps every other line.
  ASSERT_TRUE(exgine::SaveWindowSettings(path, {true, 1024, 768}, error)) << error;
  std::stringstream saved;
  saved << std::ifstream(path).rdbuf();
  EXPECT_EQ(saved.str(), "fullscreen=1\nwidth=1024\nheight=768\nvolume=3\n# note\nwidth=1024\n");
  std::filesystem::remove_all(dir);
}

TEST(Pause, PlayStandsStillWhileAwayOrPausedByP) {
  using helixtrek::StepPause;
  helixtrek::TPause pause;
  // The menu never pauses, and P there is not remembered for later.
  EXPECT_FALSE(StepPause(pause, false, true, true));
  EXPECT_FALSE(StepPause(pause, false, false, false));
  EXPECT_FALSE(pause.byKey);
  // P pauses on its press, holding it changes nothing, pressing it again goes on.
  EXPECT_TRUE(StepPause(pause, true, true, false));
  EXPECT_TRUE(StepPause(pause, true, true, false));
  EXPECT_TRUE(StepPause(pause, true, false, false));
  EXPECT_FALSE(StepPause(pause, true, true, false));
  EXPECT_FALSE(StepPause(pause, true, false, false));
  // Away pauses, back resumes; paused by P and away, coming back leaves it paused.
  EXPECT_TRUE(StepPause(pause, true, false, true));
  EXPECT_FALSE(StepPause(pause, true, false, false));
  EXPECT_TRUE(StepPause(pause, true, true, false));
  EXPECT_TRUE(StepPause(pause, true, false, true));
  EXPECT_TRUE(StepPause(pause, true, false, false));
}

}  // namespace
