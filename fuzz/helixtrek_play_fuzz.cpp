// Playing arbitrary level text: the creature, dots, capsules, emitters, enemies and bonus run on
// it, steered by the input's own bytes. Nothing may read outside the grid, and everyone stays
// inside the level or next to it. Every update walks each dot cell and every enemy, so the level
// is cut to 96 cells and eight enemies before it is built: a little wider or a little taller than
// the screen (16 x 12 cells), so that the view scrolls. The first byte may start the creature in
// any tube cell instead of at the entrance: what happens where walls, one-way tubes, capsules and
// enemies meet is then a few dozen updates away rather than thousands. Parsing levels of any size
// is the level target's part.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "enemies.h"
#include "game.h"
#include "level.h"
#include "player.h"
#include "random.h"

namespace {
constexpr size_t kMaxColumns = 18, kMaxRows = 13, kMaxCells = 96, kMaxEnemies = 8;
// Two updates a byte of input, at most this many: about a second, in which the creature crosses
// two cells.
constexpr size_t kMaxUpdates = 96;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace helixtrek;
  if (size < 2) return 0;
  const uint8_t steer = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  SeedRandom(steer);
  // Neither menu nor play: the exit and the menu's cells build nothing (there is no archive).
  GameState = 0;
  ReleaseQueue = 0;
  RoamingBonus = TRoamingBonus{};
  PlayerState = TPlayerState{};
  EntranceCorner = EntranceCentre = ExitCentre = ReplicatorCentre = Point{};
  std::vector<std::string> lines = SplitLines(text);
  // The first map line sets the width; as many rows as keep the level within its cells.
  const size_t width = lines.size() > 2 ? std::min(lines[2].size(), kMaxColumns) : 0;
  const size_t rows = std::min(kMaxRows, kMaxCells / std::max<size_t>(width, 1));
  if (lines.size() > rows + 2) lines.resize(rows + 2);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > (i == 1 ? kMaxEnemies : kMaxColumns))
      lines[i].resize(i == 1 ? kMaxEnemies : kMaxColumns);
  BuildLevelFromLines(std::move(lines), 0);
  ResetPlayer(true);
  if (Grid.width > 0) {
    const int32_t cell = steer >> 1, c = cell % Grid.width, r = cell / Grid.width % Grid.height;
    if (Grid.At(c, r).cls == clTube) {
      PlayerState.x = c * kCellSize;
      PlayerState.y = r * kCellSize;
      PlayerState.fx = static_cast<float>(PlayerState.x);
      PlayerState.fy = static_cast<float>(PlayerState.y);
    } else if (Grid.At(c, r).cls == clClosed) {
      // At the entrance near the end of dying (out of energy, drifted home, about to come back),
      // which a creature alive at the start reaches only after 200 updates.
      PlayerState.energy = 0;
      PlayerState.dyingTimer = 40;
    }
  }
  if (steer & 1) {
    // Everyone out at once, half of them fleeing.
    for (size_t i = 0; i < Enemies.size(); ++i) {
      Enemies[i].homeTimer = 1;
      if (i % 2) Enemies[i].health = 0;
    }
    RoamingBonus.timer = 2;
    PlayerState.powerTimer = steer;
  }
  const int32_t w = Grid.width * kCellSize, h = Grid.height * kCellSize;
  const int updates = static_cast<int>(std::min<size_t>(kMaxUpdates, 2 * (size - 1)));
  for (int u = 0; u < updates; ++u) {
    const uint8_t b = data[1 + (u / 24) % (size - 1)];
    for (int d = 0; d < 4; ++d) PlayerState.held[d] = (b & 3) == d;
    UpdateView(PlayerState.x - 1, PlayerState.y - 1);
    // Thirty dots a cell make the dots most of an update's work; every eighth update they still
    // see the creature pass (it moves 12 pixels in eight and takes dots 8 pixels either side).
    if (u % 8 == 0) UpdateDots();
    UpdateCapsules();
    UpdateSparkers();
    UpdateEnemies();
    UpdateBonus();
    MovePlayer();
    if (PlayerState.energy <= 0 && u % 32 == 0) PlayerState.energy = 100;
  }
  for (const Enemy& e : Enemies)
    if (w > 0 && (e.x < -kCellSize || e.y < -kCellSize || e.x > w || e.y > h)) __builtin_trap();
  if (w > 0 && (PlayerState.x < -kCellSize || PlayerState.x > w)) __builtin_trap();
  return 0;
}
