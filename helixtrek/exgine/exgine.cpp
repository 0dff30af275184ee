#include "exgine.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codecs.h"
#include "font.h"
#include "replay.h"
#include "tick_clock.h"

namespace exgine {
namespace {

// Keys as the game sees them: fed by the window's key events, or by the replay script.
std::array<bool, SDL_NUM_SCANCODES> g_keys{};

SDL_Scancode ScancodeOfVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
  if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
  if (vk >= 0x70 && vk <= 0x7B) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 0x70));
  switch (vk) {
    case '0': return SDL_SCANCODE_0;
    case 0x08: return SDL_SCANCODE_BACKSPACE;
    case 0x09: return SDL_SCANCODE_TAB;
    case 0x0D: return SDL_SCANCODE_RETURN;
    case 0x10: return SDL_SCANCODE_LSHIFT;
    case 0x11: return SDL_SCANCODE_LCTRL;
    case 0x12: return SDL_SCANCODE_LALT;
    case 0x1B: return SDL_SCANCODE_ESCAPE;
    case 0x20: return SDL_SCANCODE_SPACE;
    case 0x25: return SDL_SCANCODE_LEFT;
    case 0x26: return SDL_SCANCODE_UP;
    case 0x27: return SDL_SCANCODE_RIGHT;
    case 0x28: return SDL_SCANCODE_DOWN;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

class Engine;

class Window final : public IWindowService {
 public:
  explicit Window(Engine& e) : engine_(e) {}
  void SetCaption(const char* text, bool) override;
  bool SetMode(int mode, int width, int height, int bits, int refresh) override;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string caption_;
  int width_ = 0, height_ = 0;  // the game's own frame size
  // Where the frame lands in the window (letterboxed when the window is smaller).
  int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
  void UpdateViewport();

 private:
  Engine& engine_;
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
  std::vector<uint8_t> pcm;  // in the mixer's own format
  Mix_Chunk* chunk = nullptr;
};

class Sounds final : public ISoundService {
 public:
  uint32_t LoadSoundFromMemory(const char* name, int size, const uint8_t* bytes,
                               int flags) override;
  void PlaySound(uint32_t id, bool loop, float x, float y, float fade) override;

  bool open_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::vector<std::unique_ptr<Sound>> sounds_;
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
  void PumpEvents();
  replay::Image Grab();
  void (*update_)() = nullptr;
  void (*render_proc_)() = nullptr;
  bool quit_ = false;
};

Engine* g_engine = nullptr;

void Window::SetCaption(const char* text, bool) {
  caption_ = text ? text : "";
  if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

bool Window::SetMode(int, int width, int height, int, int) {
  width_ = width;
  height_ = height;
  if (!window_) {
    // Where the desktop cannot hold the frame, the window gets the largest size of the same
    // aspect that fits, and the frame is scaled into it. The harness always wants the real size.
    int w = width, h = height;
    SDL_Rect usable;
    if (!engine_.harness_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        (usable.w < width || usable.h < height)) {
      const double s =
          std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
      w = std::max(1, static_cast<int>(width * s));
      h = std::max(1, static_cast<int>(height * s));
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) {
      std::fprintf(stderr, "exgine: cannot open a %d x %d window: %s\n", w, h, SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      std::fprintf(stderr, "exgine: no OpenGL context: %s\n", SDL_GetError());
      return false;
    }
    if (!engine_.harness_) SDL_GL_SetSwapInterval(1);
    engine_.textures_.haveContext_ = true;
    engine_.render_.SetRenderFlag(engine_.render_.renderFlag_);
  } else {
    SDL_SetWindowSize(window_, width, height);
  }
  UpdateViewport();
  return true;
}

void Window::UpdateViewport() {
  if (!window_ || width_ <= 0 || height_ <= 0) return;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const double s = std::min(static_cast<double>(dw) / width_, static_cast<double>(dh) / height_);
  viewW_ = std::max(1, static_cast<int>(width_ * s + 0.5));
  viewH_ = std::max(1, static_cast<int>(height_ * s + 0.5));
  viewX_ = (dw - viewW_) / 2;
  viewY_ = (dh - viewH_) / 2;
  glViewport(viewX_, viewY_, viewW_, viewH_);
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
  // Without a sound device the sound still gets its id; it just plays nothing.
  if (open_) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(wave.channels), wave.rate, format_,
                          static_cast<Uint8>(channels_), frequency_) >= 0) {
      const int len = static_cast<int>(wave.samples.size() * 2);
      sound->pcm.resize(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
      std::memcpy(sound->pcm.data(), wave.samples.data(), static_cast<size_t>(len));
      cvt.buf = sound->pcm.data();
      cvt.len = len;
      if (cvt.needed) SDL_ConvertAudio(&cvt);
      sound->pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : len));
      if (!sound->pcm.empty())
        sound->chunk = Mix_QuickLoad_RAW(sound->pcm.data(), static_cast<Uint32>(sound->pcm.size()));
    }
  }
  sounds_.push_back(std::move(sound));
  return static_cast<uint32_t>(sounds_.size());
}

void Sounds::PlaySound(uint32_t id, bool loop, float x, float, float fade) {
  if (id == 0 || id > sounds_.size()) return;
  Sound& s = *sounds_[id - 1];
  replay::Trace("sound", s.name + (loop ? " loop" : ""));
  if (!s.chunk) return;
  const int channel = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
  if (channel < 0) return;
  // Left and right from the source's x (-1 far left .. 1 far right), and a shorter life for a
  // fading one-shot.
  const float pan = std::clamp(x, -1.0f, 1.0f);
  Mix_SetPanning(channel, static_cast<Uint8>(255 * (pan <= 0 ? 1 : 1 - pan)),
                 static_cast<Uint8>(255 * (pan >= 0 ? 1 : 1 + pan)));
  if (fade > 0 && !loop) {
    const Uint32 bytesPerMs =
        static_cast<Uint32>(frequency_) * static_cast<Uint32>(channels_) * 2 / 1000;
    const int lengthMs = bytesPerMs ? static_cast<int>(s.chunk->alen / bytesPerMs) : 0;
    const int keep = static_cast<int>(lengthMs * 100 / (100 + fade));
    if (keep > 0) Mix_FadeOutChannel(channel, keep);
  }
}

Engine::Engine() : window_(*this), render_(*this) {
  harness_ = replay::Init();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "exgine: SDL did not start: %s\n", SDL_GetError());
    std::exit(1);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    sounds_.open_ = true;
    Mix_AllocateChannels(32);
    Mix_QuerySpec(&sounds_.frequency_, &sounds_.format_, &sounds_.channels_);
  } else {
    std::fprintf(stderr, "exgine: no sound device (%s); playing nothing\n", SDL_GetError());
  }
}

void Engine::RegisterProc(int kind, void (*proc)()) {
  if (kind == PROC_UPDATE) update_ = proc;
  if (kind == PROC_RENDER) render_proc_ = proc;
}

void Engine::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      window_.UpdateViewport();
    // A scripted run takes its keys from the script alone.
    if (!harness_ && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP))
      g_keys[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
  }
  if (!harness_) return;
  for (const replay::Event& ev : replay::TakeDueInput()) {
    if (ev.kind != replay::EventKind::KeyDown && ev.kind != replay::EventKind::KeyUp) continue;
    SDL_Scancode sc = SDL_GetScancodeFromName(ev.key.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) sc = SDL_GetScancodeFromKey(SDL_GetKeyFromName(ev.key.c_str()));
    if (sc != SDL_SCANCODE_UNKNOWN) g_keys[sc] = ev.kind == replay::EventKind::KeyDown;
  }
}

replay::Image Engine::Grab() {
  replay::Image image;
  image.width = window_.viewW_;
  image.height = window_.viewH_;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  std::vector<uint8_t> rows(image.rgba.size());
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(window_.viewX_, window_.viewY_, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
               rows.data());
  const size_t stride = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.rgba.data() + y * stride, rows.data() + (image.height - 1 - y) * stride,
                stride);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

uint64_t NowMs(bool harness) {
  if (harness) return replay::Now();
  return SDL_GetPerformanceCounter() * 1000 / SDL_GetPerformanceFrequency();
}

void Engine::RunLoop(int updatesPerSecond) {
  quit_ = false;
  harness_ = replay::Active();
  TickClock clock(updatesPerSecond, NowMs(harness_));
  while (!quit_) {
    PumpEvents();
    if (quit_) break;
    for (uint64_t due = clock.Due(NowMs(harness_)); due > 0 && !quit_; --due) {
      if (update_) update_();
      clock.Ran();
    }
    if (quit_) break;
    if (render_proc_) render_proc_();
    if (harness_) replay::FinishFrame([this] { return Grab(); });
    if (window_.window_) SDL_GL_SwapWindow(window_.window_);
    if (harness_) {
      replay::AdvanceClock();
      if (replay::QuitRequested()) quit_ = true;
    } else if (clock.Due(NowMs(false)) == 0) {
      // Without vsync a frame with nothing new to show would only heat the machine.
      SDL_Delay(1);
    }
  }
}

void Engine::Shutdown() {
  if (sounds_.open_) {
    Mix_HaltChannel(-1);
    for (auto& s : sounds_.sounds_)
      if (s->chunk) Mix_FreeChunk(s->chunk);
    Mix_CloseAudio();
    sounds_.open_ = false;
  }
  if (window_.context_) SDL_GL_DeleteContext(window_.context_);
  if (window_.window_) SDL_DestroyWindow(window_.window_);
  window_.context_ = nullptr;
  window_.window_ = nullptr;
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
  bool down = exgine::g_keys[sc];
  // Shift, Control and Alt stand for either key of the pair.
  if (virtualKey == 0x10) down = down || exgine::g_keys[SDL_SCANCODE_RSHIFT];
  if (virtualKey == 0x11) down = down || exgine::g_keys[SDL_SCANCODE_RCTRL];
  if (virtualKey == 0x12) down = down || exgine::g_keys[SDL_SCANCODE_RALT];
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
