// Play holds still while the player is away (the window lost the focus or was minimised) and
// while P is pressed for a pause. The menu maze never pauses: nothing there is lost by waiting.
#pragma once

namespace gg {

extern bool Paused;
// The pause came from the window going away, so its return ends it; a pause on P waits for P.
extern bool PausedByFocus;

// Once per update, before the ticks: returns whether play is held this update.
bool UpdatePause();
// The dimmed frame and the word over it.
void DrawPauseOverlay();
void ResetPause();

}  // namespace gg
