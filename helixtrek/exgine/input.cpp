/*
 * Translates keyboard and controller input into one set of key states that changes in step with
 * the updates. Feed and the calls beside it put timed changes in a queue; ApplyUntil moves those
 * that are due into the held states and marks new presses in pressed_. Down and Pressed are read
 * after that, and UpdateDone must follow the update, or its presses would still count in the next
 * one.
 */
#include "input.h"

#include <algorithm>
#include <cstdint>

namespace exgine {
namespace {
// Half way: a stick resting a little off centre, or brushed in passing, must not steer.
constexpr int kStickDeadZone = 16384;
}  // namespace

SDL_Scancode ScancodeOfVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
  // SDL places 0 after 9, so 1 to 9 map by offset and 0 has its own case.
  if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
  if (vk >= 0x70 && vk <= 0x7B) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 0x70));
  switch (vk) {
    case '0': return SDL_SCANCODE_0;
    case 0x08: return SDL_SCANCODE_BACKSPACE;
    case 0x09: return SDL_SCANCODE_TAB;
    case 0x0D: return SDL_SCANCODE_RETURN;
    case 0x10: return SDL_SCANCODE_LSHIFT;
    case 0x11: return SDL_SCANCODE_LCTRL;
    case 0x12: return SDL_SCANCODE_LALT;
    case 0x1B: return SDL_SCANCODE_ESCAPE;
    case 0x20: return SDL_SCANCODE_SPACE;
    case 0x25: return SDL_SCANCODE_LEFT;
    case 0x26: return SDL_SCANCODE_UP;
    case 0x27: return SDL_SCANCODE_RIGHT;
    case 0x28: return SDL_SCANCODE_DOWN;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

SDL_Scancode ScancodeOfPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return SDL_SCANCODE_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return SDL_SCANCODE_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDL_SCANCODE_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDL_SCANCODE_RIGHT;
    case SDL_CONTROLLER_BUTTON_A: return SDL_SCANCODE_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return SDL_SCANCODE_ESCAPE;
    case SDL_CONTROLLER_BUTTON_START: return SDL_SCANCODE_P;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

SDL_Scancode ScancodeOfPadAxis(int axis, int value) {
  // Both limits are inclusive: 16384 plays a key and 16383 does not.
  const bool low = value <= -kStickDeadZone, high = value >= kStickDeadZone;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX && (low || high))
    return low ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT;
  if (axis == SDL_CONTROLLER_AXIS_LEFTY && (low || high))
    return low ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN;
  return SDL_SCANCODE_UNKNOWN;
}

// ApplyUntil stops at the first change not yet due, so the queue must stay sorted: after one at
// 120, a change stamped 115 is stored as 120.
void Keys::Queue(Change c) {
  // Changes are applied in the order they came, even if a clock stepped back between them.
  if (!queue_.empty() && c.timeMs < queue_.back().timeMs) c.timeMs = queue_.back().timeMs;
  queue_.push_back(c);
}

void Keys::Key(uint64_t timeMs, SDL_Scancode key, bool down) {
  if (key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES)
    Queue({timeMs, Kind::Key, key, down ? 1 : 0});
}

void Keys::PadButton(uint64_t timeMs, int button, bool down) {
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX)
    Queue({timeMs, Kind::Button, button, down ? 1 : 0});
}

void Keys::PadAxis(uint64_t timeMs, int axis, int value) {
  if (axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX) Queue({timeMs, Kind::Axis, axis, value});
}

void Keys::PadGone(uint64_t timeMs) {
  Queue({timeMs, Kind::PadGone, 0, 0});
}

void Keys::Feed(const SDL_Event& e, uint64_t timeMs) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A repeat queued as a press would mark the key as newly pressed again in later updates.
      if (!e.key.repeat) Key(timeMs, e.key.keysym.scancode, e.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(timeMs, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: PadAxis(timeMs, e.caxis.axis, e.caxis.value); break;
    default: break;
  }
}

bool Keys::Pressed() const {
  return std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end();
}

uint64_t Keys::NextPressMs() const {
  for (const Change& c : queue_)
    if (c.kind != Kind::PadGone && c.value != 0) return c.timeMs;
  return UINT64_MAX;
}

// With a press at 100, its release at 105 and another press at 130, a call for 110 takes the first
// two: keyboard_ ends false but pressed_ stays true, so Down still reports the key for that
// update.
void Keys::ApplyUntil(uint64_t timeMs) {
  while (!queue_.empty() && queue_.front().timeMs <= timeMs) {
    const Change c = queue_.front();
    queue_.pop_front();
    SDL_Scancode pressed = SDL_SCANCODE_UNKNOWN;
    switch (c.kind) {
      case Kind::Key:
        keyboard_[c.code] = c.value != 0;
        if (c.value) pressed = static_cast<SDL_Scancode>(c.code);
        break;
      case Kind::Button:
        buttons_[c.code] = c.value != 0;
        if (c.value) pressed = ScancodeOfPadButton(c.code);
        break;
      case Kind::Axis:
        // The raw value is kept and PadHolds applies the dead zone on reading, so a stick back at
        // the centre lets go of its key without a separate release.
        axes_[c.code] = c.value;
        pressed = ScancodeOfPadAxis(c.code, c.value);
        break;
      case Kind::PadGone:
        // The marks in pressed_ are left alone, so a press applied just before the unplugging
        // still counts for this update.
        buttons_.fill(false);
        axes_.fill(0);
        break;
    }
    if (pressed != SDL_SCANCODE_UNKNOWN) pressed_[pressed] = true;
  }
}

// The key must not be SDL_SCANCODE_UNKNOWN, which unmapped buttons and centred axes yield and
// would match; Down rules it out first. Where two buttons play one key, it stays held until both
// are up.
bool Keys::PadHolds(SDL_Scancode key) const {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (buttons_[b] && ScancodeOfPadButton(b) == key) return true;
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    if (ScancodeOfPadAxis(a, axes_[a]) == key) return true;
  return false;
}

bool Keys::Down(SDL_Scancode key) const {
  if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return false;
  return keyboard_[key] || pressed_[key] || PadHolds(key);
}

}  // namespace exgine
