// Turning desktop events into window messages; kept apart so it can be tested without a window.
#pragma once

#include <SDL.h>

#include "platform.h"

namespace frostmite::platform {

// The virtual-key code of an SDL key (0 when the key has none).
uint32_t VirtualKeyFromSdl(SDL_Keycode key);

// One SDL event as a message to `window`. Returns false for events the game never sees.
// Key repeats become further key-down messages, as keyboard auto-repeat does on the desktop.
bool TranslateEvent(const SDL_Event& event, Handle window, Msg& msg);

}  // namespace frostmite::platform
