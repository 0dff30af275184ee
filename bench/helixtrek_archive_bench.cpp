// Opening Helixtrek's archive (inflate and directory), fetching every entry, and building the
// largest level.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "archive.h"
#include "level.h"
#include "random.h"
#include "scd_writer.h"

namespace {

using helixtrek::tools::ArchiveEntry;

// An archive shaped like the game's: about a hundred pictures and sounds of a few to a few
// hundred kilobytes, compressible like drawn art (smooth runs) and synthesised sound (noise).
std::vector<uint8_t> GameLikeArchive() {
  std::vector<ArchiveEntry> entries;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 110; ++i) {
    const size_t size = i < 90 ? 4096 + (next() % 60000) : 100000 + (next() % 200000);
    std::vector<uint8_t> bytes(size);
    uint8_t v = 0;
    for (size_t k = 0; k < size; ++k) {
      if (i >= 90 || next() % 16 == 0) v = static_cast<uint8_t>(next() >> 24);
      bytes[k] = v;
    }
    entries.push_back({"entry" + std::to_string(i) + ".bmp", std::move(bytes)});
  }
  return helixtrek::tools::WriteArchive(entries);
}

void BM_OpenArchive(benchmark::State& state) {
  const std::vector<uint8_t> file = GameLikeArchive();
  for (auto _ : state) {
    helixtrek::Archive a = helixtrek::ParseArchive(file.data(), file.size(), "bench.scd");
    benchmark::DoNotOptimize(a.image.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

// The archive the build made for the game, when it is there.
void BM_OpenGameArchive(benchmark::State& state) {
  std::ifstream f(HELIXTREK_GAME_ARCHIVE, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)), {});
  if (file.empty()) {
    state.SkipWithError("no cr.scd yet: build helixtrek_data first");
    return;
  }
  for (auto _ : state) {
    helixtrek::Archive a = helixtrek::ParseArchive(file.data(), file.size(), "cr.scd");
    benchmark::DoNotOptimize(a.image.data());
  }
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_OpenGameArchive)->Unit(benchmark::kMillisecond);

void BM_FetchEveryEntry(benchmark::State& state) {
  const std::vector<uint8_t> file = GameLikeArchive();
  helixtrek::UseArchive(helixtrek::ParseArchive(file.data(), file.size(), "bench.scd"));
  for (auto _ : state)
    for (int i = 0; i < 110; ++i)
      benchmark::DoNotOptimize(
          helixtrek::FetchResourceBuffer("entry" + std::to_string(i) + ".bmp").data());
}
BENCHMARK(BM_FetchEveryEntry)->Unit(benchmark::kMillisecond);

void BM_BuildLargestLevel(benchmark::State& state) {
  std::ifstream f(HELIXTREK_ASSETS_DIR "/level3", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), {});
  const std::vector<std::string> lines = helixtrek::SplitLines(text);
  helixtrek::SeedRandom(1);
  for (auto _ : state) helixtrek::BuildLevelFromLines(lines, 3);
  state.counters["cells"] = static_cast<double>(helixtrek::Grid.cells.size());
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
