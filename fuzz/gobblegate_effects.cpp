// The effect script reader and the particle engine on arbitrary script text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "input_file.h"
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

// The updates every input runs, in milliseconds: none, small, a frame, long, very long.
constexpr double kSteps[] = {0.0, 1.0, 16.5, 250.0, 5000.0};
constexpr double RunTime() {
  double run = 0;
  for (double t : kSteps) run += t;
  return run;
}
// Particles an input may bring about, the emitted ones and all their death sets' offspring. A
// death set that leads back to its own class would spawn the engine's per-update cap (a hundred
// thousand) on every update, which the unit tests cover; here it would only make every such input
// take a second.
constexpr int64_t kParticleBudget = 300;

// How many particles one particle of class `c` leaves behind in the run through death sets,
// theirs and so on; over kParticleBudget for a loop of mortal classes. `open` holds the classes
// being counted (a loop), `known` those counted.
int64_t Offspring(const gg::TEffectClass* c, std::map<const gg::TEffectClass*, int64_t>& known,
                  std::set<const gg::TEffectClass*>& open) {
  if (c->time > RunTime()) return 0;  // it outlives the run and never dies in it
  if (const auto k = known.find(c); k != known.end()) return k->second;
  if (!open.insert(c).second) return kParticleBudget + 1;
  int64_t n = 0;
  for (const gg::TEffectSetItem& item : c->deathSet) {
    if (item.count <= 0 || !item.effectClass) continue;
    n += int64_t(item.count) * (1 + Offspring(item.effectClass, known, open));
    n = std::min(n, kParticleBudget + 1);
  }
  open.erase(c);
  known[c] = n;
  return n;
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

  const std::string path = fuzz_input::WriteFile("gobblegate_effects_fuzz.ini", data, size);
  if (path.empty()) return 0;
  TParticleEngine engine;
  LoadEffectScript(engine, path);
  // The last line of the input doubles as a reference list, as the game's own sets are.
  std::string text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find_last_of('\n');
  TEffectSet set;
  AddToEffectSet(engine, set, cut == std::string::npos ? text : text.substr(cut + 1));
  for (TEffectClass* c = engine.firstClass; c; c = c->next) set.push_back({2, c, 45});
  std::map<const TEffectClass*, int64_t> known;
  std::set<const TEffectClass*> open;
  int64_t total = 0;
  for (const TEffectSetItem& item : set) {
    if (item.count > 0)
      total += int64_t(item.count) * (1 + Offspring(item.effectClass, known, open));
    total = std::min(total, kParticleBudget + 1);
  }
  if (total <= kParticleBudget) {
    EmitEffectSet(engine, set, 100, 100, 30);
    for (double t : kSteps) {
      UpdateParticles(engine, t);
      DrawParticles(engine);
      for (TParticle* p = engine.firstParticle; p; p = p->next) (void)ParticleAlpha(*p);
    }
  }
  InitParticleEngine(engine);
  return 0;
}
