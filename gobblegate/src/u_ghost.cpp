#include "u_ghost.h"

#include <algorithm>
#include <cmath>

#include "u_const.h"
#include "u_game.h"
#include "u_music.h"

namespace gg {

int32_t RoutedGhost = 0;

namespace {

constexpr float kScaredFlickerBelow = 8000.0f / 6;

float StepLength(int32_t state) {
  switch (state) {
    case gstEaten: return kGhostStepEaten;
    case gstScared: return kGhostStepScared;
    default: return kGhostStepNormal;
  }
}

// The hero is caught: a life is lost and everyone starts again from home after a chase picture.
void CatchHero() {
  StopMusic();
  if (Player.lives > 0) --Player.lives;
  ResetActors(Map);
  StartIntermission();
}

// The ghost stands where a pair's portal is: it comes out of the partner, one step onto the
// floor in front of it as its target.
void PassPortals(TGhost& ghost, float r, float s) {
  for (int32_t i = 1; i <= 6; ++i) {
    if (!PairOpen(i)) continue;
    const TPortal& p = Portals[i];
    if (std::fabs(p.x - ghost.x) >= r || std::fabs(p.y - ghost.y) >= r ||
        !IsAtCellCentre(Map, ghost.x, ghost.y))
      continue;
    const TPortal& q = Portals[p.partner];
    ghost.x = q.x;
    ghost.y = q.y;
    ghost.heading = q.direction;
    ghost.targetX = q.x + m_Cos(q.direction);
    ghost.targetY = q.y + m_Sin(q.direction);
    // Set back into the partner's wall cell, so the same portal does not take it again.
    ghost.x -= m_Cos(ghost.heading) * 0.016f * s;
    ghost.y -= m_Sin(ghost.heading) * 0.016f * s;
  }
}

void SearchPath(TGhost& ghost, float goalX, float goalY) {
  FindPath(ghost.path, RoundI(ghost.x), RoundI(ghost.y), RoundI(goalX), RoundI(goalY),
           GhostStepCost);
  if (ghost.path.count <= 1) ghost.pathDelay = kGhostPathWait;
}

}  // namespace

float GhostSpeed() {
  // Training may be entered before a difficulty is chosen: the easiest speed serves then.
  return GhostSpeeds[std::clamp(Player.difficulty, 0, 3)];
}

void InitGhost(TGhost& ghost, uint8_t number, int32_t column, int32_t row) {
  ghost.x = ghost.targetX = ghost.homeX = float(column);
  ghost.y = ghost.targetY = ghost.homeY = float(row);
  ghost.active = true;
  ghost.frame = 1;
  ghost.number = number;
  ghost.state = gstNormal;
}

void UpdateGhost(TGhost& ghost) {
  // A ghost that caught the hero earlier in this tick has ended play until the chase picture
  // is over: everyone stands at home again, and the ghosts after it in the table leave this
  // tick out rather than start their walk (or count down their release) from the reset. The
  // reset puts every home at least a cell from the hero's start, so a second catch in the same
  // tick could not happen anyway; skipping only keeps the picture's start exactly the reset.
  if (CurrentState == gsIntermission) return;
  const float s = GhostSpeed();
  const float r = 0.008f * s;

  if (TickCount % 64 == 0) {
    if (++ghost.frame >= 5) ghost.frame = 1;
    ghost.heading = RoundI(m_Angle(ghost.targetX, ghost.targetY, ghost.x, ghost.y));
    NormalizeAngle(ghost.heading);
  }

  if (ghost.releaseDelay > 0) {
    --ghost.releaseDelay;
    return;
  }

  if (m_Distance(ghost.x, ghost.y, Player.x, Player.y) < 0.5f) {
    if (ghost.state == gstNormal) {
      CatchHero();
      return;
    }
    if (ghost.state == gstScared) {
      EmitEffectSet(Particles, ScoreSets[2], ghost.x * 16, ghost.y * 16,
                    float(-Player.viewAngle - 90));
      AddScore(Player, kGhostPoints);
      PlaySound(sndEnergizer);
      ghost.state = gstEaten;
    }
  }

  if (ghost.scaredTime > 0) --ghost.scaredTime;

  if (m_Distance(ghost.x, ghost.y, ghost.targetX, ghost.targetY) > r) {
    const float step = StepLength(ghost.state) * s;
    ghost.x += m_Cos(ghost.heading) * step;
    ghost.y += m_Sin(ghost.heading) * step;
    return;
  }

  PassPortals(ghost, r, s);
  RoutedGhost = ghost.number;

  if (ghost.pathDelay > 0) {
    --ghost.pathDelay;
    return;
  }

  if (ghost.state == gstNormal) {
    if (m_Distance(ghost.x, ghost.y, Player.x, Player.y) >= 0.1f)
      SearchPath(ghost, Player.x, Player.y);
  } else {
    if (m_Distance(ghost.x, ghost.y, ghost.homeX, ghost.homeY) < 0.1f) {
      if (ghost.state == gstEaten) ghost.state = gstNormal;
    } else {
      SearchPath(ghost, ghost.homeX, ghost.homeY);
    }
    if (ghost.state == gstScared && ghost.scaredTime <= 0) ghost.state = gstNormal;
  }

  if (ghost.path.count > 1) {
    ghost.targetX = float(ghost.path.path[1].column);
    ghost.targetY = float(ghost.path.path[1].row);
  }
}

int32_t GhostStepCost(int32_t column, int32_t row, int32_t direction) {
  if (direction % 2 != 0) return -1;
  static constexpr int32_t kHeroHeading[4] = {90, 180, 270, 0};
  if (!IsPassable(Map, kHeroHeading[direction / 2], false, float(column), float(row))) return -1;
  if (RoutedGhost >= 1 && RoutedGhost <= 4 && Ghosts[RoutedGhost].state == gstNormal) {
    for (int32_t i = 1; i <= 4; ++i) {
      if (i == RoutedGhost) continue;
      if (RoundI(Ghosts[i].targetX) == column && RoundI(Ghosts[i].targetY) == row) return 10;
    }
  }
  return 1;
}

void DrawGhost(TGhost& ghost) {
  zglPTexture texture = txGhost;
  uint32_t tint = GhostColours[ghost.number <= 4 ? ghost.number : 0];
  if (ghost.state == gstEaten) {
    texture = txGhostEaten;
    tint = 0xFFFFFF;
  } else if (ghost.state == gstScared) {
    texture = txGhostScared;
    tint = 0xFFFFFF;
    // Grey flicker before the fright wears off.
    if (float(ghost.scaredTime) < kScaredFlickerBelow && TickCount % 4 == 0)
      pr2d_Circle(ghost.x * 16, ghost.y * 16, 11, 0x999999, 128, 32, PR2D_FILL);
  }
  const float x = (ghost.x - 0.5f) * 16, y = (ghost.y - 0.5f) * 16;
  const float upright = float(-Player.viewAngle);
  fx2d_SetColor(tint);
  asprite2d_Draw(texture, x, y, 16, 16, upright, uint16_t(ghost.frame), 255, FX_BLEND | FX_COLOR);
  fx2d_SetColor(0xFFFFFF);
  int32_t e = ghost.heading + Player.viewAngle + 45;
  NormalizeAngle(e);
  asprite2d_Draw(texture, x, y, 16, 16, upright, uint16_t(5 + e / 90), 255, FX_BLEND);
}

void ScareGhost(TGhost& ghost, int32_t ticks) {
  ghost.state = gstScared;
  ghost.scaredTime = ticks;
}

}  // namespace gg
