/*
 * Moves the enemies, the roaming bonus and the sparkers by one tick for each call, and settles
 * what they do to the player. Enemies and bonus travel alike: they step while the way ahead is
 * passable and, near a cell's corner, draw a new direction from a string of digits in which
 * repeats serve as weights. Living enemies add weight to the way towards their target. Those
 * without health follow the cells' flow to the replicator, where they are restored and wait their
 * turn. All of it works in place on shared game state.
 */
#include "enemies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game.h"
#include "level.h"
#include "player.h"
#include "random.h"
#include "resources.h"

namespace helixtrek {

TRoamingBonus RoamingBonus;
// Ticks until the last enemy in line is let out, 0 when nobody waits; the next one home queues
// behind it.
int32_t ReleaseQueue = 0;

namespace {

int32_t RoundToNearest(float v) {
  return static_cast<int32_t>(std::nearbyint(v));  // ties to even
}

bool Touching(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::abs(ax - bx) < 24 && std::abs(ay - by) < 24;
}

// One character of the string, each equally likely; 0 for an empty string.
uint8_t PickOne(const std::string& choices) {
  // A digit is the direction's own value: 8 up, 2 down, 4 left, 6 right.
  if (choices.empty()) return dirNone;
  return static_cast<uint8_t>(choices[Random(static_cast<int32_t>(choices.size()))] - '0');
}

void Step(float& fx, float& fy, uint8_t direction, float speed) {
  switch (direction) {
    case dirRight: fx += speed; break;
    case dirLeft: fx -= speed; break;
    case dirDown: fy += speed; break;
    case dirUp: fy -= speed; break;
    default: break;
  }
}

uint8_t FlowAt(int32_t x, int32_t y) {
  return CellAt(x, y).flow;
}

// Offsets 0 to 2 count, since a speed such as 1.5 can step over the exact corner.
bool AtCellCorner(int32_t x, int32_t y) {
  return x % kCellSize < 3 && y % kCellSize < 3;
}

// Runs only for an enemy that is not waiting at home. The floats carry the true position so that
// fractional speeds add up, and x and y are rounded from them; code that places an enemy must set
// both pairs, or the next step jumps back.
void MoveEnemy(Enemy& e, int32_t index) {
  const bool fleeing = e.health < 1;
  if (PassableAhead(e.x, e.y, e.direction, fleeing)) {
    Step(e.fx, e.fy, e.direction, e.speed);
    e.x = RoundToNearest(e.fx);
    e.y = RoundToNearest(e.fy);
  }
  // With the centre at y = 200, an enemy at 175 to 181 counts as home and is then put at 162.
  if (fleeing && std::abs(e.x + 32 - ReplicatorCentre.x) < 4 &&
      std::abs(e.y + 22 - ReplicatorCentre.y) < 4) {
    // Home: it waits its turn behind any other enemy that came back just before it.
    e.x = ReplicatorCentre.x - 32;
    e.y = ReplicatorCentre.y - 38;
    e.fx = static_cast<float>(e.x);
    e.fy = static_cast<float>(e.y);
    e.frame = Random(8);
    // An enemy that came home 100 ticks ago has left ReleaseQueue at 200, so this one waits 500
    // and the two come out 300 ticks apart.
    e.homeTimer = ReleaseQueue > 0 ? ReleaseQueue + 300 : 300;
    ReleaseQueue = e.homeTimer;
    ++LevelData.enemiesWaiting;
    e.direction = dirUp;
    e.angle = 0;
    e.speed = 1.0f;
    e.health = 10;
    if (InView(ReplicatorCentre.x, ReplicatorCentre.y))
      PlaySfx(sndEnterReplicator, false, 0, 0, 100);
  }
  if (!AtCellCorner(e.x, e.y) || e.decisionCooldown != 0) return;
  uint8_t choice;
  // Health is read again instead of `fleeing`, because an enemy restored just above already
  // chooses as a living one.
  if (e.health < 1) {
    choice = FlowAt(e.x, e.y);
  } else {
    std::string choices = CandidateDirections(e.x, e.y, e.direction);
    const uint8_t wanted = SeekDirection(e.behaviour, index);
    // The wanted way gets extra weight only if it is a candidate already. Going up with all ways
    // open gives 8 up, 4 right and 4 left; wanting right makes that 12 of 24, an even chance.
    if (wanted != dirNone && choices.find(static_cast<char>('0' + wanted)) != std::string::npos)
      choices.append(8, static_cast<char>('0' + wanted));
    choice = PickOne(choices);
  }
  // Eight ticks take an enemy at speed 1 out of the corner zone, so it does not choose twice at
  // one corner.
  e.decisionCooldown = 8;
  // A cell the flow never reached, or nowhere to go at all: carry on as before rather than
  // stop for good.
  if (choice == dirNone) return;
  if (choice != e.direction) {
    // A turn starts from the exact corner, which keeps the enemy in line with the new tube.
    e.x = e.x / kCellSize * kCellSize;
    e.y = e.y / kCellSize * kCellSize;
    e.fx = static_cast<float>(e.x);
    e.fy = static_cast<float>(e.y);
    e.direction = choice;
    e.angle = DirectionAngle(choice);
  }
}

void NewBonusClock() {
  RoamingBonus.timer = 2000 + 100 * Random(3);
}

}  // namespace

// Straight on weighs 8 and each open side way 4. The way back gets a single digit, untested, and
// only when straight on is blocked: going right with only up open gives "88884", one chance in
// five of turning round. An unknown direction gives an empty string, which PickOne turns into
// dirNone.
std::string CandidateDirections(int32_t x, int32_t y, uint8_t direction) {
  auto open = [&](uint8_t d) { return PassableAhead(x, y, d, false); };
  std::string s;
  switch (direction) {
    case dirDown:
      if (open(dirRight)) s += "6666";
      if (open(dirLeft)) s += "4444";
      s += open(dirDown) ? "22222222" : "8";
      break;
    case dirLeft:
      if (open(dirUp)) s += "8888";
      s += open(dirLeft) ? "44444444" : "6";
      if (open(dirDown)) s += "2222";
      break;
    case dirRight:
      if (open(dirUp)) s += "8888";
      s += open(dirRight) ? "66666666" : "4";
      if (open(dirDown)) s += "2222";
      break;
    case dirUp:
      s += open(dirUp) ? "88888888" : "2";
      if (open(dirRight)) s += "6666";
      if (open(dirLeft)) s += "4444";
      break;
    default: break;
  }
  return s;
}

// Stores the target's cell in the enemy, then returns the neighbouring way that is nearest to it
// in a straight line. Walls further on are not considered, so this is a leaning and not a path.
uint8_t SeekDirection(uint8_t behaviour, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Enemies.size())) return dirNone;
  Enemy& e = Enemies[index];
  switch (behaviour) {
    case 1:
      if (!Capsules.empty()) {
        // Spreads the enemies out: with 3 capsules, enemies 0, 1 and 2 seek capsules 1, 2 and 0.
        // Once none is left, the last target stays.
        const Capsule& c = Capsules[(index + 1) % static_cast<int32_t>(Capsules.size())];
        e.targetColumn = c.x / kCellSize;
        e.targetRow = c.y / kCellSize;
      }
      break;
    case 2:
      e.targetColumn = ExitCentre.x / kCellSize;
      e.targetRow = ExitCentre.y / kCellSize;
      break;
    case 3:
      // Used whether or not the bonus is out; between visits this is where it was last.
      e.targetColumn = RoamingBonus.x / kCellSize;
      e.targetRow = RoamingBonus.y / kCellSize;
      break;
    case 4:
      e.targetColumn = PlayerState.x / kCellSize;
      e.targetRow = PlayerState.y / kCellSize;
      break;
    default: return dirNone;
  }
  const int32_t c = e.x / kCellSize, r = e.y / kCellSize;
  auto distance = [&](int32_t nc, int32_t nr) {
    const double dc = nc - e.targetColumn, dr = nr - e.targetRow;
    return std::min(std::sqrt(dc * dc + dr * dr), 1000.0);
  };
  struct Way {
    int32_t dc, dr;
    uint8_t direction;
  };
  constexpr Way kWays[4] = {{0, -1, dirUp}, {1, 0, dirRight}, {0, 1, dirDown}, {-1, 0, dirLeft}};
  uint8_t best = dirUp;
  double bestDistance = 1000;
  for (const Way& w : kWays) {
    const uint8_t cls = NeighbourCell(c, r, 1, w.direction).cls;
    // A cell that is not tube counts only when its class equals the direction it is entered in.
    if (cls != clTube && cls != w.direction) continue;
    const double d = distance(c + w.dc, r + w.dr);
    // Later ways must be strictly nearer, so ties go to the earlier one: from cell (5,5) to (7,3),
    // up and right are equally far and up wins. With no way open the answer is still up, which
    // MoveEnemy drops unless it is a candidate.
    if (w.direction == dirUp || d < bestDistance) {
      best = w.direction;
      bestDistance = d;
    }
  }
  return best;
}

void UpdateEnemies() {
  TPlayerState& p = PlayerState;
  // Counted down before the loop, so that a value set by an enemy coming home in this tick keeps
  // step with that enemy's own timer.
  if (ReleaseQueue > 0) --ReleaseQueue;
  for (int32_t i = 0; i < static_cast<int32_t>(Enemies.size()); ++i) {
    Enemy& e = Enemies[i];
    // Contact has no pause: it costs 50 energy for each tick it lasts. With power on, the enemy
    // takes the blow instead, and a restored one falls from 10 to -40 at once.
    if (Touching(p.x, p.y, e.x, e.y) && e.health > 0 && p.dyingTimer == 0) {
      if (p.powerTimer == 0) {
        p.energy -= 50;
        PlaySfx(sndHit);
        p.hurtTint = 2;
      } else {
        e.health -= 50;
        if (e.health < 1) PlaySfx(sndEnemyD);
      }
    }
    if (e.homeTimer == 75 && InView(ReplicatorCentre.x, ReplicatorCentre.y)) PlaySfx(sndReplicator);
    // Pairs with the increment in MoveEnemy. The timer then drops to 0, so the enemy moves in this
    // same tick.
    if (e.homeTimer == 1) --LevelData.enemiesWaiting;
    if (e.homeTimer > 0) --e.homeTimer;
    if (e.decisionCooldown > 0) --e.decisionCooldown;
    if (e.frameTimer > 0) --e.frameTimer;
    if (e.frameTimer == 0) {
      e.frameTimer = 4 + Random(5);
      e.frame = (e.frame + 1) % 8;
    }
    if (e.homeTimer == 0) MoveEnemy(e, i);
  }
}

void UpdateSparkers() {
  TPlayerState& p = PlayerState;
  for (Sparker& s : Sparkers) {
    if (s.timer > 0) --s.timer;
    if (s.timer == 33 && InView(s.x, s.y)) PlaySfx(sndSpark);
    // Sparks fly for 33 ticks, timer 32 down to 0, and the sound starts one tick ahead. The pause
    // drawn at the end is 100 to 199 ticks, sparks included.
    if (s.timer < 33) {
      if (std::abs(p.x - s.x + 31) < 24 && std::abs(p.y - s.y + 31) < 24 && p.dyingTimer == 0) {
        p.energy -= 30;
        PlaySfx(sndHit);
        p.hurtTint = 1;
      }
      for (Enemy& e : Enemies) {
        if (std::abs(e.x + 31 - s.x) >= 16 || std::abs(e.y + 31 - s.y) >= 16 || e.health <= 0)
          continue;
        // A restored enemy with 10 health is spent on its second tick in the sparks; after that
        // the test above skips it, so its flight is set up only once.
        e.health -= 5;
        if (e.health < 1) {
          // Burnt: it bolts for home faster than one the creature destroyed. An emitter in
          // tubes the flow never reached shows no way home: the enemy keeps its heading, as a
          // fleeing one does on such a cell, rather than stop there for good.
          e.speed = 1.5f;
          const uint8_t flow = FlowAt(s.x, s.y);
          if (flow != dirNone) {
            e.direction = flow;
            e.angle = DirectionAngle(flow);
          }
        }
      }
      s.sparkFrame = Random(3);
      s.boltA = Random(2) == 0 ? 64 : -64;
      s.boltB = Random(2) == 0 ? 16 : -16;
    }
    if (s.timer < 1) s.timer = 100 + Random(100);
  }
}

void UpdateBonus() {
  TRoamingBonus& b = RoamingBonus;
  TPlayerState& p = PlayerState;
  if (b.decisionCooldown > 0) --b.decisionCooldown;
  if (b.timer > 0) --b.timer;
  // One timer serves both the hidden wait and the 3000 ticks outside. It acts on reaching 1 and is
  // reset at once, so each change happens once; a timer that starts at 0 or 1 would never set it
  // off.
  if (b.timer == 1 && !b.out) {
    b.out = true;
    b.timer = 3000;
    b.x = EntranceCorner.x;
    b.y = EntranceCorner.y;
    b.kind = static_cast<uint8_t>(Random(2));
    b.speed = 1;
    b.direction = static_cast<uint8_t>(EntranceDirection);
    PlaySfx(sndBonusEnter);
  } else if (b.timer == 1 && b.out) {
    b.out = false;
    NewBonusClock();
    PlaySfx(sndBonusEnd1);
  }
  if (!b.out) return;
  if (PassableAhead(b.x, b.y, b.direction, false)) {
    switch (b.direction) {
      case dirRight: b.x += b.speed; break;
      case dirLeft: b.x -= b.speed; break;
      case dirDown: b.y += b.speed; break;
      case dirUp: b.y -= b.speed; break;
      default: break;
    }
  }
  if (AtCellCorner(b.x, b.y) && b.decisionCooldown == 0) {
    // Unlike a living enemy, the bonus seeks nothing: the plain weights decide.
    const uint8_t choice = PickOne(CandidateDirections(b.x, b.y, b.direction));
    b.decisionCooldown = 8;
    if (choice != dirNone && choice != b.direction) {
      b.x = b.x / kCellSize * kCellSize;
      b.y = b.y / kCellSize * kCellSize;
      b.direction = choice;
    }
  }
  if (Touching(p.x, p.y, b.x, b.y) && p.dyingTimer == 0) {
    PlaySfx(sndMut);
    b.out = false;
    // Throws away what is left of the visit; otherwise the remaining ticks would serve as the wait
    // for the next one.
    NewBonusClock();
    if (b.kind == 0)
      p.powerTimer = 1000;
    else
      p.energy = p.maxEnergy;
  }
}

}  // namespace helixtrek
