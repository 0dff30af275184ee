#include "u_player.h"

#include <cmath>

#include "u_game.h"
#include "u_messages.h"
#include "u_music.h"

namespace gg {

namespace {

constexpr float kCentreTolerance = 0.008f;
constexpr float kPortalExitStep = 0.016f;
// Eating stops adding power at 0.1. Ten pellets of 0.01 add up to a hair under 0.1 in single
// precision, so the cap allows for that: the tenth pellet reaches it and the eleventh adds nothing.
constexpr float kPowerCap = 0.1f - 1e-5f;

struct SteeringKey {
  uint8_t key, alternative;
  int32_t screenHeading;
};
// Looked at in this order; when several held keys lead somewhere, the last one wins.
constexpr SteeringKey kSteering[] = {
    {K_W, K_UP, 90}, {K_S, K_DOWN, 270}, {K_A, K_LEFT, 0}, {K_D, K_RIGHT, 180}};

void TravelThroughPortal(TPlayer& player, const TPortal& from, const TPortal& to) {
  player.x = to.x;
  player.y = to.y;
  player.heading = to.direction + 180;
  player.x -= m_Cos(player.heading) * kPortalExitStep;
  player.y -= m_Sin(player.heading) * kPortalExitStep;
  // Turn the view by as much as the heading turned, so the hero keeps his direction on screen.
  const int32_t turn = to.direction - from.direction;
  player.viewAngle += turn;
  if (turn % 180 == 0) player.viewAngle += 180;
  while (player.viewAngle < 0) player.viewAngle += 360;
  while (player.viewAngle > 360) player.viewAngle -= 360;
  PlaySound(sndPortalExit[1 + Random(2)]);
}

}  // namespace

void InitPlayer(TPlayer& player, int32_t column, int32_t row) {
  player.x = float(column);
  player.y = float(row);
  player.moving = false;
  player.heading = 0;
  player.viewAngle = 0;
  player.power = 0;
}

void AddScore(TPlayer& player, int32_t points) {
  player.score += points;
}

void UpdatePlayer(TPlayer& player) {
  TMap& map = Map;

  // Out through a tunnel at the edge. A hero who stopped at the centre of a cell next to the edge
  // may stand a hair outside it (walking sums up small steps): that is still the cell, not the
  // tunnel.
  if (player.moving) {
    if (player.x < 1 - kCentreTolerance) player.x = float(map.width - 2);
    if (player.y < 1 - kCentreTolerance) player.y = float(map.height - 2);
    if (player.x > map.width - 2 + kCentreTolerance) player.x = 2;
    if (player.y > map.height - 2 + kCentreTolerance) player.y = 2;
  }

  if (MusicPlaying() && player.power > 0) {
    player.power -= 0.00002f;
    SetMusicSpeed(1 + 0.04f * float(RoundI(25 * player.power)));
  }

  if (IsAtCellCentre(map, player.x, player.y)) {
    for (const SteeringKey& k : kSteering) {
      if (!key_Down(k.key) && !key_Down(k.alternative)) continue;
      const int32_t heading = k.screenHeading - player.viewAngle;
      if (IsPassable(map, heading, true, player.x - m_Cos(heading) * kSteerLookAhead,
                     player.y - m_Sin(heading) * kSteerLookAhead)) {
        player.moving = true;
        player.heading = heading;
      }
    }
  }

  FireShot(player);

  if (!player.moving) return;

  if (TickCount % 64 == 0) {
    ++player.frame;
    if (player.frame >= 5) player.frame = 1;
  }

  for (int i = 1; i <= 6; ++i) {
    const TPortal& portal = Portals[i];
    if (!PairOpen(i)) continue;
    if (std::fabs(portal.x - player.x) >= kCentreTolerance ||
        std::fabs(portal.y - player.y) >= kCentreTolerance ||
        !IsAtCellCentre(map, player.x, player.y))
      continue;
    if (CurrentState == gsMenu) {
      // The menu's exits lead to another maze; the hero starts there afresh.
      EnterFromMenu(player);
      return;
    }
    TravelThroughPortal(player, portal, Portals[portal.partner]);
  }

  player.x -= m_Cos(player.heading) * kHeroSpeed;
  player.y -= m_Sin(player.heading) * kHeroSpeed;

  if (IsAtCellCentre(map, player.x, player.y) &&
      !IsPassable(map, player.heading, true, player.x - m_Cos(player.heading) * kStopLookAhead,
                  player.y - m_Sin(player.heading) * kStopLookAhead))
    player.moving = false;

  if (!IsAtCellCentre(map, player.x, player.y)) return;
  TCell* cell = CellAt(map, RoundI(player.x), RoundI(player.y));
  if (!cell) return;
  const float effectX = player.x * 16, effectY = player.y * 16;
  const float effectAngle = float(-player.viewAngle - 90);  // score pops rise up the screen
  switch (cell->kind) {
    case ckPellet:
      // The cell is cleared first: finishing the level may load another maze in its place.
      cell->kind = ckFloor;
      --map.pelletsLeft;
      if (player.power < kPowerCap) player.power += 0.01f;
      EmitEffectSet(Particles, ScoreSets[0], effectX, effectY, effectAngle);
      PlaySound(sndWk);
      AddScore(player, 10);
      if (map.pelletsLeft == 0) CompleteLevel();
      break;
    case ckTutorial:
      cell->kind = ckFloor;
      ShowNextTutorialLine();
      break;
    case ckEnergizer:
      cell->kind = ckFloor;
      if (player.power < kPowerCap) player.power += 0.08f;
      EmitEffectSet(Particles, ScoreSets[1], effectX, effectY, effectAngle);
      AddScore(player, 100);
      PlaySound(sndEnergizer);
      for (int i = 1; i <= 4; ++i)
        if (Ghosts[i].active) ScareGhost(Ghosts[i], kScaredTicks);
      break;
    default: break;
  }
}

void DrawHeroAndGun(TPlayer& player) {
  asprite2d_Draw(txGobbler, (player.x - 0.5f) * 16, (player.y - 0.5f) * 16, 16, 16,
                 float(player.heading), uint16_t(player.frame), 255, FX_BLEND);
  const float aim = m_Angle(320, 240, float(mouse_X()), float(mouse_Y())) - float(player.viewAngle);
  ssprite2d_Draw(txWeapon, (player.x - 1) * 16, (player.y - 1) * 16, 32, 32, aim, 255, FX_BLEND);
}

}  // namespace gg
