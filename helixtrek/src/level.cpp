/*
 * Turns a level text into the running level. BuildLevel fetches and splits the text,
 * BuildLevelFromLines fills the shared globals from it, and the finished grid is then checked for
 * what the level cannot do without. The build goes over the map twice, first to give each cell its
 * class and kind, then to work out what depends on neighbours. Afterwards it spreads the way home
 * from the replicator and queues the enemies. The player code later reads the positions and
 * headings found here.
 */
#include "level.h"

#include <algorithm>

#include "archive.h"
#include "enemies.h"
#include "game.h"
#include "player.h"
#include "random.h"

namespace helixtrek {

TLevelData LevelData;
LevelGrid Grid;
std::vector<Capsule> Capsules;
std::vector<Sparker> Sparkers;
std::vector<Enemy> Enemies;
Point EntranceCorner, EntranceCentre;
int32_t EntranceDirection = 0, EntranceAngle = 0;
Point ExitCentre;
int32_t ExitAngle = 0;
Point ReplicatorCentre;

namespace {

// A field of the tint line: a decimal number, or 0 when it is anything else.
int32_t TintField(const std::string& line, size_t start) {
  if (start >= line.size()) return 0;
  // Fields are three characters wide at fixed columns, so "200 80 16" reads as 200, 80 and 16.
  // Blanks may lead but not follow the digits: "80 " gives 0.
  const std::string field = line.substr(start, 3);
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  if (i == field.size()) return 0;
  int32_t value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return 0;
    value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

struct RosterEntry {
  char letter;
  uint8_t behaviour;
  uint8_t red, green, blue;
  uint8_t textureBase;
};
constexpr RosterEntry kRoster[] = {
    {'V', 0, 248, 176, 16, 50},  {'M', 1, 144, 240, 64, 60}, {'G', 2, 88, 176, 184, 70},
    {'B', 3, 120, 128, 248, 80}, {'H', 4, 248, 0, 16, 90},
};

struct DotColour {
  uint8_t r, g, b;
};
constexpr DotColour kDotColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 178, 255}, {255, 255, 0}};

void ActivateDot(Dot& dot, int32_t x, int32_t y) {
  dot.homeX = static_cast<float>(x);
  dot.homeY = static_cast<float>(y);
  dot.shownX = dot.homeX;
  dot.shownY = dot.homeY;
  dot.active = true;
  // State 5 is the resting place in the trembling table, and a timer of 0 lets the first
  // UpdateDots that reaches the dot pick its next state.
  dot.jitterState = 5;
  dot.jitterTimer = 0;
  const DotColour& colour = kDotColours[Random(4)];
  dot.red = colour.r;
  dot.green = colour.g;
  dot.blue = colour.b;
}

// Six dots of one group: x from x0 in `xSteps` even steps, y likewise.
void ActivateGroup(Cell& cell, int first, int32_t x0, int32_t xSteps, int32_t y0, int32_t ySteps) {
  for (int i = first; i < first + 6; ++i) {
    // Positions are even steps inside the cell: 24 with 8 steps spans 24 to 38, the middle, and 40
    // with 12 steps spans 40 to 62, up to the edge.
    const int32_t x = x0 + 2 * Random(xSteps);
    const int32_t y = y0 + 2 * Random(ySteps);
    ActivateDot(cell.dots[i], x, y);
  }
}

bool HasDots(uint8_t kind) {
  return kind == kdDots || kind == kdCapsule;
}

// The order matters: position i here is bit i of Cell::mask.
constexpr int32_t kFourWays[4] = {dirUp, dirRight, dirDown, dirLeft};

}  // namespace

std::string LevelEntryName(int32_t n) {
  return "level" + std::to_string(n % 4);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      // CR LF counts as one break, but blank lines are kept: "a", CR LF, CR LF, "b" gives three
      // lines, so map rows keep their places.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Any other direction leaves the position alone, which CellAt relies on when it passes dirNone.
// The cell returned for a position outside the grid has class clWall but kind kdPlain, so tests of
// class and of kind differ there. Changing the copy does not change the grid.
Cell NeighbourCell(int32_t c, int32_t r, int32_t distance, int32_t direction) {
  switch (direction) {
    case dirUp: r -= distance; break;
    case dirRight: c += distance; break;
    case dirDown: r += distance; break;
    case dirLeft: c -= distance; break;
    default: break;
  }
  if (!Grid.Inside(c, r)) return Cell{};
  return Grid.At(c, r);
}

int32_t DirectionAngle(int32_t direction) {
  switch (direction) {
    case dirDown: return 180;
    case dirLeft: return -90;
    case dirRight: return 90;
    default: return 0;
  }
}

void BuildLevel(int32_t n) {
  const std::string entry = LevelEntryName(n);
  FetchResourceStream(entry, LevelTextStream);
  const std::string text(LevelTextStream.bytes.begin(), LevelTextStream.bytes.end());
  LevelLines = SplitLines(text);
  // Passed by value: the header lines are erased from the callee's copy while LevelLines stays
  // whole.
  BuildLevelFromLines(LevelLines, n);
  // A level without a map, an entrance or (in play) an exit could never be played or left.
  bool entrance = false, exit = false;
  for (const Cell& cell : Grid.cells) {
    entrance = entrance || cell.kind == kdEntrance;
    exit = exit || cell.kind == kdExit;
  }
  // An empty grid is tested first because it lacks an entrance and an exit as well. The menu, with
  // n = -1, needs no exit.
  if (Grid.cells.empty())
    ReportDamagedResource(entry + ": the level has no map (the entry is empty or cut short)");
  else if (!entrance)
    ReportDamagedResource(entry + ": the level has no entrance");
  else if (n >= 0 && !exit)
    ReportDamagedResource(entry + ": the level has no exit");
}

void BuildLevelFromLines(std::vector<std::string> lines, int32_t n) {
  Capsules.clear();
  Sparkers.clear();
  Enemies.clear();
  LevelData.enemiesWaiting = 0;

  const std::string tint = lines.empty() ? std::string() : lines.front();
  LevelData.tintRed = static_cast<uint8_t>(TintField(tint, 0));
  LevelData.tintGreen = static_cast<uint8_t>(TintField(tint, 3));
  LevelData.tintBlue = static_cast<uint8_t>(TintField(tint, 6));
  if (!lines.empty()) lines.erase(lines.begin());
  LevelData.roster = lines.empty() ? std::string() : lines.front();
  if (!lines.empty()) lines.erase(lines.begin());

  // The first map line sets the width; a shorter line is walled off where it ends, and what a
  // longer one has beyond the width is not part of the level.
  const int32_t W =
      lines.empty() ? 0
                    : static_cast<int32_t>(std::min<size_t>(lines.front().size(), kMaxLevelSide));
  const int32_t H =
      W == 0 ? 0 : static_cast<int32_t>(std::min<size_t>(lines.size(), kMaxLevelSide));
  Grid.width = W;
  Grid.height = H;
  // Each cell starts from its defaults, so no dots, masks or flow are carried over from the
  // previous level.
  Grid.cells.assign(static_cast<size_t>(W) * H, Cell{});
  LevelData.capsuleCount = 0;

  for (int32_t c = 0; c < W; ++c) {
    for (int32_t r = 0; r < H; ++r) {
      Cell& cell = Grid.At(c, r);
      cell.cls = clTube;
      const std::string& line = lines[r];
      const char ch = c < static_cast<int32_t>(line.size()) ? line[c] : 'x';
      switch (ch) {
        case 'x':
          cell.cls = clWall;
          cell.kind = kdWall;
          cell.variant = static_cast<uint8_t>(Random(4));
          break;
        case '.': cell.kind = kdDots; break;
        case 'o': cell.kind = kdCapsule; break;
        case 'i':
          EntranceCorner = {c * kCellSize, r * kCellSize};
          EntranceCentre = {EntranceCorner.x + 32, EntranceCorner.y + 32};
          cell.cls = clClosed;
          cell.kind = kdEntrance;
          // Must follow the new EntranceCorner, which it reads. The heading it copies is still the
          // one from before this build; the second pass overwrites it when it finds a tube beside
          // the entrance.
          ResetPlayer(false);
          break;
        case 'e':
          ExitCentre = {c * kCellSize + 32, r * kCellSize + 32};
          cell.cls = clClosed;
          cell.kind = kdExit;
          break;
        case 'p':
          ReplicatorCentre = {c * kCellSize + 32, r * kCellSize + 32};
          cell.cls = clClosed;
          cell.kind = kdReplicator;
          break;
        case 'b':
          cell.cls = clClosed;
          cell.kind = kdBox;
          break;
        case '2':
        case '4':
        case '6':
        // The digit itself becomes the class, so '6' gives 6, equal to dirRight, and PassableAhead
        // can compare class and direction directly.
        case '8': cell.cls = static_cast<uint8_t>(ch - '0'); break;
        case 's': cell.kind = kdSparker; break;
        default: break;
      }
    }
  }

  std::vector<Point> frontier;
  for (int32_t c = 0; c < W; ++c) {
    for (int32_t r = 0; r < H; ++r) {
      Cell& cell = Grid.At(c, r);
      if (cell.cls != clWall) {
        // A tube running left to right between walls gets bits 1 and 3, which is 10.
        cell.mask = 0;
        for (int i = 0; i < 4; ++i)
          if (NeighbourCell(c, r, 1, kFourWays[i]).cls != clWall) cell.mask |= 1 << i;
      }
      if (HasDots(cell.kind)) {
        // The middle group is lit in each cell with dots, a side group just where that neighbour
        // has dots too, so the trail does not run into a bare cell. With such neighbours left and
        // right, dots 0-5, 12-17 and 24-29 are active and the rest stay off.
        ActivateGroup(cell, 0, 24, 8, 24, 8);
        if (HasDots(NeighbourCell(c, r, 1, dirUp).kind)) ActivateGroup(cell, 6, 24, 8, 0, 12);
        if (HasDots(NeighbourCell(c, r, 1, dirRight).kind)) ActivateGroup(cell, 12, 40, 12, 24, 8);
        if (HasDots(NeighbourCell(c, r, 1, dirDown).kind)) ActivateGroup(cell, 18, 24, 8, 40, 12);
        if (HasDots(NeighbourCell(c, r, 1, dirLeft).kind)) ActivateGroup(cell, 24, 0, 12, 24, 8);
      }
      if (cell.kind == kdCapsule) {
        Capsule capsule;
        capsule.x = c * kCellSize + 31;
        capsule.y = r * kCellSize + 31;
        capsule.fx = static_cast<float>(capsule.x);
        capsule.fy = static_cast<float>(capsule.y);
        capsule.angle = static_cast<float>(Random(360));
        capsule.spin = static_cast<float>(1 + Random(10)) / 5.0f;
        if (Random(2) == 0) capsule.spin = -capsule.spin;
        Capsules.push_back(capsule);
        ++LevelData.capsuleCount;
      }
      if (cell.kind == kdEntrance || cell.kind == kdExit) {
        // Looks up, right, down and left without stopping, so with several open tubes beside the
        // cell the last one sets the heading.
        for (int32_t d : kFourWays) {
          if (NeighbourCell(c, r, 1, d).cls != clTube) continue;
          if (cell.kind == kdEntrance) {
            PlayerState.direction = d;
            PlayerState.angle = DirectionAngle(d);
            EntranceDirection = d;
            EntranceAngle = DirectionAngle(d);
          } else {
            ExitAngle = DirectionAngle(d);
          }
        }
      }
      // A replicator in the bottom row has no cell below to lead home through.
      if (cell.kind == kdReplicator && r + 1 < H) {
        Grid.At(c, r + 1).flow = dirUp;
        frontier.push_back({c, r + 1});
      }
      if (cell.kind == kdSparker) {
        Sparker sparker;
        sparker.x = c * kCellSize + 32;
        sparker.y = r * kCellSize + 32;
        sparker.timer = 100;
        sparker.turned = NeighbourCell(c, r, 1, dirUp).kind == kdWall;
        Sparkers.push_back(sparker);
      }
    }
  }

  // Breadth first from the cells below the replicators: every tube learns the step home.
  struct Step {
    int32_t dc, dr;
    uint8_t back;
  };
  constexpr Step kFloodOrder[4] = {
      {0, -1, dirDown}, {0, 1, dirUp}, {1, 0, dirLeft}, {-1, 0, dirRight}};
  // Each round handles the cells one step further from the replicators. A cell takes its flow from
  // the first round that reaches it, which makes the way home a shortest one, and is not queued
  // again, so the loop ends. Going up from (5, 9) to (5, 8) stores dirDown in (5, 8).
  while (!frontier.empty()) {
    std::vector<Point> next;
    for (const Point& p : frontier) {
      for (const Step& s : kFloodOrder) {
        const int32_t c = p.x + s.dc, r = p.y + s.dr;
        if (!Grid.Inside(c, r)) continue;
        Cell& cell = Grid.At(c, r);
        // One-way tubes are crossed whatever their digit, as a fleeing mover may do in
        // PassableAhead; walls and closed cells stop the flood.
        const bool enterable =
            cell.cls == clTube || cell.cls == 2 || cell.cls == 4 || cell.cls == 6 || cell.cls == 8;
        if (cell.flow != dirNone || !enterable) continue;
        cell.flow = s.back;
        next.push_back({c, r});
      }
    }
    frontier.swap(next);
  }

  // Letters that name no enemy type are passed over; the others keep their 100-update spacing.
  int32_t k = 0;
  for (char letter : LevelData.roster) {
    const RosterEntry* entry = nullptr;
    for (const RosterEntry& e : kRoster)
      if (e.letter == letter) entry = &e;
    if (!entry) continue;
    Enemy enemy;
    enemy.x = ReplicatorCentre.x - 32;
    // Six pixels above the replicator's cell: for row 5 the centre is 352 and y becomes 314, where
    // the cell begins at 320.
    enemy.y = ReplicatorCentre.y - 38;
    enemy.fx = static_cast<float>(enemy.x);
    enemy.fy = static_cast<float>(enemy.y);
    enemy.frame = Random(8);
    // k counts accepted letters only, so "V?M" gives timers of 100 and 200.
    enemy.homeTimer = 100 * (k + 1);
    enemy.direction = dirUp;
    enemy.angle = 0;
    enemy.speed = 1.0f;
    enemy.health = 10;
    enemy.behaviour = entry->behaviour;
    enemy.red = entry->red;
    enemy.green = entry->green;
    enemy.blue = entry->blue;
    enemy.textureBase = entry->textureBase;
    Enemies.push_back(enemy);
    ++LevelData.enemiesWaiting;
    ++k;
  }

  RoamingBonus.out = false;
  RoamingBonus.timer = 2000 + 100 * Random(3);

  // The two menu cells are opened last, so the flow and headings above were worked out with the
  // class the map gave them. MenuUpdate acts when the player enters either one.
  if (n == -1) {
    if (Grid.Inside(1, 11)) Grid.At(1, 11).cls = clTube;
    if (Grid.Inside(7, 11)) Grid.At(7, 11).cls = clTube;
  }
}

}  // namespace helixtrek
