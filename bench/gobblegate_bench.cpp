// What a frame and a logic tick of Gobblegate cost. Runs inside the engine's load callback, so
// the frames are drawn by the real engine into its real frame buffer (needs a display).
//   gobblegate_bench [benchmark options]
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "u_game.h"

namespace {

void DrawFrame(benchmark::State& state, int32_t gameState, const char* map) {
  gg::LoadMap(gg::Map, map);
  gg::CurrentState = gameState;
  for (auto _ : state) {
    gg::GameDraw();
    glFinish();  // the software renderer works when asked to finish
  }
}

// The same frame buffer cleared and nothing drawn: the yardstick for the two frames below.
void BM_EmptyFrame(benchmark::State& state) {
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawMenuFrame(benchmark::State& state) {
  DrawFrame(state, gg::gsMenu, "Data/Maps/menu.bmp");
}
BENCHMARK(BM_DrawMenuFrame)->Unit(benchmark::kMillisecond);

void BM_DrawLevelFrame(benchmark::State& state) {
  DrawFrame(state, gg::gsPlay, "Data/Maps/3.bmp");
}
BENCHMARK(BM_DrawLevelFrame)->Unit(benchmark::kMillisecond);

// One logic tick of play with the hero walking back and forth along a corridor.
void BM_PlayTick(benchmark::State& state) {
  gg::LoadMap(gg::Map, "Data/Maps/3.bmp");
  gg::CurrentState = gg::gsPlay;
  gg::Player.moving = true;
  for (auto _ : state) {
    ++gg::TickCount;
    gg::PlayTick();
    if (!gg::Player.moving) {
      gg::Player.heading += 180;
      gg::Player.moving = true;
    }
  }
}
BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond);

// Building the largest maze the game takes, 4,096 cells square, from its decoded bitmap: a grid
// of corridors strewn with pellets every fourth row and column between wall blocks, the hero in
// the middle (the layout bench/big_maze.sh draws).
void BM_BuildLargestMaze(benchmark::State& state) {
  constexpr int32_t kSide = 4096, kMid = kSide / 2;
  gg::TBitmap bmp;
  bmp.width = bmp.height = kSide;
  bmp.rgb.assign(size_t(kSide) * kSide * 3, 0);  // walls
  for (int32_t y = 1; y < kSide - 2; ++y)
    for (int32_t x = 1; x < kSide - 2; ++x) {
      uint8_t* p = &bmp.rgb[(size_t(y) * kSide + x) * 3];
      if (x == kMid && y == kMid) {
        p[0] = 255;  // the hero's start
      } else if (x % 4 == 0 || y % 4 == 0) {
        p[0] = p[1] = p[2] = 160;  // a pellet
      }
    }
  for (auto _ : state) gg::BuildMap(gg::Map, bmp, "largest");
}
BENCHMARK(BM_BuildLargestMaze)->Unit(benchmark::kMillisecond);

void RunInsideEngine() {
  gg::GameLoad();
  benchmark::RunSpecifiedBenchmarks();
  gg::zgl_Exit();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (chdir(GG_GAME_DIR) != 0 || !gg::zglLoad()) {
    std::fprintf(stderr, "cannot start the engine from %s\n", GG_GAME_DIR);
    return 1;
  }
  gg::ResetPortalTable();
  gg::zgl_Reg(SYS_LOAD, reinterpret_cast<void*>(&RunInsideEngine));
  gg::scr_SetOptions(640, 480, 0, false, false);
  gg::zgl_Init(0, 0);
  return 0;
}
