// What the player holds and presses, from the keyboard, the mouse and game controllers, as the
// game reads it: keys by their engine code (PC keyboard scan codes), mouse buttons 0 left,
// 1 middle, 2 right. Kept apart from the window so it can be tested without one.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zgl {

// The engine's code of a key by where it sits on the keyboard, not by the letter the layout
// gives it, so W A S D and P are the same keys on any layout; 0 for keys the engine ignores.
uint8_t KeyCode(SDL_Scancode sc);

// Who holds a key or a button: a control of a pad and a key of the keyboard may stand for the
// same key, and it is up only when all of them let go.
enum InputSource : uint8_t {
  kFromKeyboard = 1,  // the keyboard and the mouse
  kFromPadButton = 2,
  kFromPadStick = 4,
  kFromPadTrigger = 8,
};
constexpr uint8_t kFromPad = kFromPadButton | kFromPadStick | kFromPadTrigger;

class Input {
 public:
  // The game's picture size: the right stick aims from its centre.
  void SetPicture(int width, int height);

  void SetKey(uint8_t code, bool down, uint8_t source = kFromKeyboard);
  void SetButton(int button, bool down, uint8_t source = kFromKeyboard);
  void MoveMouse(int x, int y);

  // Held now, or pressed and let go again before the game's update saw it held: a tap shorter
  // than a frame reads as held for one update instead of being lost between two of them.
  bool KeyDown(uint8_t code) const { return held_[code] != 0 || tapped_[code]; }
  // Pressed since the game last cleared the presses.
  bool KeyPress(uint8_t code) const { return pressed_[code]; }
  void ClearKeyPresses() { pressed_.fill(false); }
  bool ButtonDown(int button) const;
  bool ButtonClick(int button) const;
  void ClearClicks() { clicked_.fill(false); }
  // The codes held now, in order (taps not included).
  std::vector<uint8_t> HeldKeys() const;
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }

  // A key or button went down since the last update: the next update is the first to see it.
  bool FreshPress() const;
  // The game's update has read this frame's input: taps stop reading as held.
  void EndUpdate();
  // Everything `sources` holds goes up without counting as a tap (focus lost, pad unplugged).
  void ReleaseAll(uint8_t sources);

  // A game controller: d-pad and left stick are the arrows, A is Enter and Space, B is Escape,
  // Start is P (pause), the shoulder buttons and triggers are the left and right mouse buttons
  // (the two portals), the right stick points the aim from the picture's centre.
  void PadButton(SDL_GameControllerButton button, bool down);
  void PadAxis(SDL_GameControllerAxis axis, int value);
  // A controller button or axis event from SDL; other events are left alone (returns false).
  bool OnPadEvent(const SDL_Event& ev);

 private:
  static constexpr int kCodes = 256, kButtons = 3;
  std::array<uint8_t, kCodes> held_{};  // InputSource bits holding each key
  std::array<bool, kCodes> pressed_{}, tapped_{}, downSinceUpdate_{};
  std::array<uint8_t, kButtons> buttonHeld_{};
  std::array<bool, kButtons> clicked_{}, buttonTapped_{}, buttonDownSinceUpdate_{};
  int mouseX_ = 0, mouseY_ = 0;
  int pictureW_ = 640, pictureH_ = 480;
  int rightX_ = 0, rightY_ = 0;
};

}  // namespace zgl
