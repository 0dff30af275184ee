// The screens: logo, menu, settings, quit question and the game, and the state that picks one.
#pragma once

#include <cstdint>
#include <string>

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

struct TSnowflake {
  int32_t X = 0, Y = 0;    // centre, screen pixels
  int32_t VX = 0, VY = 0;  // pixels a step
  int32_t Size = 0;        // 10..63
  int32_t Image = 0;       // 0..2
  uint8_t Alpha = 0;
};
constexpr int kSnowflakeCount = 21;
extern TSnowflake Snowflakes[kSnowflakeCount];

// The menu's three items: the Russian source texts (UTF-8), shown through desktop::Tr.
extern const char* const MenuItems[3];
// The item the keys have highlighted on the current menu-type screen, -1 for none. The settings'
// items and the quit question's answers, in the order the arrows go through them:
extern int32_t MenuFocus;
constexpr int32_t kSettingsMusic = 0, kSettingsSound = 1, kSettingsBack = 2, kSettingsApply = 3;
constexpr int32_t kQuitNo = 0, kQuitYes = 1;

// A hit box: left, top, width, height in screen pixels.
struct THitBox {
  float Left, Top, Width, Height;
};
THitBox MenuItemBox(int i);
// The clickable texts' boxes, wide enough for the words shown now (a switch's for its state).
THitBox MusicSwitchBox();
THitBox SoundSwitchBox();
THitBox BackBox();
THitBox ApplyBox();
THitBox NoBox();
THitBox YesBox();

// Strictly inside: a point on the edge does not count.
bool PointInRect(float px, float py, float left, float top, float width, float height);
bool MouseIn(const THitBox& box);

void LoadScreenImages();
void ScatterSnowflakes();
void StartLogoTimer();
// The logic step, every 25 ms.
void UpdateStep();
// Draws the current screen (inside the 2-D mode of DrawFrame).
void DrawScreen();

void LogoStep();
void MenuStep();
void SettingsStep();
void QuitStep();
void SnowStep();

void DrawLogo();
// The menu's picture under the snow and the items: backdrop, title, credit line.
void DrawMenuBackdrop();
void DrawMenu();
void DrawSettings();
void DrawQuitQuestion();
void DrawSnowflakes();

}  // namespace frostmite
