// The game's spine: the engine callbacks, the 1 ms logic tick, the states and the game-wide
// variables.
#pragma once

#include <cstdint>
#include <string>

#include "command_line.h"
#include "u_ghost.h"
#include "u_map.h"
#include "u_particles.h"
#include "u_player.h"
#include "zglHeader.h"

namespace gg {

enum TGameState : int32_t { gsPlay = 0, gsMenu = 1, gsIntermission = 2 };

struct TPortal {
  int32_t colour = 0;
  int32_t partner = 0;
  bool open = false;
  float x = 0, y = 0;
  int32_t direction = 0;
  int32_t cooldown = 0;
  uint8_t glow = 0;
  TEffectSet flySet, touchSet, staySet;
};

struct TShot {
  float x = 0, y = 0;
  int32_t heading = 0;
  int32_t portal = 0;
};

inline constexpr int32_t kMaxShots = 64;

extern int32_t CurrentState;
extern float TickAccumulator;
extern int32_t TickCount;
extern int32_t Level;
extern int32_t IntermissionTimer;
extern int32_t IntermissionKind;
extern int32_t IntermissionFrame;
// Set when the last campaign maze is finished: the chase picture that follows shows the final
// score and leads back to the menu.
extern bool CampaignWon;
// Whether the hero has moved since the menu maze was loaded: until then the menu shows the
// game's name and how to choose.
extern bool MenuHeroMoved;

extern TMap Map;
extern TPlayer Player;
extern TGhost Ghosts[5];    // 1..4
extern TPortal Portals[7];  // 1..6
extern TShot Shots[kMaxShots];
extern int32_t ShotCount;
extern TParticleEngine Particles;
extern TEffectSet ScoreSets[3];  // 10, 100 and 500 points

extern zglPTexture txZeroMask, txWeapon, txPortalEnd, txEat, txGobbler, txWalls, txGhost,
    txGhostScared, txGhostEaten, txSleepWalls, txBadWalls, txPortals;
// The view through each portal, 1..6, has a target of its own: drawing the second view of a
// frame into the texture the first was shown from would make the renderer finish the frame so
// far and wait for it first.
extern zglPTexture txViews[7];
extern zglPRenderTarget rtViews[7];
extern zglPSound sndPortalFly, sndNewMsg, sndShoot[3], sndPreMenu, sndWk, sndEnergizer,
    sndPortalExit[3], sndPortalOpen[4];

// random(n): 0..n - 1, uniform.
int32_t Random(int32_t n);
void SeedRandom(uint32_t seed);
void PlaySound(zglPSound sound);

// Both portals of a pair are open.
bool PairOpen(int32_t portal);
// The portal table as a new maze finds it: the gun's pair closed, the fixed pairs numbered.
void ResetPortalTable();

void GameLoad();
void GameUpdate(double elapsed);
void GameDraw();
void GameExit();
// Remembers full screen or window, and the window's size, for the next start.
void SaveScreenSettings();
void IntermissionTick();
// How long the chase picture now shown lasts, in ticks.
int32_t IntermissionDuration();
// The line that says the campaign is won, with the final score (Windows-1251).
std::string CampaignWonText(int32_t score);
void PlayTick();
void UpdateShots();
void UpdatePortals();

// Transitions between the states.
void StartIntermission();
void EnterFromMenu(TPlayer& player);
void CompleteLevel();
void WinCampaign();

// The program: loads the engine, sets it up and runs its loop, starting in the window the command
// line chose for this run. Returns the exit code.
int GameMain(const desktop::WindowChoice& window = {});

// A maze the game needs cannot be built: says so in an error box naming the file and the
// fault, and ends the game with a failure status. Tests replace the box.
void StopWithMessage(const std::string& text);
extern void (*ShowErrorBox)(const char* text);

}  // namespace gg
