#include "exgine.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codecs.h"
#include "font.h"
#include "input.h"
#include "input_probe.h"
#include "main_loop.h"
#include "mixer.h"
#include "paths.h"
#include "picture.h"
#include "replay.h"
#include "sdl_sound.h"
#include "sound_starts.h"
#include "window_icon.h"
#include "window_settings.h"
#include "x_failure.h"

namespace exgine {
namespace {

// Keys as the game's update sees them: fed by the window's events, or by the replay script.
Keys g_keys;

class Engine;

class Window final : public IWindowService {
 public:
  explicit Window(Engine& e) : engine_(e) {}
  void SetCaption(const char* text, bool) override;
  bool SetMode(int mode, int width, int height, int bits, int refresh) override;
  WindowState State() const override;

  void ToggleFullScreen();
  // Window manager news: focus, minimising, resizing.
  void OnWindowEvent(Uint8 event);
  void Resize(int width, int height);
  // The game draws into its own picture; Present puts it into the window.
  void BeginFrame();
  void Present() { picture_.Present(); }
  void Close();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string caption_;
  int width_ = 0, height_ = 0;  // the game's own frame size
  bool focused_ = true, minimized_ = false;
  int pads_ = 0;

 private:
  void PlaceOnDesktop(int& w, int& h) const;
  void FitInsideUsableBounds();
  void SaveSettings();

  Engine& engine_;
  desktop::PictureFrame picture_;
  bool fullScreen_ = false;
  WindowSettings settings_;
  std::string settingsPath_;  // empty: the mode is not remembered (scripted runs)
  // The command line chose this run's mode: it is not kept unless the player switches.
  bool modeFromLine_ = false;
};

class Font final : public IFont {
 public:
  explicit Font(Engine& e) : engine_(e) {}
  int AddFace(const char* name, int size) override;

 private:
  Engine& engine_;
};

class Render final : public IRenderService {
 public:
  explicit Render(Engine& e) : engine_(e) {}
  IFont* CreateFontObject(int64_t) override;
  void SetRenderFlag(bool on) override;
  void SetView2D(float x, float y, float width, float height) override;
  void ClearFrame(bool colour, bool depth, bool stencil) override;
  void SetBlendMode(int mode) override;
  void TextOut(int font, const char* text, float x, float y) override;
  float TextWidth(int font, const char* text) const override;

  std::vector<std::unique_ptr<Font>> fontObjects_;
  std::vector<std::unique_ptr<GlyphFont>> faces_;
  float view_[4] = {0, 0, 0, 0};
  bool renderFlag_ = false;

 private:
  Engine& engine_;
};

class Textures final : public ITextureService {
 public:
  uint32_t LoadTextureFromMemory(const char* name, int size, const uint8_t* bytes, int mipmaps,
                                 int filter, int clamp) override;
  void BindTexture(uint32_t id, int stage) override;
  void UnbindTexture(int stage) override;
  bool haveContext_ = false;
};

struct Sound {
  std::string name;
  // The samples as the file has them, until the sound first plays; most are mono and would
  // double in the mixer's stereo, and many never play in a run.
  Wave wave;
  double lengthMs = 0;
  bool prepared = false;
  std::vector<uint8_t> pcm;  // in the mixer's own format, when it is not the file's
  // What the mixer plays: the file's samples or `pcm`.
  const int16_t* samples = nullptr;
  size_t frames = 0;
};

class Sounds final : public ISoundService {
 public:
  uint32_t LoadSoundFromMemory(const char* name, int size, const uint8_t* bytes,
                               int flags) override;
  void PlaySound(uint32_t id, bool loop, float x, float y, float fade) override;
  // Puts a sound into the mixer's format, once.
  void Prepare(Sound& sound) const;
  // SDL_mixer's music hook: everything the game plays is mixed here.
  static void SDLCALL MixInto(void* sounds, Uint8* stream, int len);

  bool open_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::vector<std::unique_ptr<Sound>> sounds_;
  std::unique_ptr<Mixer> mixer_;
  desktop::RestartRule restarts_;
  std::function<double()> clock_;  // the loop's clock, in milliseconds
};

class Engine final : public IEngineRoot {
 public:
  Engine();
  IWindowService* Window() override { return &window_; }
  IRenderService* Render() override { return &render_; }
  ITextureService* Texture() override { return &textures_; }
  ISoundService* Sound() override { return &sounds_; }
  void RegisterProc(int kind, void (*proc)()) override;
  void RunLoop(int updatesPerSecond) override;
  void Quit() override { quit_ = true; }
  void Shutdown();

  bool harness_ = false;
  class Window window_;
  class Render render_;
  Textures textures_;
  Sounds sounds_;

 private:
  friend class EngineLoop;
  // Milliseconds on the loop's clock: the script's virtual time, or real time since start-up.
  double ClockMs() const;
  void PumpEvents();
  void Key(uint64_t timeMs, SDL_Scancode key, bool down, bool alt);
  void ScriptedInput(const replay::Event& ev);
  void OpenPad(int deviceIndex);
  void ClosePad(SDL_JoystickID id, uint64_t timeMs);
  void Frame();
  replay::Image Grab();
  void (*update_)() = nullptr;
  void (*render_proc_)() = nullptr;
  bool quit_ = false;
  Uint64 clockBase_ = 0;
  bool altHeld_[2] = {false, false};  // a script's left and right Alt
  std::vector<SDL_GameController*> pads_;
};

Engine* g_engine = nullptr;

void Window::SetCaption(const char* text, bool) {
  caption_ = text ? text : "";
  if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

// The largest size of the frame's shape no bigger than w x h.
void ShrinkKeepingShape(int frameW, int frameH, int maxW, int maxH, int& w, int& h) {
  if (w <= maxW && h <= maxH) return;
  const double s = std::min(static_cast<double>(maxW) / frameW, static_cast<double>(maxH) / frameH);
  w = std::max(1, static_cast<int>(frameW * s));
  h = std::max(1, static_cast<int>(frameH * s));
}

void Window::PlaceOnDesktop(int& w, int& h) const {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    ShrinkKeepingShape(width_, height_, usable.w, usable.h, w, h);
}

void Window::FitInsideUsableBounds() {
  // The title bar and the borders are only known once the window is up; with them the window
  // must still fit the desktop's free area, or the title bar (and the way to move it) is lost.
  SDL_Rect usable;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (fullScreen_ || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const int maxW = usable.w - left - right, maxH = usable.h - top - bottom;
  if (maxW <= 0 || maxH <= 0 || (w <= maxW && h <= maxH)) return;
  ShrinkKeepingShape(width_, height_, maxW, maxH, w, h);
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, usable.x + left + (maxW - w) / 2, usable.y + top + (maxH - h) / 2);
}

bool Window::SetMode(int, int width, int height, int, int) {
  width_ = width;
  height_ = height;
  if (window_) {
    if (!fullScreen_) SDL_SetWindowSize(window_, width, height);
    return true;
  }
  // A scripted run always has the frame's own size and forgets nothing it did not start with.
  int w = width, h = height;
  if (!engine_.harness_) {
    settingsPath_ = WindowSettingsPath();
    if (!settingsPath_.empty() && LoadWindowSettings(settingsPath_, settings_) &&
        settings_.width > 0 && settings_.height > 0) {
      w = settings_.width;
      h = settings_.height;
    }
    const desktop::WindowChoice& line = CommandLineWindow();
    if (line.mode != desktop::WindowChoice::Mode::kRemembered) {
      modeFromLine_ = true;
      settings_.fullScreen = line.mode == desktop::WindowChoice::Mode::kFullScreen;
    }
    if (line.width > 0 && line.height > 0) {
      w = line.width;
      h = line.height;
    }
    PlaceOnDesktop(w, h);
    settings_.width = w;
    settings_.height = h;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth buffer: everything is drawn flat with the depth test off. (With one, the software
  // renderer also dropped whole the dots whose centre lay just outside the window; without it
  // their part inside shows at the edge.)
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // Full screen from the start is asked for as the window is made; w x h stays the size to come
  // back to.
  fullScreen_ = settings_.fullScreen;
  window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                                 (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    std::fprintf(stderr, "exgine: cannot open a %d x %d window: %s\n", w, h, SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, std::max(1, width / 4), std::max(1, height / 4));
  const std::string dir = desktop::ExecutableDir();
  desktop::SetWindowIconFromFile(window_, dir.empty() ? "icon.bmp" : dir + "/icon.bmp",
                                 "helixtrek");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::fprintf(stderr, "exgine: no OpenGL context: %s\n", SDL_GetError());
    return false;
  }
  if (!engine_.harness_) {
    SDL_GL_SetSwapInterval(1);
    FitInsideUsableBounds();
    // The game's black background at once: loading and the first picture take a moment more, and
    // a window left unpainted meanwhile shows whatever was on the screen under it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
  }
  engine_.textures_.haveContext_ = true;
  engine_.render_.SetRenderFlag(engine_.render_.renderFlag_);
  return true;
}

WindowState Window::State() const {
  WindowState s;
  if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
  s.fullScreen = fullScreen_;
  s.away = !focused_ || minimized_;
  s.pads = pads_;
  return s;
}

void Window::ToggleFullScreen() {
  if (!window_) return;
  if (!fullScreen_) SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
  // The desktop's own resolution: no mode change, the frame is scaled into it.
  if (SDL_SetWindowFullscreen(window_, fullScreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "exgine: cannot switch full screen: %s\n", SDL_GetError());
    return;
  }
  fullScreen_ = !fullScreen_;
  modeFromLine_ = false;
  if (!fullScreen_) SDL_SetWindowSize(window_, settings_.width, settings_.height);
  replay::Trace("window", fullScreen_ ? "full-screen" : "windowed");
  SaveSettings();
}

void Window::OnWindowEvent(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED: minimized_ = false; break;
    default: break;
  }
}

void Window::Resize(int width, int height) {
  if (window_ && !fullScreen_) SDL_SetWindowSize(window_, width, height);
}

void Window::BeginFrame() {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  picture_.Begin(width_, height_, dw, dh);
}

void Window::SaveSettings() {
  if (settingsPath_.empty() || !window_) return;
  settings_.fullScreen = fullScreen_;
  if (!fullScreen_) SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
  std::string error;
  if (!SaveWindowSettings(settingsPath_, settings_, error))
    std::fprintf(stderr, "exgine: the window's mode is not kept: %s\n", error.c_str());
}

void Window::Close() {
  if (!modeFromLine_) SaveSettings();
  if (context_) {
    picture_.Release();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

int Font::AddFace(const char* name, int size) {
  auto face = std::make_unique<GlyphFont>();
  std::string error;
  if (!face->Load(name ? name : "", size, error)) {
    std::fprintf(stderr, "exgine: font \"%s\": %s\n", name ? name : "", error.c_str());
    return -1;
  }
  engine_.render_.faces_.push_back(std::move(face));
  return static_cast<int>(engine_.render_.faces_.size()) - 1;
}

IFont* Render::CreateFontObject(int64_t) {
  fontObjects_.push_back(std::make_unique<Font>(engine_));
  return fontObjects_.back().get();
}

void Render::SetRenderFlag(bool on) {
  // Asked for before the window exists, it takes effect when the context is made.
  renderFlag_ = on;
  if (!on || !engine_.textures_.haveContext_) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Render::SetView2D(float x, float y, float width, float height) {
  view_[0] = x;
  view_[1] = y;
  view_[2] = width;
  view_[3] = height;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(x, x + width, y + height, y, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Render::ClearFrame(bool colour, bool depth, bool stencil) {
  GLbitfield mask = 0;
  if (colour) mask |= GL_COLOR_BUFFER_BIT;
  if (depth) mask |= GL_DEPTH_BUFFER_BIT;
  if (stencil) mask |= GL_STENCIL_BUFFER_BIT;
  glClearColor(0, 0, 0, 1);
  glClear(mask);
}

void Render::SetBlendMode(int mode) {
  glEnable(GL_BLEND);
  if (mode == 2)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Render::TextOut(int font, const char* text, float x, float y) {
  if (font < 0 || font >= static_cast<int>(faces_.size())) return;
  faces_[font]->Draw(text, x, y);
}

float Render::TextWidth(int font, const char* text) const {
  if (font < 0 || font >= static_cast<int>(faces_.size())) return 0;
  return faces_[font]->Width(text);
}

uint32_t Textures::LoadTextureFromMemory(const char* name, int size, const uint8_t* bytes,
                                         int mipmaps, int filter, int clamp) {
  Picture picture;
  std::string error = !bytes || size <= 0 ? "the data is empty" : "";
  if (!error.empty() || !DecodePicture(bytes, static_cast<size_t>(size), picture, error)) {
    std::fprintf(stderr, "exgine: texture %s: %s\n", name ? name : "?", error.c_str());
    replay::Trace("bad-file", std::string(name ? name : "?") + ": " + error);
    return 0;
  }
  if (!haveContext_) {
    std::fprintf(stderr, "exgine: texture %s loaded before the window exists\n", name);
    return 0;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const GLint wrap = clamp == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
  if (mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, picture.width, picture.height, GL_RGBA,
                      GL_UNSIGNED_BYTE, picture.rgba.data());
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter ? GL_LINEAR : GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.rgba.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

void Textures::BindTexture(uint32_t id, int) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, id);
}

void Textures::UnbindTexture(int) {
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

uint32_t Sounds::LoadSoundFromMemory(const char* name, int size, const uint8_t* bytes, int) {
  Wave wave;
  std::string error = !bytes || size <= 0 ? "the data is empty" : "";
  if (!error.empty() || !DecodeWav(bytes, static_cast<size_t>(size), wave, error)) {
    std::fprintf(stderr, "exgine: sound %s: %s\n", name ? name : "?", error.c_str());
    replay::Trace("bad-file", std::string(name ? name : "?") + ": " + error);
    return 0;
  }
  auto sound = std::make_unique<Sound>();
  sound->name = name ? name : "";
  if (wave.channels > 0 && wave.rate > 0)
    sound->lengthMs =
        static_cast<double>(wave.samples.size() / static_cast<size_t>(wave.channels)) * 1000.0 /
        wave.rate;
  sound->wave = std::move(wave);
  sounds_.push_back(std::move(sound));
  return static_cast<uint32_t>(sounds_.size());
}

void Sounds::Prepare(Sound& sound) const {
  if (sound.prepared) return;
  sound.prepared = true;
  // Without a sound device the sound still has its id; it just plays nothing.
  Wave wave = std::move(sound.wave);
  SDL_AudioCVT cvt;
  if (!open_ || wave.samples.empty() ||
      SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(wave.channels), wave.rate, format_,
                        static_cast<Uint8>(channels_), frequency_) < 0)
    return;
  const int len = static_cast<int>(wave.samples.size() * 2);
  const size_t frameBytes = 2 * static_cast<size_t>(channels_);
  if (!cvt.needed) {
    // Already the mixer's format: the samples are played where they lie.
    sound.wave = std::move(wave);
    sound.samples = sound.wave.samples.data();
    sound.frames = static_cast<size_t>(len) / frameBytes;
    return;
  }
  sound.pcm.resize(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::memcpy(sound.pcm.data(), wave.samples.data(), static_cast<size_t>(len));
  wave = Wave();
  cvt.buf = sound.pcm.data();
  cvt.len = len;
  SDL_ConvertAudio(&cvt);
  sound.pcm.resize(static_cast<size_t>(cvt.len_cvt));
  sound.pcm.shrink_to_fit();
  sound.samples = reinterpret_cast<const int16_t*>(sound.pcm.data());
  sound.frames = sound.pcm.size() / frameBytes;
}

void SDLCALL Sounds::MixInto(void* sounds, Uint8* stream, int len) {
  Sounds& self = *static_cast<Sounds*>(sounds);
  self.mixer_->Mix(reinterpret_cast<int16_t*>(stream), len / (2 * self.channels_));
}

void Sounds::PlaySound(uint32_t id, bool loop, float x, float, float fade) {
  if (id == 0 || id > sounds_.size()) return;
  Sound& s = *sounds_[id - 1];
  const std::string what = s.name + (loop ? " loop" : "");
  if (!restarts_.Allows(id, s.lengthMs, clock_ ? clock_() : 0)) {
    // Started again while its last start is still beginning: heard as one start, and two would
    // only add up louder. The trace keeps the play the game asked for and says it was dropped.
    replay::Trace("sound", what + " dropped");
    return;
  }
  replay::Trace("sound", what);
  Prepare(s);
  if (!mixer_ || !s.samples) return;
  // Left and right from the source's x (-1 far left .. 1 far right), and a shorter life for a
  // fading one-shot.
  const float pan = std::clamp(x, -1.0f, 1.0f);
  const float left = static_cast<float>(static_cast<Uint8>(255 * (pan <= 0 ? 1 : 1 - pan))) / 255;
  const float right = static_cast<float>(static_cast<Uint8>(255 * (pan >= 0 ? 1 : 1 + pan))) / 255;
  const int keep =
      fade > 0 && !loop ? static_cast<int>(static_cast<int>(s.lengthMs) * 100 / (100 + fade)) : 0;
  mixer_->Play(s.samples, s.frames, loop, left, right, keep);
}

// Sound systems complain on standard error when they find no card (ALSA alone writes a handful
// of lines); while devices are tried that stream goes nowhere, and one line says the outcome.
class StderrMuted {
 public:
  StderrMuted() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 2);
      close(null);
    }
  }
  ~StderrMuted() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  StderrMuted(const StderrMuted&) = delete;
  StderrMuted& operator=(const StderrMuted&) = delete;

 private:
  int saved_ = -1;
};

bool OpenSoundWith(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// The system SDL_AUDIODRIVER names, else each real one in turn, and the silent dummy device last
// so that sounds keep their timing and nothing else changes. Returns the driver in use, or empty.
std::string OpenSoundDevice() {
  StderrMuted quiet;
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (asked && *asked) {
    if (OpenSoundWith(nullptr)) return SDL_GetCurrentAudioDriver();
  } else {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
      const std::string name = SDL_GetAudioDriver(i);
      if (name != "dummy" && name != "disk" && OpenSoundWith(name.c_str())) return name;
    }
  }
  return OpenSoundWith("dummy") ? "dummy" : "";
}

Engine::Engine() : window_(*this), render_(*this) {
  harness_ = replay::Init();
  clockBase_ = SDL_GetPerformanceCounter();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "exgine: SDL did not start: %s\n", SDL_GetError());
    std::exit(1);
  }
  // After SDL's start, which puts its own handler in place.
  CatchFatalXErrors(SDL_GetCurrentVideoDriver());
  // A scripted run plugs in only the controllers its script names.
  if (!harness_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "exgine: no game controllers: %s\n", SDL_GetError());
  replay::CaptureSdlSound();
  const std::string driver = OpenSoundDevice();
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (!driver.empty()) {
    sounds_.open_ = true;
    Mix_QuerySpec(&sounds_.frequency_, &sounds_.format_, &sounds_.channels_);
    // SDL_mixer opens the device; the mixing, with headroom, is the engine's own.
    Mix_AllocateChannels(0);
    if (sounds_.format_ == AUDIO_S16SYS && sounds_.channels_ > 0) {
      sounds_.mixer_ = std::make_unique<Mixer>(sounds_.frequency_, sounds_.channels_, 32);
      Mix_HookMusic(Sounds::MixInto, &sounds_);
    }
  }
  sounds_.clock_ = [this] { return ClockMs(); };
  if (driver.empty() || (driver == "dummy" && !(asked && std::string(asked) == "dummy")))
    std::fprintf(stderr, "Helixtrek: no sound device found, running silent\n");
}

void Engine::RegisterProc(int kind, void (*proc)()) {
  if (kind == PROC_UPDATE) update_ = proc;
  if (kind == PROC_RENDER) render_proc_ = proc;
}

double Engine::ClockMs() const {
  if (harness_) return static_cast<double>(replay::Now());
  // Counted from start-up so that the product stays small and exact.
  return static_cast<double>(SDL_GetPerformanceCounter() - clockBase_) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void Engine::Key(uint64_t timeMs, SDL_Scancode key, bool down, bool alt) {
  // Alt+Enter belongs to the window, not to the game.
  if (key == SDL_SCANCODE_RETURN && down && alt) {
    window_.ToggleFullScreen();
    return;
  }
  g_keys.Key(timeMs, key, down);
}

void Engine::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  // The same device may be announced twice (at start-up and as it is found).
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  for (SDL_GameController* open : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
      SDL_GameControllerClose(pad);
      return;
    }
  pads_.push_back(pad);
  window_.pads_ = static_cast<int>(pads_.size());
}

void Engine::ClosePad(SDL_JoystickID id, uint64_t timeMs) {
  for (size_t i = 0; i < pads_.size(); ++i)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) {
      SDL_GameControllerClose(pads_[i]);
      pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
      g_keys.PadGone(timeMs);
      break;
    }
  window_.pads_ = static_cast<int>(pads_.size());
}

void Engine::ScriptedInput(const replay::Event& ev) {
  using replay::EventKind;
  // Scripted input acts at the next update, as it always has.
  switch (ev.kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      SDL_Scancode sc = SDL_GetScancodeFromName(ev.key.c_str());
      if (sc == SDL_SCANCODE_UNKNOWN)
        sc = SDL_GetScancodeFromKey(SDL_GetKeyFromName(ev.key.c_str()));
      const bool down = ev.kind == EventKind::KeyDown;
      if (sc == SDL_SCANCODE_LALT) altHeld_[0] = down;
      if (sc == SDL_SCANCODE_RALT) altHeld_[1] = down;
      Key(0, sc, down, altHeld_[0] || altHeld_[1]);
      break;
    }
    case EventKind::Window:
      if (ev.name == "focus-lost") window_.OnWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      if (ev.name == "focus-gained") window_.OnWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
      if (ev.name == "minimized") window_.OnWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
      if (ev.name == "restored") window_.OnWindowEvent(SDL_WINDOWEVENT_RESTORED);
      if (ev.name == "resize") window_.Resize(ev.x, ev.y);
      break;
    case EventKind::PadAdded: ++window_.pads_; break;
    case EventKind::PadRemoved:
      window_.pads_ = std::max(0, window_.pads_ - 1);
      g_keys.PadGone(0);
      break;
    case EventKind::PadDown:
    case EventKind::PadUp:
      g_keys.PadButton(0, SDL_GameControllerGetButtonFromString(ev.key.c_str()),
                       ev.kind == EventKind::PadDown);
      break;
    case EventKind::PadAxis:
      g_keys.PadAxis(0, SDL_GameControllerGetAxisFromString(ev.key.c_str()), ev.x);
      break;
    default: break;
  }
}

void Engine::PumpEvents() {
  // SDL stamps events with its millisecond ticks; the loop's clock is another, so each event is
  // placed by how long ago it happened.
  const double now = ClockMs();
  const Uint32 ticks = SDL_GetTicks();
  auto when = [&](Uint32 stamp) {
    const double ago = static_cast<double>(static_cast<Uint32>(ticks - stamp));
    return static_cast<uint64_t>(std::max(0.0, now - ago));
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    // A scripted run takes its keys, focus and controllers from the script alone.
    if (harness_) continue;
    switch (e.type) {
      case SDL_WINDOWEVENT: window_.OnWindowEvent(e.window.event); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat)
          Key(when(e.key.timestamp), e.key.keysym.scancode, e.type == SDL_KEYDOWN,
              (e.key.keysym.mod & KMOD_ALT) != 0);
        break;
      case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which, when(e.cdevice.timestamp)); break;
      default: g_keys.Feed(e, when(e.common.timestamp)); break;
    }
  }
  if (!harness_) return;
  for (const replay::Event& ev : replay::TakeDueInput()) ScriptedInput(ev);
}

replay::Image Engine::Grab() {
  // The frame as the game drew it, at its own size, from whichever buffer it went into.
  replay::Image image;
  image.width = window_.width_;
  image.height = window_.height_;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  std::vector<uint8_t> rows(image.rgba.size());
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + y * stride, rows.data() + (image.height - 1 - y) * stride,
                stride);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void Engine::Frame() {
  if (window_.window_) window_.BeginFrame();
  if (render_proc_) render_proc_();
  if (harness_) replay::FinishFrame([this] { return Grab(); });
  if (window_.window_) {
    window_.Present();
    desktop::TimedSwap([this] { SDL_GL_SwapWindow(window_.window_); });
  }
  if (harness_) {
    replay::AdvanceClock();
    if (replay::QuitRequested()) quit_ = true;
  }
}

class EngineLoop final : public MainLoop {
 public:
  EngineLoop(Engine& engine, int updatesPerSecond, double refreshHz)
      : MainLoop(updatesPerSecond, true, refreshHz), engine_(engine) {}

 private:
  double ClockMs() override { return engine_.ClockMs(); }
  bool VirtualClock() override { return engine_.harness_; }
  void Pump() override { engine_.PumpEvents(); }
  void Update(uint64_t dueMs) override {
    // The update reads the keys as they stood at its own moment.
    g_keys.ApplyUntil(dueMs);
    if (engine_.update_) engine_.update_();
    if (g_keys.Pressed()) desktop::NoteInputTaken();
    g_keys.UpdateDone();
  }
  double Frame() override {
    engine_.Frame();
    return desktop::TakeSwapMs();
  }
  bool RestUntilEvent(double ms) override { return desktop::RestUntilEvent(ms); }
  uint64_t NextPressMs() override { return g_keys.NextPressMs(); }
  bool Stopped() override { return engine_.quit_; }

  Engine& engine_;
};

void Engine::RunLoop(int updatesPerSecond) {
  // Loading leaves freed buffers scattered through the heap; handed back now, they are not kept
  // resident underneath the first frame, when a software renderer builds its shaders.
  malloc_trim(0);
  quit_ = false;
  harness_ = replay::Active();
  SDL_DisplayMode mode{};
  double refresh = 0;
  if (window_.window_ && SDL_GetWindowDisplayMode(window_.window_, &mode) == 0)
    refresh = mode.refresh_rate;
  EngineLoop(*this, updatesPerSecond, refresh).Run();
}

void Engine::Shutdown() {
  if (sounds_.open_) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    sounds_.mixer_.reset();
    sounds_.open_ = false;
  }
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  // After a fatal X error the window, its GL context and the X connection go with the process.
  if (XFailed()) return;
  window_.Close();
  SDL_Quit();
}

}  // namespace
}  // namespace exgine

exgine::IEngineRoot* exInit(int, int) {
  if (!exgine::g_engine) {
    exgine::g_engine = new exgine::Engine();
    std::atexit([] { exgine::g_engine->Shutdown(); });
  }
  return exgine::g_engine;
}

int16_t GetAsyncKeyState(int virtualKey) {
  const SDL_Scancode sc = exgine::ScancodeOfVirtualKey(virtualKey);
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  bool down = exgine::g_keys.Down(sc);
  // Shift, Control and Alt stand for either key of the pair.
  if (virtualKey == 0x10) down = down || exgine::g_keys.Down(SDL_SCANCODE_RSHIFT);
  if (virtualKey == 0x11) down = down || exgine::g_keys.Down(SDL_SCANCODE_RCTRL);
  if (virtualKey == 0x12) down = down || exgine::g_keys.Down(SDL_SCANCODE_RALT);
  return down ? static_cast<int16_t>(0x8000) : 0;
}

int MessageBox(void*, const char* text, const char* caption, unsigned type) {
  const std::string t = text ? text : "", c = caption ? caption : "";
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  if (replay::Active()) {
    replay::Trace("messagebox", c + ": " + t);
    return 1;
  }
  const Uint32 flags = (type & 0xF0) == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                       : (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                         : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr);
  return 1;
}
