// The screens: logo, menu, settings, quit question and the game, and the state that picks one.
#pragma once

#include <cstdint>

namespace frostmite {

constexpr uint8_t stLogo = 0, stMenu = 1, stSettings = 2, stQuitQuestion = 5, stGame = 6;

extern uint8_t GameState;
extern bool MusicEnabled, SoundEnabled;

// The pictures of the menu-type screens, loaded at start-up.
extern uint32_t LogoImage, TitleImage, TitleArtImage;
extern uint32_t SnowflakeImages[3];

extern int32_t LogoAlpha;
extern uint8_t LogoPhase;
extern int32_t LogoTimer;

void LoadScreenImages();
void ScatterSnowflakes();
void StartLogoTimer();
// The logic step, every 25 ms.
void UpdateStep();
// Draws the current screen (inside the 2-D mode of DrawFrame).
void DrawScreen();

}  // namespace frostmite
