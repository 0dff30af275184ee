// The 25 ms step arithmetic, and input as the window procedure records it.
#include <gtest/gtest.h>

#include <algorithm>

#include "events.h"
#include "window.h"

namespace frostmite {
namespace {

using namespace platform;

TEST(MainLoopSteps, MakesUpStallsAndKeepsTheRemainder) {
  struct Case {
    uint32_t last, now, steps, lastAfter;
  } cases[] = {
      {1000, 2000, 40, 2000},  // a one-second stall runs 40 steps before the frame
      {1000, 1024, 0, 1000},   // 24 ms: nothing yet
      {1000, 1025, 1, 1025},
      {1000, 1060, 2, 1050},                       // 10 ms carried over to the next pass
      {0xFFFFFFF0u, 0x00000014u, 1, 0x00000009u},  // the 32-bit clock wraps
      {5000, 5000 + 25 * 1000 + 3, 1000, 5000 + 25 * 1000},
  };
  for (const Case& c : cases) {
    uint32_t last = c.last;
    uint32_t ran = 0;
    const uint32_t reported = RunDueSteps(c.now, last, 25, [&] { ++ran; });
    EXPECT_EQ(ran, c.steps) << c.last << " -> " << c.now;
    EXPECT_EQ(reported, c.steps);
    EXPECT_EQ(last, c.lastAfter) << c.last << " -> " << c.now;
  }
}

TEST(MainLoopSteps, FirstPassRunsOneStep) {
  // The window sets the last step 25 ms in the past.
  const uint32_t now = 123456;
  uint32_t last = now - 25;
  int ran = 0;
  RunDueSteps(now, last, 25, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
}

TEST(MainLoopSteps, PassesInBetweenAccumulate) {
  // Frames every 10 ms: steps fall on every 25 ms, never early, never lost.
  uint32_t last = 0;
  int ran = 0;
  for (uint32_t t = 10; t <= 1000; t += 10) RunDueSteps(t, last, 25, [&] { ++ran; });
  EXPECT_EQ(ran, 40);
  EXPECT_EQ(last, 1000u);
}

// The main loop's clock from a nanosecond counter, around the point (about 107 days of uptime)
// where the counter times 1000 no longer fits in 64 bits, and at the counter's very end.
TEST(MainLoopClock, NoJumpWhereCounterTimesAThousandOverflows) {
  constexpr int64_t ns = 1'000'000'000;
  auto exact = [](int64_t count, int64_t frequency) {
    const __int128 scaled = static_cast<__int128>(count) * 1000;
    return static_cast<int64_t>((scaled + frequency / 2) / frequency);
  };
  const int64_t edge = INT64_MAX / 1000;
  for (int64_t count : {edge - 25'000'000, edge - 1, edge, edge + 1, edge + 25'000'000,
                        INT64_MAX - 1'000'000, INT64_MAX})
    EXPECT_EQ(CounterToMs(count, ns), exact(count, ns)) << count;
  // Two passes 25 ms apart across the edge see 25 ms, so one step runs, not millions.
  const int64_t before = CounterToMs(edge - 10'000'000, ns);
  const int64_t after = CounterToMs(edge + 15'000'000, ns);
  EXPECT_EQ(after - before, 25);
  uint32_t last = static_cast<uint32_t>(before);
  int ran = 0;
  RunDueSteps(static_cast<uint32_t>(after), last, 25, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  // Other counter rates still round to the nearest millisecond.
  EXPECT_EQ(CounterToMs(1'234'567, 1'000'000), 1235);
  EXPECT_EQ(CounterToMs(3'579'545 * 2, 3'579'545), 2000);
  EXPECT_EQ(CounterToMs(5, 0), 0);
}

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(std::begin(Keys), std::end(Keys), false);
    MouseX = MouseY = 0;
  }
  static void Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
    GameWindowProc(0, message, wParam, lParam);
  }
};

TEST_F(WindowInput, KeysAndButtonsSetAndClearTheirFlags) {
  struct Case {
    uint32_t down, up;
    uintptr_t wParam;
    int flag;
  } cases[] = {
      {WM_KEYDOWN, WM_KEYUP, VK_LEFT, VK_LEFT},
      {WM_KEYDOWN, WM_KEYUP, 0x50, 0x50},
      {WM_KEYDOWN, WM_KEYUP, 0x10000 | VK_ESCAPE, VK_ESCAPE},  // low 16 bits only
      {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, kMouseLeft},
      {WM_RBUTTONDOWN, WM_RBUTTONUP, 0, kMouseRight},
      {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, kMouseMiddle},
  };
  for (const Case& c : cases) {
    Send(c.down, c.wParam);
    EXPECT_TRUE(Keys[c.flag]) << c.flag;
    EXPECT_EQ(std::count(std::begin(Keys), std::end(Keys), true), 1) << c.flag;
    Send(c.up, c.wParam);
    EXPECT_FALSE(Keys[c.flag]) << c.flag;
  }
  // Codes beyond the table are no keys of ours and touch nothing.
  Send(WM_KEYDOWN, 0x1FF);
  EXPECT_EQ(std::count(std::begin(Keys), std::end(Keys), true), 0);
}

TEST_F(WindowInput, MousePositionIsTakenUnsigned) {
  Send(WM_MOUSEMOVE, 0, MakeLParam(640, 480));
  EXPECT_EQ(MouseX, 640);
  EXPECT_EQ(MouseY, 480);
  Send(WM_MOUSEMOVE, 0, MakeLParam(0xFFFF, 0x8000));
  EXPECT_EQ(MouseX, 65535);
  EXPECT_EQ(MouseY, 32768);
}

TEST_F(WindowInput, CloseBoxQuitsAtOnce) {
  Send(WM_CLOSE, 0);
  Msg msg;
  ASSERT_TRUE(PeekMessage(msg));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(WindowInput, EveryAutoRepeatGivesOneAction) {
  // A consumer acts on the flag and clears it, as every handler in the game does.
  int actions = 0;
  auto step = [&] {
    if (Keys[VK_DOWN]) {
      Keys[VK_DOWN] = false;
      ++actions;
    }
  };
  auto deliver = [&](Uint32 type, Uint8 repeat) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = SDLK_DOWN;
    ev.key.repeat = repeat;
    Msg msg;
    ASSERT_TRUE(TranslateEvent(ev, 1, msg));
    GameWindowProc(0, msg.message, msg.wParam, msg.lParam);
  };
  deliver(SDL_KEYDOWN, 0);
  for (int i = 0; i < 5; ++i) step();  // the key is held through five steps
  EXPECT_EQ(actions, 1);
  deliver(SDL_KEYDOWN, 1);  // the keyboard repeats
  deliver(SDL_KEYDOWN, 1);  // twice before the next step: the flag is set once
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(actions, 2);
  deliver(SDL_KEYUP, 0);
  step();
  EXPECT_EQ(actions, 2);
}

TEST(Events, DesktopEventsBecomeMessages) {
  struct KeyCase {
    SDL_Keycode key;
    uint32_t vk;
  } keys[] = {{SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},         {SDLK_RIGHT, VK_RIGHT},
              {SDLK_DOWN, VK_DOWN},     {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
              {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},   {SDLK_p, 0x50},
              {SDLK_a, 0x41},           {SDLK_0, 0x30},           {SDLK_F4, VK_F4},
              {SDLK_LSHIFT, 0x10},      {SDLK_KP_5, 0x65}};
  for (const KeyCase& k : keys) {
    SDL_Event ev{};
    ev.type = SDL_KEYUP;
    ev.key.keysym.sym = k.key;
    Msg msg;
    ASSERT_TRUE(TranslateEvent(ev, 1, msg)) << k.key;
    EXPECT_EQ(msg.message, WM_KEYUP);
    EXPECT_EQ(msg.wParam, k.vk) << SDL_GetKeyName(k.key);
  }

  SDL_Event ev{};
  Msg msg;
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_F4;
  ev.key.keysym.mod = KMOD_LALT;
  ASSERT_TRUE(TranslateEvent(ev, 1, msg));
  EXPECT_EQ(msg.message, WM_SYSKEYDOWN);  // Alt+F4 goes to the default handler, which closes

  ev = SDL_Event{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.clicks = 2;
  ev.button.x = 12;
  ev.button.y = 34;
  ASSERT_TRUE(TranslateEvent(ev, 1, msg));
  EXPECT_EQ(msg.message, WM_LBUTTONDOWN);  // no double clicks for our window
  EXPECT_EQ(LowWord(msg.lParam), 12u);
  EXPECT_EQ(HighWord(msg.lParam), 34u);

  ev = SDL_Event{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_MINIMIZED;
  ASSERT_TRUE(TranslateEvent(ev, 1, msg));
  EXPECT_EQ(msg.message, WM_SIZE);
  EXPECT_EQ(HighWord(msg.lParam), 0u);  // no client height while minimised

  ev.window.event = SDL_WINDOWEVENT_RESTORED;
  ASSERT_TRUE(TranslateEvent(ev, 1, msg));
  EXPECT_EQ(msg.message, WM_SIZE);  // back from the task bar: the view is set up again
  EXPECT_EQ(msg.wParam, 0u);

  ev = SDL_Event{};
  ev.type = SDL_QUIT;
  ASSERT_TRUE(TranslateEvent(ev, 1, msg));
  EXPECT_EQ(msg.message, WM_CLOSE);
}

}  // namespace
}  // namespace frostmite
