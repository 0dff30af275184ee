// The calls of our engine library, listed once: the library defines each of them as an exported C
// function, and the game's zglHeader binds a pointer of the same type to it by name at run time.
#pragma once

#include <cstdint>

extern "C" {

// A texture as the game sees it: its size and the size of one frame of its grid (frames are
// numbered from 1 in reading order, width / frameWidth to a row).
struct zglTTexture {
  uint32_t id = 0;
  int width = 0, height = 0;
  int frameWidth = 0, frameHeight = 0;
  bool flipped = false;  // a render target's texture holds its rows bottom-up
  // The GL texture's own size: a loaded picture of other sides than powers of two lies in the
  // top-left corner of one that has them.
  int glWidth = 0, glHeight = 0;
};
struct zglTRenderTarget;
struct zglTSound;
using zglPTexture = zglTTexture*;
using zglPRenderTarget = zglTRenderTarget*;
using zglPSound = zglTSound*;

// World (X, Y) shows at the top-left of the frame; the view is turned by Angle degrees about the
// centre of the frame, so that a world direction t shows as t + Angle.
struct zglTCamera2D {
  float X, Y;
  float Angle;
  float ZoomX, ZoomY;
};

struct zglTRect {
  float X, Y, W, H;
};

// Callback codes for zgl_Reg.
enum : uint16_t { SYS_LOAD = 3, SYS_DRAW = 4, SYS_UPDATE = 5, SYS_EXIT = 6 };

// Texture flags, colour keys and sprite effects.
enum : uint32_t {
  TEX_CLAMP = 0x2,
  TEX_CALCULATE_ALPHA = 0x20,
  TEX_FILTER_NEAREST = 0x200,
  TEX_FILTER_LINEAR = 0x400,
  TEX_NO_COLORKEY = 0xFF000000,
  FX_BLEND = 0x100000,
  FX_COLOR = 0x200000,
  PR2D_FILL = 0x10000,
  FX_BLEND_NORMAL = 0,
  FX_BLEND_MULT = 2,
  FX_COLOR_MIX = 0,
};

// Key codes the engine reports (keyboard scan codes).
enum : uint8_t {
  K_ESCAPE = 0x01,
  K_P = 0x19,
  K_W = 0x11,
  K_A = 0x1E,
  K_S = 0x1F,
  K_D = 0x20,
  K_UP = 0xC8,
  K_LEFT = 0xCB,
  K_RIGHT = 0xCD,
  K_DOWN = 0xD0,
};

enum : uint8_t { M_BLEFT = 0, M_BMIDDLE = 1, M_BRIGHT = 2 };

// State dumps of the replay harness: the game hands the engine a hook that adds key = value
// pairs through `add`.
typedef void (*zglStateAdd)(void* context, const char* key, const char* value);
typedef void (*zglStateHook)(zglStateAdd add, void* context);

}  // extern "C"

// X(return type, name, parameter list)
#define ZGL_API(X)                                                                              \
  X(void, zgl_Reg, (uint16_t what, void* procedure))                                            \
  X(void, zgl_Init, (uint8_t fsaa, uint8_t stencil))                                            \
  X(void, zgl_Exit, ())                                                                         \
  X(void, wnd_SetCaption, (const char* caption))                                                \
  X(void, wnd_ShowCursor, (bool show))                                                          \
  X(bool, wnd_IsActive, ())                                                                     \
  X(void, wnd_SetSize, (uint16_t width, uint16_t height))                                       \
  X(void, wnd_GetSize, (int32_t * width, int32_t * height))                                     \
  X(bool, scr_IsFullScreen, ())                                                                 \
  X(void, scr_SetOptions,                                                                       \
    (uint16_t width, uint16_t height, uint16_t refresh, bool fullScreen, bool vsync))           \
  X(bool, key_Down, (uint8_t code))                                                             \
  X(bool, key_Press, (uint8_t code))                                                            \
  X(void, key_ClearState, ())                                                                   \
  X(int32_t, mouse_X, ())                                                                       \
  X(int32_t, mouse_Y, ())                                                                       \
  X(bool, mouse_Down, (uint8_t button))                                                         \
  X(bool, mouse_Click, (uint8_t button))                                                        \
  X(void, mouse_ClearState, ())                                                                 \
  X(zglPTexture, tex_LoadFromFile,                                                              \
    (const char* fileName, uint32_t transparentColor, uint32_t flags))                          \
  X(void, tex_SetFrameSize, (zglPTexture texture, uint16_t frameWidth, uint16_t frameHeight))   \
  X(zglPTexture, tex_CreateZero,                                                                \
    (uint16_t width, uint16_t height, uint32_t color, uint32_t flags))                          \
  X(void, asprite2d_Draw,                                                                       \
    (zglPTexture texture, float x, float y, float w, float h, float angle, uint16_t frame,      \
     uint8_t alpha, uint32_t fx))                                                               \
  X(void, ssprite2d_Draw,                                                                       \
    (zglPTexture texture, float x, float y, float w, float h, float angle, uint8_t alpha,       \
     uint32_t fx))                                                                              \
  X(void, csprite2d_Draw,                                                                       \
    (zglPTexture texture, float x, float y, float w, float h, float angle, const zglTRect* cut, \
     uint8_t alpha, uint32_t fx))                                                               \
  X(void, fx_SetColorMode, (uint32_t mode))                                                     \
  X(void, fx_SetBlendMode, (uint32_t mode))                                                     \
  X(void, fx_SetColorMask, (bool red, bool green, bool blue, bool alpha))                       \
  X(void, fx2d_SetColor, (uint32_t color))                                                      \
  X(void, pr2d_Rect,                                                                            \
    (float x, float y, float w, float h, uint32_t color, uint8_t alpha, uint32_t flags))        \
  X(void, pr2d_Line,                                                                            \
    (float x1, float y1, float x2, float y2, uint32_t color, uint8_t alpha, uint32_t flags))    \
  X(void, pr2d_Circle,                                                                          \
    (float x, float y, float radius, uint32_t color, uint8_t alpha, uint16_t quality,           \
     uint32_t flags))                                                                           \
  X(zglPRenderTarget, rtarget_Add, (zglPTexture surface, uint8_t flags))                        \
  X(void, rtarget_Set, (zglPRenderTarget target))                                               \
  X(void, cam2d_Set, (const zglTCamera2D* camera))                                              \
  X(void, cam2d_Apply, (const zglTCamera2D* camera))                                            \
  X(bool, snd_Init, ())                                                                         \
  X(zglPSound, snd_LoadFromFile, (const char* fileName, int32_t sourceCount))                   \
  X(int32_t, snd_Play, (zglPSound sound, bool loop, float x, float y, float z))                 \
  X(void, snd_Stop, (zglPSound sound, int32_t id))                                              \
  X(void, snd_SetVolume, (zglPSound sound, int32_t id, float volume))                           \
  X(void, snd_SetSpeed, (zglPSound sound, int32_t id, float speed))                             \
  X(void, snd_PauseAll, (bool pause))                                                           \
  X(float, m_Cos, (int32_t angle))                                                              \
  X(float, m_Sin, (int32_t angle))                                                              \
  X(float, m_Angle, (float x1, float y1, float x2, float y2))                                   \
  X(float, m_Distance, (float x1, float y1, float x2, float y2))                                \
  X(void, zgl_SetStateHook, (zglStateHook hook))                                                \
  X(uint32_t, zgl_Seed, (uint32_t fallback))                                                    \
  X(void, zgl_Trace, (const char* kind, const char* detail))
