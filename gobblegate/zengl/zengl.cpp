// Our 2-D engine library: an SDL2 window with an OpenGL context, a 640 x 480 frame drawn into an
// off-screen buffer and shown scaled with its aspect kept, keyboard and mouse, TGA and BMP textures
// with frame grids, sprites, primitives, render targets, a turned 2-D camera, OpenAL sound (WAV and
// Ogg Vorbis) and degree trigonometry. Every call is an exported C function found by name.
#define GL_GLEXT_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "decoders.h"
#include "input_probe.h"
#include "letterbox.h"
#include "picture.h"
#include "replay.h"
#include "sound_starts.h"
#include "window_icon.h"
#include "zengl_api.h"
#include "zgl_audio.h"
#include "zgl_files.h"
#include "zgl_input.h"
#include "zgl_loop.h"
#include "zgl_ogg.h"

#define ZGL_EXPORT __attribute__((visibility("default")))

struct zglTRenderTarget {
  zglPTexture surface = nullptr;
  GLuint fbo = 0;
  uint8_t flags = 0;
};

// A voice of a streamed sound: its own place in the stream and the buffers queued on its source.
struct zglTStreamVoice {
  zgl::OggStream decoder;
  std::array<ALuint, 4> buffers{};
  bool loop = false;
  bool active = false;  // refilled while it plays; a stop or the end lets it go
};

struct zglTSound {
  std::string name;
  ALuint buffer = 0;
  std::vector<ALuint> sources;
  std::vector<bool> looping;
  // Ogg Vorbis is kept as its file and decoded while it plays: a track of music decoded whole
  // is tens of megabytes and takes longer to decode than the game takes to start.
  std::vector<uint8_t> ogg;
  std::vector<std::unique_ptr<zglTStreamVoice>> streams;  // one a voice, for a streamed sound
  double lengthMs = 0;     // for the restart rule; a streamed sound counts as long enough
  int32_t lastVoice = -1;  // what snd_Play last returned
};

// The interface, declared from the one list the game binds from: the compiler checks every
// definition below against it, and the engine's own code may call any of it.
#define ZGL_DECLARE(ret, name, params) extern "C" ret name params;
ZGL_API(ZGL_DECLARE)

namespace {

constexpr double kPi = 3.14159265358979323846;

using LoadProc = void (*)();
using DrawProc = void (*)();
using UpdateProc = void (*)(double);
using ExitProc = void (*)();

// What all the pictures loaded from files may take, in pixels of 4 bytes: 256 MiB, many times
// what a 640 x 480 game shows.
constexpr int64_t kPictureBudgetPixels = int64_t(64) << 20;

struct Engine {
  int64_t picturePixels = 0;  // of the pictures loaded from files so far, as GL holds them
  LoadProc load = nullptr;
  DrawProc draw = nullptr;
  UpdateProc update = nullptr;
  ExitProc exit = nullptr;
  std::string caption = "ZenGL";
  bool showCursor = true;
  int width = 640, height = 480;
  bool fullScreen = false, vsync = false;
  bool running = false;
  int windowW = 0, windowH = 0;  // the window's size when it is not full screen; 0: not chosen
  bool focused = true, minimized = false;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint frameFbo = 0, frameTexture = 0;
  zglPRenderTarget target = nullptr;  // none: the frame

  zgl::Input input;
  std::vector<SDL_GameController*> pads;

  uint32_t tint = 0xFFFFFF;
  uint32_t colorMode = 0;
  uint32_t blendMode = 0;
  zglTCamera2D camera{0, 0, 0, 1, 1};
  bool cameraOn = false;

  ALCdevice* alDevice = nullptr;
  ALCcontext* alContext = nullptr;
  desktop::RestartRule soundStarts;
  bool soundOn = false;
  bool soundPaused = false;
  std::vector<ALuint> pausedVoices;  // held by snd_PauseAll, to go on where they stopped

  std::vector<std::unique_ptr<zglTTexture>> textures;
  std::vector<std::unique_ptr<zglTRenderTarget>> targets;
  std::vector<std::unique_ptr<zglTSound>> sounds;

  zglStateHook stateHook = nullptr;
  std::array<float, 360> cosTable{}, sinTable{};
};

Engine& E() {
  static Engine engine;
  return engine;
}

void Trace(std::string_view kind, std::string_view detail) {
  if (replay::Active()) replay::Trace(kind, detail);
}

bool AltHeld() {
  const zgl::Input& in = E().input;
  return in.KeyDown(zgl::KeyCode(SDL_SCANCODE_LALT)) || in.KeyDown(zgl::KeyCode(SDL_SCANCODE_RALT));
}

void ToggleFullScreen();

// Alt+Enter switches between a window and full screen and is not a key of the game.
void OnKey(SDL_Scancode sc, bool down, bool altHeld, bool repeat) {
  if (down && altHeld && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) {
    if (!repeat) ToggleFullScreen();
    return;
  }
  E().input.SetKey(zgl::KeyCode(sc), down);
}

int SdlButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return -1;
  }
}

// Where the frame lies in the window's drawable.
desktop::Rect FrameRect() {
  Engine& e = E();
  int ww = e.width, wh = e.height;
  SDL_GL_GetDrawableSize(e.window, &ww, &wh);
  return desktop::FitPicture(ww, wh, e.width, e.height);
}

void WindowToFrame(int wx, int wy, int& fx, int& fy) {
  Engine& e = E();
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(e.window, &winW, &winH);
  SDL_GL_GetDrawableSize(e.window, &drawW, &drawH);
  // Window points and drawable pixels differ on high-density screens.
  const int px = winW ? int(int64_t(wx) * drawW / winW) : wx;
  const int py = winH ? int(int64_t(wy) * drawH / winH) : wy;
  desktop::WindowToPicture(FrameRect(), e.width, e.height, px, py, fx, fy);
}

void ApplyProjection(int w, int h) {
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
}

int TargetWidth() {
  return E().target ? E().target->surface->width : E().width;
}
int TargetHeight() {
  return E().target ? E().target->surface->height : E().height;
}

void ApplyCamera() {
  Engine& e = E();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (!e.cameraOn) return;
  const float cx = TargetWidth() / 2.0f, cy = TargetHeight() / 2.0f;
  glTranslatef(cx, cy, 0);
  glRotatef(e.camera.Angle, 0, 0, 1);
  glScalef(e.camera.ZoomX, e.camera.ZoomY, 1);
  glTranslatef(-cx - e.camera.X, -cy - e.camera.Y, 0);
}

void ApplyBlend() {
  if (E().blendMode == FX_BLEND_MULT)
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SetColour(uint32_t colour, uint8_t alpha) {
  glColor4ub(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), alpha);
}

// A textured quad at (x, y, w, h) turned by `angle` about its centre, showing the texture
// rectangle (u0, v0)-(u1, v1).
void DrawQuad(zglPTexture tex, float x, float y, float w, float h, float angle, float u0, float v0,
              float u1, float v1, uint8_t alpha, uint32_t fx) {
  if (!tex || !tex->id) return;
  Engine& e = E();
  if (tex->flipped) {
    v0 = 1.0f - v0;
    v1 = 1.0f - v1;
  }
  if (fx & FX_BLEND) {
    glEnable(GL_BLEND);
    ApplyBlend();
  } else {
    glDisable(GL_BLEND);
  }
  SetColour((fx & FX_COLOR) ? e.tint : 0xFFFFFF, alpha);
  // Texturing stays on after the quad (every untextured drawing goes through Primitive, which
  // turns it off) and the corners are turned here rather than through the matrix stack: with no
  // state change between them, a run of sprites reaches the driver as one batch instead of one
  // flush per sprite.
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, tex->id);
  const float cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
  float c = 1, s = 0;
  if (angle != 0) {
    const double a = double(angle) * kPi / 180;
    c = float(std::cos(a));
    s = float(std::sin(a));
  }
  const auto corner = [&](float u, float v, float dx, float dy) {
    glTexCoord2f(u, v);
    glVertex2f(cx + c * dx - s * dy, cy + s * dx + c * dy);
  };
  glBegin(GL_QUADS);
  corner(u0, v0, -hw, -hh);
  corner(u1, v0, hw, -hh);
  corner(u1, v1, hw, hh);
  corner(u0, v1, -hw, hh);
  glEnd();
}

void Primitive(bool blend, uint32_t colour, uint8_t alpha) {
  glDisable(GL_TEXTURE_2D);
  if (blend || alpha < 255) {
    glEnable(GL_BLEND);
    ApplyBlend();
  } else {
    glDisable(GL_BLEND);
  }
  SetColour(colour, alpha);
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// The picture in the top-left corner of a `potW` x `potH` one, its last column and row repeated
// to the edges, so that sampling past its sides gives what clamping to its edge would.
std::vector<uint8_t> PadPicture(int w, int h, const uint8_t* rgba, int potW, int potH) {
  std::vector<uint8_t> out(size_t(potW) * potH * 4);
  for (int y = 0; y < potH; ++y) {
    const uint8_t* src = rgba + size_t(std::min(y, h - 1)) * w * 4;
    uint8_t* dst = &out[size_t(y) * potW * 4];
    std::copy_n(src, size_t(w) * 4, dst);
    for (int x = w; x < potW; ++x) std::copy_n(src + size_t(w - 1) * 4, 4, dst + size_t(x) * 4);
  }
  return out;
}

// `pad`: a picture of other sides than powers of two goes into a texture that has them, as the
// others do. The software renderer builds its drawing code for each kind of texture it meets,
// and each kind costs the first frame tens of milliseconds.
zglPTexture NewTexture(int w, int h, const uint8_t* rgba, uint32_t flags, bool pad = false) {
  Engine& e = E();
  auto tex = std::make_unique<zglTTexture>();
  tex->width = tex->frameWidth = tex->glWidth = w;
  tex->height = tex->frameHeight = tex->glHeight = h;
  std::vector<uint8_t> padded;
  if (pad && w > 0 && h > 0 && (PowerOfTwoAtLeast(w) != w || PowerOfTwoAtLeast(h) != h)) {
    tex->glWidth = PowerOfTwoAtLeast(w);
    tex->glHeight = PowerOfTwoAtLeast(h);
    padded = PadPicture(w, h, rgba, tex->glWidth, tex->glHeight);
    rgba = padded.data();
  }
  if (e.context) {
    glGenTextures(1, &tex->id);
    glBindTexture(GL_TEXTURE_2D, tex->id);
    const GLint filter = (flags & TEX_FILTER_NEAREST) ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = (flags & TEX_CLAMP) || !(flags & 0x4) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->glWidth, tex->glHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
  }
  e.textures.push_back(std::move(tex));
  return e.textures.back().get();
}

int WindowDisplay() {
  const int display = E().window ? SDL_GetWindowDisplayIndex(E().window) : 0;
  return display < 0 ? 0 : display;
}

// A window size that fits on its screen together with its frame and title bar: the size asked
// for, or by default the largest whole multiple of the picture that fits, and never more than the
// usable part of the screen (the desktop less its panels). The picture keeps its own size inside
// and is letterboxed.
void FitWindowSize(int& w, int& h) {
  Engine& e = E();
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(WindowDisplay(), &usable) != 0 &&
      SDL_GetDisplayBounds(WindowDisplay(), &usable) != 0) {
    if (w <= 0 || h <= 0) w = e.width, h = e.height;
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  // Before the window manager has framed the window its borders are unknown: leave room for a
  // title bar of the usual height.
  constexpr int kTitleBar = 32;
  if (!e.window || SDL_GetWindowBordersSize(e.window, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0)
    top = kTitleBar;
  const int maxW = std::max(1, usable.w - left - right);
  const int maxH = std::max(1, usable.h - top - bottom);
  if (w <= 0 || h <= 0) {
    const int k = std::max(1, std::min(maxW / e.width, maxH / e.height));
    w = e.width * k;
    h = e.height * k;
  }
  w = std::clamp(w, 1, maxW);
  h = std::clamp(h, 1, maxH);
}

bool IsFullScreen() {
  Engine& e = E();
  if (!e.window) return e.fullScreen;
  return (SDL_GetWindowFlags(e.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Full screen is the desktop's own mode (no mode change); the window keeps the size it had, to
// come back to.
void SetFullScreen(bool on) {
  Engine& e = E();
  if (!e.window || on == IsFullScreen()) return;
  if (on) {
    SDL_GetWindowSize(e.window, &e.windowW, &e.windowH);
    // As at start: a borderless window over the whole screen first, for displays where no
    // window manager is there to carry out the full-screen request.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(WindowDisplay(), &screen) == 0) {
      SDL_SetWindowBordered(e.window, SDL_FALSE);
      SDL_SetWindowPosition(e.window, screen.x, screen.y);
      SDL_SetWindowSize(e.window, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(e.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(e.window, 0);
    SDL_SetWindowBordered(e.window, SDL_TRUE);
    FitWindowSize(e.windowW, e.windowH);
    SDL_SetWindowSize(e.window, e.windowW, e.windowH);
    const int display = WindowDisplay();
    SDL_SetWindowPosition(e.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  e.fullScreen = on;
  Trace("window", on ? "full-screen" : "windowed");
}

void ToggleFullScreen() {
  SetFullScreen(!IsFullScreen());
}

void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) E().pads.push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
  Engine& e = E();
  for (auto it = e.pads.begin(); it != e.pads.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
    SDL_GameControllerClose(*it);
    e.pads.erase(it);
    break;
  }
  // What the pad held is let go, or a key would stay held with nothing left to release it.
  e.input.ReleaseAll(zgl::kFromPad);
}

bool InitWindow() {
  Engine& e = E();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "Cannot start the video: %s\n", SDL_GetError());
    return false;
  }
  // Game controllers are welcome but not needed: without them the game plays on.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The frame is drawn into a picture of its own and copied in: the window needs no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (replay::Active()) {
    e.windowW = e.width;
    e.windowH = e.height;
  } else {
    FitWindowSize(e.windowW, e.windowH);
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = e.windowW, h = e.windowH;
  // Full screen is the desktop's own mode: the frame is scaled into it. The window starts as a
  // borderless one of the desktop's size, so that it covers the screen even where no window
  // manager is there to honour the full-screen request. Under the replay harness the frame is
  // captured off screen and a plain window of the frame's size is enough.
  const bool fullScreen = e.fullScreen && !replay::Active();
  SDL_DisplayMode desktop;
  if (fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    flags |= SDL_WINDOW_BORDERLESS;
    x = y = 0;
    w = desktop.w;
    h = desktop.h;
  }
  e.window = SDL_CreateWindow(e.caption.c_str(), x, y, w, h, flags);
  if (!e.window) {
    std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
    return false;
  }
  if (fullScreen) SDL_SetWindowFullscreen(e.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  e.fullScreen = fullScreen;
  desktop::SetWindowIconFromFile(e.window, "icon.bmp", "gobblegate");
  e.input.SetPicture(e.width, e.height);
  e.context = SDL_GL_CreateContext(e.window);
  if (!e.context) {
    std::fprintf(stderr, "Cannot create the OpenGL context: %s\n", SDL_GetError());
    return false;
  }
  if (e.vsync && !replay::Active()) SDL_GL_SetSwapInterval(1);
  SDL_ShowCursor(e.showCursor ? SDL_ENABLE : SDL_DISABLE);

  glGenTextures(1, &e.frameTexture);
  glBindTexture(GL_TEXTURE_2D, e.frameTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glGenFramebuffers(1, &e.frameFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, e.frameFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.frameTexture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "Cannot create the frame buffer\n");
    return false;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  if (!replay::Active()) {
    // The menu's black at once: loading takes a moment more, and a window left unpainted
    // meanwhile shows whatever was on the screen under it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(e.window);
    glBindFramebuffer(GL_FRAMEBUFFER, e.frameFbo);
  }
  return true;
}

// The software renderer builds the code for each mix of picture, filter and blend the first time
// a drawing uses it, taking a few milliseconds each: in play that stalled the first frames of the
// menu, of a level and of the first portal view. After loading, every loaded picture is drawn
// once each way the game draws them (blended, plain, multiplied into the alpha alone), with the
// untextured shapes and both copies of the frame into the window, into a small picture of its own
// that is then thrown away. Nothing of it is ever shown.
void RehearseDrawing() {
  Engine& e = E();
  if (!e.context) return;
  constexpr int kSide = 16;
  const desktop::TextureTarget scratch = desktop::MakeTextureTarget(kSide, kSide, false);
  if (!scratch.fbo) return;
  desktop::DrawTarget target;
  target.Enter(scratch.fbo, kSide, kSide);
  const auto quad = [](zglPTexture t, uint32_t fx) {
    DrawQuad(t, 0, 0, kSide, kSide, 0, 0, 0, 1, 1, 255, fx);
  };
  for (const auto& t : e.textures) {
    quad(t.get(), FX_BLEND);
    quad(t.get(), 0);
    e.blendMode = FX_BLEND_MULT;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    quad(t.get(), FX_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    e.blendMode = FX_BLEND_NORMAL;
  }
  pr2d_Rect(0, 0, kSide, kSide, 0, 255, PR2D_FILL);
  pr2d_Rect(0, 0, kSide, kSide, 0, 128, PR2D_FILL);
  pr2d_Rect(0, 0, kSide, kSide, 0, 255, 0);
  pr2d_Circle(8, 8, 4, 0, 128, 8, PR2D_FILL);
  pr2d_Line(0, 0, kSide, kSide, 0, 255, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  for (const GLenum filter : {GL_NEAREST, GL_LINEAR})
    glBlitFramebuffer(0, 0, kSide, kSide, 0, 0, kSide, kSide, GL_COLOR_BUFFER_BIT, filter);
  target.Leave();
  glDeleteFramebuffers(1, &scratch.fbo);
  glDeleteTextures(1, &scratch.texture);
  glBindTexture(GL_TEXTURE_2D, 0);
  ApplyBlend();
  glFinish();
}

replay::Image GrabFrame() {
  Engine& e = E();
  replay::Image img;
  img.width = e.width;
  img.height = e.height;
  img.rgba.resize(size_t(e.width) * e.height * 4);
  std::vector<uint8_t> rows(img.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, e.frameFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = size_t(e.width) * 4;
  for (int y = 0; y < e.height; ++y)
    std::copy_n(&rows[size_t(e.height - 1 - y) * stride], stride, &img.rgba[size_t(y) * stride]);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

void OnFocus(bool focused) {
  Engine& e = E();
  e.focused = focused;
  // Keys and buttons let go while the window is away are never reported to it.
  if (!focused) e.input.ReleaseAll(zgl::kFromKeyboard);
}

void OnWindowEvent(const SDL_WindowEvent& w) {
  Engine& e = E();
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: OnFocus(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocus(true); break;
    case SDL_WINDOWEVENT_MINIMIZED: e.minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: e.minimized = false; break;
    default: break;
  }
}

void ReplayWindow(const replay::Event& ev) {
  Engine& e = E();
  if (ev.name == "focus-lost") {
    OnFocus(false);
  } else if (ev.name == "focus-gained") {
    OnFocus(true);
  } else if (ev.name == "minimized") {
    e.minimized = true;
    OnFocus(false);
  } else if (ev.name == "restored") {
    e.minimized = false;
    OnFocus(true);
  } else if (ev.name == "resize" && !IsFullScreen()) {
    SDL_SetWindowSize(e.window, ev.x, ev.y);
  }
}

void ReplayInput() {
  Engine& e = E();
  for (const replay::Event& ev : replay::TakeDueInput()) {
    switch (ev.kind) {
      case replay::EventKind::KeyDown:
      case replay::EventKind::KeyUp:
        OnKey(SDL_GetScancodeFromName(ev.key.c_str()), ev.kind == replay::EventKind::KeyDown,
              AltHeld(), false);
        break;
      case replay::EventKind::MouseMove: e.input.MoveMouse(ev.x, ev.y); break;
      case replay::EventKind::MouseDown:
      case replay::EventKind::MouseUp: {
        const int b = ev.button == replay::MouseButton::Left     ? 0
                      : ev.button == replay::MouseButton::Right  ? 2
                      : ev.button == replay::MouseButton::Middle ? 1
                                                                 : -1;
        e.input.SetButton(b, ev.kind == replay::EventKind::MouseDown);
        break;
      }
      case replay::EventKind::Window: ReplayWindow(ev); break;
      case replay::EventKind::PadDown:
      case replay::EventKind::PadUp:
        e.input.PadButton(SDL_GameControllerGetButtonFromString(ev.key.c_str()),
                          ev.kind == replay::EventKind::PadDown);
        break;
      case replay::EventKind::PadAxis:
        e.input.PadAxis(SDL_GameControllerGetAxisFromString(ev.key.c_str()), ev.x);
        break;
      case replay::EventKind::PadRemoved: e.input.ReleaseAll(zgl::kFromPad); break;
      default: break;
    }
  }
}

void PollEvents() {
  Engine& e = E();
  SDL_Event ev;
  const bool scripted = replay::Active();
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) {
      e.running = false;
      continue;
    }
    if (scripted) continue;  // the script is the only player
    switch (ev.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        OnKey(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN, (ev.key.keysym.mod & KMOD_ALT) != 0,
              ev.key.repeat != 0);
        break;
      case SDL_MOUSEMOTION: {
        int x = 0, y = 0;
        WindowToFrame(ev.motion.x, ev.motion.y, x, y);
        e.input.MoveMouse(x, y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        e.input.SetButton(SdlButton(ev.button.button), ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_WINDOWEVENT: OnWindowEvent(ev.window); break;
      case SDL_CONTROLLERDEVICEADDED: OpenPad(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: ClosePad(ev.cdevice.which); break;
      default: e.input.OnPadEvent(ev); break;
    }
  }
  if (scripted) {
    ReplayInput();
    if (replay::QuitRequested()) e.running = false;
  }
}

double NowMs() {
  if (replay::Active()) return double(replay::Now());
  return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void ShowFrame() {
  Engine& e = E();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, e.frameFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(e.window, &ww, &wh);
  glViewport(0, 0, ww, wh);
  const desktop::Rect r = FrameRect();
  desktop::ClearBars(r, ww, wh);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The frame's rows run top-down in our drawing space and bottom-up in GL's.
  glBlitFramebuffer(0, 0, e.width, e.height, r.x, wh - r.y - r.h, r.x + r.w, wh - r.y,
                    GL_COLOR_BUFFER_BIT,
                    desktop::WholeMultiple(r, e.width, e.height) ? GL_NEAREST : GL_LINEAR);
  desktop::TimedSwap([&e] { SDL_GL_SwapWindow(e.window); });
}

void BeginFrame() {
  Engine& e = E();
  e.target = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, e.frameFbo);
  ApplyProjection(e.width, e.height);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  e.cameraOn = false;
  e.blendMode = 0;
  ApplyCamera();
}

void StateAdd(void* context, const char* key, const char* value) {
  static_cast<replay::StateDump*>(context)->Add(key, value);
}

// Standard error points nowhere while this lives.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

ALuint NewSource() {
  ALuint src = 0;
  alGenSources(1, &src);
  return src;
}

// Voices of a sound: 0 means every voice, 1..n one of them.
template <typename F>
void ForVoices(zglPSound sound, int32_t id, F f) {
  if (!sound) return;
  for (size_t i = 0; i < sound->sources.size(); ++i)
    if (id == 0 || size_t(id) == i + 1) f(i, sound->sources[i]);
}

// Each buffer of a stream holds about a fifth of a second: the four stay ahead of the sound
// through any frame the game takes, and decoding one costs a fraction of a millisecond.
constexpr size_t kStreamFrames = 8192;

// Decodes the next piece of a voice's stream into `buffer`, going round to the start when it
// loops. False when nothing is left to hear.
bool FillStreamBuffer(zglTStreamVoice& voice, ALuint buffer) {
  const int channels = voice.decoder.Channels();
  std::vector<int16_t> pcm(kStreamFrames * size_t(channels));
  size_t got = voice.decoder.Read(pcm.data(), pcm.size());
  if (got < pcm.size() && voice.loop && voice.decoder.Rewind())
    got += voice.decoder.Read(pcm.data() + got, pcm.size() - got);
  if (got == 0) return false;
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               ALsizei(got * 2), voice.decoder.SampleRate());
  return true;
}

// Starts a streamed voice from its first sample on its (stopped) source.
void StartStream(zglPSound sound, size_t index, bool loop) {
  zglTStreamVoice& voice = *sound->streams[index];
  const ALuint src = sound->sources[index];
  alSourcei(src, AL_BUFFER, 0);
  voice.loop = loop;
  voice.active = voice.decoder.Open(sound->ogg.data(), sound->ogg.size());
  if (!voice.active) return;
  for (ALuint buffer : voice.buffers)
    if (FillStreamBuffer(voice, buffer)) alSourceQueueBuffers(src, 1, &buffer);
}

// Gives every playing streamed voice back the buffers it has played, filled with what follows.
void PumpStreams() {
  for (auto& sound : E().sounds) {
    for (size_t i = 0; i < sound->streams.size(); ++i) {
      zglTStreamVoice& voice = *sound->streams[i];
      if (!voice.active) continue;
      const ALuint src = sound->sources[i];
      ALint processed = 0;
      alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
      for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(src, 1, &buffer);
        if (FillStreamBuffer(voice, buffer)) alSourceQueueBuffers(src, 1, &buffer);
      }
      ALint queued = 0, state = 0;
      alGetSourcei(src, AL_BUFFERS_QUEUED, &queued);
      alGetSourcei(src, AL_SOURCE_STATE, &state);
      if (queued == 0)
        voice.active = false;  // played to its end
      else if (state == AL_STOPPED)
        alSourcePlay(src);  // a stall longer than the queue ran it dry: go on from here
    }
  }
}

// Rests until the next frame is due. Events are taken as they come meanwhile; a key or button
// that goes down ends the rest, so the frame showing it is drawn at once, not up to a period later.
void RestAfterFrame(zgl::FrameClock& clock) {
  const double now = NowMs();
  const double until = now + clock.AfterSwap(now, desktop::TakeSwapMs());
  for (double rest = until - now; desktop::RestUntilEvent(rest); rest = until - NowMs()) {
    PollEvents();
    if (!E().running || E().input.FreshPress()) return;
  }
}

}  // namespace

extern "C" {

ZGL_EXPORT void zgl_Reg(uint16_t what, void* procedure) {
  Engine& e = E();
  switch (what) {
    case SYS_LOAD: e.load = reinterpret_cast<LoadProc>(procedure); break;
    case SYS_DRAW: e.draw = reinterpret_cast<DrawProc>(procedure); break;
    case SYS_UPDATE: e.update = reinterpret_cast<UpdateProc>(procedure); break;
    case SYS_EXIT: e.exit = reinterpret_cast<ExitProc>(procedure); break;
    default: break;
  }
}

ZGL_EXPORT void zgl_Init(uint8_t, uint8_t) {
  Engine& e = E();
  replay::Init();
  if (!InitWindow()) return;
  if (replay::Active()) {
    replay::SetStateHook([](replay::StateDump& dump) {
      Engine& e = E();
      int w = 0, h = 0;
      SDL_GetWindowSize(e.window, &w, &h);
      dump.Add("window_size", std::to_string(w) + "x" + std::to_string(h));
      dump.Add("full_screen", IsFullScreen());
      dump.Add("window_active", e.focused && !e.minimized);
      dump.Add("mouse", std::to_string(e.input.MouseX()) + " " + std::to_string(e.input.MouseY()));
      std::string held;
      for (uint8_t code : e.input.HeldKeys()) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", code);
        held += (held.empty() ? "" : " ") + std::string(hex);
      }
      dump.Add("keys_held", held.empty() ? "none" : held);
      if (e.stateHook) e.stateHook(StateAdd, &dump);
    });
  }
  e.running = true;
  if (e.load) e.load();
  RehearseDrawing();
  // Loading leaves the heap holed by freed files and decoded pictures; the pages go back to the
  // system before the renderer starts taking its own.
  malloc_trim(0);
  SDL_DisplayMode mode{};
  const double refreshHz =
      SDL_GetWindowDisplayMode(e.window, &mode) == 0 ? double(mode.refresh_rate) : 0.0;
  zgl::FrameClock clock(e.vsync, refreshHz);
  clock.StartFrame(NowMs());
  while (e.running) {
    PollEvents();
    if (!e.running) break;
    if (e.soundOn) PumpStreams();
    const double elapsed = clock.StartFrame(NowMs());
    if (e.update) e.update(elapsed);
    if (e.input.FreshPress()) desktop::NoteInputTaken();
    e.input.EndUpdate();
    if (!e.running) break;
    BeginFrame();
    if (e.draw) e.draw();
    e.target = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, e.frameFbo);
    if (replay::Active()) {
      replay::FinishFrame(GrabFrame);
      replay::AdvanceClock();
    }
    ShowFrame();
    // The replay clock is virtual: nothing is gained by waiting on it.
    if (!replay::Active()) RestAfterFrame(clock);
  }
  if (e.exit) e.exit();
  for (auto& s : e.sounds) {
    if (!s->sources.empty()) alDeleteSources(ALsizei(s->sources.size()), s->sources.data());
    if (s->buffer) alDeleteBuffers(1, &s->buffer);
    for (auto& voice : s->streams)
      alDeleteBuffers(ALsizei(voice->buffers.size()), voice->buffers.data());
  }
  e.sounds.clear();
  replay::ReleaseSound();
  if (e.alContext) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(e.alContext);
  }
  if (e.alDevice) alcCloseDevice(e.alDevice);
  e.alContext = nullptr;
  e.alDevice = nullptr;
  e.soundOn = false;
  for (SDL_GameController* pad : e.pads) SDL_GameControllerClose(pad);
  e.pads.clear();
  SDL_GL_DeleteContext(e.context);
  SDL_DestroyWindow(e.window);
  e.context = nullptr;
  e.window = nullptr;
  // SDL itself is left up: the program ends as soon as the loop returns, and shutting SDL down
  // would unload the X libraries it opened, leaving their cached blocks to be reported as leaks
  // by checked builds.
}

ZGL_EXPORT void zgl_Exit() {
  E().running = false;
}

ZGL_EXPORT void wnd_SetCaption(const char* caption) {
  E().caption = caption ? caption : "";
  if (E().window) SDL_SetWindowTitle(E().window, E().caption.c_str());
}

ZGL_EXPORT void wnd_ShowCursor(bool show) {
  E().showCursor = show;
  if (E().window) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

ZGL_EXPORT void scr_SetOptions(uint16_t width, uint16_t height, uint16_t, bool fullScreen,
                               bool vsync) {
  Engine& e = E();
  if (width) e.width = width;
  if (height) e.height = height;
  e.fullScreen = fullScreen;
  e.vsync = vsync;
}

ZGL_EXPORT bool wnd_IsActive() {
  return E().focused && !E().minimized;
}

ZGL_EXPORT void wnd_SetSize(uint16_t width, uint16_t height) {
  Engine& e = E();
  e.windowW = width;
  e.windowH = height;
  if (e.window && !IsFullScreen()) {
    FitWindowSize(e.windowW, e.windowH);
    SDL_SetWindowSize(e.window, e.windowW, e.windowH);
  }
}

ZGL_EXPORT void wnd_GetSize(int32_t* width, int32_t* height) {
  Engine& e = E();
  int w = e.windowW, h = e.windowH;
  if (e.window && !IsFullScreen()) SDL_GetWindowSize(e.window, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

ZGL_EXPORT bool scr_IsFullScreen() {
  return IsFullScreen();
}

ZGL_EXPORT bool key_Down(uint8_t code) {
  return E().input.KeyDown(code);
}
ZGL_EXPORT bool key_Press(uint8_t code) {
  return E().input.KeyPress(code);
}
ZGL_EXPORT void key_ClearState() {
  E().input.ClearKeyPresses();
}

ZGL_EXPORT int32_t mouse_X() {
  return E().input.MouseX();
}
ZGL_EXPORT int32_t mouse_Y() {
  return E().input.MouseY();
}
ZGL_EXPORT bool mouse_Down(uint8_t button) {
  return E().input.ButtonDown(button);
}
ZGL_EXPORT bool mouse_Click(uint8_t button) {
  return E().input.ButtonClick(button);
}
ZGL_EXPORT void mouse_ClearState() {
  E().input.ClearClicks();
}

ZGL_EXPORT zglPTexture tex_LoadFromFile(const char* fileName, uint32_t transparentColor,
                                        uint32_t flags) {
  std::vector<uint8_t> bytes;
  const std::string name = fileName ? fileName : "";
  if (!zgl::ReadWholeFile(name, bytes)) {
    Trace("missing-file", name);
    return nullptr;
  }
  // No side beyond what GL takes once padded to a power of two, and no more pixels than what is
  // left of the pictures' budget: a handful of huge pictures once took a run to gigabytes
  // before its first frame. The limits hold before anything is decoded.
  Engine& e = E();
  int maxSide = 8192;
  if (e.context) {
    GLint glMax = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
    while (glMax > 0 && maxSide > glMax) maxSide /= 2;
  }
  const int64_t left = std::max<int64_t>(0, kPictureBudgetPixels - e.picturePixels);
  decoders::Picture pic;
  std::string error;
  if (!decoders::ReadPicture(bytes.data(), bytes.size(), decoders::Limits{maxSide, left}, pic,
                             error)) {
    if (left < int64_t(maxSide) * maxSide && error.find("too large") != std::string::npos)
      error += " for what is left of the " + std::to_string(kPictureBudgetPixels >> 18) +
               " MiB all pictures may take";
    std::fprintf(stderr, "%s: not a picture the engine can read (%s)\n", name.c_str(),
                 error.c_str());
    Trace("missing-file", name + " (unreadable)");
    return nullptr;
  }
  e.picturePixels += int64_t(PowerOfTwoAtLeast(pic.width)) * PowerOfTwoAtLeast(pic.height);
  if (transparentColor != TEX_NO_COLORKEY) {
    const uint8_t r = uint8_t(transparentColor >> 16), g = uint8_t(transparentColor >> 8),
                  b = uint8_t(transparentColor);
    for (size_t i = 0; i < pic.rgba.size(); i += 4)
      if (pic.rgba[i] == r && pic.rgba[i + 1] == g && pic.rgba[i + 2] == b) pic.rgba[i + 3] = 0;
  }
  return NewTexture(pic.width, pic.height, pic.rgba.data(), flags, true);
}

ZGL_EXPORT void tex_SetFrameSize(zglPTexture texture, uint16_t frameWidth, uint16_t frameHeight) {
  if (!texture || !frameWidth || !frameHeight) return;
  texture->frameWidth = frameWidth;
  texture->frameHeight = frameHeight;
}

ZGL_EXPORT zglPTexture tex_CreateZero(uint16_t width, uint16_t height, uint32_t color,
                                      uint32_t flags) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = uint8_t(color >> 16);
    rgba[i + 1] = uint8_t(color >> 8);
    rgba[i + 2] = uint8_t(color);
    rgba[i + 3] = 0;
  }
  return NewTexture(width, height, rgba.data(), flags);
}

ZGL_EXPORT void asprite2d_Draw(zglPTexture texture, float x, float y, float w, float h, float angle,
                               uint16_t frame, uint8_t alpha, uint32_t fx) {
  if (!texture) return;
  const int cols = std::max(1, texture->width / texture->frameWidth);
  const int rows = std::max(1, texture->height / texture->frameHeight);
  // Frames count from 1 in reading order; a frame below 1 shows the first one.
  int index = frame < 1 ? 0 : (frame - 1) % (cols * rows);
  const float fu = float(texture->frameWidth) / texture->glWidth;
  const float fv = float(texture->frameHeight) / texture->glHeight;
  const float u0 = (index % cols) * fu, v0 = (index / cols) * fv;
  DrawQuad(texture, x, y, w, h, angle, u0, v0, u0 + fu, v0 + fv, alpha, fx);
}

ZGL_EXPORT void ssprite2d_Draw(zglPTexture texture, float x, float y, float w, float h, float angle,
                               uint8_t alpha, uint32_t fx) {
  if (!texture) return;
  DrawQuad(texture, x, y, w, h, angle, 0, 0, float(texture->width) / texture->glWidth,
           float(texture->height) / texture->glHeight, alpha, fx);
}

ZGL_EXPORT void csprite2d_Draw(zglPTexture texture, float x, float y, float w, float h, float angle,
                               const zglTRect* cut, uint8_t alpha, uint32_t fx) {
  if (!texture || !cut) return;
  DrawQuad(texture, x, y, w, h, angle, cut->X / texture->glWidth, cut->Y / texture->glHeight,
           (cut->X + cut->W) / texture->glWidth, (cut->Y + cut->H) / texture->glHeight, alpha, fx);
}

ZGL_EXPORT void fx_SetColorMode(uint32_t mode) {
  E().colorMode = mode;
}

ZGL_EXPORT void fx_SetBlendMode(uint32_t mode) {
  E().blendMode = mode;
  if (E().context) ApplyBlend();
}

ZGL_EXPORT void fx_SetColorMask(bool red, bool green, bool blue, bool alpha) {
  if (E().context) glColorMask(red, green, blue, alpha);
}

ZGL_EXPORT void fx2d_SetColor(uint32_t color) {
  E().tint = color & 0xFFFFFF;
}

ZGL_EXPORT void pr2d_Rect(float x, float y, float w, float h, uint32_t color, uint8_t alpha,
                          uint32_t flags) {
  if (!E().context) return;
  Primitive(false, color, alpha);
  if (flags & PR2D_FILL) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
  } else {
    glBegin(GL_LINE_LOOP);
    glVertex2f(x + 0.5f, y + 0.5f);
    glVertex2f(x + w - 0.5f, y + 0.5f);
    glVertex2f(x + w - 0.5f, y + h - 0.5f);
    glVertex2f(x + 0.5f, y + h - 0.5f);
    glEnd();
  }
}

ZGL_EXPORT void pr2d_Line(float x1, float y1, float x2, float y2, uint32_t color, uint8_t alpha,
                          uint32_t) {
  if (!E().context) return;
  Primitive(false, color, alpha);
  glBegin(GL_LINES);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  glEnd();
}

ZGL_EXPORT void pr2d_Circle(float x, float y, float radius, uint32_t color, uint8_t alpha,
                            uint16_t quality, uint32_t flags) {
  if (!E().context) return;
  const int n = std::max<int>(3, quality);
  Primitive(false, color, alpha);
  glBegin((flags & PR2D_FILL) ? GL_TRIANGLE_FAN : GL_LINE_LOOP);
  if (flags & PR2D_FILL) glVertex2f(x, y);
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * kPi * i / n;
    glVertex2f(x + float(radius * std::cos(a)), y + float(radius * std::sin(a)));
  }
  glEnd();
}

ZGL_EXPORT zglPRenderTarget rtarget_Add(zglPTexture surface, uint8_t flags) {
  Engine& e = E();
  if (!surface || !e.context) return nullptr;
  auto target = std::make_unique<zglTRenderTarget>();
  target->surface = surface;
  target->flags = flags;
  surface->flipped = true;
  glGenFramebuffers(1, &target->fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->id, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, e.frameFbo);
  e.targets.push_back(std::move(target));
  return e.targets.back().get();
}

// Drawing into a target starts from a clear, transparent surface every time it is chosen.
ZGL_EXPORT void rtarget_Set(zglPRenderTarget target) {
  Engine& e = E();
  if (!e.context) return;
  e.target = target;
  if (target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    ApplyProjection(target->surface->width, target->surface->height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, e.frameFbo);
    ApplyProjection(e.width, e.height);
  }
  e.cameraOn = false;
  ApplyCamera();
}

ZGL_EXPORT void cam2d_Set(const zglTCamera2D* camera) {
  Engine& e = E();
  e.cameraOn = camera != nullptr;
  if (camera) e.camera = *camera;
  if (e.context) ApplyCamera();
}

ZGL_EXPORT void cam2d_Apply(const zglTCamera2D* camera) {
  cam2d_Set(camera);
}

namespace {

// Headroom: the music with a sound or two over it (a portal, the narrator, a pellet) went over
// full scale at full gain and was clipped; everything plays 3 dB down, and OpenAL's own limiter
// is asked for by name (some outputs leave it off) to hold what piles up higher still.
constexpr float kMixGain = 0.7f;
constexpr ALCint kPlayAttributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};

// Sound on the replay's virtual clock: a loopback device, which mixes only when asked, into the
// harness's buffer. It mixes in floating point, as OpenAL does for most sound cards, and what
// goes over full scale is clipped on the way to 16 bits as a card's driver would: a mix without
// headroom shows as it sounds.
constexpr ALCint kCaptureRate = 48000;
constexpr ALCint kCaptureAttributes[] = {
    ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
    ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kCaptureRate,
    ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,        0};

ALCdevice* OpenCaptureDevice() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  return open ? open(nullptr) : nullptr;
}

}  // namespace

ZGL_EXPORT bool snd_Init() {
  Engine& e = E();
  if (e.soundOn) return true;
  if (const char* sdl = std::getenv("SDL_AUDIODRIVER"); sdl && !std::getenv("ALSOFT_DRIVERS")) {
    const std::string drivers = zgl::OpenAlDrivers(sdl);
    if (!drivers.empty()) setenv("ALSOFT_DRIVERS", drivers.c_str(), 0);
  }
  {
    // Without a sound card OpenAL and the ALSA library below it print several lines of their
    // own; the one line below says what matters.
    QuietStderr quiet;
    const bool captured = replay::SoundCaptureWanted();
    e.alDevice = captured ? OpenCaptureDevice() : alcOpenDevice(nullptr);
    if (e.alDevice) {
      e.alContext = alcCreateContext(e.alDevice, captured ? kCaptureAttributes : kPlayAttributes);
      if (!e.alContext || !alcMakeContextCurrent(e.alContext)) {
        if (e.alContext) alcDestroyContext(e.alContext);
        alcCloseDevice(e.alDevice);
        e.alContext = nullptr;
        e.alDevice = nullptr;
      }
    }
  }
  if (!e.alDevice) {
    std::fprintf(stderr, "No sound device could be opened: the game runs silent\n");
    return false;
  }
  alListenerf(AL_GAIN, kMixGain);
  if (replay::SoundCaptureWanted()) {
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(e.alDevice, "alcRenderSamplesSOFT"));
    ALCdevice* const device = e.alDevice;
    replay::CaptureSound(kCaptureRate, 2, [render, device](int16_t* out, int frames) {
      std::vector<float> mixed(size_t(frames) * 2);
      render(device, mixed.data(), frames);
      for (size_t i = 0; i < mixed.size(); ++i)
        out[i] = int16_t(std::clamp(std::lround(mixed[i] * 32768.0f), -32768L, 32767L));
    });
  }
  e.soundOn = true;
  return true;
}

ZGL_EXPORT zglPSound snd_LoadFromFile(const char* fileName, int32_t sourceCount) {
  Engine& e = E();
  const std::string name = fileName ? fileName : "";
  const std::string real = zgl::ResolvePath(name);
  if (real.empty()) {
    Trace("missing-file", name);
    return nullptr;
  }
  zgl::Pcm pcm;
  bool ok = false, streamed = false;
  std::string error = "cannot be read";
  std::vector<uint8_t> bytes;
  if (zgl::ReadWholeFile(real, bytes)) {
    if (real.size() > 4 && strcasecmp(real.c_str() + real.size() - 4, ".ogg") == 0) {
      zgl::OggStream probe;
      ok = streamed = probe.Open(bytes.data(), bytes.size());
      if (!ok) error = probe.Error();
    } else {
      decoders::Sound wav;
      if (decoders::ReadWav(bytes.data(), bytes.size(), wav, error)) {
        pcm.sampleRate = wav.rate;
        pcm.channels = wav.channels;
        pcm.samples = std::move(wav.samples);
        ok = true;
      }
    }
  }
  if (!ok) {
    std::fprintf(stderr, "%s: not a sound the engine can read (%s)\n", name.c_str(), error.c_str());
    Trace("missing-file", name + " (unreadable)");
    return nullptr;
  }
  auto sound = std::make_unique<zglTSound>();
  sound->name = name;
  sound->lengthMs =
      streamed || pcm.channels <= 0 || pcm.sampleRate <= 0
          ? desktop::RestartRule::kRestartMs
          : double(pcm.samples.size() / size_t(pcm.channels)) * 1000.0 / pcm.sampleRate;
  const int voices = std::max(1, sourceCount);
  sound->looping.assign(voices, false);
  if (e.soundOn && streamed) {
    sound->ogg = std::move(bytes);
    for (int i = 0; i < voices; ++i) {
      sound->sources.push_back(NewSource());
      auto& voice = sound->streams.emplace_back(std::make_unique<zglTStreamVoice>());
      alGenBuffers(ALsizei(voice->buffers.size()), voice->buffers.data());
    }
  } else if (e.soundOn) {
    alGenBuffers(1, &sound->buffer);
    alBufferData(sound->buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm.samples.data(), ALsizei(pcm.samples.size() * 2), pcm.sampleRate);
    for (int i = 0; i < voices; ++i) {
      const ALuint src = NewSource();
      alSourcei(src, AL_BUFFER, ALint(sound->buffer));
      sound->sources.push_back(src);
    }
  }
  e.sounds.push_back(std::move(sound));
  return e.sounds.back().get();
}

// Plays on the first idle voice (or the first one when all are busy); returns the voice, 1..n.
ZGL_EXPORT int32_t snd_Play(zglPSound sound, bool loop, float, float, float) {
  if (!sound) return -1;
  if (!E().soundStarts.Allows(reinterpret_cast<uintptr_t>(sound), sound->lengthMs, NowMs())) {
    // Started again while its last start is still beginning: heard as one start, and two would
    // only add up louder. The trace keeps the play the game asked for and says it was dropped.
    Trace(loop ? "music" : "sound", sound->name + " dropped");
    return sound->lastVoice;
  }
  Trace(loop ? "music" : "sound", sound->name);
  if (sound->sources.empty()) return -1;
  size_t voice = 0;
  for (size_t i = 0; i < sound->sources.size(); ++i) {
    ALint st = 0;
    alGetSourcei(sound->sources[i], AL_SOURCE_STATE, &st);
    if (st != AL_PLAYING) {
      voice = i;
      break;
    }
  }
  const ALuint src = sound->sources[voice];
  alSourceStop(src);
  // A stream goes round by itself: looping its source would repeat only what is queued.
  if (!sound->streams.empty()) StartStream(sound, voice, loop);
  alSourcei(src, AL_LOOPING, loop && sound->streams.empty() ? AL_TRUE : AL_FALSE);
  alSourcef(src, AL_PITCH, 1.0f);
  alSourcef(src, AL_GAIN, 1.0f);
  alSourcePlay(src);
  sound->looping[voice] = loop;
  sound->lastVoice = int32_t(voice + 1);
  return sound->lastVoice;
}

ZGL_EXPORT void snd_Stop(zglPSound sound, int32_t id) {
  if (!sound) return;
  bool wasLoop = false;
  for (size_t i = 0; i < sound->looping.size(); ++i)
    if (id == 0 || size_t(id) == i + 1) wasLoop = wasLoop || sound->looping[i];
  Trace(wasLoop ? "music-stop" : "sound-stop", sound->name);
  ForVoices(sound, id, [&](size_t i, ALuint src) {
    alSourceStop(src);
    sound->looping[i] = false;
    if (i < sound->streams.size()) sound->streams[i]->active = false;
  });
}

ZGL_EXPORT void snd_SetVolume(zglPSound sound, int32_t id, float volume) {
  ForVoices(sound, id, [&](size_t, ALuint src) { alSourcef(src, AL_GAIN, volume); });
}

ZGL_EXPORT void snd_SetSpeed(zglPSound sound, int32_t id, float speed) {
  ForVoices(sound, id, [&](size_t, ALuint src) { alSourcef(src, AL_PITCH, speed); });
}

// Every voice that is playing holds where it is, and goes on from there when let go again.
ZGL_EXPORT void snd_PauseAll(bool pause) {
  Engine& e = E();
  if (pause == e.soundPaused) return;
  e.soundPaused = pause;
  Trace(pause ? "sound-pause" : "sound-resume", "");
  if (!pause) {
    for (ALuint src : e.pausedVoices) alSourcePlay(src);
    e.pausedVoices.clear();
    return;
  }
  for (auto& sound : e.sounds) {
    for (ALuint src : sound->sources) {
      ALint state = 0;
      alGetSourcei(src, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) continue;
      alSourcePause(src);
      e.pausedVoices.push_back(src);
    }
  }
}

// The table holds whole degrees; the four quarter turns are exact so that walking along a row
// never drifts off it.
ZGL_EXPORT float m_Cos(int32_t angle) {
  Engine& e = E();
  if (e.cosTable[0] == 0) {
    for (int i = 0; i < 360; ++i) {
      e.cosTable[i] = float(std::cos(i * kPi / 180));
      e.sinTable[i] = float(std::sin(i * kPi / 180));
    }
    e.cosTable[90] = e.cosTable[270] = e.sinTable[0] = e.sinTable[180] = 0;
  }
  int a = angle % 360;
  if (a < 0) a += 360;
  return e.cosTable[a];
}

ZGL_EXPORT float m_Sin(int32_t angle) {
  m_Cos(0);
  int a = angle % 360;
  if (a < 0) a += 360;
  return E().sinTable[a];
}

ZGL_EXPORT float m_Angle(float x1, float y1, float x2, float y2) {
  double a = std::atan2(double(y1) - y2, double(x1) - x2) * 180 / kPi;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return float(a);
}

ZGL_EXPORT float m_Distance(float x1, float y1, float x2, float y2) {
  return float(
      std::sqrt((double(x1) - x2) * (double(x1) - x2) + (double(y1) - y2) * (double(y1) - y2)));
}

ZGL_EXPORT void zgl_SetStateHook(zglStateHook hook) {
  E().stateHook = hook;
}

ZGL_EXPORT uint32_t zgl_Seed(uint32_t fallback) {
  return replay::Active() ? replay::Seed(fallback) : fallback;
}

ZGL_EXPORT void zgl_Trace(const char* kind, const char* detail) {
  Trace(kind ? kind : "", detail ? detail : "");
}

}  // extern "C"
