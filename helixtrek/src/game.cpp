/*
 * Starts the engine, loads the resources and lets the engine's loop call back into an update and a
 * render function. Unless play is paused, an update steps the direction latch and runs the menu or
 * the play step, which change the shared level and player globals and place the view window last.
 * The render function draws from that state. The menu is itself a level, where walking into one of
 * two cells quits or starts a game.
 */
#include "game.h"

#include <GL/gl.h>

#include <ctime>

#include "enemies.h"
#include "level.h"
#include "player.h"
#include "random.h"
#include "render.h"
#include "replay.h"
#include "resources.h"

namespace helixtrek {

uint8_t GameState = 0;
TDirectionLatch DirectionLatch;
TViewWindow ViewWindow;
TEngine Engine;
int FontHandle = -1;
MemoryStream LevelTextStream;
std::vector<std::string> LevelLines;
uint64_t UpdateCount = 0;
TPause Pause;

namespace {

constexpr int kHoldUpdates = 300;
// Virtual keys of the arrows in latch order (up, right, down, left), and Escape.
constexpr int kArrowKeys[4] = {0x26, 0x27, 0x28, 0x25};
constexpr int kEscapeKey = 0x1B;
constexpr int kPauseKey = 'P';

bool KeyDown(int vk) {
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Movement reads this copy and not the latch, so it is taken after StepLatch has run and just
// before MovePlayer.
void TakeHeldCopy() {
  for (int d = 0; d < 4; ++d) PlayerState.held[d] = DirectionLatch.held[d];
}

void DumpState(replay::StateDump& d) {
  d.Add("updates", UpdateCount);
  d.Add("game_state", static_cast<int>(GameState));
  d.Add("paused", Pause.Active());
  d.Add("paused_by_key", Pause.byKey);
  if (Engine.window) {
    const exgine::WindowState w = Engine.window->State();
    d.Add("window_width", w.width);
    d.Add("window_height", w.height);
    d.Add("full_screen", w.fullScreen);
    d.Add("away", w.away);
    d.Add("pads", w.pads);
  }
  d.Add("level", PlayerState.levelNumber);
  d.Add("grid_width", Grid.width);
  d.Add("grid_height", Grid.height);
  d.Add("tint", std::to_string(LevelData.tintRed) + "," + std::to_string(LevelData.tintGreen) +
                    "," + std::to_string(LevelData.tintBlue));
  d.Add("roster", LevelData.roster);
  d.Add("capsule_count", LevelData.capsuleCount);
  d.Add("capsules_delivered", PlayerState.capsulesDelivered);
  d.Add("capsules_left", Capsules.size());
  d.Add("enemies", Enemies.size());
  d.Add("enemies_waiting", LevelData.enemiesWaiting);
  d.Add("sparkers", Sparkers.size());
  d.Add("player_x", PlayerState.x);
  d.Add("player_y", PlayerState.y);
  d.Add("player_direction", PlayerState.direction);
  d.Add("player_angle", PlayerState.angle);
  d.Add("energy", PlayerState.energy);
  d.Add("max_energy", PlayerState.maxEnergy);
  d.Add("dying_timer", PlayerState.dyingTimer);
  d.Add("power_timer", PlayerState.powerTimer);
  d.Add("held_up", DirectionLatch.held[ldUp]);
  d.Add("held_right", DirectionLatch.held[ldRight]);
  d.Add("held_down", DirectionLatch.held[ldDown]);
  d.Add("held_left", DirectionLatch.held[ldLeft]);
  d.Add("view_left", ViewWindow.left);
  d.Add("view_top", ViewWindow.top);
  d.Add("entrance_x", EntranceCorner.x);
  d.Add("entrance_y", EntranceCorner.y);
  d.Add("bonus_timer", RoamingBonus.timer);
  int dots = 0;
  for (const Cell& cell : Grid.cells)
    for (const Dot& dot : cell.dots) dots += dot.active;
  d.Add("dots", dots);
  d.Add("exit_open", ExitOpen());
  d.Add("mouth_texture", static_cast<int>(PlayerState.mouthTexture));
  d.Add("shell_spin", PlayerState.shellSpin);
  d.Add("release_queue", ReleaseQueue);
  d.Add("bonus_out", RoamingBonus.out);
  d.Add("bonus_x", RoamingBonus.x);
  d.Add("bonus_y", RoamingBonus.y);
  int fleeing = 0;
  for (size_t i = 0; i < Enemies.size(); ++i) {
    const Enemy& e = Enemies[i];
    const std::string key = "enemy" + std::to_string(i) + "_";
    d.Add(key + "x", e.x);
    d.Add(key + "y", e.y);
    d.Add(key + "direction", static_cast<int>(e.direction));
    d.Add(key + "health", e.health);
    d.Add(key + "home_timer", e.homeTimer);
    fleeing += e.health < 1;
  }
  d.Add("enemies_fleeing", fleeing);
  for (size_t i = 0; i < Sparkers.size(); ++i) {
    const std::string key = "sparker" + std::to_string(i) + "_";
    d.Add(key + "x", Sparkers[i].x);
    d.Add(key + "y", Sparkers[i].y);
    d.Add(key + "timer", Sparkers[i].timer);
  }
}

}  // namespace

// Cancelling works by setting the other counts to 1, which the second loop takes to 0 in the same
// call. With right at 250 and up pressed, right goes to 1, then 0, and is released, while up goes
// to 300 and then 299. Of two keys down together the later in latch order wins, because its turn
// in the first loop sets the earlier one back to 1.
void StepLatch(TDirectionLatch& latch, const bool down[4]) {
  for (int d = 0; d < 4; ++d) {
    if (!down[d]) continue;
    for (int other = 0; other < 4; ++other) latch.hold[other] = 1;
    latch.hold[d] = kHoldUpdates;
    latch.held[d] = true;
  }
  for (int d = 0; d < 4; ++d) {
    if (latch.hold[d] > 0) {
      --latch.hold[d];
      if (latch.hold[d] == 0) latch.held[d] = false;
    }
  }
}

bool StepPause(TPause& pause, bool playing, bool pDown, bool away) {
  // P toggles on the update it goes down. keyWasDown is kept current in the menu too, so a P held
  // while a game starts does not pause it.
  if (pDown && !pause.keyWasDown && playing) pause.byKey = !pause.byKey;
  pause.keyWasDown = pDown;
  // Focus is read afresh each update, so this part of the pause ends by itself, while byKey lasts
  // until the next press.
  pause.away = playing && away;
  return playing && pause.Active();
}

void UpdateTick() {
  ++UpdateCount;
  bool down[4];
  for (int d = 0; d < 4; ++d) down[d] = KeyDown(kArrowKeys[d]);
  DirectionLatch.escape = KeyDown(kEscapeKey);
  // Stands before the early return below so that Escape works in a paused game.
  if (DirectionLatch.escape && Engine.root) Engine.root->Quit();
  // A paused game keeps its latch as it was: arrows pressed meanwhile are not taken.
  const bool away = Engine.window && Engine.window->State().away;
  if (StepPause(Pause, GameState == gsPlay, KeyDown(kPauseKey), away)) return;
  StepLatch(DirectionLatch, down);
  switch (GameState) {
    case gsMenu: MenuUpdate(); break;
    case gsPlay: PlayUpdate(); break;
    default: break;
  }
}

// Dots and capsules are tested against the position and view left by the previous update. The view
// is moved only after MovePlayer, so the next frame follows the new position.
void PlayUpdate() {
  UpdateDots();
  UpdateCapsules();
  UpdateSparkers();
  UpdateEnemies();
  UpdateBonus();
  TakeHeldCopy();
  MovePlayer();
  UpdateView(PlayerState.x - 1, PlayerState.y - 1);
}

void MenuUpdate() {
  UpdateDots();
  UpdateEnemies();
  TakeHeldCopy();
  MovePlayer();
  const int32_t column = PlayerState.x / kCellSize, row = PlayerState.y / kCellSize;
  // The cell is taken from the creature's top-left pixel: x from 448 to 511 is column 7 and y from
  // 704 to 767 is row 11. BuildLevelFromLines opens both cells as tubes for level -1.
  if (column == 1 && row == 11) {
    if (Engine.root) Engine.root->Quit();
  } else if (column == 7 && row == 11) {
    StartNewGame();
  }
  UpdateView(PlayerState.x - 1, PlayerState.y - 1);
}

// ResetPlayer comes first because it sets the level number to 0, before StartLevel's result
// replaces it. BuildLevel puts the creature on the new entrance, so MenuUpdate can place the view
// right afterwards.
void StartNewGame() {
  ResetPlayer(true);
  PlayerState.levelNumber = replay::StartLevel(PlayerState.levelNumber);
  BuildLevel(PlayerState.levelNumber);
  GameState = gsPlay;
}

// The window covers 1024 by 768 pixels, both edges included, and is pushed back inside the level
// at its borders. In a level 30 cells wide the last pixel is 1919: x = 1000 gives left 489, first
// column 7 and offset 41, while x = 1500 would reach 2012 and so gives right 1919 and left 896.
void UpdateView(int32_t x, int32_t y) {
  TViewWindow& v = ViewWindow;
  const int32_t levelRight = Grid.width * kCellSize - 1;
  const int32_t levelBottom = Grid.height * kCellSize - 1;
  v.left = x - 511;
  v.right = x + 512;
  v.top = y - 383;
  v.bottom = y + 384;
  if (x < 511) {
    v.left = 0;
    v.right = 1023;
  } else if (levelRight < x + 512) {
    v.right = levelRight;
    v.left = v.right - 1023;
  }
  if (y < 383) {
    v.top = 0;
    v.bottom = 767;
  } else if (levelBottom < y + 384) {
    v.bottom = levelBottom;
    v.top = v.bottom - 767;
  }
  // A level narrower or lower than the screen is shown from its top-left corner.
  if (v.left < 0) {
    v.left = 0;
    v.right = 1023;
  }
  if (v.top < 0) {
    v.top = 0;
    v.bottom = 767;
  }
  v.firstColumn = v.left / kCellSize;
  v.firstRow = v.top / kCellSize;
  v.offsetX = v.left % kCellSize;
  v.offsetY = v.top % kCellSize;
}

void RenderFrame() {
  Engine.render->ClearFrame(true, true, false);
  Engine.texture->UnbindTexture(0);
  switch (GameState) {
    case gsMenu: MenuRender(); break;
    case gsPlay: PlayRender(); break;
    default: break;
  }
  if (GameState == gsPlay && Pause.Active()) PausedRender();
}

void PausedRender() {
  // The still picture dimmed, and the word large enough to read across the room: the game's one
  // font is small, so it is drawn four times its size.
  Engine.texture->UnbindTexture(0);
  Engine.render->SetBlendMode(1);
  glColor4ub(0, 0, 0, 160);
  FillRect(0, 0, 1024, 768);
  glPushMatrix();
  // Moved before scaling, so the shift itself is not enlarged: the word starts at 512 - 84 = 428
  // and 384 - 40 = 344.
  glTranslatef(512 - 4 * 21, 384 - 4 * 10, 0);
  glScalef(4, 4, 1);
  glColor4ub(120, 255, 160, 255);
  Engine.render->TextOut(FontHandle, "PAUSED", 0, 0);
  glPopMatrix();
  // A pause from lost focus ends without a key, so the hint is left out for it.
  if (Pause.byKey) {
    glColor4ub(200, 200, 200, 255);
    Engine.render->TextOut(FontHandle, "P - CONTINUE", 512 - 37, 384 + 20);
  }
  glColor4ub(255, 255, 255, 255);
  Engine.texture->UnbindTexture(0);
}

int RunGame() {
  Engine.root = exInit(0, 0);
  Engine.window = Engine.root->Window();
  Engine.render = Engine.root->Render();
  Engine.texture = Engine.root->Texture();
  Engine.sound = Engine.root->Sound();
  // Building a level draws random numbers, so the seed is set before the first BuildLevel.
  SeedRandom(replay::Seed(static_cast<uint32_t>(std::time(nullptr))));
  replay::SetStateHook(DumpState);

  Engine.window->SetCaption("AGA TTC GAG-TAC TTA GCA", true);
  LevelTextStream = MemoryStream();
  LevelLines.clear();
  Engine.root->RegisterProc(exgine::PROC_UPDATE, UpdateTick);
  Engine.root->RegisterProc(exgine::PROC_RENDER, RenderFrame);
  exgine::IFont* font = Engine.render->CreateFontObject(512);
  FontHandle = font->AddFace("Arial", 8);
  Engine.render->SetRenderFlag(true);
  Engine.window->SetMode(0, 1024, 768, 32, 85);
  Engine.render->SetView2D(0, 0, 1024, 768);

  LoadResources();
  GameState = gsMenu;
  PlayerState.levelNumber = -1;
  BuildLevel(-1);
  PlaySfx(sndAmb0, true, 0, 0, 0);
  Engine.root->RunLoop(100);
  return 0;
}

}  // namespace helixtrek
