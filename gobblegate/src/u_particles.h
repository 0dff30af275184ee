// The particle engine: effect classes read from the effect script, effect sets that name them,
// and the live particles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gg {

struct TEffectClass;

struct TEffectSetItem {
  int32_t count = 0;
  TEffectClass* effectClass = nullptr;
  int32_t angleOffset = 0;
};
using TEffectSet = std::vector<TEffectSetItem>;

struct TParticleEngine {
  std::vector<TEffectClass*> classes;
};

void InitParticleEngine(TParticleEngine& engine);
void LoadEffectScript(TParticleEngine& engine, const std::string& path);
void AddToEffectSet(TParticleEngine& engine, TEffectSet& set, const std::string& references);
void EmitEffectSet(TParticleEngine& engine, const TEffectSet& set, float x, float y,
                   float baseAngle);
void UpdateParticles(TParticleEngine& engine, double elapsed);
void DrawParticles(TParticleEngine& engine);

}  // namespace gg
