/*
 * Merges keyboard, mouse and controller events into one state of keys, buttons and pointer. Each
 * key and button keeps a byte of source bits, and SetKey and SetButton turn its changes between
 * zero and nonzero into presses and taps. Controller events pass from OnPadEvent through PadButton
 * or PadAxis into those same two methods, except that the right stick moves the pointer directly.
 * Presses and clicks last until they are cleared, taps only until EndUpdate, so EndUpdate has to
 * come after the game has read the input.
 */
#include "zgl_input.h"

#include <algorithm>
#include <cmath>

namespace zgl {

namespace {

constexpr uint8_t kEscape = 0x01, kReturn = 0x1C, kSpace = 0x39, kP = 0x19, kUp = 0xC8,
                  kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0;

// A stick leaning past kLean counts as a press; it must come back inside kRest to let go, so a
// stick resting near the edge does not chatter.
constexpr int kLean = 16000, kRest = 12000;
// The aim follows the right stick only while it leans well out: a stick springing back to the
// middle passes through small leans on one axis and must not swing the aim on its way. When let
// go the pointer stays where it was, so the gun keeps pointing the same way.
constexpr int kAimDeadZone = 24000;
constexpr double kAimReach = 0.4;  // of the picture's smaller side, from its centre

}  // namespace

uint8_t KeyCode(SDL_Scancode sc) {
  // Letters in the order of SDL's scan codes (A..Z), with the PC keyboard's code of each place.
  static constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  // SDL puts 0 after 9, as these codes do, so 1 gives 0x02 and 0 gives 0x0B.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(0x02 + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return kEscape;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_RETURN: return kReturn;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_RALT: return 0xB8;
    case SDL_SCANCODE_SPACE: return kSpace;
    case SDL_SCANCODE_UP: return kUp;
    case SDL_SCANCODE_LEFT: return kLeft;
    case SDL_SCANCODE_RIGHT: return kRight;
    case SDL_SCANCODE_DOWN: return kDown;
    // SetKey ignores code 0, so unmapped keys can be passed on unchecked.
    default: return 0;
  }
}

// The pointer stays where it is; the new size counts from the next right stick event.
void Input::SetPicture(int width, int height) {
  pictureW_ = width;
  pictureH_ = height;
}

// Only the first source to take a key and the last to let go count as changes. With the keyboard
// (1) and then the d-pad (2) on one key, the byte goes 1, 3, 2, 0: one press at the first step,
// one release at the last. A repeated key-down event changes nothing.
void Input::SetKey(uint8_t code, bool down, uint8_t source) {
  if (!code) return;
  const bool was = held_[code] != 0;
  held_[code] = down ? uint8_t(held_[code] | source) : uint8_t(held_[code] & ~source);
  const bool now = held_[code] != 0;
  if (now && !was) {
    pressed_[code] = true;
    downSinceUpdate_[code] = true;
  } else if (was && !now && downSinceUpdate_[code]) {
    tapped_[code] = true;
  }
}

// Works as SetKey does, and ignores buttons outside 0 to 2.
void Input::SetButton(int button, bool down, uint8_t source) {
  if (button < 0 || button >= kButtons) return;
  const bool was = buttonHeld_[button] != 0;
  buttonHeld_[button] =
      down ? uint8_t(buttonHeld_[button] | source) : uint8_t(buttonHeld_[button] & ~source);
  const bool now = buttonHeld_[button] != 0;
  if (now && !was) {
    clicked_[button] = true;
    buttonDownSinceUpdate_[button] = true;
  } else if (was && !now && buttonDownSinceUpdate_[button]) {
    buttonTapped_[button] = true;
  }
}

// The mouse and the right stick write the same position, so whichever moved last sets the aim.
void Input::MoveMouse(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

std::vector<uint8_t> Input::HeldKeys() const {
  std::vector<uint8_t> codes;
  for (int c = 0; c < kCodes; ++c)
    if (held_[c]) codes.push_back(uint8_t(c));
  return codes;
}

bool Input::ButtonDown(int button) const {
  return button >= 0 && button < kButtons && (buttonHeld_[button] != 0 || buttonTapped_[button]);
}

bool Input::ButtonClick(int button) const {
  return button >= 0 && button < kButtons && clicked_[button];
}

// Reads the flags that EndUpdate clears, not pressed_ or clicked_, so a press the game has not
// cleared yet is not fresh again after an update.
bool Input::FreshPress() const {
  auto any = [](const auto& flags) {
    return std::find(flags.begin(), flags.end(), true) != flags.end();
  };
  return any(downSinceUpdate_) || any(buttonDownSinceUpdate_);
}

// What is held stays held, and presses and clicks wait for their own clearing calls.
void Input::EndUpdate() {
  tapped_.fill(false);
  downSinceUpdate_.fill(false);
  buttonTapped_.fill(false);
  buttonDownSinceUpdate_.fill(false);
}

// Clears the bits directly because SetKey would record a tap for a key pressed since the last
// update. A key that another source still holds stays down.
void Input::ReleaseAll(uint8_t sources) {
  for (auto& h : held_) h = uint8_t(h & ~sources);
  for (auto& h : buttonHeld_) h = uint8_t(h & ~sources);
  // Without this, FreshPress would go on reporting keys that are no longer held.
  for (int c = 0; c < kCodes; ++c)
    if (!held_[c]) downSinceUpdate_[c] = false;
  for (int b = 0; b < kButtons; ++b)
    if (!buttonHeld_[b]) buttonDownSinceUpdate_[b] = false;
}

void Input::PadButton(SDL_GameControllerButton button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: SetKey(kUp, down, kFromPadButton); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: SetKey(kDown, down, kFromPadButton); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: SetKey(kLeft, down, kFromPadButton); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: SetKey(kRight, down, kFromPadButton); break;
    case SDL_CONTROLLER_BUTTON_A:
      SetKey(kReturn, down, kFromPadButton);
      SetKey(kSpace, down, kFromPadButton);
      break;
    case SDL_CONTROLLER_BUTTON_B: SetKey(kEscape, down, kFromPadButton); break;
    case SDL_CONTROLLER_BUTTON_START: SetKey(kP, down, kFromPadButton); break;
    // The shoulders and the triggers share buttons 0 and 2 under different source bits, so
    // releasing one does not let go of the other.
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: SetButton(0, down, kFromPadButton); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: SetButton(2, down, kFromPadButton); break;
    default: break;
  }
}

void Input::PadAxis(SDL_GameControllerAxis axis, int value) {
  // One direction of a stick axis: held while leaning that way.
  const auto lean = [&](uint8_t code, bool toward) {
    const int v = toward ? value : -value;
    const bool was = (held_[code] & kFromPadStick) != 0;
    // Compared with the stick's own bit, not the whole byte, so a d-pad holding the same arrow
    // does not disturb it. Readings of 15000, 17000, 13000 and 11000 give up, down, down, up.
    const bool now = was ? v > kRest : v > kLean;
    if (now != was) SetKey(code, now, kFromPadStick);
  };
  const auto trigger = [&](int button) {
    const bool was = (buttonHeld_[button] & kFromPadTrigger) != 0;
    const bool now = was ? value > kRest : value > kLean;
    if (now != was) SetButton(button, now, kFromPadTrigger);
  };
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      // Both directions are checked on each event, so a jump from full right to full left releases
      // one arrow and presses the other.
      lean(kRight, true);
      lean(kLeft, false);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      lean(kDown, true);
      lean(kUp, false);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: trigger(0); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger(2); break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY: {
      (axis == SDL_CONTROLLER_AXIS_RIGHTX ? rightX_ : rightY_) = value;
      // An event carries one axis only, so the length uses the last value seen of the other.
      const double length = std::hypot(double(rightX_), double(rightY_));
      if (length < kAimDeadZone) break;
      // Only the stick's direction counts, not how far it leans. In a 640 by 480 picture the reach
      // is 192, so a stick held straight right puts the pointer at 512, 240.
      const double reach = kAimReach * std::min(pictureW_, pictureH_);
      mouseX_ = pictureW_ / 2 + int(std::lround(rightX_ / length * reach));
      mouseY_ = pictureH_ / 2 + int(std::lround(rightY_ / length * reach));
      break;
    }
    default: break;
  }
}

bool Input::OnPadEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Returns true for buttons that PadButton ignores too.
      PadButton(SDL_GameControllerButton(ev.cbutton.button), ev.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      PadAxis(SDL_GameControllerAxis(ev.caxis.axis), ev.caxis.value);
      return true;
    default: return false;
  }
}

}  // namespace zgl
