// The window, its messages, the GL context, display modes, boxes and clocks, over SDL2.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "events.h"
#include "platform.h"
#include "replay.h"
#include "text.h"

namespace frostmite::platform {

namespace {

constexpr Handle kWindowHandle = 1;
constexpr Handle kDcHandle = 2;
constexpr Handle kContextHandle = 3;

struct WindowRecord {
  bool exists = false;
  std::string className;
  WndProc proc = nullptr;
  std::string title;
  uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  bool pixelFormatSet = false;
  SDL_Window* sdl = nullptr;
};

std::map<std::string, WndProc> classes;
WindowRecord window;
SDL_GLContext context = nullptr;
std::deque<Msg> posted;
std::deque<Msg> scripted;
bool closeSent = false;
int lastMouseX = 0, lastMouseY = 0;

bool fullScreenWanted = false;
SDL_DisplayMode fullScreenMode{};

int swapControl = -1;  // -1 not asked yet

bool videoReady = false;
bool EnsureVideo() {
  if (!videoReady) videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return videoReady;
}

bool Harness() {
  static const bool active = replay::Init();
  return active;
}

// Ticks are counted from start-up plus a fixed offset, so that a time stored as 0 ("never")
// reads as long past, and the count stays far from the 32-bit sign change however long the
// machine has been up.
constexpr uint32_t kTickOffset = 10'000'000;
const uint64_t startCounter = SDL_GetPerformanceCounter();

bool ValidWindow(Handle h) {
  return h == kWindowHandle && window.exists;
}

replay::Image GrabFrame() {
  replay::Image image;
  if (!window.sdl) return image;
  SDL_GL_GetDrawableSize(window.sdl, &image.width, &image.height);
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> raw(row * static_cast<size_t>(image.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  image.rgba.resize(raw.size());
  for (int y = 0; y < image.height; ++y)
    std::copy_n(raw.data() + row * static_cast<size_t>(image.height - 1 - y), row,
                image.rgba.data() + row * static_cast<size_t>(y));
  return image;
}

// A scripted event as the message a player's action would have given.
bool ScriptedMessage(const replay::Event& e, Msg& msg) {
  SDL_Event ev{};
  switch (e.kind) {
    case replay::EventKind::KeyDown:
    case replay::EventKind::KeyUp: {
      SDL_Keycode key = SDL_GetKeyFromName(e.key.c_str());
      if (key == SDLK_UNKNOWN) key = SDL_GetKeyFromScancode(SDL_GetScancodeFromName(e.key.c_str()));
      if (key == SDLK_UNKNOWN) {
        std::fprintf(stderr, "replay: unknown key \"%s\" on line %d\n", e.key.c_str(), e.line);
        return false;
      }
      ev.type = e.kind == replay::EventKind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      ev.key.keysym.sym = key;
      ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      return TranslateEvent(ev, kWindowHandle, msg);
    }
    case replay::EventKind::MouseMove:
      lastMouseX = e.x;
      lastMouseY = e.y;
      ev.type = SDL_MOUSEMOTION;
      ev.motion.x = e.x;
      ev.motion.y = e.y;
      return TranslateEvent(ev, kWindowHandle, msg);
    case replay::EventKind::MouseDown:
    case replay::EventKind::MouseUp:
      ev.type = e.kind == replay::EventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.button.button = e.button == replay::MouseButton::Right    ? SDL_BUTTON_RIGHT
                         : e.button == replay::MouseButton::Middle ? SDL_BUTTON_MIDDLE
                                                                   : SDL_BUTTON_LEFT;
      ev.button.x = lastMouseX;
      ev.button.y = lastMouseY;
      return TranslateEvent(ev, kWindowHandle, msg);
    default: return false;
  }
}

bool IsInput(uint32_t m) {
  return (m >= WM_KEYDOWN && m <= WM_SYSKEYUP) || (m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP);
}

bool MakeSdlWindow(const PixelFormatDescriptor& pfd) {
  if (!EnsureVideo()) return false;
  const int colour = pfd.cColorBits;
  const int r = colour >= 24 ? 8 : colour >= 15 ? 5 : 3;
  const int g = colour >= 24 ? 8 : colour == 16 ? 6 : colour >= 15 ? 5 : 3;
  const int b = colour >= 24 ? 8 : colour >= 15 ? 5 : 2;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, g);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (pfd.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
  uint32_t flags = SDL_WINDOW_OPENGL | (window.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  if (window.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  // Like the desktop's own choice of pixel format, take the nearest depth buffer there is.
  std::vector<int> depths{pfd.cDepthBits, 24, 16, 0};
  const std::string title = Cp1251ToUtf8(window.title);
  for (int depth : depths) {
    if (depth > pfd.cDepthBits) continue;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    window.sdl =
        SDL_CreateWindow(title.c_str(), window.x, window.y, window.width, window.height, flags);
    if (window.sdl) break;
  }
  if (!window.sdl) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return false;
  }
  if (fullScreenWanted) {
    SDL_SetWindowDisplayMode(window.sdl, &fullScreenMode);
    SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN);
  }
  return true;
}

}  // namespace

// --- Window class and window ------------------------------------------------------------------

bool RegisterWindowClass(const std::string& className, WndProc proc) {
  Harness();
  if (className.empty() || !proc || classes.count(className)) return false;
  classes[className] = proc;
  return true;
}

bool UnregisterWindowClass(const std::string& className) {
  if (!classes.count(className)) return false;
  if (window.exists && window.className == className) return false;
  classes.erase(className);
  return true;
}

Handle CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& title,
                      uint32_t style, int x, int y, int width, int height) {
  auto it = classes.find(className);
  if (it == classes.end() || window.exists || width <= 0 || height <= 0) return 0;
  window = WindowRecord{};
  window.exists = true;
  window.className = className;
  window.proc = it->second;
  window.title = title;
  window.style = style;
  window.exStyle = exStyle;
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  window.visible = (style & WS_VISIBLE) != 0;
  if (window.proc(kWindowHandle, WM_CREATE, 0, 0) == -1) {
    window = WindowRecord{};
    return 0;
  }
  return kWindowHandle;
}

bool DestroyWindow(Handle h) {
  if (!ValidWindow(h)) return false;
  window.proc(kWindowHandle, WM_DESTROY, 0, 0);
  if (context) {
    SDL_GL_MakeCurrent(window.sdl, nullptr);
  }
  if (window.sdl) SDL_DestroyWindow(window.sdl);
  window = WindowRecord{};
  return true;
}

bool GetClientRect(Handle h, Rect& rect) {
  if (!ValidWindow(h)) return false;
  int w = window.width, hgt = window.height;
  if (window.sdl) SDL_GetWindowSize(window.sdl, &w, &hgt);
  rect = Rect{0, 0, w, hgt};
  return true;
}

bool SetWindowPos(Handle h, int x, int y, int width, int height) {
  if (!ValidWindow(h)) return false;
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  if (window.sdl && !(SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN)) {
    SDL_SetWindowSize(window.sdl, width, height);
    SDL_SetWindowPosition(window.sdl, x, y);
  }
  return true;
}

void ShowWindow(Handle h) {
  if (!ValidWindow(h)) return;
  window.visible = true;
  if (window.sdl) SDL_ShowWindow(window.sdl);
}

void SetForegroundWindow(Handle h) {
  if (ValidWindow(h) && window.sdl) SDL_RaiseWindow(window.sdl);
}

void SetFocus(Handle h) {
  // Raising the window already gives it the keyboard under every window manager we run on.
  (void)h;
}

void SetWindowText(Handle h, const std::string& text) {
  if (!ValidWindow(h)) return;
  window.title = text;
  if (window.sdl) SDL_SetWindowTitle(window.sdl, Cp1251ToUtf8(text).c_str());
}

Rect GetWorkArea() {
  SDL_Rect r{0, 0, 800, 600};
  if (EnsureVideo()) SDL_GetDisplayUsableBounds(0, &r);
  return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
}

// --- Messages -----------------------------------------------------------------------------------

bool PeekMessage(Msg& msg) {
  if (!posted.empty()) {
    msg = posted.front();
    posted.pop_front();
    return true;
  }
  if (Harness()) {
    for (const replay::Event& e : replay::TakeDueInput()) {
      Msg m;
      if (ScriptedMessage(e, m)) scripted.push_back(m);
    }
    if (!scripted.empty()) {
      msg = scripted.front();
      scripted.pop_front();
      return true;
    }
    if (replay::QuitRequested() && !closeSent && window.exists) {
      closeSent = true;
      msg = Msg{kWindowHandle, WM_CLOSE, 0, 0};
      return true;
    }
  }
  if (!videoReady) return false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (!TranslateEvent(ev, window.exists ? kWindowHandle : 0, msg)) continue;
    // Under the harness only the script plays.
    if (Harness() && IsInput(msg.message)) continue;
    if (msg.message == WM_SIZE && msg.wParam == 0 && window.sdl) {
      // Back from the task bar, or resized: the client area as it is now.
      SDL_GetWindowSize(window.sdl, &window.width, &window.height);
      msg.lParam =
          MakeLParam(static_cast<uint32_t>(window.width), static_cast<uint32_t>(window.height));
    }
    return true;
  }
  return false;
}

void TranslateMessage(const Msg&) {
  // Character messages are not used by the game.
}

intptr_t DispatchMessage(const Msg& msg) {
  if (!ValidWindow(msg.window) || !window.proc) return 0;
  return window.proc(msg.window, msg.message, msg.wParam, msg.lParam);
}

intptr_t DefWindowProc(Handle h, uint32_t message, uintptr_t wParam, intptr_t) {
  if (!ValidWindow(h)) return 0;
  if (message == WM_SYSKEYDOWN && wParam == VK_F4) return window.proc(h, WM_CLOSE, 0, 0);  // Alt+F4
  if (message == WM_CLOSE) DestroyWindow(h);
  return 0;
}

void PostQuitMessage(int exitCode) {
  posted.push_back(Msg{0, WM_QUIT, static_cast<uintptr_t>(exitCode), 0});
}

// --- Display mode -----------------------------------------------------------------------------

int ChangeDisplaySettings(const DevMode* mode, uint32_t) {
  if (!EnsureVideo()) return DISP_CHANGE_FAILED;
  if (!mode) {
    if (window.sdl && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN))
      SDL_SetWindowFullscreen(window.sdl, 0);
    fullScreenWanted = false;
    return DISP_CHANGE_SUCCESSFUL;
  }
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (static_cast<uint32_t>(m.w) != mode->dmPelsWidth ||
        static_cast<uint32_t>(m.h) != mode->dmPelsHeight)
      continue;
    if ((mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency > 1 &&
        m.refresh_rate != 0 && static_cast<uint32_t>(m.refresh_rate) != mode->dmDisplayFrequency)
      continue;
    const uint32_t bits = SDL_BITSPERPIXEL(m.format);
    const uint32_t want = mode->dmBitsPerPel;
    const bool bitsMatch = !(mode->dmFields & DM_BITSPERPEL) || want == bits ||
                           (want >= 24 && bits >= 24) || (want == 16 && bits == 15);
    if (!bitsMatch) continue;
    fullScreenWanted = true;
    fullScreenMode = m;
    if (window.sdl) {
      SDL_SetWindowDisplayMode(window.sdl, &m);
      SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN);
    }
    return DISP_CHANGE_SUCCESSFUL;
  }
  return DISP_CHANGE_FAILED;
}

// --- OpenGL context ---------------------------------------------------------------------------

Handle GetDC(Handle h) {
  return ValidWindow(h) ? kDcHandle : 0;
}

bool ReleaseDC(Handle h, Handle dc) {
  return ValidWindow(h) && dc == kDcHandle;
}

int ChoosePixelFormat(Handle dc, const PixelFormatDescriptor& pfd) {
  if (dc != kDcHandle || !window.exists) return 0;
  const uint32_t needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  if ((pfd.dwFlags & needed) != needed || pfd.iPixelType != PFD_TYPE_RGBA) return 0;
  return 1;
}

bool SetPixelFormat(Handle dc, int format, const PixelFormatDescriptor& pfd) {
  if (dc != kDcHandle || !window.exists || format != 1 || window.pixelFormatSet) return false;
  if (!MakeSdlWindow(pfd)) return false;
  window.pixelFormatSet = true;
  return true;
}

Handle CreateContext(Handle dc) {
  if (dc != kDcHandle || !window.sdl || context) return 0;
  context = SDL_GL_CreateContext(window.sdl);
  if (!context) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return 0;
  }
  SDL_GL_MakeCurrent(window.sdl, nullptr);
  return kContextHandle;
}

bool MakeCurrent(Handle dc, Handle rc) {
  if (dc == 0 && rc == 0) {
    if (!context) return true;
    return SDL_GL_MakeCurrent(window.sdl, nullptr) == 0;
  }
  if (dc != kDcHandle || rc != kContextHandle || !context || !window.sdl) return false;
  return SDL_GL_MakeCurrent(window.sdl, context) == 0;
}

bool DeleteContext(Handle rc) {
  if (rc != kContextHandle || !context) return false;
  SDL_GL_DeleteContext(context);
  context = nullptr;
  swapControl = -1;
  return true;
}

void SwapBuffers(Handle dc) {
  if (dc != kDcHandle || !window.sdl) return;
  if (Harness()) {
    replay::FinishFrame(GrabFrame);
    replay::AdvanceClock();
  }
  SDL_GL_SwapWindow(window.sdl);
}

bool SwapControlAvailable() {
  if (swapControl < 0) {
    if (!context) return false;
    // Setting the interval it already has tells whether the driver lets us set it at all.
    swapControl = SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0 ? 1 : 0;
  }
  return swapControl == 1;
}

int GetSwapInterval() {
  return context ? SDL_GL_GetSwapInterval() : 0;
}

bool SetSwapInterval(int interval) {
  return context && SDL_GL_SetSwapInterval(interval) == 0;
}

// --- Boxes, clocks ------------------------------------------------------------------------------

int MessageBox(const std::string& text, const std::string& caption, uint32_t style) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  if (Harness()) {
    replay::Trace("messagebox", caption + ": " + text);
    return IDOK;
  }
  const uint32_t flags = (style & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, Cp1251ToUtf8(caption).c_str(), Cp1251ToUtf8(text).c_str(),
                           nullptr);
  return IDOK;
}

bool QueryPerformanceFrequency(int64_t& frequency) {
  frequency = Harness() ? 1'000'000 : static_cast<int64_t>(SDL_GetPerformanceFrequency());
  return true;
}

bool QueryPerformanceCounter(int64_t& count) {
  count = Harness() ? static_cast<int64_t>(replay::Now()) * 1000
                    : static_cast<int64_t>(SDL_GetPerformanceCounter());
  return true;
}

uint32_t GetTickCount() {
  uint64_t ms;
  if (Harness())
    ms = replay::Now();
  else
    ms = (SDL_GetPerformanceCounter() - startCounter) * 1000 / SDL_GetPerformanceFrequency();
  return static_cast<uint32_t>(ms + kTickOffset);
}

uint32_t ClockSeed() {
  return replay::Seed(static_cast<uint32_t>(SDL_GetPerformanceCounter() ^ (SDL_GetTicks() << 16)));
}

void Quit() {
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoReady = false;
  SDL_Quit();
}

}  // namespace frostmite::platform
