#include "screens.h"

#include <algorithm>

#include "config.h"
#include "language.h"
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

using desktop::TrNoop;

constexpr int kKeyEnter = 0x0D, kKeySpace = 0x20, kKeyEscape = 0x1B, kKeyLeft = 0x25, kKeyUp = 0x26,
              kKeyRight = 0x27, kKeyDown = 0x28;

// The player's words for a Russian source text, in the font's Windows-1251.
std::string Shown(const char* russian) {
  return platform::Utf8ToCp1251(desktop::Tr(russian));
}

const char* const kMusic = TrNoop("Музыка");
const char* const kSounds = TrNoop("Звуки");
const char* const kMusicOn = TrNoop("- Включена");
const char* const kMusicOff = TrNoop("- Выключена");
const char* const kSoundOn = TrNoop("- Включены");
const char* const kSoundOff = TrNoop("- Выключены");
const char* const kBack = TrNoop("Назад");
const char* const kApply = TrNoop("Применить");
const char* const kQuestion = TrNoop("Вы действительно хотите выйти из игры?");
const char* const kNo = TrNoop("Нет");
const char* const kYes = TrNoop("Да");
const char* const kCredit = TrNoop("Программирование и дизайн: Глеб Инеев (Quorvel studio)");

const char* MusicState() {
  return MusicEnabled ? kMusicOn : kMusicOff;
}
const char* SoundState() {
  return SoundEnabled ? kSoundOn : kSoundOff;
}

// The box of a clickable text, its left edge at HalfWidth + `left` and its top at HalfHeight +
// `top`, the text drawn 5 pixels in from the left. The widths were measured for the Russian words;
// a longer text (some English) widens its box to 5 pixels past the text's end, as the others have.
THitBox TextBox(int left, int top, float width, const char* russian) {
  return {static_cast<float>(HalfWidth + left), static_cast<float>(HalfHeight + top),
          std::max(width, 5 + TextWidth(Shown(russian)) + 5), 28};
}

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

void PrintHover(const std::string& text, const THitBox& box, float x, float y, bool focused) {
  PrintText(TextFont, text, x, y, MouseIn(box) || focused ? kHoverYellow : kWhite, 255);
}

// The keyboard (or a pad's d-pad and A) works the menus too. The highlight shows only once a key
// has been used, and goes when the mouse moves, so a mouse player sees the menus as ever.
bool focusByKeys = false;
int32_t focusMouseX = 0, focusMouseY = 0;

void NoteKeysUsed() {
  focusByKeys = true;
  focusMouseX = MouseX;
  focusMouseY = MouseY;
}

// A menu-type screen opens with its first choice highlighted while the keys are in use.
void OpenScreen(uint8_t state, int32_t firstFocus) {
  GameState = state;
  MenuFocus = focusByKeys ? firstFocus : -1;
}

// The arrows move the highlight over `count` items (Up and Left back, Down and Right on); the
// first use only shows it on `firstFocus`. Enter picks: true, with MenuFocus the item to act on.
bool FocusKeys(int32_t count, int32_t firstFocus) {
  if (focusByKeys && (MouseX != focusMouseX || MouseY != focusMouseY)) {
    focusByKeys = false;
    MenuFocus = -1;
  }
  int32_t step = 0;
  for (int key : {kKeyUp, kKeyLeft})
    if (TakeKey(key)) step = -1;
  for (int key : {kKeyDown, kKeyRight})
    if (TakeKey(key)) step = 1;
  if (step != 0) {
    MenuFocus = MenuFocus < 0 ? firstFocus : (MenuFocus + step + count) % count;
    NoteKeysUsed();
  }
  if (!TakeKey(kKeyEnter)) return false;
  if (MenuFocus < 0) MenuFocus = firstFocus;
  NoteKeysUsed();
  return true;
}

void DrawVeil() {
  EnableAlphaBlend();
  DrawRect(0, 0, ScreenWidth, ScreenHeight, true, kBlack, 100);
}

}  // namespace

const char* const MenuItems[3] = {TrNoop("Новая игра"), TrNoop("Настройки"), TrNoop("Выход")};
int32_t MenuFocus = -1;

THitBox MenuItemBox(int i) {
  return {static_cast<float>(ScreenWidth - 205), static_cast<float>(HalfHeight + 30 * i - 20), 205,
          28};
}
THitBox MusicSwitchBox() {
  return TextBox(-25, -40, 120, MusicState());
}
THitBox SoundSwitchBox() {
  return TextBox(-25, 10, 120, SoundState());
}
THitBox BackBox() {
  return TextBox(-125, 80, 70, kBack);
}
THitBox ApplyBox() {
  return TextBox(55, 80, 105, kApply);
}
THitBox NoBox() {
  return TextBox(-155, 20, 40, kNo);
}
THitBox YesBox() {
  return TextBox(45, 20, 30, kYes);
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
  LoadTexture(WordsPicture("data\\gfx\\Titul11.png"), TitleArtImage);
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
  // Space picks in the menu too; on the screens over it, Space goes back.
  if (TakeKey(kKeySpace)) Keys[kKeyEnter] = true;
  int pick = FocusKeys(3, 0) ? MenuFocus : -1;
  if (pick < 0 && TakeKey(kMouseLeft))
    for (int i = 0; i < 3; ++i)
      if (MouseIn(MenuItemBox(i))) pick = i;
  switch (pick) {
    case 0:
      // A game left with Escape waits behind the menu paused; a new one starts moving.
      StartLevel(TheMap);
      Paused = false;
      GameState = stGame;
      break;
    case 1: OpenScreen(stSettings, kSettingsBack); break;
    case 2: OpenScreen(stQuitQuestion, kQuitNo); break;
    default: break;
  }
}

// Space or Escape and a click can come in the same step: both are handled, the keys first.
void SettingsStep() {
  if (TakeBackKeys()) OpenScreen(stMenu, 1);
  int pick = FocusKeys(4, kSettingsBack) ? MenuFocus : -1;
  if (pick < 0 && TakeKey(kMouseLeft)) {
    const THitBox boxes[4] = {MusicSwitchBox(), SoundSwitchBox(), BackBox(), ApplyBox()};
    for (int i = 0; i < 4 && pick < 0; ++i)
      if (MouseIn(boxes[i])) pick = i;
  }
  switch (pick) {
    case kSettingsMusic: MusicEnabled = !MusicEnabled; break;
    case kSettingsSound: SoundEnabled = !SoundEnabled; break;
    // The switches hold for this run but are not saved.
    case kSettingsBack: OpenScreen(stMenu, 1); break;
    case kSettingsApply:
      SaveMediaSettings();
      OpenScreen(stMenu, 1);
      break;
    default: break;
  }
}

void QuitStep() {
  if (TakeBackKeys()) OpenScreen(stMenu, 2);
  int pick = FocusKeys(2, kQuitNo) ? MenuFocus : -1;
  if (pick < 0 && TakeKey(kMouseLeft)) {
    if (MouseIn(NoBox()))
      pick = kQuitNo;
    else if (MouseIn(YesBox()))
      pick = kQuitYes;
  }
  if (pick == kQuitNo)
    OpenScreen(stMenu, 2);
  else if (pick == kQuitYes)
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
  PrintText(TextFont, Shown(kCredit), 10, ScreenHeight - 10, kOrange, 255);
}

void DrawMenu() {
  if (!MenuBackdrop.Show({TitleImage, TitleArtImage, TextFont}, DrawMenuBackdrop))
    DrawMenuBackdrop();
  DrawSnowflakes();
  for (int i = 0; i < 3; ++i) {
    const THitBox box = MenuItemBox(i);
    // The frame shows on the menu itself, not behind the settings or the quit question.
    if (GameState == stMenu && (MouseIn(box) || MenuFocus == i))
      DrawRect(box.Left, box.Top, box.Width, box.Height, false, kFrameYellow, 255);
    PrintText(TextFont, Shown(MenuItems[i]), ScreenWidth - 200, HalfHeight + 30 * i, kWhite, 255);
  }
}

void DrawSettings() {
  DrawMenu();
  DrawVeil();
  PrintText(TextFont, Shown(kMusic), HalfWidth - 100, HalfHeight - 20, kWhite, 255);
  PrintText(TextFont, Shown(kSounds), HalfWidth - 100, HalfHeight + 30, kWhite, 255);
  PrintHover(Shown(MusicState()), MusicSwitchBox(), HalfWidth - 20, HalfHeight - 20,
             MenuFocus == kSettingsMusic);
  PrintHover(Shown(SoundState()), SoundSwitchBox(), HalfWidth - 20, HalfHeight + 30,
             MenuFocus == kSettingsSound);
  PrintHover(Shown(kBack), BackBox(), HalfWidth - 120, HalfHeight + 100,
             MenuFocus == kSettingsBack);
  PrintHover(Shown(kApply), ApplyBox(), HalfWidth + 60, HalfHeight + 100,
             MenuFocus == kSettingsApply);
}

void DrawQuitQuestion() {
  DrawMenu();
  DrawVeil();
  PrintText(TextFont, Shown(kQuestion), HalfWidth - 200, HalfHeight - 20, kWhite, 255);
  PrintHover(Shown(kNo), NoBox(), HalfWidth - 150, HalfHeight + 40, MenuFocus == kQuitNo);
  PrintHover(Shown(kYes), YesBox(), HalfWidth + 50, HalfHeight + 40, MenuFocus == kQuitYes);
}

void DrawSnowflakes() {
  EnableAlphaBlend();
  for (const TSnowflake& f : Snowflakes)
    DrawSprite(SnowflakeImages[f.Image % 3], f.X, f.Y, f.Size, f.Size, true, kWhite, f.Alpha);
}

}  // namespace frostmite
