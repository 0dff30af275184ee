// Every texture and sound of the game, loaded from the archive once at start-up into two fixed
// tables of engine ids.
#pragma once

#include <cstdint>
#include <string>

namespace helixtrek {

inline constexpr int kTextureSlots = 102;
// Slots of the texture table.
enum TextureSlot : int {
  txTube = 0,  // 0..15 by open-neighbour mask
  txWall = 16,
  txCapsule = 17,
  txEnter = 18,
  txExit = 19,
  txExitOpen = 20,
  txReplicator = 21,
  txFakeTube = 22,
  txPass = 23,
  txCore = 24,
  txShell = 25,
  txMouth = 26,    // 26..29
  txSparker = 30,  // 30..31
  txSpark = 32,    // 32..34
  txHud = 35,
  txEnergy = 36,
  txDnaHud0 = 37,
  txDnaHud1 = 38,
  txBBox = 39,
  txCoreInv = 40,
  txBonus = 41,
  txThunder = 43,  // 43..47
  txRepliFlash = 48,
  txRepliLight = 49,
  txEnemy = 50,  // 50 + 10k + n
  txLogo = 100,
  txCopyr = 101,
};

enum SoundSlot : int {
  sndOral,
  sndMut,
  sndAmb0,
  sndSpark,
  sndExitOpen,
  sndHit,
  sndReplicator,
  sndEnergy,
  sndEnterReplicator,
  sndBonusEnd,
  sndBonusEnd1,
  sndEnemyD,
  sndBonusEnter,
  kSoundSlots
};

extern uint32_t Textures[kTextureSlots];
extern uint32_t Sounds[kSoundSlots];

// The archive entry name of a sound slot ("oral.wav", ...).
const char* SoundEntryName(int slot);
// The archive entry name of a texture slot, or "" for a slot that is never filled.
std::string TextureEntryName(int slot);

uint32_t LoadTexture(const std::string& name);
uint32_t LoadSound(const std::string& name);
void LoadResources();

// Plays a sound of the table (nothing without a sound service).
void PlaySfx(int slot, bool loop = false, float a = 0, float b = 0, float c = 0);

}  // namespace helixtrek
