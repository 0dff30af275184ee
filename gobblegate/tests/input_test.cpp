// The engine's input: keys by their place on the keyboard, presses shorter than a frame, and a
// game controller standing in for keys and mouse buttons.
#include <gtest/gtest.h>

#include "zgl_input.h"

namespace zgl {
namespace {

constexpr uint8_t kEsc = 0x01, kEnter = 0x1C, kSpace = 0x39, kW = 0x11, kA = 0x1E, kS = 0x1F,
                  kD = 0x20, kP = 0x19, kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0;

TEST(KeyByPosition, LettersAreReadByWhereTheySit) {
  // SDL names scan codes after the US layout; on any other layout the same places give the same
  // codes, which is the point: W A S D and P are where a player's fingers are.
  const struct {
    SDL_Scancode sc;
    uint8_t code;
  } cases[] = {
      {SDL_SCANCODE_W, kW},         {SDL_SCANCODE_A, kA},        {SDL_SCANCODE_S, kS},
      {SDL_SCANCODE_D, kD},         {SDL_SCANCODE_P, kP},        {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_Z, 0x2C},       {SDL_SCANCODE_M, 0x32},      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_0, 0x0B},       {SDL_SCANCODE_ESCAPE, kEsc}, {SDL_SCANCODE_RETURN, kEnter},
      {SDL_SCANCODE_SPACE, kSpace}, {SDL_SCANCODE_UP, kUp},      {SDL_SCANCODE_LEFT, kLeft},
      {SDL_SCANCODE_RIGHT, kRight}, {SDL_SCANCODE_DOWN, kDown},  {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_F1, 0},        {SDL_SCANCODE_KP_5, 0}};
  for (const auto& c : cases) EXPECT_EQ(KeyCode(c.sc), c.code) << SDL_GetScancodeName(c.sc);
}

TEST(KeyByPosition, EveryLetterHasItsOwnCode) {
  std::array<int, 256> seen{};
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_Z; ++sc) {
    const uint8_t code = KeyCode(SDL_Scancode(sc));
    EXPECT_NE(code, 0);
    EXPECT_EQ(++seen[code], 1) << "two letters share code " << int(code);
  }
}

TEST(Taps, AKeyPressedAndLetGoWithinAFrameReadsHeldForOneUpdate) {
  Input in;
  in.SetKey(kUp, true);
  in.SetKey(kUp, false);
  EXPECT_TRUE(in.KeyDown(kUp));
  EXPECT_TRUE(in.KeyPress(kUp));
  in.EndUpdate();
  EXPECT_FALSE(in.KeyDown(kUp));
  EXPECT_TRUE(in.KeyPress(kUp));  // presses stay until the game clears them
  in.ClearKeyPresses();
  EXPECT_FALSE(in.KeyPress(kUp));
}

TEST(Taps, AKeyHeldAcrossAnUpdateIsNotHeldAgainAfterItIsLetGo) {
  Input in;
  in.SetKey(kUp, true);
  in.EndUpdate();
  EXPECT_TRUE(in.KeyDown(kUp));
  in.SetKey(kUp, false);
  EXPECT_FALSE(in.KeyDown(kUp));  // the update already saw it held
}

TEST(Taps, AClickOfAFewMillisecondsReadsHeldForOneUpdate) {
  Input in;
  in.SetButton(0, true);
  in.SetButton(0, false);
  EXPECT_TRUE(in.ButtonDown(0));
  EXPECT_TRUE(in.ButtonClick(0));
  in.ClearClicks();
  EXPECT_TRUE(in.ButtonDown(0));  // clearing clicks does not drop the tap before the update
  in.EndUpdate();
  EXPECT_FALSE(in.ButtonDown(0));
  EXPECT_FALSE(in.ButtonDown(2));
  EXPECT_FALSE(in.ButtonDown(7));
}

TEST(Taps, LosingTheFocusLetsGoWithoutATap) {
  Input in;
  in.SetKey(kW, true);
  in.SetButton(2, true);
  in.ReleaseAll(kFromKeyboard);
  EXPECT_FALSE(in.KeyDown(kW));
  EXPECT_FALSE(in.ButtonDown(2));
}

// What ends the loop's rest between frames: a key or button going down that no update has seen.
// A key already held (or a repeat), a let-go, or the mouse moving is nothing to hurry for.
TEST(Taps, OnlyAPressNoUpdateHasSeenIsFresh) {
  const struct {
    const char* name;
    void (*act)(Input&);
    bool fresh;
  } cases[] = {
      {"nothing", [](Input&) {}, false},
      {"a key goes down", [](Input& in) { in.SetKey(kP, true); }, true},
      {"a tap", [](Input& in) { in.SetKey(kP, true), in.SetKey(kP, false); }, true},
      {"a button goes down", [](Input& in) { in.SetButton(1, true); }, true},
      {"the held key again", [](Input& in) { in.SetKey(kW, true); }, false},
      {"the held key let go", [](Input& in) { in.SetKey(kW, false); }, false},
      {"the mouse moves", [](Input& in) { in.MoveMouse(10, 20); }, false},
  };
  for (const auto& c : cases) {
    Input in;
    in.SetKey(kW, true);
    in.EndUpdate();  // W has been seen held
    c.act(in);
    EXPECT_EQ(in.FreshPress(), c.fresh) << c.name;
    in.EndUpdate();
    EXPECT_FALSE(in.FreshPress()) << c.name;
  }
}

SDL_Event PadButtonEvent(SDL_GameControllerButton b, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  ev.cbutton.button = uint8_t(b);
  ev.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return ev;
}

SDL_Event PadAxisEvent(SDL_GameControllerAxis a, int value) {
  SDL_Event ev{};
  ev.type = SDL_CONTROLLERAXISMOTION;
  ev.caxis.axis = uint8_t(a);
  ev.caxis.value = int16_t(value);
  return ev;
}

TEST(Pad, ButtonsStandForKeysAndMouseButtons) {
  const struct {
    SDL_GameControllerButton button;
    std::vector<uint8_t> keys;
    int mouse;  // -1: none
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {kUp}, -1},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {kDown}, -1},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {kLeft}, -1},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {kRight}, -1},
      {SDL_CONTROLLER_BUTTON_A, {kEnter, kSpace}, -1},
      {SDL_CONTROLLER_BUTTON_B, {kEsc}, -1},
      {SDL_CONTROLLER_BUTTON_START, {kP}, -1},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}, 0},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}, 2},
      {SDL_CONTROLLER_BUTTON_Y, {}, -1},
  };
  for (const auto& c : cases) {
    const char* name = SDL_GameControllerGetStringForButton(c.button);
    Input in;
    ASSERT_TRUE(in.OnPadEvent(PadButtonEvent(c.button, true)));
    std::vector<uint8_t> expected = c.keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(in.HeldKeys(), expected) << name;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(in.ButtonDown(b), b == c.mouse) << name << " " << b;
    in.EndUpdate();
    in.OnPadEvent(PadButtonEvent(c.button, false));
    EXPECT_TRUE(in.HeldKeys().empty()) << name;
    EXPECT_FALSE(in.ButtonDown(0) || in.ButtonDown(2)) << name;
  }
}

TEST(Pad, TheLeftStickLeansIntoArrowsAndComesBackWithoutChatter) {
  const struct {
    SDL_GameControllerAxis axis;
    int value;
    uint8_t key;
  } cases[] = {{SDL_CONTROLLER_AXIS_LEFTX, -30000, kLeft},
               {SDL_CONTROLLER_AXIS_LEFTX, 30000, kRight},
               {SDL_CONTROLLER_AXIS_LEFTY, -30000, kUp},
               {SDL_CONTROLLER_AXIS_LEFTY, 30000, kDown}};
  for (const auto& c : cases) {
    Input in;
    in.OnPadEvent(PadAxisEvent(c.axis, c.value / 3));  // a small lean is no press
    EXPECT_TRUE(in.HeldKeys().empty());
    in.OnPadEvent(PadAxisEvent(c.axis, c.value));
    EXPECT_EQ(in.HeldKeys(), std::vector<uint8_t>{c.key});
    in.OnPadEvent(PadAxisEvent(c.axis, c.value / 2));  // easing off a little still holds
    EXPECT_EQ(in.HeldKeys(), std::vector<uint8_t>{c.key});
    in.OnPadEvent(PadAxisEvent(c.axis, 0));
    EXPECT_TRUE(in.HeldKeys().empty());
  }
}

TEST(Pad, AStickAndAKeyHoldingTheSameArrowLetGoOnlyTogether) {
  Input in;
  in.SetKey(kUp, true);
  in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -30000));
  in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0));
  EXPECT_TRUE(in.KeyDown(kUp));
  in.ReleaseAll(kFromPad);  // pad pulled out
  EXPECT_TRUE(in.KeyDown(kUp));
  in.SetKey(kUp, false);
  in.EndUpdate();
  EXPECT_FALSE(in.KeyDown(kUp));
}

TEST(Pad, TriggersFireTheTwoPortals) {
  Input in;
  in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  EXPECT_TRUE(in.ButtonDown(0));
  EXPECT_FALSE(in.ButtonDown(2));
  in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  EXPECT_TRUE(in.ButtonDown(2));
  in.EndUpdate();
  in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0));
  EXPECT_FALSE(in.ButtonDown(0));
  EXPECT_TRUE(in.ButtonDown(2));
}

TEST(Pad, TheRightStickPointsTheAimFromThePictureCentre) {
  Input in;
  in.SetPicture(640, 480);
  in.MoveMouse(100, 100);
  const struct {
    int x, y;
    int mouseX, mouseY;
  } cases[] = {
      {3000, 3000, 100, 100},     // inside the dead zone: the pointer stays
      {32767, 0, 512, 240},       // right, 0.4 of 480 from the centre
      {0, -32768, 320, 48},       // up
      {-20000, 20000, 184, 376},  // down-left, the same reach
      {0, 0, 184, 376},           // let go: the aim stays
  };
  for (const auto& c : cases) {
    in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTX, c.x));
    in.OnPadEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_RIGHTY, c.y));
    EXPECT_EQ(in.MouseX(), c.mouseX) << c.x << "," << c.y;
    EXPECT_EQ(in.MouseY(), c.mouseY) << c.x << "," << c.y;
  }
}

TEST(Pad, OtherEventsAreNotThePads) {
  Input in;
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  EXPECT_FALSE(in.OnPadEvent(ev));
}

}  // namespace
}  // namespace zgl
