// How long reading a long replay script takes: tests start many replays, so it must stay small
// next to a game's start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "replay.h"

static std::string LongScript(int events) {
  std::string s = "# a long walk\n";
  for (int i = 0; i < events; ++i) {
    const std::string t = std::to_string(i * 10);
    switch (i % 5) {
      case 0: s += t + " key down Left\n"; break;
      case 1: s += t + " key up Left   # let go\n"; break;
      case 2: s += t + " mouse move " + std::to_string(i % 640) + " 240\n"; break;
      case 3: s += t + " mouse down right\n"; break;
      case 4: s += t + " capture frame" + std::to_string(i) + "\n"; break;
    }
  }
  return s;
}

static void BM_ParseScript(benchmark::State& state) {
  const std::string script = LongScript(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(replay::ParseScript(script, "bench"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_ParseScript)->Arg(1000)->Arg(100000);
