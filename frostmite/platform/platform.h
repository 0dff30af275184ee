// The little piece of the desktop the game stands on: one window with an OpenGL context,
// messages in the shape the window procedure expects (virtual-key codes, packed mouse
// coordinates), message boxes, the clocks, the work area, display modes and swap control.
// Underneath it is SDL2; under the replay harness the clocks are virtual and input is scripted.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace frostmite::platform {

using Handle = uintptr_t;  // window, device context, rendering context; 0 = none

// Window messages.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;

// WM_ACTIVATE's wParam.
constexpr uintptr_t WA_INACTIVE = 0, WA_ACTIVE = 1;
constexpr uintptr_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1;

// Virtual-key codes the game tests (the full table is in vkeys.cpp).
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_F4 = 0x73;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100u;
constexpr uint32_t WS_EX_APPWINDOW = 0x00040000u;

// Message box styles and answers.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr int IDOK = 1;

struct Msg {
  Handle window = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

inline intptr_t MakeLParam(uint32_t low, uint32_t high) {
  return static_cast<intptr_t>(((high & 0xFFFF) << 16) | (low & 0xFFFF));
}
inline uint32_t LowWord(intptr_t v) {
  return static_cast<uint32_t>(v) & 0xFFFF;
}
inline uint32_t HighWord(intptr_t v) {
  return (static_cast<uint32_t>(v) >> 16) & 0xFFFF;
}

using WndProc = intptr_t (*)(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// --- Window class and window ------------------------------------------------------------------
bool RegisterWindowClass(const std::string& className, WndProc proc);
bool UnregisterWindowClass(const std::string& className);
// Sends WM_CREATE to the class's procedure. The window's drawing surface appears when its pixel
// format is set (SetPixelFormat), which is also when it becomes visible on the desktop.
Handle CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& title,
                      uint32_t style, int x, int y, int width, int height);
bool DestroyWindow(Handle window);
bool GetClientRect(Handle window, Rect& rect);
bool SetWindowPos(Handle window, int x, int y, int width, int height);
void ShowWindow(Handle window);
void SetForegroundWindow(Handle window);
void SetFocus(Handle window);
void SetWindowText(Handle window, const std::string& text);
// The desktop minus panels and docks.
Rect GetWorkArea();

// --- Messages -----------------------------------------------------------------------------------
// Takes one pending message, if any: posted ones first (WM_QUIT), then one desktop event (or one
// scripted event under the harness), translated. Returns false when nothing is pending.
bool PeekMessage(Msg& msg);
void TranslateMessage(const Msg& msg);
intptr_t DispatchMessage(const Msg& msg);
intptr_t DefWindowProc(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);

// --- Display mode -----------------------------------------------------------------------------
constexpr uint32_t CDS_FULLSCREEN = 0x4;
constexpr int DISP_CHANGE_SUCCESSFUL = 0;
constexpr int DISP_CHANGE_FAILED = -1;
struct DevMode {
  uint32_t dmSize = 0;
  uint32_t dmFields = 0;
  uint32_t dmBitsPerPel = 0;
  uint32_t dmPelsWidth = 0;
  uint32_t dmPelsHeight = 0;
  uint32_t dmDisplayFrequency = 0;
};
constexpr uint32_t DM_BITSPERPEL = 0x00040000u;
constexpr uint32_t DM_PELSWIDTH = 0x00080000u;
constexpr uint32_t DM_PELSHEIGHT = 0x00100000u;
constexpr uint32_t DM_DISPLAYFREQUENCY = 0x00400000u;
// Full screen at the desktop's own resolution, whatever the mode asks: no display mode is
// changed, the game's picture is scaled into the screen. nullptr goes back to the window.
// DISP_CHANGE_FAILED only when there is no display at all.
int ChangeDisplaySettings(const DevMode* mode, uint32_t flags);
// Between full screen (at the desktop's resolution) and the window, as the player toggles it.
bool SetDesktopFullScreen(bool on);
bool IsFullScreen();
// The display's refresh rate in Hz; 0 when it is not known.
double DisplayRefreshHz();
// Milliseconds since start-up with sub-millisecond precision (the harness's virtual clock
// under it), for pacing frames.
double ClockMs();
// Whether the replay harness runs the program (its clock is virtual: never sleep on it).
bool UnderHarness();

// --- OpenGL context ---------------------------------------------------------------------------
struct PixelFormatDescriptor {
  uint16_t nSize = 40;
  uint16_t nVersion = 1;
  uint32_t dwFlags = 0;
  uint8_t iPixelType = 0;
  uint8_t cColorBits = 0;
  uint8_t cDepthBits = 0;
};
constexpr uint32_t PFD_DOUBLEBUFFER = 0x1;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x4;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x20;
constexpr uint8_t PFD_TYPE_RGBA = 0;

Handle GetDC(Handle window);
bool ReleaseDC(Handle window, Handle dc);
// 0 when nothing like the request can be had.
int ChoosePixelFormat(Handle dc, const PixelFormatDescriptor& pfd);
bool SetPixelFormat(Handle dc, int format, const PixelFormatDescriptor& pfd);
Handle CreateContext(Handle dc);
bool MakeCurrent(Handle dc, Handle context);  // (0, 0) makes no context current
bool DeleteContext(Handle context);
void SwapBuffers(Handle dc);
// Shows the clear colour over the whole picture, at once, while the start-up is still loading.
// Not one of the game's frames: the harness neither counts it nor captures it.
void ShowClearedPicture(Handle dc);
// Whether the driver lets us set the swap interval (it may not: a virtual X server cannot).
bool SwapControlAvailable();
int GetSwapInterval();
bool SetSwapInterval(int interval);

// Builds `count` display lists from `listBase` on, one per byte value from `first` on, each a
// glBitmap of the Windows-1251 character of that byte, drawn from the face fontconfig finds for
// `face`, with a cell `height` pixels tall and characters `width` pixels wide on average.
// The raster position is the left end of the baseline; each list advances it by the character,
// by as many pixels as `advances` (when given, `count` of them) receives.
bool UseFontBitmaps(const std::string& face, int width, int height, int first, int count,
                    uint32_t listBase, int* advances = nullptr);
// The same font's advances, one for each byte, without drawing anything.
std::array<int, 256> FontAdvances(const std::string& face, int width, int height);
// The font file fontconfig picks for a face name (empty when there is none).
std::string FontFileFor(const std::string& face);

// --- Boxes, clocks, files
// ------------------------------------------------------------------------- Blocks until dismissed,
// except under the replay harness, where it is traced and answered.
int MessageBox(const std::string& text, const std::string& caption, uint32_t style);
bool QueryPerformanceFrequency(int64_t& frequency);
bool QueryPerformanceCounter(int64_t& count);
uint32_t GetTickCount();
// A seed for the game's random generator: from the clock, or the harness's fixed one.
uint32_t ClockSeed();

// Paths come Windows-style ("data\Gfx\snow.png"); this turns separators around and, where the
// exact name is missing, matches each component regardless of letter case. Returns the path to
// open (the converted one when nothing matches).
std::string ResolvePath(const std::string& path);
bool FileExists(const std::string& path);
// Reports a file the game wanted and could not open (to the harness's trace).
void ReportMissingFile(const std::string& path);

// Releases SDL at exit.
void Quit();

}  // namespace frostmite::platform
