#include "u_pause.h"

#include "language.h"
#include "u_game.h"
#include "u_gui.h"
#include "u_messages.h"
#include "zglHeader.h"

namespace gg {

bool Paused = false;
bool PausedByFocus = false;

namespace {

bool PWasDown = false;

}  // namespace

void ResetPause() {
  Paused = PausedByFocus = PWasDown = false;
}

bool UpdatePause() {
  // P acts when it goes down; the engine holds a tap shorter than a frame down for one update.
  const bool pDown = key_Down(K_P);
  const bool pPressed = pDown && !PWasDown;
  PWasDown = pDown;
  const bool was = Paused;
  const bool away = !wnd_IsActive();
  if (CurrentState == gsMenu) {
    Paused = PausedByFocus = false;
  } else {
    if (pPressed) {
      Paused = !Paused;
      PausedByFocus = false;
    }
    if (away && !Paused) Paused = PausedByFocus = true;
    if (!away && Paused && PausedByFocus) Paused = PausedByFocus = false;
  }
  // Music and sounds hold with the play, and go on from where they were.
  if (Paused != was) snd_PauseAll(Paused);
  return Paused;
}

void DrawPauseOverlay() {
  if (!Paused) return;
  constexpr uint32_t kWhite = 0xFFFFFF;
  // The frame stays in view, dimmed, with the word on a plain panel over its middle.
  pr2d_Rect(0, 0, 640, 480, 0x000000, 144, PR2D_FILL);
  pr2d_Rect(200, 208, 240, 56, 0x000000, 255, PR2D_FILL);
  pr2d_Rect(200, 208, 240, 56, 0x54F68F, 255, 0);
  DrawGuiText(ToCp1251(desktop::Tr("Пауза")), 1, true, 320, 220, 255, kWhite);
  DrawGuiText(ToCp1251(desktop::Tr("P - продолжить, Esc - выход")), 1, false, 320, 244, 255,
              kWhite);
}

}  // namespace gg
