// The engine the game stands on: a window with an OpenGL context, a fixed-rate main loop, the 2D
// view, fonts, textures and sounds. The game reaches everything through the root object that
// exInit hands out; the four services it uses are interfaces below.
#pragma once

#include <cstdint>

namespace exgine {

// What the window is doing, for the game's pause and its state dumps.
struct WindowState {
  int width = 0, height = 0;  // the window's client size
  bool fullScreen = false;
  bool away = false;  // the player is elsewhere: the window lost the focus or was minimised
  int pads = 0;       // game controllers plugged in
};

class IWindowService {
 public:
  virtual ~IWindowService() = default;
  // The flag asks for the caption to be shown at once (it always is here).
  virtual void SetCaption(const char* text, bool show) = 0;
  // Mode 0 is a window, which the player may resize or switch to full screen at the desktop's
  // own resolution with Alt+Enter (the last choice is kept for the next run). The frame is drawn
  // at width x height and shown scaled into the window with its aspect kept; a window that would
  // not fit on the desktop starts smaller. Bits and refresh are wishes the desktop decides.
  virtual bool SetMode(int mode, int width, int height, int bits, int refresh) = 0;
  virtual WindowState State() const = 0;
};

class IFont {
 public:
  virtual ~IFont() = default;
  // Resolves the face through fontconfig (Liberation Sans stands in for "Arial") and makes the
  // glyphs at `size` points (at 96 dots per inch). Returns a handle for TextOut, or -1.
  virtual int AddFace(const char* name, int size) = 0;
};

class IRenderService {
 public:
  virtual ~IRenderService() = default;
  // `capacity` is how many glyphs the object may cache; any value works.
  virtual IFont* CreateFontObject(int64_t capacity) = 0;
  // True turns on the state the 2D game draws with: blending, no depth test, no lighting.
  virtual void SetRenderFlag(bool on) = 0;
  // Pixel units, origin top left, y downward.
  virtual void SetView2D(float x, float y, float width, float height) = 0;
  virtual void ClearFrame(bool colour, bool depth, bool stencil) = 0;
  // 1: alpha blending; 2: additive (black stays transparent), for glows.
  virtual void SetBlendMode(int mode) = 0;
  // Draws text whose top-left corner is at (x, y), in the current colour. Text is Windows-1251.
  virtual void TextOut(int font, const char* text, float x, float y) = 0;
  // How far TextOut's pen moves across `text`, in pixels; 0 for an unknown font.
  virtual float TextWidth(int font, const char* text) const = 0;
};

class ITextureService {
 public:
  virtual ~ITextureService() = default;
  // BMP (24/32-bit, 8-bit palettised) or TGA (24/32-bit, plain or run-length, either row order).
  // mipmaps: build a mipmap chain; filter: 1 linear, 0 nearest; clamp: 0 clamps at the edges,
  // 1 repeats. Returns the texture id, or 0 when the bytes are not a picture this reads.
  virtual uint32_t LoadTextureFromMemory(const char* name, int size, const uint8_t* bytes,
                                         int mipmaps, int filter, int clamp) = 0;
  virtual void BindTexture(uint32_t id, int stage) = 0;
  virtual void UnbindTexture(int stage) = 0;
};

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  // WAV, PCM 8 or 16-bit, mono or stereo, any rate. `flags` is reserved (0). Returns the sound
  // id (ids start at 1), or 0 when the bytes are not a WAV this reads.
  virtual uint32_t LoadSoundFromMemory(const char* name, int size, const uint8_t* bytes,
                                       int flags) = 0;
  // Starts the sound mixed over whatever plays. x and y place the source (0 is the centre), and
  // `fade` above 0 lets the sound die away sooner (the larger, the shorter), unused for loops.
  virtual void PlaySound(uint32_t id, bool loop, float x, float y, float fade) = 0;
};

enum ProcKind { PROC_UPDATE = 0, PROC_RENDER = 1 };

class IEngineRoot {
 public:
  virtual ~IEngineRoot() = default;
  virtual IWindowService* Window() = 0;
  virtual IRenderService* Render() = 0;
  virtual ITextureService* Texture() = 0;
  virtual ISoundService* Sound() = 0;
  virtual void RegisterProc(int kind, void (*proc)()) = 0;
  // Calls the update `updatesPerSecond` times a second of (virtual or real) time, making up
  // missed updates before each frame, and the render once a frame, until Quit. Frames come at
  // most once a refresh of the display: where the buffer swap does not wait for it, the loop
  // sleeps the rest of the period itself.
  virtual void RunLoop(int updatesPerSecond) = 0;
  virtual void Quit() = 0;
};

}  // namespace exgine

// The one export. Both arguments are reserved (0). The root lives until exit.
exgine::IEngineRoot* exInit(int reserved1, int reserved2);

// The asynchronous key state with Windows virtual-key codes, read by the key's position: the high
// bit (0x8000) is set while the key is down, and in the first update after a press however short.
// A game controller holds the keys it stands for (see input.h).
int16_t GetAsyncKeyState(int virtualKey);

enum { MB_OK = 0x0, MB_ICONWARNING = 0x30, MB_ICONERROR = 0x10 };
// A modal message box with no owner window. Under the replay harness it is written to the trace
// and returns at once.
int MessageBox(void* owner, const char* text, const char* caption, unsigned type);
