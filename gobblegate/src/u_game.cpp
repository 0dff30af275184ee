#include "u_game.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "u_const.h"
#include "u_gui.h"
#include "u_messages.h"
#include "u_music.h"

namespace gg {

int32_t CurrentState = 0;
float TickAccumulator = 0;
int32_t TickCount = 0;
int32_t Level = 0;
int32_t IntermissionTimer = 0;
int32_t IntermissionKind = 0;
int32_t IntermissionFrame = 0;

TMap Map;
TPlayer Player;
TGhost Ghosts[5];
TPortal Portals[7];
TShot Shots[kMaxShots];
int32_t ShotCount = 0;
TParticleEngine Particles;
TEffectSet ScoreSets[3];

zglPTexture txZeroMask, txWeapon, txPortalEnd, txEat, txGobbler, txWalls, txGhost, txGhostScared,
    txGhostEaten, txSleepWalls, txBadWalls, txPortals, txView;
zglPRenderTarget rtView;
zglPSound sndPortalFly, sndNewMsg, sndShoot[3], sndPreMenu, sndWk, sndEnergizer, sndPortalExit[3],
    sndPortalOpen[4];

namespace {

std::mt19937 Generator;

const char* kMenuMap = "Data/Maps/menu.bmp";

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
  LoadVoiceLines();
  txView = tex_CreateZero(128, 128, 0, kLinear);
  txZeroMask = LoadTexture("txZeroMask.tga", TEX_NO_COLORKEY, kLinear);
  rtView = rtarget_Add(txView, 0);
  Level = 1;
  LoadMap(Map, kMenuMap);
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
  const int32_t kind = IntermissionKind == 1 ? 1 : 0;
  if (IntermissionTimer < IntermissionDurations[kind]) return;
  if (Player.lives > 0) {
    CurrentState = gsPlay;
  } else {
    Level = 1;
    LoadMap(Map, kMenuMap);
    Player.score = 0;
    Player.lives = 5;
    CurrentState = gsMenu;
  }
  PlayRandomMusic();
}

void PlayTick() {
  UpdatePlayer(Player);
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
  DrawGuiCursor();
}

void GameExit() {}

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
    Level = 0;
    LoadMap(Map, "Data/Maps/demo.bmp");
  } else {
    // Exits at rows 2, 4 and 6 give 1, 2 and 3; an exit elsewhere gives the nearest of them.
    player.difficulty = std::clamp(RoundI(player.y / 2), 1, 3);
    Level = FirstLevel();
    LoadMap(Map, "Data/Maps/" + std::to_string(Level) + ".bmp");
  }
  StartIntermission();
}

void CompleteLevel() {
  StopMusic();
  if (Level == 0) {
    Level = 1;
    LoadMap(Map, kMenuMap);
    CurrentState = gsMenu;
  } else {
    ++Level;
    LoadMap(Map, "Data/Maps/" + std::to_string(Level) + ".bmp");
    StartIntermission();
  }
}

int GameMain() {
  // Every rounding of a coordinate or an angle is to the nearest, ties to even.
  std::fesetround(FE_TONEAREST);
  ResetPortalTable();
  if (!zglLoad()) {
    zglReportMissing();
    return 1;
  }
  zgl_Reg(SYS_LOAD, reinterpret_cast<void*>(&GameLoad));
  zgl_Reg(SYS_DRAW, reinterpret_cast<void*>(&GameDraw));
  zgl_Reg(SYS_UPDATE, reinterpret_cast<void*>(&GameUpdate));
  zgl_Reg(SYS_EXIT, reinterpret_cast<void*>(&GameExit));
  zgl_SetStateHook(&DumpState);
  wnd_SetCaption("Gobbler Portal");
  wnd_ShowCursor(false);
  scr_SetOptions(640, 480, 0, true, true);
  zgl_Init(0, 0);
  return 0;
}

}  // namespace gg
