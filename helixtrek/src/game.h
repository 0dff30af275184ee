// The spine: start-up, the fixed-rate update with its direction latch, the render, the two game
// states and the view window that follows the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive.h"
#include "exgine.h"

namespace helixtrek {

enum : uint8_t { gsMenu = 1, gsPlay = 2 };
extern uint8_t GameState;

// Arrow directions in the order the latch walks them.
enum LatchDirection { ldUp = 0, ldRight = 1, ldDown = 2, ldLeft = 3 };

struct TDirectionLatch {
  bool held[4] = {false, false, false, false};
  int32_t hold[4] = {0, 0, 0, 0};
  bool escape = false;
};
extern TDirectionLatch DirectionLatch;

// One update of the latch from the four arrow keys (index by LatchDirection): a pressed key
// holds its direction for 300 updates and cancels the other three at once.
void StepLatch(TDirectionLatch& latch, const bool down[4]);

struct TViewWindow {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // level pixels, inclusive
  int32_t firstColumn = 0, firstRow = 0;
  int32_t offsetX = 0, offsetY = 0;  // left mod 64, top mod 64
};
extern TViewWindow ViewWindow;

// The engine services the game holds from start-up to exit (null in tests, where nothing is
// drawn or heard).
struct TEngine {
  exgine::IEngineRoot* root = nullptr;
  exgine::IWindowService* window = nullptr;
  exgine::IRenderService* render = nullptr;
  exgine::ITextureService* texture = nullptr;
  exgine::ISoundService* sound = nullptr;
};
extern TEngine Engine;
extern int FontHandle;  // "Arial" 8

// The level text as fetched from the archive and split into lines, kept for the whole run.
extern MemoryStream LevelTextStream;
extern std::vector<std::string> LevelLines;

// Updates run since start-up (for the state dump).
extern uint64_t UpdateCount;

// Play stands still while the player is away from the window, or has pressed P (again to go
// on). The menu never pauses. Escape still ends the game.
struct TPause {
  bool byKey = false;
  bool away = false;
  bool keyWasDown = false;  // P in the last update, so that holding it toggles once
  bool Active() const { return byKey || away; }
};
extern TPause Pause;
// One update's worth of pausing: P and the window's focus. True when play stands still.
bool StepPause(TPause& pause, bool playing, bool pDown, bool away);

void UpdateTick();
void RenderFrame();
// The paused picture drawn over play.
void PausedRender();
void MenuUpdate();
void PlayUpdate();
void StartNewGame();
void UpdateView(int32_t x, int32_t y);

// The whole program: start-up, then the engine's loop until the player quits.
int RunGame();

}  // namespace helixtrek
