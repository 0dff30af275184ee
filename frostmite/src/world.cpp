/*
 * Runs a round of a maze game one logic step at a time. GameRoundStep deals with pause, Escape and
 * the result picture, then lets the bonus, the player and the enemies act in that order. Actors
 * move by pixels but turn, collect and plan only on cell boundaries, where they look at TheMap.
 * Running out of TheMap.PointsLeft or touching an enemy sets RoundResult, which freezes the world
 * until Enter or Space. Timed effects store a tick count and compare it through ElapsedSince.
 */
#include "world.h"

#include <vector>

#include "platform.h"
#include "random.h"
#include "screens.h"
#include "sound.h"
#include "window.h"

namespace frostmite {

TPlayerActor Player;
TEnemy Enemies[3];
int32_t Score = 0;
int32_t Lives = 2;
int32_t RoundResult = 0;
bool Paused = false;
int32_t BonusTimer = 0;
int32_t BonusType = 0;
bool BonusPlaced = false;
bool WallPass = false, Invulnerable = false;

uint32_t (*TickCount)() = platform::GetTickCount;
void (*PlayEffect)(int index) = PlaySoundEffect;

namespace {

constexpr int kKeyEnter = 0x0D, kKeyEscape = 0x1B, kKeySpace = 0x20, kKeyLeft = 0x25, kKeyUp = 0x26,
              kKeyRight = 0x27, kKeyDown = 0x28, kKeyP = 0x50;

int32_t Now() {
  return static_cast<int32_t>(TickCount());
}

// Reads and clears a key flag: one press, one action.
bool TakeKey(int key) {
  if (!Keys[key]) return false;
  Keys[key] = false;
  return true;
}

// Has to follow whatever lowers PointsLeft, or the round would not end. Eating a super point
// leaves that count alone.
void CheckLevelWon() {
  if (TheMap.PointsLeft <= 0) {
    RoundResult = 3;
    PlayEffect(kSoundLevelWon);
  }
}

void FrightenEnemies(bool stun) {
  for (TEnemy& e : Enemies) {
    if (stun)
      e.Stunned = true;
    else
      e.Frightened = true;
    // Both effects share this one timer, so frightening an enemy that is already stunned starts
    // its stun again too.
    e.StateTime = Now();
  }
}

void EatBonus() {
  Score += 10;
  BonusPlaced = false;
  // Restarting the timer gives this bonus its full interval: eaten at 50000, its effect holds
  // until the first step after 70000, when BonusTick puts down the next one, unless RespawnActors
  // ends it sooner.
  BonusTimer = Now();
  switch (BonusType) {
    case 0:
      FrightenEnemies(true);
      Score += 1500;
      break;
    case 1: WallPass = true; break;
    case 2: Score += 2000; break;
    case 3:
      if (Lives < 2) ++Lives;
      break;
    case 4: Invulnerable = true; break;
    default: break;
  }
  PlayEffect(kSoundSuperPoint);
}

}  // namespace

int64_t ElapsedSince(int32_t stored) {
  return static_cast<int64_t>(TickCount()) - static_cast<int64_t>(stored);
}

// Looks at the first pixel outside the box on the side asked for. With x = 56, left tests pixel 55
// and right tests 84, as the box covers 56 to 83.
TCellCoord NeighbourCell(int32_t x, int32_t y, uint8_t dir) {
  switch (dir) {
    case kDirUp: return {CellOf(x), CellOf(y - 1)};
    case kDirRight: return {CellOf(x + TileSize), CellOf(y)};
    case kDirDown: return {CellOf(x), CellOf(y + TileSize)};
    case kDirLeft: return {CellOf(x - 1), CellOf(y)};
    default: return {CellOf(x), CellOf(y)};
  }
}

// One test on the sum is enough only while at least one coordinate is on a whole cell: (56, 30)
// gives 86 and fails, but (14, 14) would pass.
bool OnCellBoundary(int32_t x, int32_t y) {
  return (x + y) % TileSize == 0;
}

namespace {
uint8_t ObjectTowards(int32_t x, int32_t y, uint8_t dir) {
  const TCellCoord c = NeighbourCell(x, y, dir);
  return ObjectAt(TheMap, c.X, c.Y);
}
}  // namespace

void PlacePlayer(int32_t x, int32_t y) {
  Player.X = x * TileSize;
  Player.Y = y * TileSize;
  Player.WantedDir = 0;
  Player.Dir = 0;
  Player.StartX = x;
  Player.StartY = y;
}

void PlaceEnemy(TEnemy& enemy, int32_t x, int32_t y, uint8_t kind) {
  // The rest of the path and both timers keep what they held.
  enemy.X = x * TileSize;
  enemy.Y = y * TileSize;
  enemy.Dir = 0;
  enemy.WantedDir = 0;
  enemy.PathPos = 0;
  enemy.Frame = 0;
  enemy.Kind = kind;
  // Kinds 0, 1 and 2 get 18, 15 and 12. PlanPath may put its closing 0 at this index, so it must
  // not go above 18, the last element of Path.
  enemy.Path[0] = static_cast<uint8_t>(18 - 3 * kind);
  // Must divide TileSize, or the enemy would step over cell boundaries and not steer there; at 2 a
  // cell takes 14 steps.
  enemy.Speed = 2;
  enemy.Stunned = false;
  enemy.Frightened = false;
}

void GameRoundStep() {
  if (TakeKey(kKeyP)) Paused = !Paused;
  if (TakeKey(kKeyEscape)) {
    Paused = true;
    GameState = stMenu;
  }
  if (Paused) return;
  if (RoundResult > 0 && (Keys[kKeyEnter] || Keys[kKeySpace])) {
    // Both flags are cleared so that the press closing the picture is not acted on a second time.
    Keys[kKeyEnter] = Keys[kKeySpace] = false;
    if (RoundResult == 1)
      RespawnActors();
    else
      GameState = stMenu;
    RoundResult = 0;
    return;
  }
  // The world stays frozen under the result picture.
  if (RoundResult != 0) return;
  BonusTick();
  PlayerStep();
  EnemiesStep();
}

void RespawnActors() {
  // Eaten points stay eaten, and a bonus lying on the map stays there and keeps holding the next
  // one back until it is eaten. The bonus flag is left as it is: raising it here with no bonus
  // on the map would stop bonuses for the rest of the level after a life lost before the first.
  PlacePlayer(Player.StartX, Player.StartY);
  const auto& starts = TheMap.EnemyStarts;
  for (uint8_t i = 0; i < 3; ++i) {
    // Each enemy draws its own start, so two can begin on the same cell. The list must not be
    // empty.
    const TCellCoord s = starts[static_cast<size_t>(Random(static_cast<int32_t>(starts.size())))];
    PlaceEnemy(Enemies[i], s.X, s.Y, i);
  }
  WallPass = false;
  Invulnerable = false;
}

void BonusTick() {
  if (ElapsedSince(BonusTimer) <= kBonusIntervalMs) return;
  if (BonusPlaced) {
    // The effects of the last bonus end when the next one is due.
    WallPass = false;
    Invulnerable = false;
    return;
  }
  const TCellCoord spot = TheMap.BonusSpots.front();
  BonusTimer = Now();
  BonusType = Random(5);
  WallPass = false;
  Invulnerable = false;
  BonusPlaced = true;
  // The bonus overwrites a point lying here, which can then no longer be eaten, so it is counted
  // off now. It may be the last one, hence the check below.
  if (ObjectAt(TheMap, spot.X, spot.Y) == kObjPoint) --TheMap.PointsLeft;
  SetObjectAt(TheMap, spot.X, spot.Y, kObjBonus);
  CheckLevelWon();
}

// A refused wish stays in WantedDir and is tried again at later boundaries, so a key pressed early
// turns the player at the next opening. WallPass does not help here: it carries the player
// straight on through walls, not round into them.
void PlayerTurn() {
  if (OnCellBoundary(Player.X, Player.Y) &&
      ObjectTowards(Player.X, Player.Y, Player.WantedDir) != kObjWall)
    Player.Dir = Player.WantedDir;
}

bool PlayerCanMove() {
  if (!OnCellBoundary(Player.X, Player.Y)) return true;
  return ObjectTowards(Player.X, Player.Y, Player.Dir) != kObjWall || WallPass;
}

void PlayerStep() {
  // Tested in this order, so with several held the last one wins.
  if (TakeKey(kKeyLeft)) Player.WantedDir = kDirLeft;
  if (TakeKey(kKeyRight)) Player.WantedDir = kDirRight;
  if (TakeKey(kKeyUp)) Player.WantedDir = kDirUp;
  if (TakeKey(kKeyDown)) Player.WantedDir = kDirDown;
  PlayerTurn();
  if (!PlayerCanMove()) return;

  const int32_t width = (TheMap.MaxX + 1) * TileSize, height = (TheMap.MaxY + 1) * TileSize;
  switch (Player.Dir) {
    case kDirUp:
      Player.Y -= PlayerSpeed;
      // Going up or left re-enters from one cell beyond the far edge, while down or right lands
      // straight on cell 0. With MaxX = 19, a step left from 0 goes to 560, and a step right from
      // 532 goes to 0.
      if (Player.Y < 0) Player.Y = height;
      break;
    case kDirRight:
      Player.X += PlayerSpeed;
      if (Player.X > TheMap.MaxX * TileSize) Player.X = 0;
      break;
    case kDirDown:
      Player.Y += PlayerSpeed;
      if (Player.Y > TheMap.MaxY * TileSize) Player.Y = 0;
      break;
    case kDirLeft:
      Player.X -= PlayerSpeed;
      if (Player.X < 0) Player.X = width;
      break;
    default: break;
  }

  const int32_t scrollMax = (TheMap.MaxY - 19) * TileSize;
  // With MaxY = 29 the limit is 280: Player.Y = 200 gives -52 and is held at 0, 400 gives 148, and
  // 600 gives 348 and is held at 280.
  int32_t scroll = Player.Y - kCameraAnchor;
  if (scroll > scrollMax)
    scroll = scrollMax;
  else if (scroll < 0)
    scroll = 0;
  TheMap.ScrollY = scroll;

  if (!OnCellBoundary(Player.X, Player.Y)) return;
  const int32_t cx = CellOf(Player.X), cy = CellOf(Player.Y);
  switch (ObjectAt(TheMap, cx, cy)) {
    case kObjPoint:
      Score += 10;
      PlayEffect(Random(3));
      --TheMap.PointsLeft;
      SetObjectAt(TheMap, cx, cy, kObjEmpty);
      CheckLevelWon();
      break;
    case kObjSuperPoint:
      Score += 100;
      PlayEffect(kSoundSuperPoint);
      SetObjectAt(TheMap, cx, cy, kObjEmpty);
      FrightenEnemies(false);
      break;
    case kObjBonus:
      SetObjectAt(TheMap, cx, cy, kObjEmpty);
      EatBonus();
      CheckLevelWon();
      break;
    default: break;
  }
}

void EnemiesStep() {
  for (TEnemy& e : Enemies) EnemyStep(e);
}

bool EnemyCanMove(const TEnemy& enemy) {
  if (!OnCellBoundary(enemy.X, enemy.Y)) return true;
  return ObjectTowards(enemy.X, enemy.Y, enemy.Dir) != kObjWall;
}

void EnemyStep(TEnemy& e) {
  // Runs before the stun check, so stunned enemies stay animated.
  if (ElapsedSince(e.AnimTime) > kEnemyFrameMs) {
    e.AnimTime = Now();
    e.Frame = e.Frame >= 2 ? 0 : e.Frame + 1;
  }
  if (e.Stunned) {
    // A stunned enemy neither moves nor touches.
    if (ElapsedSince(e.StateTime) > kStunnedMs) e.Stunned = false;
    return;
  }
  if (e.Frightened && ElapsedSince(e.StateTime) > kVulnerableMs) e.Frightened = false;
  e.Dir = EnemySteer(e);

  if (EnemyCanMove(e)) {
    const int32_t s = e.Speed;
    const int32_t width = (TheMap.MaxX + 1) * TileSize, height = (TheMap.MaxY + 1) * TileSize;
    switch (e.Dir) {
      case kDirUp:
        e.Y -= s;
        // Enemies leave the map completely before they wrap. One cell before the near edge counts
        // as the same place as the far edge, so going up from -28 gives -30, which becomes height
        // - 2.
        if (e.Y + TileSize < 0) e.Y = height - s;
        break;
      case kDirRight:
        e.X += s;
        if (e.X > width) e.X = s - TileSize;
        break;
      case kDirDown:
        e.Y += s;
        if (e.Y > height) e.Y = s - TileSize;
        break;
      case kDirLeft:
        e.X -= s;
        if (e.X + TileSize < 0) e.X = width - s;
        break;
      default: break;
    }
  }

  const int64_t dx = e.X - Player.X, dy = e.Y - Player.Y;
  // Squared distances avoid a root. In the same row, 28 pixels apart gives 784 and is no contact;
  // 26 gives 676 and is.
  if (dx * dx + dy * dy >= kContactDistance2) return;
  if (e.Frightened) {
    Score += 500;
    e.StateTime = Now();
    // Frightened stays set under the stun. Both last 8000 ms from the same StateTime, so the step
    // after the stun ends clears it before contact is tested.
    e.Stunned = true;
  } else if (!Invulnerable) {
    --Lives;
    PlayEffect(kSoundLifeLost);
    // Starting from 2, three contacts leave 1, 0 and -1 with result 1; the fourth leaves -2 and
    // the game is lost.
    RoundResult = Lives >= -1 ? 1 : 2;
  }
}

uint8_t EnemySteer(TEnemy& e) {
  uint8_t result = e.Dir;
  if (!OnCellBoundary(e.X, e.Y)) return result;
  // Turn the way the path asked at the last boundary, and take the next step as the new wish.
  if (ObjectTowards(e.X, e.Y, e.WantedDir) != kObjWall) result = e.WantedDir;
  // A blocked enemy stays on its boundary and uses up one path entry per step, until the 0 at the
  // end brings a new plan.
  ++e.PathPos;
  if (e.PathPos >= sizeof e.Path || e.Path[e.PathPos] == 0) PlanPath(e);
  e.WantedDir = e.Path[e.PathPos];
  return result;
}

// Walks greedily from the enemy towards the player's present cell, writing one direction per move,
// up to Path[0] - 1 moves. The result is not necessarily the shortest way.
void PlanPath(TEnemy& e) {
  TCellCoord c{CellOf(e.X), CellOf(e.Y)};
  const TCellCoord target{CellOf(Player.X), CellOf(Player.Y)};
  MakeScratchCopy(TheMap);
  std::vector<TCellCoord> stack;
  uint8_t i = 1;
  while (e.Path[0] > i) {
    const TCellCoord order[4] = {{c.X, c.Y - 1}, {c.X - 1, c.Y}, {c.X + 1, c.Y}, {c.X, c.Y + 1}};
    TCellCoord next{};
    int found = 0;
    int64_t best = 0;
    for (const TCellCoord& n : order) {
      if (ObjectAt(TheMap, n.X, n.Y) == kObjWall) continue;
      const int64_t dx = n.X - target.X, dy = n.Y - target.Y;
      // From (3, 3) to (5, 5), up and left give 13, right and down give 5; right is taken because
      // it comes before down.
      const int64_t d = dx * dx + dy * dy;
      // On equal distances the earlier one in the order wins.
      if (found == 0 || d < best) {
        next = n;
        best = d;
      }
      ++found;
    }
    if (found > 0) {
      stack.push_back(c);
    } else {
      // A dead end: step back the way the walk came.
      if (stack.empty()) break;
      // The step back is written to the path as a move too, since the enemy really has to walk it.
      next = stack.back();
      stack.pop_back();
    }
    if (next.X == c.X - 1)
      e.Path[i] = kDirLeft;
    else if (next.X == c.X + 1)
      e.Path[i] = kDirRight;
    else if (next.Y == c.Y - 1)
      e.Path[i] = kDirUp;
    else
      e.Path[i] = kDirDown;
    ++i;
    if (next == target) break;
    c = next;
    // Marking visited cells as walls keeps the walk from circling. The marks are meant for the
    // scratch copy alone, so UseScratch must be off again before the round goes on.
    SetObjectAt(TheMap, c.X, c.Y, kObjWall);
  }
  e.Path[i] = 0;
  e.PathPos = 1;
  TheMap.UseScratch = false;
}

}  // namespace frostmite
