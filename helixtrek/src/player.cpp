/*
 * Moves the player and handles what the player touches. MovePlayer starts or continues dying,
 * animates the mouth and, while the player is alive, advances through the tubes, turns and checks
 * the exit. UpdateDots and UpdateCapsules compare the player's position with the pickups, and the
 * last delivered capsule opens the exit. The position exists twice, as floats that carry the
 * fractions of a step and as rounded integers used for the cell tests, so in normal movement a
 * snap has to change both.
 */
#include "player.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "level.h"
#include "random.h"
#include "render.h"
#include "resources.h"

namespace helixtrek {

TPlayerState PlayerState;

namespace {

// How a dot trembles: from each state (laid out like the keypad around its home) the string
// of states it may step to next, and the half-pixel offset the state stands for.
struct JitterState {
  const char* next;
  float dx, dy;
};
// Repetition gives the weights: "1111425" stays in state 1 four times in seven and goes to 4, 2 or
// 5 once each. Positive dy is downwards, so state 1 lies lower left.
constexpr JitterState kJitter[10] = {
    {"5", 0, 0},  // never used: states run 1..9
    {"1111425", -0.5f, 0.5f},
    {"2222135", 0, 0.5f},
    {"3333156", 0.5f, 0.5f},
    {"4444175", -0.5f, 0},
    {"555512346789", 0, 0},
    {"6666395", 0.5f, 0},
    {"7777485", -0.5f, -0.5f},
    {"8888759", 0, -0.5f},
    {"9999856", 0.5f, -0.5f},
};

int32_t RoundToNearest(float v) {
  return static_cast<int32_t>(std::nearbyint(v));  // ties to even
}

int32_t SnapToCell(int32_t v) {
  return v / kCellSize * kCellSize;
}

// The latch index of a keypad direction.
int LatchIndex(int32_t direction) {
  switch (direction) {
    case dirUp: return ldUp;
    case dirRight: return ldRight;
    case dirDown: return ldDown;
    default: return ldLeft;
  }
}

bool Held(int32_t direction) {
  return PlayerState.held[LatchIndex(direction)];
}

bool Vertical(int32_t direction) {
  return direction == dirUp || direction == dirDown;
}

int32_t Opposite(int32_t direction) {
  // Opposite keypad digits add up to ten: 8 and 2, 4 and 6.
  return 10 - direction;
}

void Face(int32_t direction) {
  PlayerState.direction = direction;
  PlayerState.angle = DirectionAngle(direction);
}

// A turn across the current way of travel: only near the corner of a cell, where the creature
// is snapped onto the cell's line before it sets off in the new direction.
bool TryTurn(int32_t direction) {
  TPlayerState& p = PlayerState;
  if (!Held(direction) || p.turnCooldown != 0) return false;
  if (!PassableAhead(p.x, p.y, direction, false)) return false;
  if (Vertical(direction)) {
    // 133 % 64 is 5, so x snaps to 128; 135 is 7 past the line and the turn is refused. The float
    // is set along with the integer because Advance rounds it back into x at the end.
    if (p.x % kCellSize > 6) return false;
    p.x = SnapToCell(p.x);
    p.fx = static_cast<float>(p.x);
  } else {
    if (p.y % kCellSize > 6) return false;
    p.y = SnapToCell(p.y);
    p.fy = static_cast<float>(p.y);
  }
  Face(direction);
  // MovePlayer takes one off in this same update, so side turns are refused for the next seven.
  p.turnCooldown = 8;
  return true;
}

// Turning back needs neither alignment nor cooldown.
bool TryReverse() {
  TPlayerState& p = PlayerState;
  const int32_t back = Opposite(p.direction);
  // A one-way tube is entered only in its own direction, so it can bar the way back.
  if (!Held(back) || !PassableAhead(p.x, p.y, back, false)) return false;
  Face(back);
  return true;
}

void Advance() {
  TPlayerState& p = PlayerState;
  const int32_t d = p.direction;
  // The test uses the rounded position, which is renewed from the floats only at the end of the
  // method. A blocked step snaps to the cell's line: moving right at x = 130 with a wall in column
  // 3, (130 + 64) / 64 is 3 and x returns to 128.
  if (PassableAhead(p.x, p.y, d, false)) {
    switch (d) {
      case dirUp: p.fy -= p.speed; break;
      case dirDown: p.fy += p.speed; break;
      case dirLeft: p.fx -= p.speed; break;
      case dirRight: p.fx += p.speed; break;
      default: break;
    }
  } else if (Vertical(d)) {
    p.y = SnapToCell(p.y);
    p.fy = static_cast<float>(p.y);
  } else {
    p.x = SnapToCell(p.x);
    p.fx = static_cast<float>(p.x);
  }
  // The side turns first, in keypad order for each way of travel, then turning back.
  switch (d) {
    case dirUp:
    case dirDown:
      if (!TryTurn(dirRight) && !TryTurn(dirLeft)) TryReverse();
      break;
    case dirLeft:
    case dirRight:
      if (!TryTurn(dirUp) && !TryReverse()) TryTurn(dirDown);
      break;
    default: break;
  }
  p.x = RoundToNearest(p.fx);
  p.y = RoundToNearest(p.fy);
}

// Dying runs by the timer's value. It stays at 300 while the creature moves 8 pixels per axis per
// update, until both distances are 8 or less; a start 136 pixels away takes 16 moves. It then
// drops to 200, counts down to 1 and puts the player back on the entrance.
void DriftHome() {
  TPlayerState& p = PlayerState;
  if (p.dyingTimer == 300) {
    if (std::abs(p.x - EntranceCorner.x) > 8) p.x += p.x < EntranceCorner.x ? 8 : -8;
    if (std::abs(p.y - EntranceCorner.y) > 8) p.y += p.y < EntranceCorner.y ? 8 : -8;
    if (std::abs(p.x - EntranceCorner.x) < 9 && std::abs(p.y - EntranceCorner.y) < 9)
      p.dyingTimer = 200;
  }
  if (p.dyingTimer >= 1 && p.dyingTimer <= 200) {
    --p.dyingTimer;
    if (p.dyingTimer == 1) {
      ResetPlayer(false);
      // ResetPlayer(false) leaves energy alone, so without this refill the next MovePlayer would
      // find it still used up and start dying again.
      p.energy = 200;
      p.dyingTimer = 0;
    }
  }
}

void StepMouth() {
  TPlayerState& p = PlayerState;
  if (p.mouthTimer > 0) --p.mouthTimer;
  if (p.mouthTimer != 0) return;
  p.mouthTimer = 5;
  ++p.mouthPosition;
  p.auraFrame = Random(5);
  p.auraAngle = Random(360);
  if (p.mouthPosition >= 6) {
    p.mouthPosition = 0;
    PlaySfx(sndOral);
  }
  p.mouthTexture = static_cast<uint8_t>(txMouth + p.mouthCycle[p.mouthPosition]);
}

void ReachExit() {
  TPlayerState& p = PlayerState;
  if (std::abs(p.x + 32 - ExitCentre.x) >= 16 || std::abs(p.y + 32 - ExitCentre.y) >= 16) return;
  if (GameState != gsPlay) return;
  ++p.levelNumber;
  BuildLevel(p.levelNumber);
  ResetPlayer(false);
  // ResetPlayer(false) does not touch the delivered count, and UpdateCapsules compares it for
  // equality with the new level's count, so it has to start at 0.
  p.capsulesDelivered = 0;
}

void OpenExit() {
  const int32_t c = ExitCentre.x / kCellSize, r = ExitCentre.y / kCellSize;
  if (Grid.Inside(c, r)) Grid.At(c, r).cls = clTube;
}

}  // namespace

// x and y are the top-left pixel of a mover one cell wide, so up and left look one pixel out, and
// right and down look 64 pixels on: from x = 128, left tests column 1 and right column 3. A
// one-way tube lets in its own digit; a fleeing mover passes one-way and closed cells but not
// walls.
bool PassableAhead(int32_t x, int32_t y, int32_t direction, bool fleeing) {
  switch (direction) {
    case dirUp: --y; break;
    case dirRight: x += kCellSize; break;
    case dirDown: y += kCellSize; break;
    case dirLeft: --x; break;
    default: return false;
  }
  const uint8_t cls = CellAt(x, y).cls;
  if (cls == clTube || cls == direction) return true;
  return fleeing && (cls == 2 || cls == clClosed || cls == 4 || cls == 6 || cls == 8);
}

Cell CellAt(int32_t x, int32_t y) {
  // Division toward zero: the pixel just left of column 0 still counts as column 0.
  return NeighbourCell(x / kCellSize, y / kCellSize, 0, dirNone);
}

// Place and heading come from the entrance globals, so these must be set for the current level
// first. Energy and delivered capsules survive unless a new game starts.
void ResetPlayer(bool newGame) {
  TPlayerState& p = PlayerState;
  p.x = EntranceCorner.x;
  p.y = EntranceCorner.y;
  p.fx = static_cast<float>(p.x);
  p.fy = static_cast<float>(p.y);
  p.turnCooldown = 0;
  p.hurtTint = 0;
  p.dyingTimer = 0;
  p.direction = EntranceDirection;
  p.angle = EntranceAngle;
  p.speed = 1.5f;
  p.powerTimer = 0;
  if (newGame) {
    p.capsulesDelivered = 0;
    p.pickupRadius = 8;
    p.energy = 200;
    p.maxEnergy = 2000;
    p.levelNumber = 0;
  }
}

void MovePlayer() {
  TPlayerState& p = PlayerState;
  if (p.energy <= 0 && p.dyingTimer == 0) {
    p.dyingTimer = 300;
    PlaySfx(sndEnemyD);
  }
  p.shellSpin += p.speed;
  if (p.shellSpin > 360) p.shellSpin -= 360;
  if (p.powerTimer > 0) --p.powerTimer;
  if (p.powerTimer == 300 || p.powerTimer == 200 || p.powerTimer == 100) PlaySfx(sndBonusEnd);
  if (p.powerTimer == 1) PlaySfx(sndBonusEnd1);
  DriftHome();
  StepMouth();
  if (p.dyingTimer == 0) {
    Advance();
    ReachExit();
  }
  if (p.turnCooldown > 0) --p.turnCooldown;
}

void UpdateDots() {
  TPlayerState& p = PlayerState;
  const TViewWindow& v = ViewWindow;
  // The window shows 16 columns and 12 rows, plus one more when it starts inside a cell. Dots
  // elsewhere neither tremble nor get eaten.
  for (int32_t c = v.firstColumn; c <= v.firstColumn + 16; ++c) {
    for (int32_t r = v.firstRow; r <= v.firstRow + 12; ++r) {
      if (!Grid.Inside(c, r)) continue;
      Cell& cell = Grid.At(c, r);
      if (cell.kind != kdDots && cell.kind != kdCapsule) continue;
      for (Dot& dot : cell.dots) {
        if (!dot.active) continue;
        const float dx = static_cast<float>(p.x + 31) - (kCellSize * c + dot.homeX);
        const float dy = static_cast<float>(p.y + 31) - (kCellSize * r + dot.homeY);
        if (std::fabs(dx) < p.pickupRadius && std::fabs(dy) < p.pickupRadius &&
            p.energy < p.maxEnergy && p.dyingTimer == 0) {
          dot.active = false;
          ++p.energy;
          if (p.energy == p.maxEnergy) PlaySfx(sndEnergy);
          continue;
        }
        if (dot.jitterTimer < 1) {
          dot.jitterTimer = 6 + Random(25);
          const uint8_t state = dot.jitterState >= 1 && dot.jitterState <= 9 ? dot.jitterState : 5;
          const char* next = kJitter[state].next;
          const int32_t length = static_cast<int32_t>(std::strlen(next));
          dot.jitterState = static_cast<uint8_t>(next[Random(length)] - '0');
          dot.shownX = dot.homeX + kJitter[dot.jitterState].dx;
          dot.shownY = dot.homeY + kJitter[dot.jitterState].dy;
        } else {
          --dot.jitterTimer;
        }
      }
    }
  }
}

void UpdateCapsules() {
  TPlayerState& p = PlayerState;
  for (Capsule& capsule : Capsules) {
    capsule.angle += capsule.spin;
    if (capsule.angle > 360) capsule.angle -= 360;
    if (capsule.angle < 0) capsule.angle += 360;
    if (std::abs(p.x - capsule.x + 31) < p.pickupRadius &&
        std::abs(p.y - capsule.y + 31) < p.pickupRadius && capsule.vy == 0 && p.dyingTimer == 0) {
      PlaySfx(sndMut);
      // From here on the capsule flies in screen pixels, to its slot in the HUD's capsule row.
      capsule.x -= ViewWindow.left;
      capsule.y -= ViewWindow.top;
      capsule.fx = static_cast<float>(capsule.x);
      capsule.fy = static_cast<float>(capsule.y);
      capsule.spin = 5;
      // The speeds cover the distance in 40 updates: 200 pixels to the slot gives 5 per update.
      // Slots lie 8 pixels apart. vy also marks the capsule's state, and only a positive value
      // flies.
      capsule.vx =
          static_cast<float>(HudAnchors.capsuleLeft + p.capsulesDelivered * 8 - capsule.x) / 40.0f;
      capsule.vy =
          static_cast<float>(HudAnchors.panelBottom + HudAnchors.capsuleRise - capsule.y - 64) /
          40.0f;
      p.powerTimer = 1000;
    }
    if (capsule.vy > 0) {
      capsule.fx += capsule.vx;
      capsule.fy += capsule.vy;
      capsule.x = RoundToNearest(capsule.fx);
      capsule.y = RoundToNearest(capsule.fy);
      if (capsule.y > 740) {
        capsule.vy = -1;
        ++p.capsulesDelivered;
        if (p.capsulesDelivered == LevelData.capsuleCount) {
          PlaySfx(sndExitOpen);
          OpenExit();
        }
      }
    }
  }
  // Removal waits until the loop is over, since erasing inside it would invalidate its iterators.
  std::erase_if(Capsules, [](const Capsule& c) { return c.vy == -1; });
}

bool ExitOpen() {
  const Cell exit = CellAt(ExitCentre.x, ExitCentre.y);
  // On a map without an exit ExitCentre keeps its earlier value, so the cell's kind is checked as
  // well as its class.
  return exit.kind == kdExit && exit.cls == clTube;
}

bool InView(int32_t x, int32_t y) {
  // The edge pixels themselves count as outside.
  return ViewWindow.left < x && x < ViewWindow.right && ViewWindow.top < y && y < ViewWindow.bottom;
}

}  // namespace helixtrek
