// The keys as the game's update sees them. Keys are read by position (scan codes), so the letter
// keys sit in the same place on every layout; a game controller stands in for the keys it
// mirrors. Changes are queued with the time they happened and take effect in the update whose
// time they fall before, so every update reads the keys as they were at its own moment however
// seldom frames are drawn; a press released again before any update saw it still counts as down
// for that one update.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>

namespace exgine {

// The key at the position a Windows virtual-key code names; SDL_SCANCODE_UNKNOWN when none.
SDL_Scancode ScancodeOfVirtualKey(int virtualKey);

// The key a controller button plays: the d-pad the arrows, A Enter, B and Back Escape, Start P
// (the pause; Escape would end the game at once). SDL_SCANCODE_UNKNOWN for the others.
SDL_Scancode ScancodeOfPadButton(int button);

// The key one side of a stick axis plays (the left stick as the arrows), for `value` past the
// dead zone; SDL_SCANCODE_UNKNOWN inside it or for other axes.
SDL_Scancode ScancodeOfPadAxis(int axis, int value);

class Keys {
 public:
  // `timeMs` is on the loop's clock; 0 takes effect at the next update.
  void Key(uint64_t timeMs, SDL_Scancode key, bool down);
  void PadButton(uint64_t timeMs, int button, bool down);
  void PadAxis(uint64_t timeMs, int axis, int value);
  // A controller unplugged: whatever it held goes up.
  void PadGone(uint64_t timeMs);
  // The keyboard and controller events among SDL's (others are left alone); a key held down
  // and repeating changes nothing.
  void Feed(const SDL_Event& e, uint64_t timeMs);

  // Called before the update due at `timeMs`.
  void ApplyUntil(uint64_t timeMs);
  // After that update: presses it has seen are no longer held for it.
  void UpdateDone() { pressed_.fill(false); }
  // The update just applied took a key or button pressed since the one before.
  bool Pressed() const;
  // When the first press no update has taken yet happened (on the loop's clock); UINT64_MAX
  // when none is waiting.
  uint64_t NextPressMs() const;
  // Held now, or pressed since the last update.
  bool Down(SDL_Scancode key) const;

 private:
  enum class Kind : uint8_t { Key, Button, Axis, PadGone };
  struct Change {
    uint64_t timeMs;
    Kind kind;
    int code;
    int value;
  };
  void Queue(Change c);
  bool PadHolds(SDL_Scancode key) const;

  std::deque<Change> queue_;
  std::array<bool, SDL_NUM_SCANCODES> keyboard_{};
  std::array<bool, SDL_NUM_SCANCODES> pressed_{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons_{};
  std::array<int, SDL_CONTROLLER_AXIS_MAX> axes_{};
};

}  // namespace exgine
