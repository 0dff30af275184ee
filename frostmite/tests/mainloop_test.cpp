// The 25 ms step arithmetic, and input as the window procedure records it.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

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

// The loop's pacing with its clock and sleep put in by the test: a frame's steps and drawing take
// `drawMs`, then its swap `swapMs`. Two seconds of play, at 60 Hz.
struct PacedRun {
  int frames = 0, steps = 0, sleeps = 0;
  double slept = 0.0;
};
double fakeClockMs = 0.0;

PacedRun RunPaced(bool vsync, double drawMs, double swapMs) {
  PacedRun run;
  fakeClockMs = 1000.0;
  FrameClockMs = [] { return fakeClockMs; };
  desktop::FramePacer pacer(vsync, 60.0);
  uint32_t last = 1000;
  while (fakeClockMs < 3000.0) {
    const double next = StepAndDrawPaced(pacer, [&] {
      RunDueSteps(static_cast<uint32_t>(fakeClockMs), last, 25, [&] { ++run.steps; });
      fakeClockMs += drawMs + swapMs;
      desktop::NoteSwapMs(swapMs);
      ++run.frames;
    });
    if (next > fakeClockMs) {
      ++run.sleeps;
      run.slept += next - fakeClockMs;
      fakeClockMs = next;
    }
  }
  FrameClockMs = platform::ClockMs;
  return run;
}

TEST(MainLoopPacing, SleepsOnlyWhenAskedSyncDoesNotWait) {
  // A driver whose swap waits for the display: frames already come at its rate, no sleeping.
  const PacedRun blocking = RunPaced(true, 2.0, 1000.0 / 60.0 - 2.0);
  EXPECT_EQ(blocking.sleeps, 0);
  EXPECT_NEAR(blocking.frames, 120, 1);
  // A swap that returns at once (software GL, Xvfb): slept up to the display's period.
  const PacedRun quick = RunPaced(true, 2.0, 0.1);
  EXPECT_NEAR(quick.frames, 120, 3);
  EXPECT_GE(quick.sleeps, quick.frames - 4);
  EXPECT_NEAR(quick.slept, 2000.0 - 2.1 * quick.frames, 20.0);
  // Frames slow to draw, with a swap that returns at once: still held to the period.
  const PacedRun slowDraw = RunPaced(true, 14.0, 0.5);
  EXPECT_NEAR(slowDraw.frames, 120, 3);
  EXPECT_GE(slowDraw.sleeps, slowDraw.frames - 4);
  // Sync=0: as fast as the machine goes, never a sleep.
  const PacedRun free = RunPaced(false, 2.0, 0.0);
  EXPECT_EQ(free.sleeps, 0);
  EXPECT_EQ(free.frames, 1000);
  // However frames are paced, the world takes its 40 steps a second.
  for (const PacedRun* r : {&blocking, &quick, &slowDraw, &free}) EXPECT_NEAR(r->steps, 80, 1);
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
    InputStepDone();  // a step saw it held
    Send(c.up, c.wParam);
    EXPECT_FALSE(Keys[c.flag]) << c.flag;
  }
  // Codes beyond the table are no keys of ours and touch nothing.
  Send(WM_KEYDOWN, 0x1FF);
  EXPECT_EQ(std::count(std::begin(Keys), std::end(Keys), true), 0);
}

// Press and release before the next 25 ms step (a touchpad tap, a quick key): the step still
// sees the press once, and the flag is gone after it. A key held through a step goes at once.
TEST_F(WindowInput, TapsShorterThanAStepActOnce) {
  struct Case {
    uint32_t down, up;
    uintptr_t wParam;
    int flag;
  } cases[] = {
      {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, kMouseLeft},
      {WM_KEYDOWN, WM_KEYUP, 0x50, 0x50},
      {WM_KEYDOWN, WM_KEYUP, VK_ESCAPE, VK_ESCAPE},
  };
  for (const Case& c : cases) {
    int actions = 0;
    auto step = [&] {
      if (Keys[c.flag]) {
        Keys[c.flag] = false;
        ++actions;
      }
      InputStepDone();
    };
    Send(c.down, c.wParam);
    Send(c.up, c.wParam);
    EXPECT_TRUE(Keys[c.flag]) << c.flag;
    step();
    step();
    EXPECT_EQ(actions, 1) << c.flag;
    EXPECT_FALSE(Keys[c.flag]);

    // Nobody takes the flag (a key this screen ignores): it still goes after the step.
    Send(c.down, c.wParam);
    Send(c.up, c.wParam);
    InputStepDone();
    EXPECT_FALSE(Keys[c.flag]) << c.flag;

    // Pressed again before the step after a quick release: held, not let go by the step.
    Send(c.down, c.wParam);
    Send(c.up, c.wParam);
    Send(c.down, c.wParam);
    InputStepDone();
    EXPECT_TRUE(Keys[c.flag]) << c.flag;
    Send(c.up, c.wParam);
    EXPECT_FALSE(Keys[c.flag]) << c.flag;
  }
}

// Between frames the loop rests to the next one, 16 ms away here; a press no step has seen yet
// cuts the rest to the step that will take it, never lengthens it, and only until that step.
TEST_F(WindowInput, APressCutsTheRestBetweenFramesToItsStep) {
  fakeClockMs = 500.0;
  FrameClockMs = [] { return fakeClockMs; };
  const struct {
    const char* name;
    bool press;
    int32_t stepDueIn;
    double rest;
  } cases[] = {
      {"no press: the whole rest", false, 5, 16.0},
      {"a press, its step due first", true, 5, 5.0},
      {"a press, its step already due", true, -3, -3.0},
      {"a press, its step due after the frame", true, 30, 16.0},
  };
  for (const auto& c : cases) {
    if (c.press) Send(WM_KEYDOWN, 0x50);
    EXPECT_EQ(RestBeforeFrame(516.0, c.stepDueIn), c.rest) << c.name;
    InputStepDone();  // the step took it
    EXPECT_EQ(RestBeforeFrame(516.0, c.stepDueIn), 16.0) << c.name;
    Send(WM_KEYUP, 0x50);
  }
  FrameClockMs = platform::ClockMs;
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

// Letter keys by their place on the keyboard: the key where a US layout has P pauses whatever
// letter the layout puts there; keys that are no letters go by their meaning.
TEST(Events, LetterKeysByPosition) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode key;  // what the layout makes of it
    uint32_t vk;
  } cases[] = {
      {SDL_SCANCODE_P, 0x0437, 'P'},        // Russian layout: "з"
      {SDL_SCANCODE_W, 0x0446, 'W'},        // "ц"
      {SDL_SCANCODE_Q, SDLK_a, 'Q'},        // AZERTY
      {SDL_SCANCODE_Z, SDLK_y, 'Z'},        // QWERTZ
      {SDL_SCANCODE_A, SDLK_a, 'A'},        // US
      {SDL_SCANCODE_SEMICOLON, 0x0436, 0},  // "ж": no letter key for the game
      {SDL_SCANCODE_UP, SDLK_UP, VK_UP},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
  };
  for (const Case& c : cases) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.scancode = c.scancode;
    ev.key.keysym.sym = c.key;
    Msg msg;
    EXPECT_EQ(TranslateEvent(ev, 1, msg), c.vk != 0) << c.scancode;
    if (c.vk) {
      EXPECT_EQ(msg.wParam, c.vk) << c.scancode;
    }
  }
}

// A game controller as the keys it stands for, and the game acting on them.
TEST(Events, ControllerButtonsAndStick) {
  struct Button {
    SDL_GameControllerButton button;
    uint32_t vk;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
                 {SDL_CONTROLLER_BUTTON_A, VK_RETURN},
                 {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE},
                 {SDL_CONTROLLER_BUTTON_START, VK_ESCAPE},
                 {SDL_CONTROLLER_BUTTON_BACK, 'P'},
                 {SDL_CONTROLLER_BUTTON_X, 0}};
  for (const Button& b : buttons) {
    for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
      SDL_Event ev{};
      ev.type = type;
      ev.cbutton.button = static_cast<Uint8>(b.button);
      Msg msg;
      ASSERT_EQ(TranslateEvent(ev, 1, msg), b.vk != 0) << b.button;
      if (!b.vk) continue;
      EXPECT_EQ(msg.message, type == SDL_CONTROLLERBUTTONDOWN ? WM_KEYDOWN : WM_KEYUP);
      EXPECT_EQ(msg.wParam, b.vk) << b.button;
    }
  }

  // The left stick: arrows pressed past the press point, let go near the middle, and turned
  // over in one movement when it swings from one side to the other.
  struct Move {
    SDL_GameControllerAxis axis;
    int value;
    std::vector<std::pair<uint32_t, uint32_t>> made;  // message, key
  } moves[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 10000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 20000, {{WM_KEYDOWN, VK_RIGHT}}},
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},  // between the points: still held
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, {{WM_KEYUP, VK_RIGHT}, {WM_KEYDOWN, VK_LEFT}}},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, {{WM_KEYDOWN, VK_DOWN}}},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {{WM_KEYUP, VK_LEFT}}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},  // the right stick moves nothing here
  };
  PadStick stick;
  for (const Move& m : moves) {
    std::vector<Msg> out;
    stick.Axis(m.axis, m.value, 1, out);
    ASSERT_EQ(out.size(), m.made.size()) << m.axis << " " << m.value;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].message, m.made[i].first);
      EXPECT_EQ(out[i].wParam, m.made[i].second);
    }
  }
  // Unplugged with the stick down: the arrow is let go.
  std::vector<Msg> out;
  stick.Release(1, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, WM_KEYUP);
  EXPECT_EQ(out[0].wParam, VK_DOWN);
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
