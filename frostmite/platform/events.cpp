/*
 * Turns SDL input and window events into messages with Windows-style codes and packed parameters.
 * TranslateEvent handles one event at a time and keeps no state; it maps keys through
 * VirtualKeyFromKeysym, which falls back to VirtualKeyFromSdl, and pad buttons through
 * VirtualKeyFromPadButton. PadStick does have memory: it remembers the direction each axis holds,
 * and one movement can append two messages, so it writes to a vector instead of filling a single
 * Msg.
 */
#include "events.h"

namespace frostmite::platform {

// The range tests rely on SDL numbering these keys in sequence: SDLK_F4 gives 0x70 + 3 = 0x73,
// which is VK_F4. Keypad 0 comes after keypad 9 in SDL's order, so it has its own case below.
uint32_t VirtualKeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<uint32_t>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<uint32_t>(key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + static_cast<uint32_t>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    // Left and right modifiers share one code, so wParam does not tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    // TranslateEvent takes 0 as "no such key" and drops the event.
    default: return 0;
  }
}

uint32_t VirtualKeyFromKeysym(const SDL_Keysym& keysym) {
  // Letters by where they are on the keyboard, so P pauses and the letter keys work whatever
  // the layout (on a Russian one the P key gives "з"); everything else by its meaning.
  if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z)
    return 'A' + static_cast<uint32_t>(keysym.scancode - SDL_SCANCODE_A);
  // A letter on a key whose position is not a letter's still works: on a French layout the key
  // right of L has the symbol m and gives 'M'.
  return VirtualKeyFromSdl(keysym.sym);
}

uint32_t VirtualKeyFromPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_A: return VK_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return VK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_BACK: return 'P';
    default: return 0;
  }
}

void PadStick::Axis(int axis, int value, Handle window, std::vector<Msg>& out) {
  // Points at the state of the chosen axis, so the logic below serves both; other axes, such as
  // the triggers, return early.
  int* held;
  uint32_t negative, positive;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    held = &x_;
    negative = VK_LEFT;
    positive = VK_RIGHT;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    held = &y_;
    negative = VK_UP;
    positive = VK_DOWN;
  } else {
    return;
  }
  // A stick pushed past the press point holds its arrow until it comes back past the release
  // point, so a stick resting near the press point does not chatter.
  int now = *held;
  // Between the two thresholds no branch matches and the held direction stays. From rest, 12000
  // presses nothing; after 17000, a return to 12000 keeps the arrow down and 7999 lets it go.
  if (value <= -kPress)
    now = -1;
  else if (value >= kPress)
    now = 1;
  else if (value > -kRelease && value < kRelease)
    now = 0;
  // No change means no message, so a held stick does not produce repeats.
  if (now == *held) return;
  // The release goes out before the press: a jump from full left to full right gives left up, then
  // right down, and the two are not held together.
  if (*held != 0) out.push_back(Msg{window, WM_KEYUP, *held < 0 ? negative : positive, 0});
  if (now != 0) out.push_back(Msg{window, WM_KEYDOWN, now < 0 ? negative : positive, 0});
  *held = now;
}

// Zero lies inside the release band, so each axis that holds an arrow sends its key-up and is
// cleared. A second call adds nothing.
void PadStick::Release(Handle window, std::vector<Msg>& out) {
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0, window, out);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0, window, out);
}

namespace {

// Bits 16..23 scan code, bit 30 "was down before" (set on repeats), bit 31 "being released".
intptr_t KeyLParam(const SDL_KeyboardEvent& key, bool down) {
  uint32_t v = 1;  // repeat count
  // This is SDL's own scan code, cut to eight bits.
  v |= (static_cast<uint32_t>(key.keysym.scancode) & 0xFF) << 16;
  // With scan code 4 for A, the first press gives 0x00040001, a repeat 0x40040001 and the release
  // 0xC0040001.
  if (!down || key.repeat) v |= 1u << 30;
  if (!down) v |= 1u << 31;
  return static_cast<intptr_t>(v);
}

}  // namespace

bool TranslateEvent(const SDL_Event& event, Handle window, Msg& msg) {
  // The message is overwritten even when the result is false, so use it only after true. Fields
  // that a case does not set stay 0.
  msg = Msg{};
  msg.window = window;
  switch (event.type) {
    case SDL_QUIT: msg.message = WM_CLOSE; return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: msg.message = WM_CLOSE; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          msg.message = WM_SIZE;
          // Width goes in the low word and height in the high word: 800 by 600 becomes 0x02580320.
          msg.lParam = MakeLParam(static_cast<uint32_t>(event.window.data1),
                                  static_cast<uint32_t>(event.window.data2));
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          // A minimised window has no client area.
          msg.message = WM_SIZE;
          msg.wParam = 1;  // SIZE_MINIMIZED
          msg.lParam = 0;
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          // The size is the window's current one; whoever pumps the events fills it in.
          msg.message = WM_SIZE;
          // wParam stays 0 (SIZE_RESTORED), which tells this apart from the minimised message, as
          // lParam is 0 in both.
          return true;
        case SDL_WINDOWEVENT_EXPOSED: msg.message = WM_PAINT; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          msg.message = WM_ACTIVATE;
          msg.wParam = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? WA_ACTIVE : WA_INACTIVE;
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const uint32_t vk = VirtualKeyFromKeysym(event.key.keysym);
      if (vk == 0) return false;
      // With Alt held (or for F10) the desktop sends system keys, which the game leaves alone.
      const bool system = (event.key.keysym.mod & KMOD_ALT) != 0 || vk == 0x79 || vk == 0x12;
      // The modifier state may already lack Alt when Alt itself is released, so the test on its
      // own code keeps that release a system key like the press.
      if (system)
        msg.message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
      else
        msg.message = down ? WM_KEYDOWN : WM_KEYUP;
      msg.wParam = vk;
      msg.lParam = KeyLParam(event.key, down);
      return true;
    }
    case SDL_MOUSEMOTION:
      msg.message = WM_MOUSEMOVE;
      // Only the low 16 bits of each coordinate survive: -1 becomes 0xFFFF, which LowWord reads
      // back as 65535.
      msg.lParam =
          MakeLParam(static_cast<uint32_t>(event.motion.x), static_cast<uint32_t>(event.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          // The game's class asks for no double clicks, so a second click is a plain press.
          msg.message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
          break;
        case SDL_BUTTON_RIGHT: msg.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: msg.message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return false;
      }
      msg.lParam =
          MakeLParam(static_cast<uint32_t>(event.button.x), static_cast<uint32_t>(event.button.y));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const uint32_t vk = VirtualKeyFromPadButton(event.cbutton.button);
      if (vk == 0) return false;
      // Pad buttons give plain key messages even while Alt is held, and lParam stays 0, without
      // scan code or repeat count.
      msg.message = event.type == SDL_CONTROLLERBUTTONDOWN ? WM_KEYDOWN : WM_KEYUP;
      msg.wParam = vk;
      return true;
    }
    default: return false;
  }
}

}  // namespace frostmite::platform
