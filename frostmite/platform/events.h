// Turning desktop events into window messages; kept apart so it can be tested without a window.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform.h"

namespace frostmite::platform {

// The virtual-key code of an SDL key (0 when the key has none).
uint32_t VirtualKeyFromSdl(SDL_Keycode key);

// The virtual-key code of a key as the keyboard reports it: letter keys by their position.
uint32_t VirtualKeyFromKeysym(const SDL_Keysym& keysym);

// The key a game controller button stands for (0 for none): the d-pad as the arrows, A as
// Enter, B and Start as Escape, Back as P.
uint32_t VirtualKeyFromPadButton(int button);

// The left stick as the arrow keys: pushed past a point it presses the arrow of its direction,
// and back near the middle it lets go.
class PadStick {
 public:
  static constexpr int kPress = 16000, kRelease = 8000;
  // Appends the key messages one axis movement makes.
  void Axis(int axis, int value, Handle window, std::vector<Msg>& out);
  // Lets go of whatever the stick holds (the controller was unplugged).
  void Release(Handle window, std::vector<Msg>& out);

 private:
  int x_ = 0, y_ = 0;  // -1, 0, 1
};

// One SDL event as a message to `window`. Returns false for events the game never sees.
// Key repeats become further key-down messages, as keyboard auto-repeat does on the desktop.
// Controller buttons become key messages; stick movement goes through PadStick.
bool TranslateEvent(const SDL_Event& event, Handle window, Msg& msg);

}  // namespace frostmite::platform
