#include "u_particles.h"

namespace gg {

void InitParticleEngine(TParticleEngine& engine) {
  engine.classes.clear();
}
void LoadEffectScript(TParticleEngine&, const std::string&) {}
void AddToEffectSet(TParticleEngine&, TEffectSet&, const std::string&) {}
void EmitEffectSet(TParticleEngine&, const TEffectSet&, float, float, float) {}
void UpdateParticles(TParticleEngine&, double) {}
void DrawParticles(TParticleEngine&) {}

}  // namespace gg
