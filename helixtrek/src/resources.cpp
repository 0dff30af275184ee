/*
 * Fills the Textures and Sounds tables with engine ids and plays sounds by slot. LoadResources
 * opens the archive first, because each later load fetches its bytes from the opened archive; a
 * slot's entry name leads to the bytes, the engine turns them into an id, and the id is stored in
 * the slot. A slot no loop reaches keeps its 0. The same call sets the mouth animation and the HUD
 * anchors.
 */
#include "resources.h"

#include <vector>

#include "archive.h"
#include "game.h"
#include "paths.h"
#include "player.h"
#include "render.h"

namespace helixtrek {

uint32_t Textures[kTextureSlots] = {};
uint32_t Sounds[kSoundSlots] = {};

namespace {

// Indexed by SoundSlot, so the order must follow that enum. A slot added without a name would
// leave a null pointer here, from which LoadSound's std::string argument cannot be built.
const char* const kSoundNames[kSoundSlots] = {
    "oral.wav",       "mut.wav",       "amb0.wav",
    "spark.wav",      "exit_open.wav", "hit.wav",
    "replicator.wav", "energy.wav",    "enter_replicator.wav",
    "bonusend.wav",   "bonusend1.wav", "enemyd.wav",
    "bonus_enter.wav"};

}  // namespace

const char* SoundEntryName(int slot) {
  return slot >= 0 && slot < kSoundSlots ? kSoundNames[slot] : "";
}

std::string TextureEntryName(int slot) {
  if (slot >= txTube && slot < txTube + 16) return "tube" + std::to_string(slot - txTube) + ".bmp";
  if (slot >= txMouth && slot < txMouth + 4)
    return "oral" + std::to_string(slot - txMouth) + ".tga";
  if (slot >= txSparker && slot < txSparker + 2)
    return "sparker" + std::to_string(slot - txSparker) + ".tga";
  if (slot >= txSpark && slot < txSpark + 3)
    return "spark" + std::to_string(slot - txSpark) + ".bmp";
  if (slot >= txThunder && slot < txThunder + 5)
    return "thunder" + std::to_string(slot - txThunder) + ".bmp";
  if (slot >= txEnemy && slot < txEnemy + 50) {
    // Each kind of enemy owns ten slots but fills eight. Slot 73 is 23 past txEnemy, so k = 2 and
    // f = 3 give "enemy23.tga"; slots 58 and 59 have f of 8 and 9 and no name.
    const int k = (slot - txEnemy) / 10, f = (slot - txEnemy) % 10;
    if (f > 7) return "";
    return "enemy" + std::to_string(k) + std::to_string(f) + ".tga";
  }
  switch (slot) {
    case txWall: return "wall.bmp";
    case txCapsule: return "mut.tga";
    case txEnter: return "enter.tga";
    case txExit: return "exit.tga";
    case txExitOpen: return "exit1.tga";
    case txReplicator: return "replicator.tga";
    case txFakeTube: return "faketube.bmp";
    case txPass: return "pass.tga";
    case txCore: return "core.bmp";
    case txShell: return "pg.bmp";
    case txHud: return "hud.tga";
    case txEnergy: return "energy.bmp";
    case txDnaHud0: return "dna_hud0.bmp";
    case txDnaHud1: return "dna_hud1.bmp";
    case txBBox: return "bbox.bmp";
    case txCoreInv: return "coreinv.bmp";
    case txBonus: return "bonus.bmp";
    case txRepliFlash: return "repliflash.bmp";
    case txRepliLight: return "replilight.bmp";
    case txLogo: return "logo.bmp";
    case txCopyr: return "copyr.bmp";
    // Reached by slot 42, the gap between txBonus and txThunder, and by numbers outside the table.
    default: return "";
  }
}

uint32_t LoadTexture(const std::string& name) {
  // Fetched before the service is checked, so an absent entry is noticed even when there is no
  // texture service to load it.
  std::vector<uint8_t> bytes = FetchResourceBuffer(name);
  if (!Engine.texture) return 0;
  return Engine.texture->LoadTextureFromMemory(name.c_str(), static_cast<int>(bytes.size()),
                                               bytes.data(), 1, 1, 0);
}

uint32_t LoadSound(const std::string& name) {
  std::vector<uint8_t> bytes = FetchResourceBuffer(name);
  if (!Engine.sound) return 0;
  return Engine.sound->LoadSoundFromMemory(name.c_str(), static_cast<int>(bytes.size()),
                                           bytes.data(), 0);
}

void LoadResources() {
  // Beside the program, wherever it was started from.
  const std::string dir = desktop::ExecutableDir();
  // With no known directory the bare name is used, which is looked up in the current directory.
  OpenArchive(dir.empty() ? "cr.scd" : dir + "/cr.scd");

  TPlayerState& p = PlayerState;
  // Up through the four mouth frames and back, ending on 1 so that wrapping to the start does not
  // show frame 0 twice.
  const uint8_t cycle[6] = {0, 1, 2, 3, 2, 1};
  for (int i = 0; i < 6; ++i) p.mouthCycle[i] = cycle[i];
  p.mouthPosition = 0;
  p.mouthTimer = 10;
  p.mouthTexture = txMouth;

  HudAnchors = {0, 768, 10, 29, 10, 43};

  // The single textures first, in the order they were always loaded, then the families.
  for (int slot = txWall; slot <= txShell; ++slot)
    Textures[slot] = LoadTexture(TextureEntryName(slot));
  for (int slot = txHud; slot <= txBBox; ++slot)
    Textures[slot] = LoadTexture(TextureEntryName(slot));
  // Listed singly because a range over 40 to 49 would cross the nameless slot 42 and the thunder
  // family.
  for (int slot : {int{txRepliFlash}, int{txRepliLight}, int{txCoreInv}, int{txBonus}, int{txLogo},
                   int{txCopyr}})
    Textures[slot] = LoadTexture(TextureEntryName(slot));
  for (int n = 0; n < 16; ++n) Textures[txTube + n] = LoadTexture(TextureEntryName(txTube + n));
  for (int n = 0; n < 4; ++n) Textures[txMouth + n] = LoadTexture(TextureEntryName(txMouth + n));
  for (int n = 0; n < 3; ++n) Textures[txSpark + n] = LoadTexture(TextureEntryName(txSpark + n));
  for (int n = 0; n < 2; ++n)
    Textures[txSparker + n] = LoadTexture(TextureEntryName(txSparker + n));
  for (int k = 0; k < 5; ++k)
    for (int n = 0; n < 8; ++n)
      Textures[txEnemy + 10 * k + n] = LoadTexture(TextureEntryName(txEnemy + 10 * k + n));
  for (int n = 0; n < 5; ++n)
    Textures[txThunder + n] = LoadTexture(TextureEntryName(txThunder + n));

  for (int s = 0; s < kSoundSlots; ++s) Sounds[s] = LoadSound(kSoundNames[s]);
}

void PlaySfx(int slot, bool loop, float a, float b, float c) {
  // The range check keeps a bad slot from indexing outside Sounds.
  if (!Engine.sound || slot < 0 || slot >= kSoundSlots) return;
  Engine.sound->PlaySound(Sounds[slot], loop, a, b, c);
}

}  // namespace helixtrek
