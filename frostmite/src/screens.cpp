#include "screens.h"

#include "platform.h"
#include "textures.h"
#include "world.h"

namespace frostmite {

uint8_t GameState = stLogo;
bool MusicEnabled = false, SoundEnabled = false;
uint32_t LogoImage = 0, TitleImage = 0, TitleArtImage = 0;
uint32_t SnowflakeImages[3] = {0, 0, 0};
int32_t LogoAlpha = 0;
uint8_t LogoPhase = 0;
int32_t LogoTimer = 0;

void LoadScreenImages() {
  LoadTexture("data\\mylogo.png", LogoImage);
  LoadTexture("data\\gfx\\Titul.png", TitleImage);
  LoadTexture("data\\gfx\\Titul11.png", TitleArtImage);
  LoadTexture("data\\gfx\\sn1.png", SnowflakeImages[0]);
  LoadTexture("data\\gfx\\sn2.png", SnowflakeImages[1]);
  LoadTexture("data\\gfx\\sn3.png", SnowflakeImages[2]);
}

void ScatterSnowflakes() {
  // The snow of the menu comes with the screens' own issue.
}

void StartLogoTimer() {
  LogoTimer = static_cast<int32_t>(platform::GetTickCount());
}

void UpdateStep() {
  switch (GameState) {
    case stGame: GameRoundStep(); break;
    default: break;  // the menu-type screens come with their own issue
  }
}

void DrawScreen() {
  // The screens are drawn by their own issue; until then a frame is the cleared background.
}

}  // namespace frostmite
