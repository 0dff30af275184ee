#include "window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "config.h"
#include "gamelog.h"
#include "input_probe.h"
#include "map.h"
#include "pacing.h"
#include "random.h"
#include "render.h"
#include "replay.h"
#include "screens.h"
#include "sound.h"
#include "textures.h"
#include "world.h"

namespace frostmite {

using namespace platform;

int32_t ScreenWidth = 800, ScreenHeight = 600, HalfWidth = 400, HalfHeight = 300;
int32_t ScreenHerz = 60, ScreenBits = 32;
bool FullScreen = false, VSync = true, CenterScreen = true;
bool GLReady = false;
Handle WindowHandle = 0, DeviceContext = 0, RenderContext = 0;
int32_t ExtraWidth = 0, ExtraHeight = 0;
int32_t WindowWidth = 0, WindowHeight = 0;
bool Keys[kKeyCount] = {};
int32_t MouseX = 0, MouseY = 0;
uint32_t FrameStepMs = 25;
uint32_t LastStepTime = 0;
std::string WindowCaption;

namespace {

bool swapControl = false;
bool resourcesLoaded = false;
bool classRegistered = false;

// Presses that no logic step has seen yet. A release that comes first leaves the flag set until
// the step has run, so a tap shorter than a step (a touchpad click, a quick key) acts once.
bool pressedSinceStep[kKeyCount] = {};
bool releaseAfterStep[kKeyCount] = {};

void Press(int flag) {
  Keys[flag] = true;
  pressedSinceStep[flag] = true;
  releaseAfterStep[flag] = false;
}

void Release(int flag) {
  if (pressedSinceStep[flag])
    releaseAfterStep[flag] = true;
  else
    Keys[flag] = false;
}

// The game was paused because the player went to another window, not by P.
bool pausedWhileAway = false;
bool minimised = false;

// After a failed start there is nothing to play with: release what exists, quietly.
void AbandonStart() {
  if (RenderContext) {
    MakeCurrent(0, 0);
    DeleteContext(RenderContext);
    RenderContext = 0;
  }
  if (WindowHandle) DestroyWindow(WindowHandle);
  WindowHandle = 0;
  if (classRegistered) UnregisterWindowClass(kWindowClassName);
  if (FullScreen) ChangeDisplaySettings(nullptr, CDS_FULLSCREEN);
  platform::Quit();
}

void RegisterStateHook() {
  replay::SetStateHook([](replay::StateDump& d) {
    d.Add("GameState", GameState);
    d.Add("MenuFocus", MenuFocus);
    d.Add("ScreenWidth", ScreenWidth);
    d.Add("ScreenHeight", ScreenHeight);
    d.Add("HalfWidth", HalfWidth);
    d.Add("HalfHeight", HalfHeight);
    d.Add("ScreenHerz", ScreenHerz);
    d.Add("ScreenBits", ScreenBits);
    d.Add("FullScreen", FullScreen);
    d.Add("VSync", VSync);
    d.Add("CenterScreen", CenterScreen);
    d.Add("MusicEnabled", MusicEnabled);
    d.Add("SoundEnabled", SoundEnabled);
    d.Add("GLReady", GLReady);
    d.Add("WindowCaption", WindowCaption);
    Rect client;
    if (GetClientRect(WindowHandle, client)) {
      d.Add("ClientWidth", client.right - client.left);
      d.Add("ClientHeight", client.bottom - client.top);
    }
    std::string down;
    for (int k = 0; k < kKeyCount; ++k)
      if (Keys[k]) down += (down.empty() ? "" : ",") + std::to_string(k);
    d.Add("KeysDown", down);
    d.Add("MouseX", MouseX);
    d.Add("MouseY", MouseY);
    d.Add("TexturesLoaded", TextureRegistry.size());
    d.Add("MaxX", TheMap.MaxX);
    d.Add("MaxY", TheMap.MaxY);
    d.Add("OffsetX", TheMap.OffsetX);
    d.Add("ScrollY", TheMap.ScrollY);
    d.Add("PointsLeft", TheMap.PointsLeft);
    d.Add("EnemyStarts", TheMap.EnemyStarts.size());
    d.Add("BonusSpots", TheMap.BonusSpots.size());
    d.Add("Score", Score);
    d.Add("Lives", Lives);
    d.Add("RoundResult", RoundResult);
    d.Add("Paused", Paused);
    d.Add("Player.X", Player.X);
    d.Add("Player.Y", Player.Y);
    d.Add("Player.Cell", std::to_string(CellOf(Player.X)) + "," + std::to_string(CellOf(Player.Y)));
    d.Add("Player.Dir", Player.Dir);
    d.Add("Player.WantedDir", Player.WantedDir);
    for (int i = 0; i < 3; ++i) {
      const TEnemy& en = Enemies[i];
      const std::string e = "Enemy" + std::to_string(i);
      d.Add(e + ".X", en.X);
      d.Add(e + ".Y", en.Y);
      d.Add(e + ".Cell", std::to_string(CellOf(en.X)) + "," + std::to_string(CellOf(en.Y)));
      d.Add(e + ".Kind", en.Kind);
      d.Add(e + ".Dir", en.Dir);
      d.Add(e + ".Frame", en.Frame);
      d.Add(e + ".Frightened", en.Frightened);
      d.Add(e + ".Stunned", en.Stunned);
      d.Add(e + ".StateTime", en.StateTime);
    }
    d.Add("TickCount", TickCount());
    d.Add("BonusTimer", BonusTimer);
    d.Add("BonusType", BonusType);
    d.Add("BonusPlaced", BonusPlaced);
    d.Add("WallPass", WallPass);
    d.Add("Invulnerable", Invulnerable);
    d.Add("LogoAlpha", LogoAlpha);
    d.Add("LogoPhase", LogoPhase);
    d.Add("Snowflake0", std::to_string(Snowflakes[0].X) + "," + std::to_string(Snowflakes[0].Y));
  });
}

}  // namespace

void ErrorBox(const std::string& text) {
  MessageBox(text, "Error", MB_OK | MB_ICONERROR);
}

void EndAfterFailedStart() {
  AbandonStart();
  std::exit(EXIT_FAILURE);
}

void FatalError(const std::string& text) {
  ErrorBox(text);
  if (resourcesLoaded)
    ShutdownGame();
  else
    AbandonStart();
  std::exit(EXIT_FAILURE);
}

bool CreateGameWindow(int32_t width, int32_t height, int32_t herz, int32_t bits, bool fullScreen,
                      bool vSync) {
  ScreenWidth = width;
  ScreenHeight = height;
  ScreenHerz = herz;
  ScreenBits = bits;
  FullScreen = fullScreen;
  VSync = vSync;
  HalfWidth = ScreenWidth / 2;
  HalfHeight = ScreenHeight / 2;
  GLReady = false;

  if (!RegisterWindowClass(kWindowClassName, GameWindowProc)) {
    ErrorBox("Failed to register the window class...");
    return false;
  }
  classRegistered = true;

  // The style follows the request, not the switch's outcome: a failed switch leaves a
  // borderless window of the requested size.
  uint32_t style;
  if (FullScreen) {
    SwitchToFullScreen();
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  } else {
    style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  }

  WindowHandle = CreateWindowEx(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, kWindowClassName,
                                kWindowClassName, style, 0, 0, ScreenWidth, ScreenHeight);
  if (!WindowHandle) {
    ErrorBox("Unable to create window!");
    return false;
  }

  // The first idle pass of the main loop runs one step.
  FrameStepMs = 25;
  LastStepTime = static_cast<uint32_t>(GetTimeMs()) - 25;

  if (!InitOpenGL()) return false;
  // Loading takes a good part of a second with a software GL; until the loading frame the new
  // window would show black or whatever lay under it. It shows the loading frame's white.
  ShowClearedPicture(DeviceContext);
  LoadResources();
  return true;
}

void SwitchToFullScreen() {
  DevMode mode;
  mode.dmSize = 156;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode.dmPelsWidth = static_cast<uint32_t>(ScreenWidth);
  mode.dmPelsHeight = static_cast<uint32_t>(ScreenHeight);
  mode.dmBitsPerPel = static_cast<uint32_t>(ScreenBits);
  mode.dmDisplayFrequency = static_cast<uint32_t>(ScreenHerz);
  if (ChangeDisplaySettings(&mode, CDS_FULLSCREEN) == DISP_CHANGE_FAILED) {
    ErrorBox("Unable to switch to fullscreen!");
    FullScreen = false;
  }
}

void SetupPixelFormat(Handle dc) {
  PixelFormatDescriptor pfd;
  pfd.nSize = 40;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<uint8_t>(ScreenBits);
  // Everything is drawn flat, between Enter2D and Leave2D, with the depth test off: a depth
  // buffer would only be cleared, a window-sized fill and its memory for nothing.
  pfd.cDepthBits = 0;
  const int format = ChoosePixelFormat(dc, pfd);
  if (format == 0) {
    ErrorBox("Unable to find a suitable pixel format!");
    return;
  }
  if (!SetPixelFormat(dc, format, pfd)) ErrorBox("Unable to set the pixel format!");
}

bool InitOpenGL() {
  DeviceContext = GetDC(WindowHandle);
  if (!DeviceContext) {
    ErrorBox("Unable to get a device context!");
    return false;
  }
  SetupPixelFormat(DeviceContext);
  RenderContext = CreateContext(DeviceContext);
  if (!RenderContext) {
    ErrorBox("Unable to create an OpenGL rendering context!");
    return false;
  }
  if (!MakeCurrent(DeviceContext, RenderContext)) {
    ErrorBox("Unable to activate OpenGL rendering context!");
    return false;
  }
  swapControl = SwapControlAvailable();
  SetVSync(VSync ? 0 : 1);

  Rect client;
  GetClientRect(WindowHandle, client);
  ExtraWidth = ScreenWidth - (client.right - client.left);
  ExtraHeight = ScreenHeight - (client.bottom - client.top);

  const bool sized = WindowWidth > 0 && WindowHeight > 0;
  const int32_t insideWidth = sized ? WindowWidth : ScreenWidth;
  const int32_t insideHeight = sized ? WindowHeight : ScreenHeight;
  int32_t x = 0, y = 0;
  if (!FullScreen) {
    const Rect work = GetWorkArea();
    if (CenterScreen) {
      x = work.right / 2 - (insideWidth + ExtraWidth) / 2;
      y = work.bottom / 2 - (insideHeight + ExtraHeight) / 2;
    }
  }
  SetWindowPos(WindowHandle, x, y, insideWidth + ExtraWidth, insideHeight + ExtraHeight);
  ShowWindow(WindowHandle);
  SetForegroundWindow(WindowHandle);
  SetFocus(WindowHandle);

  GLReady = true;
  ResizeScene(ScreenWidth, ScreenHeight);

  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_ALPHA_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);

  Randomize(ClockSeed());
  return true;
}

void ResizeScene(int32_t width, int32_t height) {
  if (!GLReady) return;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A minimised window reports no height; the projection is replaced every frame anyway.
  const double aspect = height != 0 ? static_cast<double>(width) / height : 1.0;
  gluPerspective(45.0, aspect, 0.1, 300.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void SetVSync(int mode) {
  if (!swapControl) return;
  const int interval = GetSwapInterval();
  if (mode == 0) {
    if (interval != 1) SetSwapInterval(1);
  } else if (mode == 1) {
    if (interval != 0) SetSwapInterval(0);
  }
}

bool PressWaiting() {
  return std::find(std::begin(pressedSinceStep), std::end(pressedSinceStep), true) !=
         std::end(pressedSinceStep);
}

void InputStepDone() {
  if (PressWaiting()) desktop::NoteInputTaken();
  for (int k = 0; k < kKeyCount; ++k) {
    if (releaseAfterStep[k]) Keys[k] = false;
    releaseAfterStep[k] = pressedSinceStep[k] = false;
  }
}

void LeftTheWindow() {
  if (GameState != stGame || Paused || RoundResult != 0) return;
  Paused = true;
  pausedWhileAway = true;
}

void BackAtTheWindow() {
  // Only the pause the game made itself is lifted; a game paused with P stays paused.
  if (pausedWhileAway && GameState == stGame && Paused) Paused = false;
  pausedWhileAway = false;
}

void ToggleFullScreen() {
  if (!SetDesktopFullScreen(!FullScreen)) return;
  FullScreen = !FullScreen;
  SaveFullScreenSetting();
}

intptr_t GameWindowProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const uint32_t key = static_cast<uint32_t>(wParam) & 0xFFFF;
  switch (message) {
    case WM_CREATE: return 0;
    case WM_SIZE:
      // The picture keeps the size the settings give it, whatever the window's; the desktop
      // layer scales it into the window.
      ResizeScene(ScreenWidth, ScreenHeight);
      if (wParam == SIZE_MINIMIZED) {
        minimised = true;
        LeftTheWindow();
      } else if (minimised) {
        minimised = false;
        BackAtTheWindow();
      }
      return 0;
    case WM_ACTIVATE:
      if ((wParam & 0xFFFF) == WA_INACTIVE)
        LeftTheWindow();
      else
        BackAtTheWindow();
      return 0;
    case WM_CLOSE: PostQuitMessage(0); return 0;
    case WM_KEYDOWN:
      // Enter or Space held from the last picture of a game must not pick in the menu by its
      // repeats: on the menu-type screens only a fresh press picks.
      if ((lParam & (1 << 30)) != 0 && (key == VK_RETURN || key == VK_SPACE) && GameState != stGame)
        return 0;
      if (key < 256) Press(static_cast<int>(key));
      return 0;
    case WM_KEYUP:
      if (key < 256) Release(static_cast<int>(key));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter: full screen and back. A held key's repeats do not toggle it again.
      if (key == VK_RETURN) {
        if (!(static_cast<uint32_t>(lParam) & (1u << 30))) ToggleFullScreen();
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      MouseX = static_cast<int32_t>(LowWord(lParam));
      MouseY = static_cast<int32_t>(HighWord(lParam));
      return 0;
    case WM_LBUTTONDOWN: Press(kMouseLeft); return 0;
    case WM_LBUTTONUP: Release(kMouseLeft); return 0;
    case WM_RBUTTONDOWN: Press(kMouseRight); return 0;
    case WM_RBUTTONUP: Release(kMouseRight); return 0;
    case WM_MBUTTONDOWN: Press(kMouseMiddle); return 0;
    case WM_MBUTTONUP: Release(kMouseMiddle); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

uint32_t RunDueSteps(uint32_t now, uint32_t& lastStepTime, uint32_t stepMs,
                     const std::function<void()>& step) {
  uint32_t remainder = now - lastStepTime;
  uint32_t count = 0;
  if (stepMs == 0) return 0;
  while (remainder >= stepMs) {
    step();
    remainder -= stepMs;
    ++count;
  }
  lastStepTime = now - remainder;
  return count;
}

double (*FrameClockMs)() = platform::ClockMs;

double StepAndDrawPaced(desktop::FramePacer& pacer, const std::function<void()>& stepsAndFrame) {
  const double start = FrameClockMs();
  stepsAndFrame();
  const double end = FrameClockMs();
  return end + pacer.AfterSwap(end, end - start, desktop::TakeSwapMs());
}

double RestBeforeFrame(double nextFrameMs, int32_t stepDueInMs) {
  const double rest = nextFrameMs - FrameClockMs();
  return PressWaiting() ? std::min(rest, static_cast<double>(stepDueInMs)) : rest;
}

int MainLoop() {
  // Under the harness time is virtual and nothing may wait on it.
  desktop::FramePacer pacer(VSync && !UnderHarness(), DisplayRefreshHz());
  Msg msg;
  double nextFrameMs = 0.0;
  for (;;) {
    // One message per pass; a pass that handled one draws nothing.
    if (PeekMessage(msg)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      TranslateMessage(msg);
      DispatchMessage(msg);
      continue;
    }
    // Between frames the loop rests, waking for each message; a press cuts the rest short to the
    // step that takes it.
    const int32_t stepDueIn =
        static_cast<int32_t>(LastStepTime + FrameStepMs - static_cast<uint32_t>(GetTimeMs()));
    const double rest = RestBeforeFrame(nextFrameMs, stepDueIn);
    if (rest > 0.0) {
      desktop::RestUntilEvent(rest);
      continue;
    }
    nextFrameMs = StepAndDrawPaced(pacer, [] {
      const uint32_t now = static_cast<uint32_t>(GetTimeMs());
      RunDueSteps(now, LastStepTime, FrameStepMs, [] {
        UpdateStep();
        InputStepDone();
      });
      DrawFrame();
    });
  }
}

int64_t GetTimeMs() {
  int64_t frequency = 0, count = 0;
  QueryPerformanceFrequency(frequency);
  QueryPerformanceCounter(count);
  return CounterToMs(count, frequency);
}

int64_t CounterToMs(int64_t count, int64_t frequency) {
  if (frequency <= 0) return 0;
  // Whole seconds and the rest apart: count * 1000 would overflow after about 107 days of a
  // nanosecond counter.
  const int64_t seconds = count / frequency, rest = count % frequency;
  return seconds * 1000 +
         std::llround(static_cast<double>(rest) * 1000.0 / static_cast<double>(frequency));
}

void SetWindowCaption(const std::string& text) {
  WindowCaption = text + " ";
  if (WindowHandle) SetWindowText(WindowHandle, WindowCaption);
}

// Pictures that could not be taken show as white: the player is told once which and why, in one
// box (and the terminal), rather than left to guess at a blank game. Log.txt has every one.
void TellRefusedPictures() {
  if (RefusedPictures.empty()) return;
  const size_t n = RefusedPictures.size();
  std::string text = n == 1
                         ? "1 picture could not be loaded and shows as white."
                         : std::to_string(n) + " pictures could not be loaded and show as white.";
  constexpr size_t kShown = 8;
  for (size_t i = 0; i < RefusedPictures.size() && i < kShown; ++i)
    text += " " + RefusedPictures[i] + ".";
  if (RefusedPictures.size() > kShown)
    text += " And " + std::to_string(RefusedPictures.size() - kShown) + " more, in Log.txt.";
  MessageBox(text, "Frostmite", MB_OK | MB_ICONWARNING);
}

void LoadResources() {
  OpenLog();
  for (const std::string& fallback : ConfigFallbacks) {
    LogWrite("ERROR: " + fallback, true, true);
    std::fprintf(stderr, "frostmite: %s\n", fallback.c_str());
  }
  InitSound();
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  TextFont = CreateBitmapFont(DeviceContext, "Arial", 8, 24);
  GameState = stLogo;
  LoadScreenImages();
  SetWindowCaption("Tinzelvik");
  ScatterSnowflakes();
  InitMapRecord(TheMap);
  TellRefusedPictures();
  StartLogoTimer();
  RegisterStateHook();
  resourcesLoaded = true;
  DrawLoadingFrame("Loading resources...");
}

void DrawLoadingFrame(const std::string& text) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_TEXTURE_2D);
  Enter2D();
  PrintText(TextFont, text, 10, 45, kRed, 255);
  Leave2D();
  SwapBuffers(DeviceContext);
}

void ReleaseResources() {
  ShutdownSound();
  ReleaseTextures();
  CloseLog();
}

void ShutdownGame() {
  if (FullScreen) ChangeDisplaySettings(nullptr, CDS_FULLSCREEN);
  KillGameWindow();
}

void KillGameWindow() {
  ReleaseResources();
  resourcesLoaded = false;
  DeleteBitmapFont(TextFont);
  if (RenderContext) {
    if (!MakeCurrent(0, 0)) ErrorBox("Release of DC and RC failed!");
    if (!DeleteContext(RenderContext)) ErrorBox("Release of rendering context failed!");
    RenderContext = 0;
  }
  if (DeviceContext && !ReleaseDC(WindowHandle, DeviceContext))
    ErrorBox("Release of device context failed!");
  DeviceContext = 0;
  if (WindowHandle && !DestroyWindow(WindowHandle)) ErrorBox("Unable to destroy window!");
  WindowHandle = 0;
  if (classRegistered && !UnregisterWindowClass(kWindowClassName))
    ErrorBox("Unable to unregister window class!");
  classRegistered = false;
  platform::Quit();
}

}  // namespace frostmite
