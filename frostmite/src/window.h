// The spine of the game: the window and its GL context, the input flags, the start-up
// sequence, the main loop with its fixed 25 ms step, and shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pacing.h"
#include "platform.h"

namespace frostmite {

// Screen globals, from Options.ini.
extern int32_t ScreenWidth, ScreenHeight, HalfWidth, HalfHeight;
extern int32_t ScreenHerz, ScreenBits;
extern bool FullScreen, VSync, CenterScreen;
extern bool GLReady;

extern platform::Handle WindowHandle, DeviceContext, RenderContext;
extern int32_t ExtraWidth, ExtraHeight;
// The window's inside for this run when the command line asks for one (--window WxH); 0 x 0 for
// the picture's own size. The picture keeps ScreenWidth x ScreenHeight and is scaled into it.
extern int32_t WindowWidth, WindowHeight;

// 0..255 by virtual-key code, 256 left, 257 right, 258 middle mouse button. Set by the press,
// cleared by the release and by whoever acts on it.
constexpr int kKeyCount = 259;
constexpr int kMouseLeft = 256, kMouseRight = 257, kMouseMiddle = 258;
extern bool Keys[kKeyCount];
extern int32_t MouseX, MouseY;

extern uint32_t FrameStepMs;
extern uint32_t LastStepTime;
extern std::string WindowCaption;

constexpr const char* kWindowClassName = "Quorvel_OpenGL_Engine";

bool CreateGameWindow(int32_t width, int32_t height, int32_t herz, int32_t bits, bool fullScreen,
                      bool vSync);
void SetupPixelFormat(platform::Handle dc);
bool InitOpenGL();
void ResizeScene(int32_t width, int32_t height);
void SwitchToFullScreen();
intptr_t GameWindowProc(platform::Handle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);
int MainLoop();
void ShutdownGame();
void KillGameWindow();
int64_t GetTimeMs();
// A performance counter reading in milliseconds, rounded to nearest, for any count the 64-bit
// counter can hold.
int64_t CounterToMs(int64_t count, int64_t frequency);
void SetVSync(int mode);
void SetWindowCaption(const std::string& text);
void LoadResources();
void DrawLoadingFrame(const std::string& text);
void ReleaseResources();

// Runs `step` once for every whole `stepMs` between `lastStepTime` and `now` (32-bit clock,
// wrapping), moves `lastStepTime` on by the steps taken, and returns how many ran.
uint32_t RunDueSteps(uint32_t now, uint32_t& lastStepTime, uint32_t stepMs,
                     const std::function<void()>& step);

// A key or button went down that no logic step has seen yet.
bool PressWaiting();
// After each logic step: presses released before the step saw them are let go now.
void InputStepDone();
// The player went to another window (or minimised this one) / came back: play pauses with the
// game's own pause and goes on again on return. Menus are left as they are.
void LeftTheWindow();
void BackAtTheWindow();
// Alt+Enter: between the window and full screen at the desktop's resolution; remembered in the
// settings file.
void ToggleFullScreen();

// The clock frames are paced with; tests put their own here.
extern double (*FrameClockMs)();
// Runs one pass's steps and frame and returns when, on FrameClockMs, the next frame is due as
// `pacer` says: when vertical sync was asked for and the swap did not wait for the display,
// frames come at the display's rate.
double StepAndDrawPaced(desktop::FramePacer& pacer, const std::function<void()>& stepsAndFrame);
// How long the loop still rests before the frame due at `nextFrameMs`: less when a press is
// waiting and the step that will take it is due sooner (in `stepDueInMs`), so the frame that
// shows the press comes as soon as its step, not up to a period after it.
double RestBeforeFrame(double nextFrameMs, int32_t stepDueInMs);

// Shows the error box and ends the program cleanly: what was set up is released first.
[[noreturn]] void FatalError(const std::string& text);

// Ends the program after a start that failed (its error box already shown), releasing what the
// start had set up.
[[noreturn]] void EndAfterFailedStart();

// The error box every failure of the window and context uses.
void ErrorBox(const std::string& text);

}  // namespace frostmite
