// What loading and play cost in Frostmite: building the level, the planner's scratch copy, reading
// the settings (the file is parsed once per value), decoding a large picture, one logic step of
// the chase, one path plan and the words of a menu frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config.h"
#include "language.h"
#include "level_text.h"
#include "map.h"
#include "text.h"
#include "textures.h"
#include "window.h"
#include "world.h"
#include "writers.h"

namespace {

std::vector<uint8_t> FirstLevel() {
  std::ifstream in(FROSTMITE_LEVEL_TEXT, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return frostmite::levelconv::ConvertLevelText(text.str());
}

void BM_LevelBuild(benchmark::State& state) {
  const auto bytes = FirstLevel();
  frostmite::TOGameMap map;
  for (auto _ : state) {
    frostmite::LoadLevelFromBytes(map, bytes.data(), bytes.size(), "001.map");
    benchmark::DoNotOptimize(map.PointsLeft);
  }
}
BENCHMARK(BM_LevelBuild);

void BM_ScratchCopy(benchmark::State& state) {
  const auto bytes = FirstLevel();
  frostmite::TOGameMap map;
  frostmite::LoadLevelFromBytes(map, bytes.data(), bytes.size(), "001.map");
  for (auto _ : state) {
    frostmite::MakeScratchCopy(map);
    benchmark::DoNotOptimize(map.ScratchObjects.data());
  }
}
BENCHMARK(BM_ScratchCopy);

void BM_ReadConfig(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "frostmite_bench_Options.ini";
  {
    std::ofstream out(path, std::ios::binary);
    out << "[Screen]\r\nWidth=1024\r\nHeight=768\r\nBit=32\r\nHerz=60\r\nSync=1\r\n"
           "FullScreen=0\r\nCenterScreen=1\r\n[Media]\r\nPlayMusic=1\r\nPlaySound=1\r\n";
  }
  for (auto _ : state) frostmite::ReadConfig(path.string());
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadConfig);

void BM_DecodePng512(benchmark::State& state) {
  std::vector<uint8_t> px(512 * 512 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
  const auto png = writers::EncodePng(512, 512, writers::PngColor::Rgba, px.data());
  frostmite::TexturePixels out;
  for (auto _ : state) {
    frostmite::DecodePng(png.data(), png.size(), out);
    benchmark::DoNotOptimize(out.rgba.data());
  }
}
BENCHMARK(BM_DecodePng512);

uint32_t benchNow = 10'000'000;

// The first level with the player walking its corridors and the three spirits hunting him; he is
// invulnerable, so the chase never stops for a result picture.
void StartChase() {
  using namespace frostmite;
  TickCount = [] { return benchNow; };
  PlayEffect = [](int) {};
  const auto bytes = FirstLevel();
  LoadLevelFromBytes(TheMap, bytes.data(), bytes.size(), "001.map");
  BonusTimer = static_cast<int32_t>(benchNow);
  Invulnerable = true;
  Paused = false;
}

void BM_GameStep(benchmark::State& state) {
  using namespace frostmite;
  StartChase();
  const int arrows[4] = {0x25, 0x26, 0x27, 0x28};
  int turn = 0;
  for (auto _ : state) {
    benchNow += 25;
    // A new arrow every second, so the walk covers the maze.
    if (benchNow % 1000 == 0) Keys[arrows[turn++ % 4]] = true;
    Invulnerable = true;
    RoundResult = 0;
    GameRoundStep();
    benchmark::DoNotOptimize(Player.X);
  }
}
BENCHMARK(BM_GameStep);

void BM_PlanPath(benchmark::State& state) {
  using namespace frostmite;
  StartChase();
  TEnemy& e = Enemies[0];  // the longest plans
  for (auto _ : state) {
    PlanPath(e);
    benchmark::DoNotOptimize(e.Path);
  }
}
BENCHMARK(BM_PlanPath);

// The words a frame of the settings screen draws over the menu, translated and put into the
// font's code page as each frame does: Russian (0) is the text itself, English (1) the catalogue's.
void BM_SettingsScreenWords(benchmark::State& state) {
  const char* words[] = {"Новая игра", "Настройки",   "Выход", "Музыка",   "Звуки",
                         "- Включена", "- Выключены", "Назад", "Применить"};
  std::string error;
  const auto language = state.range(0) ? desktop::Language::English : desktop::Language::Russian;
  if (!desktop::UseLanguage(language, "frostmite", FROSTMITE_GAME_DIR "/locale", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state)
    for (const char* w : words)
      benchmark::DoNotOptimize(frostmite::platform::Utf8ToCp1251(desktop::Tr(w)));
  desktop::UseLanguage(desktop::Language::Russian, "frostmite", "", error);
}
BENCHMARK(BM_SettingsScreenWords)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
