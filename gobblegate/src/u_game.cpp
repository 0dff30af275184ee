#include "u_game.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "language.h"
#include "paths.h"
#include "u_const.h"
#include "u_gui.h"
#include "u_messages.h"
#include "u_music.h"
#include "u_pause.h"
#include "u_settings.h"

namespace gg {

int32_t CurrentState = 0;
float TickAccumulator = 0;
int32_t TickCount = 0;
int32_t Level = 0;
int32_t IntermissionTimer = 0;
int32_t IntermissionKind = 0;
int32_t IntermissionFrame = 0;
bool CampaignWon = false;
bool MenuHeroMoved = false;

TMap Map;
TPlayer Player;
TGhost Ghosts[5];
TPortal Portals[7];
TShot Shots[kMaxShots];
int32_t ShotCount = 0;
TParticleEngine Particles;
TEffectSet ScoreSets[3];

zglPTexture txZeroMask, txWeapon, txPortalEnd, txEat, txGobbler, txWalls, txGhost, txGhostScared,
    txGhostEaten, txSleepWalls, txBadWalls, txPortals;
zglPTexture txViews[7];
zglPRenderTarget rtViews[7];
zglPSound sndPortalFly, sndNewMsg, sndShoot[3], sndPreMenu, sndWk, sndEnergizer, sndPortalExit[3],
    sndPortalOpen[4];

void (*ShowErrorBox)(const char* text) = nullptr;

namespace {

const char* kMenuMap = "Data/Maps/menu.bmp";
std::mt19937 Generator;
int ExitStatus = 0;

// The game links no windowing library of its own: the box comes from SDL found at run time,
// where there is a display, and under the replay harness it only goes into the trace.
void ShowSdlErrorBox(const char* text) {
  if (zgl_Trace) zgl_Trace("messagebox", (std::string("Error: ") + text).c_str());
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display || std::getenv("REPLAY_SCRIPT")) return;
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!sdl) return;
  using ShowBox = int (*)(uint32_t, const char*, const char*, void*);
  if (auto show = reinterpret_cast<ShowBox>(dlsym(sdl, "SDL_ShowSimpleMessageBox")))
    show(0x10 /* error icon */, "Error", text, nullptr);
}

// Loads a maze the game goes on in; false when it is not there and `missingKeepsOld` allows
// that (the next campaign maze after the last one), and the old maze stays. Any other maze that
// cannot be built, and a campaign or training maze without pellets, which could never be
// finished, stop the game.
bool LoadMaze(const std::string& path, bool missingKeepsOld) {
  std::string fault = LoadMap(Map, path);
  if (fault == kMapMissing && missingKeepsOld) return false;
  if (path == kMenuMap) MenuHeroMoved = false;
  if (fault.empty() && path != kMenuMap && Map.pelletsTotal == 0)
    fault = "the maze has no pellets, so it could never be finished";
  if (!fault.empty()) StopWithMessage(path + ": " + fault);
  return true;
}

const char* StateName(int32_t state) {
  switch (state) {
    case gsPlay: return "play";
    case gsMenu: return "menu";
    case gsIntermission: return "intermission";
    default: return "unknown";
  }
}

void DumpState(zglStateAdd add, void* context) {
  auto put = [&](const char* key, const std::string& value) { add(context, key, value.c_str()); };
  auto num = [](double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return std::string(buf);
  };
  put("state", StateName(CurrentState));
  put("state_code", std::to_string(CurrentState));
  put("paused", Paused ? (PausedByFocus ? "away" : "key") : "no");
  put("level", std::to_string(Level));
  put("ticks", std::to_string(TickCount));
  put("map_file", Map.fileName);
  put("map_width", std::to_string(Map.width));
  put("map_height", std::to_string(Map.height));
  put("pellets_left", std::to_string(Map.pelletsLeft));
  put("pellets_total", std::to_string(Map.pelletsTotal));
  put("ghosts", std::to_string(Map.ghostCount));
  put("hero_x", num(Player.x));
  put("hero_y", num(Player.y));
  put("hero_heading", std::to_string(Player.heading));
  put("view_angle", std::to_string(Player.viewAngle));
  put("moving", Player.moving ? "1" : "0");
  put("lives", std::to_string(Player.lives));
  put("score", std::to_string(Player.score));
  put("difficulty", std::to_string(Player.difficulty));
  put("power", num(Player.power));
  put("hero_frame", std::to_string(Player.frame));
  put("tutorial_step", std::to_string(TutorialStep));
  put("intermission_timer", std::to_string(IntermissionTimer));
  put("intermission_kind", std::to_string(IntermissionKind));
  put("campaign_won", CampaignWon ? "1" : "0");
  put("menu_hint", CurrentState == gsMenu && !MenuHeroMoved ? "1" : "0");
  put("messages", std::to_string(MessageCount));
  put("music_track", std::to_string(CurrentTrack));
  put("particles", std::to_string(ParticleCount(Particles)));
  for (int i = 1; i <= 6; ++i) {
    const TPortal& p = Portals[i];
    const std::string key = "portal" + std::to_string(i);
    put(key.c_str(), p.open ? num(p.x) + " " + num(p.y) + " " + std::to_string(p.direction)
                            : std::string("closed"));
    put((key + "_glow").c_str(), std::to_string(p.glow));
    put((key + "_cooldown").c_str(), std::to_string(p.cooldown));
  }
  put("shots", std::to_string(ShotCount));
  for (int i = 0; i < ShotCount; ++i)
    put(("shot" + std::to_string(i + 1)).c_str(), num(Shots[i].x) + " " + num(Shots[i].y) + " " +
                                                      std::to_string(Shots[i].heading) + " " +
                                                      std::to_string(Shots[i].portal));
  // Each ghost: "x y state heading scared_time release_delay", or "inactive".
  for (int i = 1; i <= 4; ++i) {
    const TGhost& g = Ghosts[i];
    put(("ghost" + std::to_string(i)).c_str(),
        g.active ? num(g.x) + " " + num(g.y) + " " + std::to_string(g.state) + " " +
                       std::to_string(g.heading) + " " + std::to_string(g.scaredTime) + " " +
                       std::to_string(g.releaseDelay)
                 : std::string("inactive"));
  }
}

zglPSound LoadSound(const std::string& name) {
  return snd_LoadFromFile(("Data/Sound/" + name + ".wav").c_str(), 8);
}

zglPTexture LoadTexture(const char* name, uint32_t key, uint32_t flags, uint16_t fw = 0,
                        uint16_t fh = 0) {
  zglPTexture t = tex_LoadFromFile((std::string("Data/Textures/") + name).c_str(), key, flags);
  if (fw) tex_SetFrameSize(t, fw, fh);
  return t;
}

constexpr uint32_t kLinear = 0x432, kNearest = 0x232;

void DrawLevelView() {
  DrawMaze(Map, 0, Player.x * 16 - 320, Player.y * 16 - 240, float(Player.viewAngle));
}

}  // namespace

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, n - 1)(Generator);
}

void SeedRandom(uint32_t seed) {
  Generator.seed(seed);
}

void PlaySound(zglPSound sound) {
  if (sound) snd_Play(sound, false, 0, 0, 0);
}

bool PairOpen(int32_t portal) {
  if (portal < 1 || portal > 6) return false;
  const TPortal& p = Portals[portal];
  return p.open && p.partner >= 1 && p.partner <= 6 && Portals[p.partner].open;
}

void ResetPortalTable() {
  static constexpr int32_t kColours[7] = {0,        0xFF9400, 0x006AFF, 0x18CE00,
                                          0x18CE00, 0x18CE00, 0x18CE00};
  static constexpr int32_t kPartners[7] = {0, 2, 1, 4, 3, 6, 5};
  for (int i = 1; i <= 6; ++i) {
    Portals[i] = TPortal{};
    Portals[i].colour = kColours[i];
    Portals[i].partner = kPartners[i];
    Portals[i].open = i >= 3;
  }
}

void GameLoad() {
  SeedRandom(zgl_Seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count())));
  LoadGuiSkin("Data/GUI");
  CurrentState = gsMenu;
  LoadMusic();
  for (int i = 1; i <= 6; ++i) txViews[i] = tex_CreateZero(128, 128, 0, kLinear);
  txZeroMask = LoadTexture("txZeroMask.tga", TEX_NO_COLORKEY, kLinear);
  for (int i = 1; i <= 6; ++i) rtViews[i] = rtarget_Add(txViews[i], 0);
  Level = 1;
  LoadMaze(kMenuMap, false);
  PlayRandomMusic();
  Player.score = 0;
  Player.lives = 5;

  sndPortalFly = LoadSound("portalfly");
  sndNewMsg = LoadSound("newmsg");
  sndShoot[1] = LoadSound("portalgun_shoot1");
  sndShoot[2] = LoadSound("portalgun_shoot2");
  sndPreMenu = LoadSound("premenu");
  sndWk = LoadSound("wk");
  sndEnergizer = LoadSound("energizer");
  for (int n = 1; n <= 2; ++n) sndPortalExit[n] = LoadSound("portalexit" + std::to_string(n));
  for (int n = 1; n <= 3; ++n) sndPortalOpen[n] = LoadSound("portalopen" + std::to_string(n));

  txWeapon = LoadTexture("txWeapon.tga", 0x000001, kLinear);
  txPortalEnd = LoadTexture("txPortalEnd.tga", 0x000001, kLinear);
  txEat = LoadTexture("txEat.tga", 0x000001, kLinear, 16, 16);
  txGobbler = LoadTexture("txGobbler.tga", 0, kNearest, 16, 16);
  txWalls = LoadTexture("txWalls.tga", 0, kNearest, 16, 16);
  txGhost = LoadTexture("txGhost.tga", 0, kNearest, 16, 16);
  txGhostScared = LoadTexture("txGhostScared.tga", 0, kNearest, 16, 16);
  txGhostEaten = LoadTexture("txGhostEaten.tga", 0, kNearest, 16, 16);
  txSleepWalls = LoadTexture("txSleepWalls.tga", 0, kNearest, 16, 16);
  txBadWalls = LoadTexture("txBadWalls.tga", 0, kNearest, 16, 16);
  txPortals = LoadTexture("txPortals.tga", 0x000001, kNearest, 16, 32);

  InitParticleEngine(Particles);
  LoadEffectScript(Particles, "Data\\Effects\\index.ini");
  for (int i = 1; i <= 6; ++i) {
    const std::string digit = std::to_string(i <= 2 ? i : 3);
    AddToEffectSet(Particles, Portals[i].flySet, "PortalFly" + digit);
    AddToEffectSet(Particles, Portals[i].touchSet, "PortalTouch" + digit + "|16");
    AddToEffectSet(Particles, Portals[i].staySet, "PortalStay" + digit);
  }
  AddToEffectSet(Particles, ScoreSets[0], "plus10");
  AddToEffectSet(Particles, ScoreSets[1], "plus100");
  AddToEffectSet(Particles, ScoreSets[2], "plus500");
}

void GameUpdate(double elapsed) {
  mouse_ClearState();
  if (UpdatePause()) {
    // Time does not pass while paused; Esc still ends the game where it would in play.
    if (CurrentState != gsIntermission && key_Press(K_ESCAPE)) zgl_Exit();
    return;
  }
  TickAccumulator = float(double(TickAccumulator) + elapsed);
  while (TickAccumulator >= 1) {
    TickAccumulator -= 1;
    ++TickCount;
    if (CurrentState == gsIntermission)
      IntermissionTick();
    else
      PlayTick();
  }
  UpdateParticles(Particles, elapsed);
}

void IntermissionTick() {
  if (TickCount % 64 == 0) {
    ++IntermissionFrame;
    if (IntermissionFrame >= 5) IntermissionFrame = 1;
  }
  ++IntermissionTimer;
  if (IntermissionTimer < IntermissionDuration()) return;
  // Esc is not looked at during the chase picture, and the engine keeps a press until it is
  // cleared: one made while the picture was shown must not end the game once play begins.
  key_ClearState();
  if (Player.lives > 0 && !CampaignWon) {
    CurrentState = gsPlay;
  } else {
    // The game is over, lost or won: a fresh one starts in the menu.
    CampaignWon = false;
    Level = 1;
    LoadMaze(kMenuMap, false);
    Player.score = 0;
    Player.lives = 5;
    CurrentState = gsMenu;
  }
  PlayRandomMusic();
}

int32_t IntermissionDuration() {
  if (CampaignWon) return CampaignWonDuration;
  return IntermissionDurations[IntermissionKind == 1 ? 1 : 0];
}

std::string CampaignWonText(int32_t score) {
  return ToCp1251(desktop::Tr("Победа! Все лаборатории пройдены. Счёт: ")) + std::to_string(score);
}

void PlayTick() {
  UpdatePlayer(Player);
  if (CurrentState == gsMenu && Player.moving) MenuHeroMoved = true;
  for (int i = 1; i <= 4; ++i)
    if (Ghosts[i].active) UpdateGhost(Ghosts[i]);
  UpdateShots();
  UpdatePortals();
  UpdateMessages();
  if (key_Press(K_ESCAPE)) zgl_Exit();
}

void GameDraw() {
  mouse_ClearState();
  switch (CurrentState) {
    case gsPlay:
      DrawLevelView();
      DrawMessagesAndHud();
      break;
    case gsMenu:
      DrawLevelView();
      DrawMenuLabels();
      break;
    case gsIntermission: DrawChasePicture(); break;
    default: break;
  }
  DrawPauseOverlay();
  DrawGuiCursor();
}

namespace {
// Set when the command line chose this run's mode: it is not kept unless the player leaves the
// game in the other one (Alt+Enter).
bool LineChoseMode = false;
bool LineFullScreen = false;
}  // namespace

void GameExit() {
  if (LineChoseMode && scr_IsFullScreen() == LineFullScreen) return;
  SaveScreenSettings();
}

void SaveScreenSettings() {
  TScreenSettings s;
  s.fullScreen = scr_IsFullScreen();
  wnd_GetSize(&s.windowWidth, &s.windowHeight);
  WriteScreenSettings(SettingsPath(), s);
}

void StopWithMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  (ShowErrorBox ? ShowErrorBox : ShowSdlErrorBox)(text.c_str());
  ExitStatus = 1;
  zgl_Exit();
}

void StartIntermission() {
  IntermissionTimer = 0;
  IntermissionKind = Random(2);
  CurrentState = gsIntermission;
  PlaySound(sndPreMenu);
}

// The maze a game from the difficulty exits starts in: the first, or under the replay harness
// REPLAY_START_LEVEL, so a long unattended run reaches the later mazes too.
static int32_t FirstLevel() {
  const char* level = std::getenv("REPLAY_START_LEVEL");
  if (!std::getenv("REPLAY_SCRIPT") || !level) return 1;
  return std::clamp(int32_t(std::atoi(level)), 1, 6);
}

void EnterFromMenu(TPlayer& player) {
  StopMusic();
  if (player.x < 8) {
    // Training needs a difficulty for the ghosts' speed too: a player who has not chosen one
    // trains on the easiest.
    if (player.difficulty < 1 || player.difficulty > 3) player.difficulty = 1;
    // Loaded here, where the chase picture follows, rather than when the first line is heard.
    if (!VoiceLinesLoaded) LoadVoiceLines();
    Level = 0;
    LoadMaze("Data/Maps/demo.bmp", false);
  } else {
    // Exits at rows 2, 4 and 6 give 1, 2 and 3; an exit elsewhere gives the nearest of them.
    player.difficulty = std::clamp(RoundI(player.y / 2), 1, 3);
    Level = FirstLevel();
    LoadMaze("Data/Maps/" + std::to_string(Level) + ".bmp", false);
  }
  StartIntermission();
}

void CompleteLevel() {
  StopMusic();
  if (Level == 0) {
    Level = 1;
    LoadMaze(kMenuMap, false);
    CurrentState = gsMenu;
  } else if (LoadMaze("Data/Maps/" + std::to_string(Level + 1) + ".bmp", true)) {
    ++Level;
    StartIntermission();
  } else {
    // No maze follows the last one: the campaign is won.
    WinCampaign();
  }
}

void WinCampaign() {
  CampaignWon = true;
  StartIntermission();
}

int GameMain(const desktop::WindowChoice& window) {
  // Every rounding of a coordinate or an angle is to the nearest, ties to even.
  std::fesetround(FE_TONEAREST);
  ResetPortalTable();
  // The engine and every data file lie beside the program; a desktop menu or a file manager
  // starts it from some other folder.
  const std::string home = desktop::ExecutableDir();
  // Files named relative to the folder the program was started from keep pointing there.
  if (char cwd[4096]; getcwd(cwd, sizeof cwd)) {
    for (const char* var : {"REPLAY_SCRIPT", "REPLAY_OUT"}) {
      const char* value = std::getenv(var);
      if (value && *value && *value != '/')
        setenv(var, (std::string(cwd) + "/" + value).c_str(), 1);
    }
  }
  if (!home.empty() && chdir(home.c_str()) != 0)
    std::fprintf(stderr, "%s: cannot enter the game's folder\n", home.c_str());
  const std::string engine = (home.empty() ? "" : home + "/") + kEngineLibrary;
  std::string reason;
  if (!zglLoad(engine, &reason)) {
    zglReportMissing(reason);
    return 1;
  }
  zgl_Reg(SYS_LOAD, reinterpret_cast<void*>(&GameLoad));
  zgl_Reg(SYS_DRAW, reinterpret_cast<void*>(&GameDraw));
  zgl_Reg(SYS_UPDATE, reinterpret_cast<void*>(&GameUpdate));
  zgl_Reg(SYS_EXIT, reinterpret_cast<void*>(&GameExit));
  zgl_SetStateHook(&DumpState);
  wnd_SetCaption("Gobbler Portal");
  wnd_ShowCursor(false);
  TScreenSettings screen = ReadScreenSettings(SettingsPath());
  // The player's language: the settings' Language= line, else the desktop's locale.
  std::string languageError;
  if (!desktop::UseLanguage(desktop::ChooseLanguage(screen.language), "gobblegate",
                            (home.empty() ? std::string() : home + "/") + "locale", languageError))
    std::fprintf(stderr, "gobblegate: %s; the game speaks Russian\n", languageError.c_str());
  TranslateShownTexts();
  if (window.mode != desktop::WindowChoice::Mode::kRemembered) {
    LineChoseMode = true;
    LineFullScreen = screen.fullScreen = window.mode == desktop::WindowChoice::Mode::kFullScreen;
    if (window.width > 0) {
      screen.windowWidth = window.width;
      screen.windowHeight = window.height;
    }
  }
  scr_SetOptions(640, 480, 0, screen.fullScreen, true);
  wnd_SetSize(uint16_t(screen.windowWidth), uint16_t(screen.windowHeight));
  zgl_Init(0, 0);
  return ExitStatus;
}

}  // namespace gg
