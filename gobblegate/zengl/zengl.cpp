// Our 2-D engine library: an SDL2 window with an OpenGL context, a 640 x 480 frame drawn into an
// off-screen buffer and shown scaled with its aspect kept, keyboard and mouse, TGA and BMP textures
// with frame grids, sprites, primitives, render targets, a turned 2-D camera, OpenAL sound (WAV and
// Ogg Vorbis) and degree trigonometry. Every call is an exported C function found by name.
#define GL_GLEXT_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "decoders.h"
#include "replay.h"
#include "zengl_api.h"
#include "zgl_files.h"

#define ZGL_EXPORT __attribute__((visibility("default")))

struct zglTRenderTarget {
  zglPTexture surface = nullptr;
  GLuint fbo = 0;
  uint8_t flags = 0;
};

struct zglTSound {
  std::string name;
  ALuint buffer = 0;
  std::vector<ALuint> sources;
  std::vector<bool> looping;
};

namespace {

constexpr double kPi = 3.14159265358979323846;

using LoadProc = void (*)();
using DrawProc = void (*)();
using UpdateProc = void (*)(double);
using ExitProc = void (*)();

struct Engine {
  LoadProc load = nullptr;
  DrawProc draw = nullptr;
  UpdateProc update = nullptr;
  ExitProc exit = nullptr;
  std::string caption = "ZenGL";
  bool showCursor = true;
  int width = 640, height = 480;
  bool fullScreen = false, vsync = false;
  bool running = false;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint frameFbo = 0, frameTexture = 0;
  zglPRenderTarget target = nullptr;  // none: the frame

  std::array<bool, 256> keyDown{};
  std::array<bool, 256> keyPress{};
  std::array<bool, 3> mouseDown{};
  std::array<bool, 3> mouseClick{};
  int mouseX = 0, mouseY = 0;

  uint32_t tint = 0xFFFFFF;
  uint32_t colorMode = 0;
  uint32_t blendMode = 0;
  zglTCamera2D camera{0, 0, 0, 1, 1};
  bool cameraOn = false;

  ALCdevice* alDevice = nullptr;
  ALCcontext* alContext = nullptr;
  bool soundOn = false;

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

// Scan codes of the keys the engine knows, by SDL scan code.
uint8_t KeyCode(SDL_Scancode sc) {
  static const char* letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  static const uint8_t letterCodes[26] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                          0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                          0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    const char letter = char('A' + (sc - SDL_SCANCODE_A));
    for (int i = 0; i < 26; ++i)
      if (letters[i] == letter) return letterCodes[i];
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(0x02 + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_UP: return 0xC8;
    case SDL_SCANCODE_LEFT: return 0xCB;
    case SDL_SCANCODE_RIGHT: return 0xCD;
    case SDL_SCANCODE_DOWN: return 0xD0;
    default: return 0;
  }
}

void SetKey(SDL_Scancode sc, bool down) {
  const uint8_t code = KeyCode(sc);
  if (!code) return;
  Engine& e = E();
  if (down && !e.keyDown[code]) e.keyPress[code] = true;
  e.keyDown[code] = down;
}

void SetMouse(int button, bool down) {
  if (button < 0 || button > 2) return;
  Engine& e = E();
  if (down && !e.mouseDown[button]) e.mouseClick[button] = true;
  e.mouseDown[button] = down;
}

int SdlButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return -1;
  }
}

// Where the frame lies in the window: scaled with its aspect kept, black bars around it.
SDL_Rect FrameRect() {
  Engine& e = E();
  int ww = e.width, wh = e.height;
  SDL_GL_GetDrawableSize(e.window, &ww, &wh);
  const double scale = std::min(double(ww) / e.width, double(wh) / e.height);
  const int w = int(e.width * scale), h = int(e.height * scale);
  return {(ww - w) / 2, (wh - h) / 2, w, h};
}

void WindowToFrame(int wx, int wy, int& fx, int& fy) {
  Engine& e = E();
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(e.window, &winW, &winH);
  SDL_GL_GetDrawableSize(e.window, &drawW, &drawH);
  const double px = winW ? double(wx) * drawW / winW : wx;
  const double py = winH ? double(wy) * drawH / winH : wy;
  const SDL_Rect r = FrameRect();
  fx = r.w ? int(std::floor((px - r.x) * e.width / r.w)) : 0;
  fy = r.h ? int(std::floor((py - r.y) * e.height / r.h)) : 0;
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

zglPTexture NewTexture(int w, int h, const uint8_t* rgba, uint32_t flags) {
  Engine& e = E();
  auto tex = std::make_unique<zglTTexture>();
  tex->width = tex->frameWidth = w;
  tex->height = tex->frameHeight = h;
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  e.textures.push_back(std::move(tex));
  return e.textures.back().get();
}

bool InitWindow() {
  Engine& e = E();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "Cannot start the video: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = e.width, h = e.height;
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
  return true;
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

void ReplayInput() {
  Engine& e = E();
  for (const replay::Event& ev : replay::TakeDueInput()) {
    switch (ev.kind) {
      case replay::EventKind::KeyDown:
      case replay::EventKind::KeyUp:
        SetKey(SDL_GetScancodeFromName(ev.key.c_str()), ev.kind == replay::EventKind::KeyDown);
        break;
      case replay::EventKind::MouseMove:
        e.mouseX = ev.x;
        e.mouseY = ev.y;
        break;
      case replay::EventKind::MouseDown:
      case replay::EventKind::MouseUp: {
        const int b = ev.button == replay::MouseButton::Left     ? 0
                      : ev.button == replay::MouseButton::Right  ? 2
                      : ev.button == replay::MouseButton::Middle ? 1
                                                                 : -1;
        SetMouse(b, ev.kind == replay::EventKind::MouseDown);
        break;
      }
      default: break;
    }
  }
}

void PollEvents() {
  Engine& e = E();
  SDL_Event ev;
  const bool scripted = replay::Active();
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: e.running = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!scripted) SetKey(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (!scripted) WindowToFrame(ev.motion.x, ev.motion.y, e.mouseX, e.mouseY);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!scripted) SetMouse(SdlButton(ev.button.button), ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      default: break;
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
  glClearColor(0, 0, 0, 1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  const SDL_Rect r = FrameRect();
  // The frame's rows run top-down in our drawing space and bottom-up in GL's.
  glBlitFramebuffer(0, 0, e.width, e.height, r.x, wh - r.y - r.h, r.x + r.w, wh - r.y,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(e.window);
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

ALuint NewSource() {
  ALuint src = 0;
  alGenSources(1, &src);
  return src;
}

bool DecodeOgg(const std::string& path, zgl::Pcm& pcm) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  pcm.sampleRate = int(info->rate);
  pcm.channels = info->channels;
  char buffer[16384];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n <= 0) break;
    const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
    pcm.samples.insert(pcm.samples.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return pcm.channels >= 1 && pcm.channels <= 2;
}

// Voices of a sound: 0 means every voice, 1..n one of them.
template <typename F>
void ForVoices(zglPSound sound, int32_t id, F f) {
  if (!sound) return;
  for (size_t i = 0; i < sound->sources.size(); ++i)
    if (id == 0 || size_t(id) == i + 1) f(i, sound->sources[i]);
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
      if (E().stateHook) E().stateHook(StateAdd, &dump);
    });
  }
  e.running = true;
  if (e.load) e.load();
  double last = NowMs();
  while (e.running) {
    PollEvents();
    if (!e.running) break;
    const double now = NowMs();
    const double elapsed = now - last;
    last = now;
    if (e.update) e.update(elapsed);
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
    // Without a working swap interval the loop would spin; a frame never takes less than 1 ms.
    if (!replay::Active() && NowMs() - now < 1.0) SDL_Delay(1);
  }
  if (e.exit) e.exit();
  for (auto& s : e.sounds) {
    if (!s->sources.empty()) alDeleteSources(ALsizei(s->sources.size()), s->sources.data());
    if (s->buffer) alDeleteBuffers(1, &s->buffer);
  }
  e.sounds.clear();
  if (e.alContext) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(e.alContext);
  }
  if (e.alDevice) alcCloseDevice(e.alDevice);
  e.alContext = nullptr;
  e.alDevice = nullptr;
  e.soundOn = false;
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

ZGL_EXPORT bool key_Down(uint8_t code) {
  return E().keyDown[code];
}
ZGL_EXPORT bool key_Press(uint8_t code) {
  return E().keyPress[code];
}
ZGL_EXPORT void key_ClearState() {
  E().keyPress.fill(false);
}

ZGL_EXPORT int32_t mouse_X() {
  return E().mouseX;
}
ZGL_EXPORT int32_t mouse_Y() {
  return E().mouseY;
}
ZGL_EXPORT bool mouse_Down(uint8_t button) {
  return button < 3 && E().mouseDown[button];
}
ZGL_EXPORT bool mouse_Click(uint8_t button) {
  return button < 3 && E().mouseClick[button];
}
ZGL_EXPORT void mouse_ClearState() {
  E().mouseClick.fill(false);
}

ZGL_EXPORT zglPTexture tex_LoadFromFile(const char* fileName, uint32_t transparentColor,
                                        uint32_t flags) {
  std::vector<uint8_t> bytes;
  const std::string name = fileName ? fileName : "";
  if (!zgl::ReadWholeFile(name, bytes)) {
    Trace("missing-file", name);
    return nullptr;
  }
  decoders::Picture pic;
  std::string error;
  if (!decoders::ReadPicture(bytes.data(), bytes.size(), decoders::Limits{8192, 8192 * 8192}, pic,
                             error)) {
    std::fprintf(stderr, "%s: not a picture the engine can read (%s)\n", name.c_str(),
                 error.c_str());
    Trace("missing-file", name + " (unreadable)");
    return nullptr;
  }
  if (transparentColor != TEX_NO_COLORKEY) {
    const uint8_t r = uint8_t(transparentColor >> 16), g = uint8_t(transparentColor >> 8),
                  b = uint8_t(transparentColor);
    for (size_t i = 0; i < pic.rgba.size(); i += 4)
      if (pic.rgba[i] == r && pic.rgba[i + 1] == g && pic.rgba[i + 2] == b) pic.rgba[i + 3] = 0;
  }
  return NewTexture(pic.width, pic.height, pic.rgba.data(), flags);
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
  const float fu = float(texture->frameWidth) / texture->width;
  const float fv = float(texture->frameHeight) / texture->height;
  const float u0 = (index % cols) * fu, v0 = (index / cols) * fv;
  DrawQuad(texture, x, y, w, h, angle, u0, v0, u0 + fu, v0 + fv, alpha, fx);
}

ZGL_EXPORT void ssprite2d_Draw(zglPTexture texture, float x, float y, float w, float h, float angle,
                               uint8_t alpha, uint32_t fx) {
  DrawQuad(texture, x, y, w, h, angle, 0, 0, 1, 1, alpha, fx);
}

ZGL_EXPORT void csprite2d_Draw(zglPTexture texture, float x, float y, float w, float h, float angle,
                               const zglTRect* cut, uint8_t alpha, uint32_t fx) {
  if (!texture || !cut) return;
  DrawQuad(texture, x, y, w, h, angle, cut->X / texture->width, cut->Y / texture->height,
           (cut->X + cut->W) / texture->width, (cut->Y + cut->H) / texture->height, alpha, fx);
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

ZGL_EXPORT bool snd_Init() {
  Engine& e = E();
  if (e.soundOn) return true;
  e.alDevice = alcOpenDevice(nullptr);
  if (!e.alDevice) return false;
  e.alContext = alcCreateContext(e.alDevice, nullptr);
  if (!e.alContext || !alcMakeContextCurrent(e.alContext)) {
    if (e.alContext) alcDestroyContext(e.alContext);
    alcCloseDevice(e.alDevice);
    e.alContext = nullptr;
    e.alDevice = nullptr;
    return false;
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
  bool ok = false;
  std::string error = "not Ogg Vorbis";
  if (real.size() > 4 && strcasecmp(real.c_str() + real.size() - 4, ".ogg") == 0) {
    ok = DecodeOgg(real, pcm);
  } else {
    std::vector<uint8_t> bytes;
    decoders::Sound wav;
    error = "cannot be read";
    if (zgl::ReadWholeFile(real, bytes) &&
        decoders::ReadWav(bytes.data(), bytes.size(), wav, error)) {
      pcm.sampleRate = wav.rate;
      pcm.channels = wav.channels;
      pcm.samples = std::move(wav.samples);
      ok = true;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "%s: not a sound the engine can read (%s)\n", name.c_str(), error.c_str());
    Trace("missing-file", name + " (unreadable)");
    return nullptr;
  }
  auto sound = std::make_unique<zglTSound>();
  sound->name = name;
  const int voices = std::max(1, sourceCount);
  sound->looping.assign(voices, false);
  if (e.soundOn) {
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
  alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(src, AL_PITCH, 1.0f);
  alSourcef(src, AL_GAIN, 1.0f);
  alSourcePlay(src);
  sound->looping[voice] = loop;
  return int32_t(voice + 1);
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
  });
}

ZGL_EXPORT void snd_SetVolume(zglPSound sound, int32_t id, float volume) {
  ForVoices(sound, id, [&](size_t, ALuint src) { alSourcef(src, AL_GAIN, volume); });
}

ZGL_EXPORT void snd_SetSpeed(zglPSound sound, int32_t id, float speed) {
  ForVoices(sound, id, [&](size_t, ALuint src) { alSourcef(src, AL_PITCH, speed); });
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

// The compiler checks every definition above against the one list the game binds from.
#define ZGL_DECLARE(ret, name, params) extern "C" ret name params;
ZGL_API(ZGL_DECLARE)
