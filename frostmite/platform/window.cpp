// The window, its messages, the GL context, display modes, boxes and clocks, over SDL2.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "events.h"
#include "pacing.h"
#include "picture.h"
#include "platform.h"
#include "replay.h"
#include "text.h"
#include "window_icon.h"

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
  // The size the game draws its picture at: the size it asked for. The window may be resized or
  // full screen; the picture is scaled into it.
  int pictureWidth = 0, pictureHeight = 0;
  bool visible = false;
  bool pixelFormatSet = false;
  SDL_Window* sdl = nullptr;
};

std::map<std::string, WndProc> classes;
WindowRecord window;
SDL_GLContext context = nullptr;
std::deque<Msg> posted;
std::deque<Msg> pending;  // translated and waiting: scripted input, stick movements
bool closeSent = false;
int lastMouseX = 0, lastMouseY = 0;
uint16_t scriptedMods = KMOD_NONE;  // modifier keys the script holds down
PadStick stick;
desktop::PictureFrame picture;

bool fullScreenWanted = false;
// The window's place and size before it went full screen.
int windowedX = SDL_WINDOWPOS_CENTERED, windowedY = SDL_WINDOWPOS_CENTERED;
int windowedWidth = 0, windowedHeight = 0;

int swapControl = -1;  // -1 not asked yet

bool videoReady = false;
bool EnsureVideo() {
  if (!videoReady) {
    videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Controllers are a bonus: without them the game plays as before.
    if (videoReady) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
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

// The picture as the game drew it, at its own size, whatever the window's.
replay::Image GrabFrame() {
  replay::Image image;
  if (!window.sdl) return image;
  // Drawn straight into the window, the picture sits in its bottom-left corner, where the
  // viewport put it.
  image.width = window.pictureWidth;
  image.height = window.pictureHeight;
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> raw(row * static_cast<size_t>(image.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(picture.OffScreen() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  image.rgba.resize(raw.size());
  for (int y = 0; y < image.height; ++y)
    std::copy_n(raw.data() + row * static_cast<size_t>(image.height - 1 - y), row,
                image.rgba.data() + row * static_cast<size_t>(y));
  return image;
}

uint16_t ModifierOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    default: return 0;
  }
}

void FillClientSize(Msg& msg) {
  if (!window.sdl) return;
  SDL_GetWindowSize(window.sdl, &window.width, &window.height);
  msg.lParam =
      MakeLParam(static_cast<uint32_t>(window.width), static_cast<uint32_t>(window.height));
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
      // The desktop keeps the modifier state; a script's keys have to keep their own.
      const uint16_t mod = ModifierOf(key);
      if (mod) scriptedMods = ev.type == SDL_KEYDOWN ? scriptedMods | mod : scriptedMods & ~mod;
      ev.key.keysym.mod = scriptedMods;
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
    case replay::EventKind::Window:
      if (e.name == "resize") {
        // The window manager's doing: the window really changes, and its own event follows.
        if (window.sdl && !(SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN))
          SDL_SetWindowSize(window.sdl, e.x, e.y);
        return false;
      }
      ev.type = SDL_WINDOWEVENT;
      ev.window.event = e.name == "focus-lost"     ? SDL_WINDOWEVENT_FOCUS_LOST
                        : e.name == "focus-gained" ? SDL_WINDOWEVENT_FOCUS_GAINED
                        : e.name == "minimized"    ? SDL_WINDOWEVENT_MINIMIZED
                                                   : SDL_WINDOWEVENT_RESTORED;
      if (!TranslateEvent(ev, kWindowHandle, msg)) return false;
      if (msg.message == WM_SIZE && msg.wParam == SIZE_RESTORED) FillClientSize(msg);
      return true;
    case replay::EventKind::PadDown:
    case replay::EventKind::PadUp: {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(e.key.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        std::fprintf(stderr, "replay: unknown pad button \"%s\" on line %d\n", e.key.c_str(),
                     e.line);
        return false;
      }
      ev.type =
          e.kind == replay::EventKind::PadDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      ev.cbutton.button = static_cast<Uint8>(button);
      return TranslateEvent(ev, kWindowHandle, msg);
    }
    default: return false;
  }
}

// What a controller does besides its buttons: a stick moved, a controller plugged in or out.
// The key messages it makes are queued.
void PadEvent(const SDL_Event& ev) {
  std::vector<Msg> made;
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(ev.cdevice.which)) SDL_GameControllerOpen(ev.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* c = SDL_GameControllerFromInstanceID(ev.cdevice.which))
        SDL_GameControllerClose(c);
      stick.Release(kWindowHandle, made);
      break;
    case SDL_CONTROLLERAXISMOTION:
      stick.Axis(ev.caxis.axis, ev.caxis.value, kWindowHandle, made);
      break;
    default: break;
  }
  pending.insert(pending.end(), made.begin(), made.end());
}

void ScriptedPadEvent(const replay::Event& e) {
  std::vector<Msg> made;
  if (e.kind == replay::EventKind::PadAxis) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(e.key.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID)
      std::fprintf(stderr, "replay: unknown pad axis \"%s\" on line %d\n", e.key.c_str(), e.line);
    else
      stick.Axis(axis, e.x, kWindowHandle, made);
  } else if (e.kind == replay::EventKind::PadRemoved) {
    stick.Release(kWindowHandle, made);
  }
  pending.insert(pending.end(), made.begin(), made.end());
}

// Mouse positions come in window pixels; the game wants its picture's.
void MouseToPicture(Msg& msg) {
  const bool mouse = msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONUP;
  if (!mouse || !picture.OffScreen()) return;
  int px, py;
  desktop::WindowToPicture(picture.Placement(), window.pictureWidth, window.pictureHeight,
                           static_cast<int16_t>(LowWord(msg.lParam)),
                           static_cast<int16_t>(HighWord(msg.lParam)), px, py);
  msg.lParam = MakeLParam(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
}

// Readies the framebuffer the next frame is drawn into, sized to the window as it is now.
void BeginPicture() {
  if (!window.sdl || !context) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window.sdl, &w, &h);
  picture.Begin(window.pictureWidth, window.pictureHeight, w, h);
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
  flags |= (window.style & WS_POPUP) ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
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
  // The game's icon for the task bar and the title, when its folder has one.
  if (FileExists("icon.bmp"))
    desktop::SetWindowIconFromFile(window.sdl, ResolvePath("icon.bmp"), "frostmite");
  if (fullScreenWanted) {
    SetDesktopFullScreen(true);
    // Leaving full screen later gives a window of the picture's size in the middle.
    windowedX = windowedY = SDL_WINDOWPOS_CENTERED;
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
  window.pictureWidth = width;
  window.pictureHeight = height;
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
    picture.Release();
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
  if (window.sdl && !(SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN)) {
    // The whole window, title bar included, stays on a display smaller than it; the picture
    // keeps its size and is scaled down into it.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window.sdl)), &usable) ==
        0) {
      int top = 0, left = 0, bottom = 0, right = 0;
      SDL_GetWindowBordersSize(window.sdl, &top, &left, &bottom, &right);
      width = std::max(1, std::min(width, usable.w - left - right));
      height = std::max(1, std::min(height, usable.h - top - bottom));
      x = std::clamp(x, usable.x + left,
                     std::max(usable.x + left, usable.x + usable.w - right - width));
      y = std::clamp(y, usable.y + top,
                     std::max(usable.y + top, usable.y + usable.h - bottom - height));
    }
    SDL_SetWindowSize(window.sdl, width, height);
    SDL_SetWindowPosition(window.sdl, x, y);
  }
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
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
      if (ScriptedMessage(e, m))
        pending.push_back(m);
      else
        ScriptedPadEvent(e);
    }
  }
  if (!pending.empty()) {
    msg = pending.front();
    pending.pop_front();
    MouseToPicture(msg);
    return true;
  }
  if (Harness() && replay::QuitRequested() && !closeSent && window.exists) {
    closeSent = true;
    msg = Msg{kWindowHandle, WM_CLOSE, 0, 0};
    return true;
  }
  if (!videoReady) return false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // Under the harness only the script plays.
    const bool pad = ev.type >= SDL_CONTROLLERAXISMOTION && ev.type <= SDL_CONTROLLERDEVICEREMAPPED;
    if (pad && Harness()) continue;
    if (pad && ev.type != SDL_CONTROLLERBUTTONDOWN && ev.type != SDL_CONTROLLERBUTTONUP) {
      PadEvent(ev);
      if (pending.empty()) continue;
      msg = pending.front();
      pending.pop_front();
      return true;
    }
    if (!TranslateEvent(ev, window.exists ? kWindowHandle : 0, msg)) continue;
    // The display's own focus changes too: under the harness the script says where the player is.
    if (Harness() && (IsInput(msg.message) || msg.message == WM_ACTIVATE)) continue;
    // Back from the task bar, or resized: the client area as it is now.
    if (msg.message == WM_SIZE && msg.wParam == SIZE_RESTORED) FillClientSize(msg);
    MouseToPicture(msg);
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
  // No mode is switched: full screen is the desktop's own resolution, with the game's picture
  // scaled into it, so a size the display has no mode for still goes full screen.
  if (!mode) {
    SetDesktopFullScreen(false);
    fullScreenWanted = false;
    return DISP_CHANGE_SUCCESSFUL;
  }
  fullScreenWanted = true;
  if (window.sdl && !SetDesktopFullScreen(true)) return DISP_CHANGE_FAILED;
  return DISP_CHANGE_SUCCESSFUL;
}

bool SetDesktopFullScreen(bool on) {
  if (!window.sdl) return false;
  const bool wasFull = IsFullScreen();
  if (on && !wasFull) {
    SDL_GetWindowSize(window.sdl, &windowedWidth, &windowedHeight);
    SDL_GetWindowPosition(window.sdl, &windowedX, &windowedY);
    // Without a window manager nobody answers the request for full screen: cover the display
    // first, so the picture fills it either way.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window.sdl)), &bounds) == 0) {
      SDL_SetWindowPosition(window.sdl, bounds.x, bounds.y);
      SDL_SetWindowSize(window.sdl, bounds.w, bounds.h);
    }
  }
  if (SDL_SetWindowFullscreen(window.sdl, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "SDL_SetWindowFullscreen: %s\n", SDL_GetError());
    return false;
  }
  if (!on) {
    // A game started full screen has a borderless window underneath; a window has a frame.
    SDL_SetWindowBordered(window.sdl, SDL_TRUE);
    SDL_SetWindowResizable(window.sdl, SDL_TRUE);
    // Back to the window it was (without a window manager nobody else restores it).
    if (wasFull && windowedWidth > 0) {
      SDL_SetWindowSize(window.sdl, windowedWidth, windowedHeight);
      SDL_SetWindowPosition(window.sdl, windowedX, windowedY);
    }
  }
  return true;
}

bool IsFullScreen() {
  return window.sdl && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

double DisplayRefreshHz() {
  SDL_DisplayMode mode;
  if (!window.sdl || SDL_GetWindowDisplayMode(window.sdl, &mode) != 0) return 0.0;
  return mode.refresh_rate;
}

double ClockMs() {
  if (Harness()) return static_cast<double>(replay::Now());
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool UnderHarness() {
  return Harness();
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
  if (SDL_GL_MakeCurrent(window.sdl, context) != 0) return false;
  BeginPicture();
  return true;
}

bool DeleteContext(Handle rc) {
  if (rc != kContextHandle || !context) return false;
  picture.Release();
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
  picture.Present();
  desktop::TimedSwap([] { SDL_GL_SwapWindow(window.sdl); });
  BeginPicture();
}

void ShowClearedPicture(Handle dc) {
  if (dc != kDcHandle || !window.sdl || !context) return;
  glClear(GL_COLOR_BUFFER_BIT);
  picture.Present();
  SDL_GL_SwapWindow(window.sdl);
  BeginPicture();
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
  const uint32_t flags = (style & MB_ICONWARNING) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                         : (style & MB_ICONERROR)                   ? SDL_MESSAGEBOX_ERROR
                                                                    : SDL_MESSAGEBOX_INFORMATION;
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
