// A small program that draws a fixed scene through the engine library, so that a replay can check
// what each drawing, camera, input and sound call really does on screen.
//   engine_probe   (started by the replay harness from its own folder)
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "writers.h"
#include "zglHeader.h"

using namespace gg;

namespace {

zglPTexture Frames, Keyed, Halves, White, Grey, Missing, Surface;
zglPRenderTarget Target;
zglPSound Blip, Music;
bool OggFound = false;
double ElapsedTotal = 0;
int Updates = 0;

// Writes a TGA of solid colours given per pixel by `colour(x, y)`.
template <typename F>
void WriteTga(const std::string& path, int w, int h, F colour) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
    }
  writers::WriteFile(path, writers::EncodeTga(w, h, 32, rgba.data()));
}

void Load() {
  // Four 16 x 16 frames: red, green / blue, white.
  WriteTga("probe/frames.tga", 32, 32, [](int x, int y) -> uint32_t {
    const int f = (y / 16) * 2 + x / 16;
    return f == 0 ? 0xFF0000 : f == 1 ? 0x00FF00 : f == 2 ? 0x0000FF : 0xFFFFFF;
  });
  WriteTga("probe/keyed.tga", 16, 16, [](int x, int y) -> uint32_t {
    return x >= 4 && x < 12 && y >= 4 && y < 12 ? 0xFFFF00 : 0xFF00FF;
  });
  WriteTga("probe/halves.tga", 16, 16,
           [](int x, int) -> uint32_t { return x < 8 ? 0xFF0000 : 0x00FF00; });
  WriteTga("probe/white.tga", 16, 16, [](int, int) -> uint32_t { return 0xFFFFFF; });
  WriteTga("probe/grey.tga", 16, 16, [](int, int) -> uint32_t { return 0x808080; });
  std::vector<int16_t> samples(2205, 0);
  writers::WriteFile("probe/blip.wav", writers::EncodeWav16(22050, 1, samples));

  snd_Init();
  Frames = tex_LoadFromFile("probe/frames.tga", TEX_NO_COLORKEY, 0x232);
  tex_SetFrameSize(Frames, 16, 16);
  Keyed = tex_LoadFromFile("probe\\KEYED.tga", 0xFF00FF, 0x232);  // either slash, any case
  Halves = tex_LoadFromFile("probe/halves.tga", TEX_NO_COLORKEY, 0x232);
  White = tex_LoadFromFile("probe/white.tga", TEX_NO_COLORKEY, 0x232);
  Grey = tex_LoadFromFile("probe/grey.tga", TEX_NO_COLORKEY, 0x232);
  Missing = tex_LoadFromFile("probe/nothing-here.tga", 0, 0x232);
  tex_SetFrameSize(Missing, 16, 16);
  Surface = tex_CreateZero(64, 64, 0, 0x432);
  Target = rtarget_Add(Surface, 0);
  Blip = snd_LoadFromFile("probe/blip.wav", 2);
  // An Ogg Vorbis track of the game's music, where the build has made one.
  const std::string music = std::string(GG_GAME_DIR) + "/Data/Music";
  if (DIR* dir = opendir(music.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".ogg") {
        OggFound = true;
        Music = snd_LoadFromFile((music + "/" + name).c_str(), 1);
        break;
      }
    }
    closedir(dir);
  }
}

void Update(double elapsed) {
  ElapsedTotal += elapsed;
  if (Updates == 0) {
    snd_Play(Blip, false, 0, 0, 0);
    snd_Play(Music, true, 0, 0, 0);
    snd_SetVolume(Music, 0, 0.5f);
    snd_SetSpeed(Music, 0, 1.08f);
  }
  if (Updates == 5) snd_Stop(Music, 0);
  ++Updates;
}

void Draw() {
  // Squares of 40 x 40 along the top, each showing one call.
  pr2d_Rect(10, 10, 40, 40, 0xFF0000, 255, PR2D_FILL);
  asprite2d_Draw(Frames, 60, 10, 40, 40, 0, 3, 255, FX_BLEND);   // blue
  asprite2d_Draw(Frames, 110, 10, 40, 40, 0, 2, 255, FX_BLEND);  // green
  pr2d_Rect(160, 10, 40, 40, 0x606060, 255, PR2D_FILL);
  asprite2d_Draw(Keyed, 160, 10, 40, 40, 0, 1, 255, FX_BLEND);  // the magenta frame goes
  ssprite2d_Draw(Halves, 210, 10, 40, 40, 90, 255, FX_BLEND);   // red half turned to the top
  fx2d_SetColor(0x00FF00);
  ssprite2d_Draw(White, 260, 10, 40, 40, 0, 255, FX_BLEND | FX_COLOR);  // tinted green
  ssprite2d_Draw(White, 310, 10, 40, 40, 0, 255, FX_BLEND);             // not tinted
  fx2d_SetColor(0xFFFFFF);
  ssprite2d_Draw(White, 360, 10, 40, 40, 0, 128, FX_BLEND);  // half see-through over black
  const zglTRect cut{16, 0, 16, 16};
  csprite2d_Draw(Frames, 410, 10, 40, 40, 0, &cut, 255, FX_BLEND);  // the green quarter
  pr2d_Circle(480, 30, 15, 0xFFFF00, 255, 32, PR2D_FILL);
  asprite2d_Draw(Missing, 0, 0, 640, 480, 0, 1, 255, FX_BLEND);  // nothing, and no crash

  // Multiply: grey over white leaves grey.
  pr2d_Rect(10, 60, 40, 40, 0xFFFFFF, 255, PR2D_FILL);
  fx_SetBlendMode(FX_BLEND_MULT);
  ssprite2d_Draw(Grey, 10, 60, 40, 40, 0, 255, FX_BLEND);
  fx_SetBlendMode(FX_BLEND_NORMAL);

  // A render target: the top half red, drawn back the right way up.
  rtarget_Set(Target);
  pr2d_Rect(0, 0, 64, 32, 0xFF0000, 255, PR2D_FILL);
  rtarget_Set(nullptr);
  ssprite2d_Draw(Surface, 500, 10, 64, 64, 0, 255, FX_BLEND);

  // The camera turned a quarter about the screen centre: world (400, 240) shows at (320, 320).
  const zglTCamera2D camera{0, 0, 90, 1, 1};
  cam2d_Set(&camera);
  pr2d_Rect(395, 235, 10, 10, 0x00FFFF, 255, PR2D_FILL);
  cam2d_Apply(nullptr);
  // Shifted, not turned: world (100, 100) at the top-left.
  const zglTCamera2D shifted{100, 100, 0, 1, 1};
  cam2d_Set(&shifted);
  pr2d_Rect(110, 400, 10, 10, 0xFF8000, 255, PR2D_FILL);  // shows at (10, 300)
  cam2d_Apply(nullptr);

  // Input: W held, D pressed at some time, the mouse.
  if (key_Down(K_W)) pr2d_Rect(10, 400, 20, 20, 0xFFFFFF, 255, PR2D_FILL);
  if (key_Press(K_D)) pr2d_Rect(40, 400, 20, 20, 0xFFFFFF, 255, PR2D_FILL);
  if (mouse_Down(M_BLEFT)) pr2d_Rect(70, 400, 20, 20, 0xFFFFFF, 255, PR2D_FILL);
  pr2d_Rect(float(mouse_X() - 2), float(mouse_Y() - 2), 4, 4, 0xFF00FF, 255, PR2D_FILL);
}

void Dump(zglStateAdd add, void* context) {
  add(context, "elapsed_total", std::to_string(ElapsedTotal).c_str());
  add(context, "updates", std::to_string(Updates).c_str());
  add(context, "missing_is_null", Missing == nullptr ? "1" : "0");
  add(context, "cos90", std::to_string(m_Cos(90)).c_str());
  add(context, "ogg_found", OggFound ? "1" : "0");
  add(context, "ogg_loaded", Music ? "1" : "0");
}

}  // namespace

int main() {
  if (!zglLoad(GG_ENGINE_LIBRARY)) {
    std::fprintf(stderr, "cannot load %s\n", GG_ENGINE_LIBRARY);
    return 1;
  }
  zgl_Reg(SYS_LOAD, reinterpret_cast<void*>(&Load));
  zgl_Reg(SYS_UPDATE, reinterpret_cast<void*>(&Update));
  zgl_Reg(SYS_DRAW, reinterpret_cast<void*>(&Draw));
  zgl_SetStateHook(&Dump);
  wnd_SetCaption("engine probe");
  scr_SetOptions(640, 480, 0, false, false);
  zgl_Init(0, 0);
  return 0;
}
