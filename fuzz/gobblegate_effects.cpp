// The effect script reader and the particle engine on arbitrary script text.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "u_game.h"
#include "u_particles.h"
#include "zglHeader.h"

namespace {

zglTTexture Picture;

zglPTexture FakeLoad(const char* name, uint32_t, uint32_t) {
  // Every other name is a missing picture.
  if (std::string(name).size() % 2) return nullptr;
  Picture = zglTTexture{};
  Picture.width = Picture.frameWidth = 32;
  Picture.height = Picture.frameHeight = 8;
  return &Picture;
}
void FakeFrameSize(zglPTexture t, uint16_t w, uint16_t h) {
  if (t && w && h) {
    t->frameWidth = w;
    t->frameHeight = h;
  }
}
float FakeCos(int32_t a) {
  return float(std::cos(a * M_PI / 180));
}
float FakeSin(int32_t a) {
  return float(std::sin(a * M_PI / 180));
}
void FakeDraw(zglPTexture, float, float, float, float, float, uint16_t, uint8_t, uint32_t) {}

std::string ScriptPath() {
  static const std::string path =
      "/tmp/gobblegate_effects_fuzz_" + std::to_string(getpid()) + ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gg;
  tex_LoadFromFile = FakeLoad;
  tex_SetFrameSize = FakeFrameSize;
  m_Cos = FakeCos;
  m_Sin = FakeSin;
  asprite2d_Draw = FakeDraw;
  SeedRandom(uint32_t(size));

  FILE* f = std::fopen(ScriptPath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  TParticleEngine engine;
  LoadEffectScript(engine, ScriptPath());
  // The last line of the input doubles as a reference list, as the game's own sets are.
  std::string text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find_last_of('\n');
  TEffectSet set;
  AddToEffectSet(engine, set, cut == std::string::npos ? text : text.substr(cut + 1));
  for (TEffectClass* c = engine.firstClass; c; c = c->next) set.push_back({2, c, 45});
  int64_t total = 0;
  for (const TEffectSetItem& item : set) total += item.count > 0 ? item.count : 0;
  if (total <= 300) {
    EmitEffectSet(engine, set, 100, 100, 30);
    for (double t : {0.0, 1.0, 16.5, 250.0, 5000.0}) {
      UpdateParticles(engine, t);
      DrawParticles(engine);
      for (TParticle* p = engine.firstParticle; p; p = p->next) (void)ParticleAlpha(*p);
    }
  }
  InitParticleEngine(engine);
  return 0;
}
