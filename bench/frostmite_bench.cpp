// What loading costs in Frostmite: building the level, the planner's scratch copy, reading the
// settings (the file is parsed once per value), decoding a large picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config.h"
#include "level_text.h"
#include "map.h"
#include "textures.h"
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

}  // namespace

BENCHMARK_MAIN();
