#include "screens.h"

#include "config.h"
#include "map.h"
#include "platform.h"
#include "random.h"
#include "render.h"
#include "text.h"
#include "textures.h"
#include "window.h"
#include "world.h"

namespace frostmite {

uint8_t GameState = stLogo;
bool MusicEnabled = false, SoundEnabled = false;
uint32_t LogoImage = 0, TitleImage = 0, TitleArtImage = 0;
uint32_t SnowflakeImages[3] = {0, 0, 0};
int32_t LogoAlpha = 0;
uint8_t LogoPhase = 0;
int32_t LogoTimer = 0;
TSnowflake Snowflakes[kSnowflakeCount];

namespace {

constexpr int kKeySpace = 0x20, kKeyEscape = 0x1B;

std::string Text(const char* utf8) {
  return platform::Utf8ToCp1251(utf8);
}

const std::string& Label(int which) {
  static const std::string labels[] = {
      Text("Музыка"),
      Text("Звуки"),
      Text("- Включена"),
      Text("- Выключена"),
      Text("- Включены"),
      Text("- Выключены"),
      Text("Назад"),
      Text("Применить"),
      Text("Вы действительно хотите выйти из игры?"),
      Text("Нет"),
      Text("Да"),
      Text("Программирование и дизайн: Глеб Инеев (Quorvel studio)")};
  return labels[which];
}
enum {
  kMusic,
  kSounds,
  kMusicOn,
  kMusicOff,
  kSoundOn,
  kSoundOff,
  kBack,
  kApply,
  kQuestion,
  kNo,
  kYes,
  kCredit
};

void RespawnFlake(TSnowflake& f, int32_t y, uint8_t alphaBase) {
  f.X = Random(ScreenWidth);
  f.Y = y;
  f.VX = 0;
  f.VY = Random(3) + 1;
  f.Size = Random(54) + 10;
  f.Image = Random(3);
  f.Alpha = static_cast<uint8_t>(Random(105) + alphaBase);
}

bool TakeKey(int key) {
  if (!Keys[key]) return false;
  Keys[key] = false;
  return true;
}

// Space or Escape: both flags go.
bool TakeBackKeys() {
  if (!Keys[kKeySpace] && !Keys[kKeyEscape]) return false;
  Keys[kKeySpace] = Keys[kKeyEscape] = false;
  return true;
}

void PrintHover(const std::string& text, const THitBox& box, float x, float y) {
  PrintText(TextFont, text, x, y, MouseIn(box) ? kHoverYellow : kWhite, 255);
}

void DrawVeil() {
  EnableAlphaBlend();
  DrawRect(0, 0, ScreenWidth, ScreenHeight, true, kBlack, 100);
}

}  // namespace

const std::string MenuItems[3] = {Text("Новая игра"), Text("Настройки"), Text("Выход")};

THitBox MenuItemBox(int i) {
  return {static_cast<float>(ScreenWidth - 205), static_cast<float>(HalfHeight + 30 * i - 20), 205,
          28};
}
THitBox MusicSwitchBox() {
  return {static_cast<float>(HalfWidth - 25), static_cast<float>(HalfHeight - 40), 120, 28};
}
THitBox SoundSwitchBox() {
  return {static_cast<float>(HalfWidth - 25), static_cast<float>(HalfHeight + 10), 120, 28};
}
THitBox BackBox() {
  return {static_cast<float>(HalfWidth - 125), static_cast<float>(HalfHeight + 80), 70, 28};
}
THitBox ApplyBox() {
  return {static_cast<float>(HalfWidth + 55), static_cast<float>(HalfHeight + 80), 105, 28};
}
THitBox NoBox() {
  return {static_cast<float>(HalfWidth - 155), static_cast<float>(HalfHeight + 20), 40, 28};
}
THitBox YesBox() {
  return {static_cast<float>(HalfWidth + 45), static_cast<float>(HalfHeight + 20), 30, 28};
}

bool PointInRect(float px, float py, float left, float top, float width, float height) {
  return left < px && px < left + width && top < py && py < top + height;
}

bool MouseIn(const THitBox& b) {
  return PointInRect(static_cast<float>(MouseX), static_cast<float>(MouseY), b.Left, b.Top, b.Width,
                     b.Height);
}

void LoadScreenImages() {
  LoadTexture("data\\mylogo.png", LogoImage);
  LoadTexture("data\\gfx\\Titul.png", TitleImage);
  LoadTexture("data\\gfx\\Titul11.png", TitleArtImage);
  LoadTexture("data\\gfx\\sn1.png", SnowflakeImages[0]);
  LoadTexture("data\\gfx\\sn2.png", SnowflakeImages[1]);
  LoadTexture("data\\gfx\\sn3.png", SnowflakeImages[2]);
}

void ScatterSnowflakes() {
  for (TSnowflake& f : Snowflakes) {
    f.X = Random(ScreenWidth);
    f.Y = Random(ScreenHeight);
    f.VX = 0;
    f.VY = Random(3) + 1;
    f.Size = Random(54) + 10;
    f.Image = Random(3);
    f.Alpha = static_cast<uint8_t>(Random(105) + 150);
  }
}

void SnowStep() {
  for (TSnowflake& f : Snowflakes) {
    f.X += f.VX;
    f.Y += f.VY;
    // A flake that left the screen starts again above it, a little fainter at most.
    if (f.X > ScreenWidth || f.Y > ScreenHeight) RespawnFlake(f, -64, 120);
  }
}

void StartLogoTimer() {
  LogoTimer = static_cast<int32_t>(TickCount());
}

void UpdateStep() {
  switch (GameState) {
    case stLogo: LogoStep(); break;
    case stMenu: MenuStep(); break;
    case stSettings: SettingsStep(); break;
    case stQuitQuestion: QuitStep(); break;
    case stGame: GameRoundStep(); break;
    default: break;
  }
}

void DrawScreen() {
  switch (GameState) {
    case stLogo: DrawLogo(); break;
    case stMenu: DrawMenu(); break;
    case stSettings: DrawSettings(); break;
    case stQuitQuestion: DrawQuitQuestion(); break;
    case stGame: DrawGameScreen(); break;
    default: break;
  }
}

void LogoStep() {
  if (ElapsedSince(LogoTimer) <= 10) return;
  LogoTimer = static_cast<int32_t>(TickCount());
  if (LogoPhase == 0) {
    LogoAlpha += 3;
    if (LogoAlpha > 255) LogoPhase = 1;
  }
  if (LogoPhase == 1) {
    LogoAlpha -= 3;
    if (LogoAlpha < 10) {
      LogoPhase = 2;
      LogoAlpha = 0;
      GameState = stMenu;
    }
  }
}

void MenuStep() {
  SnowStep();
  if (TakeKey(kKeyEscape) && Paused) {
    // Back to the game that was left with Escape.
    GameState = stGame;
    Paused = false;
    return;
  }
  if (!TakeKey(kMouseLeft)) return;
  for (int i = 0; i < 3; ++i) {
    if (!MouseIn(MenuItemBox(i))) continue;
    switch (i) {
      case 0:
        // A game left with Escape waits behind the menu paused; a new one starts moving.
        StartLevel(TheMap);
        Paused = false;
        GameState = stGame;
        break;
      case 1: GameState = stSettings; break;
      default: GameState = stQuitQuestion; break;
    }
    return;
  }
}

// Space or Escape and a click can come in the same step: both are handled, the keys first.
void SettingsStep() {
  if (TakeBackKeys()) GameState = stMenu;
  if (!TakeKey(kMouseLeft)) return;
  if (MouseIn(MusicSwitchBox())) {
    MusicEnabled = !MusicEnabled;
  } else if (MouseIn(SoundSwitchBox())) {
    SoundEnabled = !SoundEnabled;
  } else if (MouseIn(BackBox())) {
    // The switches hold for this run but are not saved.
    GameState = stMenu;
  } else if (MouseIn(ApplyBox())) {
    SaveMediaSettings();
    GameState = stMenu;
  }
}

void QuitStep() {
  if (TakeBackKeys()) GameState = stMenu;
  if (!TakeKey(kMouseLeft)) return;
  if (MouseIn(NoBox()))
    GameState = stMenu;
  else if (MouseIn(YesBox()))
    platform::PostQuitMessage(0);
}

void DrawLogo() {
  EnableAlphaBlend();
  DrawSprite(LogoImage, HalfWidth, HalfHeight, 256, 256, true, kWhite,
             static_cast<uint8_t>(LogoAlpha & 0xFF));
}

void DrawMenuBackdrop() {
  EnableAlphaBlend();
  DrawSprite(TitleImage, 0, 0, ScreenWidth, ScreenHeight, false, kWhite, 255);
  DrawSprite(TitleArtImage, 0, 0, 512, 512, false, kWhite, 255);
  PrintText(TextFont, Label(kCredit), 10, ScreenHeight - 10, kOrange, 255);
}

void DrawMenu() {
  if (!MenuBackdrop.Show({TitleImage, TitleArtImage, TextFont}, DrawMenuBackdrop))
    DrawMenuBackdrop();
  DrawSnowflakes();
  for (int i = 0; i < 3; ++i) {
    const THitBox box = MenuItemBox(i);
    // The frame shows on the menu itself, not behind the settings or the quit question.
    if (GameState == stMenu && MouseIn(box))
      DrawRect(box.Left, box.Top, box.Width, box.Height, false, kFrameYellow, 255);
    PrintText(TextFont, MenuItems[i], ScreenWidth - 200, HalfHeight + 30 * i, kWhite, 255);
  }
}

void DrawSettings() {
  DrawMenu();
  DrawVeil();
  PrintText(TextFont, Label(kMusic), HalfWidth - 100, HalfHeight - 20, kWhite, 255);
  PrintText(TextFont, Label(kSounds), HalfWidth - 100, HalfHeight + 30, kWhite, 255);
  PrintHover(Label(MusicEnabled ? kMusicOn : kMusicOff), MusicSwitchBox(), HalfWidth - 20,
             HalfHeight - 20);
  PrintHover(Label(SoundEnabled ? kSoundOn : kSoundOff), SoundSwitchBox(), HalfWidth - 20,
             HalfHeight + 30);
  PrintHover(Label(kBack), BackBox(), HalfWidth - 120, HalfHeight + 100);
  PrintHover(Label(kApply), ApplyBox(), HalfWidth + 60, HalfHeight + 100);
}

void DrawQuitQuestion() {
  DrawMenu();
  DrawVeil();
  PrintText(TextFont, Label(kQuestion), HalfWidth - 200, HalfHeight - 20, kWhite, 255);
  PrintHover(Label(kNo), NoBox(), HalfWidth - 150, HalfHeight + 40);
  PrintHover(Label(kYes), YesBox(), HalfWidth + 50, HalfHeight + 40);
}

void DrawSnowflakes() {
  EnableAlphaBlend();
  for (const TSnowflake& f : Snowflakes)
    DrawSprite(SnowflakeImages[f.Image % 3], f.X, f.Y, f.Size, f.Size, true, kWhite, f.Alpha);
}

}  // namespace frostmite
