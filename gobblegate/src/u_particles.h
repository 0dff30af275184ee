// The particle engine: effect classes read from the effect script, effect sets that name them,
// and the live particles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zengl_api.h"

namespace gg {

struct TEffectClass;

struct TEffectSetItem {
  int32_t count = 0;
  TEffectClass* effectClass = nullptr;
  int32_t angleOffset = 0;
};
using TEffectSet = std::vector<TEffectSetItem>;

// A rate (A) and how much it falls per millisecond (B); each particle draws its own A from
// [baseA, baseA + rangeA) and its own B from [baseB, baseB + rangeB).
struct TMotionParams {
  float baseA = 0, baseB = 0, rangeA = 0, rangeB = 0;
};

enum : int32_t { amNone = 0, amSet = 1, amRandom = 2 };

struct TEffectClass {
  std::string name;
  zglPTexture texture = nullptr;
  int32_t time = 0;
  int32_t fadeInTime = 0;
  int32_t fadeOutTime = 0;
  int32_t angleMode = amNone;
  int32_t drawAngleMode = amNone;
  int32_t angleSpread = 0;
  bool animated = false;
  int32_t framePeriod = 0;
  int32_t startFrame = 0;
  uint16_t frameWidth = 0;
  uint16_t frameHeight = 0;
  TMotionParams sizing;
  TMotionParams moving;
  TMotionParams spinning;
  TMotionParams turning;
  TEffectSet deathSet;
  TEffectClass* next = nullptr;
};

struct TParticle {
  TEffectClass* effectClass = nullptr;
  float x = 0, y = 0;
  float life = 0;
  int32_t frame = 0;
  float frameClock = 0;
  int32_t turnSign = 0;
  int32_t spinSign = 0;
  float angle = 0;
  float speed = 0;
  float speedDecrement = 0;
  float drawAngle = 0;
  float spinSpeed = 0;
  float spinDecrement = 0;
  float turnSpeed = 0;
  float turnDecrement = 0;
  float scale = 0;
  float sizeSpeed = 0;
  float sizeDecrement = 0;
  TParticle* previous = nullptr;
  TParticle* next = nullptr;
};

struct TParticleEngine {
  TParticle* firstParticle = nullptr;
  TParticle* lastParticle = nullptr;
  TEffectClass* firstClass = nullptr;
  TEffectClass* lastClass = nullptr;
};

// One line of the effect script: the keyword in lower case and the value as written.
struct THeaderRec {
  std::string keyword;
  std::string value;
};

// Empties the engine: frees every particle and every class (their textures stay loaded).
void InitParticleEngine(TParticleEngine& engine);
void LoadEffectScript(TParticleEngine& engine, const std::string& path);
void AddToEffectSet(TParticleEngine& engine, TEffectSet& set, const std::string& references);
void EmitEffectSet(TParticleEngine& engine, const TEffectSet& set, float x, float y,
                   float baseAngle);
void SpawnParticle(TParticleEngine& engine, TEffectClass* effectClass, float x, float y,
                   float angle);
void UpdateParticles(TParticleEngine& engine, double elapsed);
void DrawParticles(TParticleEngine& engine);

// Pieces of the script reader and the particle rules, open for the tests.
THeaderRec ParseScriptLine(const std::string& line);
// A whole number: leading spaces and a sign allowed, hexadecimal after '$' or "0x".
bool ParseScriptInteger(const std::string& text, int32_t& value);
int32_t ScriptIntegerOr(const std::string& text, int32_t fallback);
// A decimal fraction with an optional exponent ('.' as the separator); 0 when it does not parse.
float ScriptFloat(const std::string& text);
TMotionParams ParseMotionPair(const std::string& text);
TEffectClass* FindEffectClass(const TParticleEngine& engine, const std::string& name);
uint8_t ParticleAlpha(const TParticle& particle);
int32_t FrameCount(const TEffectClass& effectClass);
int32_t ParticleCount(const TParticleEngine& engine);

// Include nesting deeper than this is skipped (a script including itself would never end).
inline constexpr int kMaxIncludeDepth = 16;
// Dying particles emit their death sets until this many particles have been born of deaths in
// one update; the rest of that update's deaths emit nothing (a class whose death set spawns
// itself with no life time would otherwise never finish).
inline constexpr int32_t kMaxDeathSpawnsPerUpdate = 100000;

}  // namespace gg
