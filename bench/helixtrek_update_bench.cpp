// One update of play on the largest level with every enemy out of the replicator and roaming,
// the emitters discharging and the dots in view trembling; and the enemies' part alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "enemies.h"
#include "game.h"
#include "level.h"
#include "player.h"
#include "random.h"

namespace {

std::vector<std::string> LevelText(const char* name) {
  std::ifstream in(std::string(HELIXTREK_ASSETS_DIR) + "/" + name, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return helixtrek::SplitLines(text);
}

// Level 3 with a new game's creature, several times its roster out, everyone already roaming.
void SetUpCrowdedLevel() {
  using namespace helixtrek;
  SeedRandom(1);
  std::vector<std::string> lines = LevelText("level3");
  lines[1] = lines[1] + lines[1] + lines[1];  // 21 enemies
  BuildLevelFromLines(lines, 3);
  ResetPlayer(true);
  PlayerState.levelNumber = 3;
  GameState = gsPlay;
  for (Enemy& e : Enemies) e.homeTimer = 1;
  UpdateView(PlayerState.x - 1, PlayerState.y - 1);
  for (int i = 0; i < 2000; ++i) UpdateEnemies();  // spread them over the tubes
}

void BM_PlayUpdateCrowded(benchmark::State& state) {
  SetUpCrowdedLevel();
  for (auto _ : state) {
    helixtrek::PlayUpdate();
    // Keep the creature alive and on this level so every update does the same work.
    helixtrek::PlayerState.energy = 1000;
    helixtrek::PlayerState.dyingTimer = 0;
  }
  state.counters["enemies"] = static_cast<double>(helixtrek::Enemies.size());
}
BENCHMARK(BM_PlayUpdateCrowded);

void BM_UpdateEnemiesCrowded(benchmark::State& state) {
  SetUpCrowdedLevel();
  for (auto _ : state) helixtrek::UpdateEnemies();
}
BENCHMARK(BM_UpdateEnemiesCrowded);

}  // namespace
