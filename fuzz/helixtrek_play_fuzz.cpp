// Playing arbitrary level text: the creature, dots, capsules, emitters, enemies and bonus run for
// a few seconds on it, steered by the input's own bytes. Nothing may read outside the grid, and
// everyone stays inside the level or next to it. The level is cut to a screenful (16 x 12 cells)
// and a dozen enemies before it is built, and a longer input plays longer (25 updates a byte, at
// most four seconds): every update walks the dots on screen and every enemy, and parsing levels of
// any size is the level target's part, so short play inputs run fast enough to be explored deeply.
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
constexpr size_t kMaxColumns = 16, kMaxRows = 12, kMaxEnemies = 12;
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
  if (lines.size() > kMaxRows + 2) lines.resize(kMaxRows + 2);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > (i == 1 ? kMaxEnemies : kMaxColumns))
      lines[i].resize(i == 1 ? kMaxEnemies : kMaxColumns);
  BuildLevelFromLines(std::move(lines), 0);
  ResetPlayer(true);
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
  const int updates = static_cast<int>(std::min<size_t>(400, 25 * (size - 1)));
  for (int u = 0; u < updates; ++u) {
    const uint8_t b = data[1 + (u / 50) % (size - 1)];
    for (int d = 0; d < 4; ++d) PlayerState.held[d] = (b & 3) == d;
    UpdateView(PlayerState.x - 1, PlayerState.y - 1);
    UpdateDots();
    UpdateCapsules();
    UpdateSparkers();
    UpdateEnemies();
    UpdateBonus();
    MovePlayer();
    if (PlayerState.energy <= 0 && u % 97 == 0) PlayerState.energy = 100;
  }
  for (const Enemy& e : Enemies)
    if (w > 0 && (e.x < -kCellSize || e.y < -kCellSize || e.x > w || e.y > h)) __builtin_trap();
  if (w > 0 && (PlayerState.x < -kCellSize || PlayerState.x > w)) __builtin_trap();
  return 0;
}
