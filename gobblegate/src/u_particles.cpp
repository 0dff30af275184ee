/*
 * Runs particle effects whose classes are read from text scripts. LoadEffectScript builds the list
 * of classes, AddToEffectSet turns a written reference into a set of them, and EmitEffectSet
 * spawns particles from such a set. UpdateParticles then moves and ages the particles, replacing a
 * dead one by its class's death set, and DrawParticles shows them. The engine owns both linked
 * lists; particles and effect sets merely point at classes, so a set kept elsewhere must not be
 * used after InitParticleEngine has freed them.
 */
#include "u_particles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "u_files.h"
#include "u_game.h"
#include "zglHeader.h"

namespace gg {

namespace {

constexpr uint32_t kParticleTextureFlags = 0x432;

// Lower case of one Windows-1251 byte: Latin and Cyrillic letters.
uint8_t LowerCp1251(uint8_t c) {
  // Both main alphabets keep their small letters 32 places above the capitals; the letters outside
  // those runs need the table below.
  if (c >= 'A' && c <= 'Z') return uint8_t(c + 32);
  if (c >= 0xC0 && c <= 0xDF) return uint8_t(c + 32);
  switch (c) {
    case 0x80: return 0x90;
    case 0x81: return 0x83;
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8D: return 0x9D;
    case 0x8E: return 0x9E;
    case 0x8F: return 0x9F;
    case 0xA1: return 0xA2;
    case 0xA3: return 0xBC;
    case 0xA5: return 0xB4;
    case 0xA8: return 0xB8;
    case 0xAA: return 0xBA;
    case 0xAF: return 0xBF;
    case 0xB2: return 0xB3;
    case 0xBD: return 0xBE;
    default: return c;
  }
}

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = char(LowerCp1251(uint8_t(c)));
  return out;
}

// A value drawn from [base, base + range) on a grid of 0.001.
float DrawValue(float base, float range) {
  // A range of 0.5 makes 500 steps, so the offsets run from 0 to 0.499. The test below is written
  // as a negation so that NaN also ends at the base.
  double steps = std::nearbyint(double(range) * 1000);
  // A reversed range (below zero) draws nothing more than its base.
  if (!(steps > 0)) return base;
  // Capped because converting a larger double to int32_t is undefined.
  if (steps > double(std::numeric_limits<int32_t>::max()))
    steps = std::numeric_limits<int32_t>::max();
  return base + float(Random(int32_t(steps))) / 1000;
}

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // True while a line has begun without its line feed: a last line lacking one is still kept, and
  // a file ending in one gains no empty line.
  bool pending = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = char(bytes[i]);
    pending = true;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      pending = false;
    } else if (c != '\r') {
      // A carriage return ends a line only together with the line feed after it; alone it is
      // dropped.
      line += c;
    }
  }
  if (pending) lines.push_back(line);
  return lines;
}

// The result keeps its separator, so a file name can be appended directly: "Fx\a.txt" gives "Fx\".
// A path with neither a backslash nor a colon gives an empty string.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Closes the gap in the list, moving the engine's first or last pointer when the particle stood at
// an end. Freeing it is left to the caller.
void Unlink(TParticleEngine& engine, TParticle* p) {
  if (p->previous)
    p->previous->next = p->next;
  else
    engine.firstParticle = p->next;
  if (p->next)
    p->next->previous = p->previous;
  else
    engine.lastParticle = p->previous;
}

// The remainder is taken before the conversion so that an angle grown very large still fits an
// int32_t. For example 725.4 becomes 725 and then 5; negative angles stay negative.
int32_t WholeDegree(float angle) {
  const double a = std::nearbyint(double(angle));
  if (!std::isfinite(a)) return 0;
  return int32_t(std::fmod(a, 360.0));
}

// Applies one key of an addeffect block to the class.
void ApplyKey(TParticleEngine& engine, TEffectClass& c, const THeaderRec& h,
              const std::string& folder) {
  const std::string& k = h.keyword;
  const std::string& v = h.value;
  if (k == "texture") {
    // Colour key 0: black is transparent.
    c.texture = tex_LoadFromFile((folder + v).c_str(), 0, kParticleTextureFlags);
    // The whole picture is taken as one frame until a "frames" key says otherwise, so "frames" has
    // to come after "texture" in the script.
    c.frameWidth = c.texture ? uint16_t(c.texture->width) : 0;
    c.frameHeight = c.texture ? uint16_t(c.texture->height) : 0;
  } else if (k == "time") {
    c.time = ScriptIntegerOr(v, 0);
  } else if (k == "timealphastart") {
    c.fadeInTime = ScriptIntegerOr(v, 0);
  } else if (k == "timealphaend") {
    c.fadeOutTime = ScriptIntegerOr(v, 0);
  } else if (k == "destroyeffect") {
    // Names are looked up at once: a death set can refer to classes read earlier or to its own
    // class, and a name that appears later is dropped.
    AddToEffectSet(engine, c.deathSet, v);
  } else if (k == "animation") {
    c.animated = v == "true";
  } else if (k == "anglerange") {
    c.angleSpread = ScriptIntegerOr(v, 0);
  } else if (k == "angle") {
    c.angleMode = v == "set" ? amSet : amRandom;
  } else if (k == "drawangle") {
    c.drawAngleMode = v == "set" ? amSet : amRandom;
  } else if (k == "animspeed") {
    c.framePeriod = ScriptIntegerOr(v, 0);
  } else if (k == "startframe") {
    c.startFrame = ScriptIntegerOr(v, 0);
  } else if (k == "frames") {
    const size_t bar = v.find('|');
    if (bar == std::string::npos) {
      c.frameWidth = c.frameHeight = 0;
    } else {
      c.frameWidth = uint16_t(ScriptIntegerOr(v.substr(0, bar), 0));
      c.frameHeight = uint16_t(ScriptIntegerOr(v.substr(bar + 1), 0));
    }
  } else if (k == "msizing") {
    c.sizing = ParseMotionPair(v);
  } else if (k == "mmoving") {
    c.moving = ParseMotionPair(v);
  } else if (k == "mdrawrotating") {
    c.spinning = ParseMotionPair(v);
  } else if (k == "mrotating") {
    c.turning = ParseMotionPair(v);
  }
}

// Reads classes in script order and follows includes relative to the folder of the including
// script. A file that cannot be found or read is skipped silently, and the depth limit ends
// scripts that include each other.
void LoadScript(TParticleEngine& engine, const std::string& path, int depth) {
  if (depth > kMaxIncludeDepth) return;
  const std::string real = ResolvePath(path);
  if (real.empty()) return;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return;
  const std::string folder = FolderOf(path);
  const std::vector<std::string> lines = SplitLines(bytes);
  size_t i = 0;
  while (i < lines.size()) {
    const THeaderRec h = ParseScriptLine(lines[i++]);
    if (h.keyword == "include") {
      LoadScript(engine, folder + h.value, depth + 1);
      continue;
    }
    if (h.keyword != "addeffect") continue;
    auto* c = new TEffectClass;
    c->name = h.value;
    // Linked at once, so that its own death set can already name it.
    if (engine.lastClass)
      engine.lastClass->next = c;
    else
      engine.firstClass = c;
    // The block runs to "end" or to the end of the file. An "include" inside it is treated as an
    // unknown key, so no other class can be linked before lastClass moves on.
    while (i < lines.size()) {
      const THeaderRec key = ParseScriptLine(lines[i++]);
      if (key.keyword == "end") break;
      ApplyKey(engine, *c, key, folder);
    }
    // Done after the block, when texture and frame size are both final.
    tex_SetFrameSize(c->texture, c->frameWidth, c->frameHeight);
    engine.lastClass = c;
  }
}

}  // namespace

// Lowers the case of the keyword alone, since the value may be a file or class name. The line
// Texture "fire 1.bmp" gives the keyword texture and the value fire 1.bmp, without its quotes.
THeaderRec ParseScriptLine(const std::string& line) {
  size_t from = 0, to = line.size();
  while (from < to && line[from] == ' ') ++from;
  while (to > from && line[to - 1] == ' ') --to;
  const std::string s = line.substr(from, to - from);
  THeaderRec h;
  const size_t space = s.find(' ');
  if (space == std::string::npos) {
    h.keyword = Lower(s);
    return h;
  }
  h.keyword = Lower(s.substr(0, space));
  h.value = s.substr(space + 1);
  // A single quote mark is both front and back of the value, hence the size test, which turns it
  // into an empty string.
  if (!h.value.empty() && h.value.front() == '"' && h.value.back() == '"')
    h.value = h.value.size() >= 2 ? h.value.substr(1, h.value.size() - 2) : std::string();
  return h;
}

// Accepts leading spaces, a sign, and decimal or hexadecimal digits after $ or 0x; anything after
// the digits, even a space, makes it fail. On failure `value` is left untouched.
bool ParseScriptInteger(const std::string& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  int64_t n = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    n = n * base + digit;
    // Hexadecimal may spell the full 32 bits (a negative number); decimal must fit.
    if (n > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(0x80000000))) return false;
  }
  // Reads the 32 bits as signed: $FF stays 255 while $FFFFFFFF becomes -1.
  if (base == 16) n = int64_t(int32_t(uint32_t(n)));
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
    return false;
  value = int32_t(n);
  return true;
}

int32_t ScriptIntegerOr(const std::string& text, int32_t fallback) {
  int32_t v;
  return ParseScriptInteger(text, v) ? v : fallback;
}

// Gives 0 for whatever it cannot read in full. The characters are checked first because strtod
// would also take "inf", "nan" and hexadecimal.
float ScriptFloat(const std::string& text) {
  // Only plain decimal notation: no hexadecimal, infinities or NaN.
  size_t from = 0, to = text.size();
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  if (from == to) return 0;
  const std::string s = text.substr(from, to - from);
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return 0;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The conversion to float is tested as well, since a number such as 1e39 fits a double but not a
  // float.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(float(v))) return 0;
  return float(v);
}

// Reads two sides parted by a bar, each a plain number or a bracketed span. "[0.5-2]|0.1" gives
// base 0.5 with range 1.5, then base 0.1 with range 0; "[3]" runs from 0 to 3. Without a bar the
// defaults are returned.
TMotionParams ParseMotionPair(const std::string& text) {
  TMotionParams m;
  const size_t bar = text.find('|');
  if (bar == std::string::npos) return m;
  auto side = [](const std::string& s, float& base, float& range) {
    if (s.find('[') == std::string::npos) {
      base = ScriptFloat(s);
      range = 0;
      return;
    }
    const std::string inner = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
    // The first minus sign is taken as the separator, so the lower end of a span carries no sign.
    const size_t minus = inner.find('-');
    // Without a minus sign the whole inside is the upper end and the lower end is empty.
    const std::string lo = minus == std::string::npos ? std::string() : inner.substr(0, minus);
    const std::string hi = minus == std::string::npos ? inner : inner.substr(minus + 1);
    base = ScriptFloat(lo);
    range = ScriptFloat(hi) - base;
  };
  side(text.substr(0, bar), m.baseA, m.rangeA);
  side(text.substr(bar + 1), m.baseB, m.rangeB);
  return m;
}

// The comparison respects case, and of two classes with the same name the one read first is found.
TEffectClass* FindEffectClass(const TParticleEngine& engine, const std::string& name) {
  for (TEffectClass* c = engine.firstClass; c; c = c->next)
    if (c->name == name) return c;
  return nullptr;
}

// Counts whole frames only: a 128 by 64 texture with frames of 32 by 32 has 4 * 2 = 8. It returns
// at least 1, so there is a frame to draw and a valid bound for Random.
int32_t FrameCount(const TEffectClass& c) {
  const zglPTexture t = c.texture;
  if (!t || t->frameWidth <= 0 || t->frameHeight <= 0) return 1;
  const int32_t n = (t->width / t->frameWidth) * (t->height / t->frameHeight);
  return n > 0 ? n : 1;
}

int32_t ParticleCount(const TParticleEngine& engine) {
  int32_t n = 0;
  for (TParticle* p = engine.firstParticle; p; p = p->next) ++n;
  return n;
}

void InitParticleEngine(TParticleEngine& engine) {
  for (TParticle* p = engine.firstParticle; p;) {
    TParticle* next = p->next;
    delete p;
    p = next;
  }
  for (TEffectClass* c = engine.firstClass; c;) {
    TEffectClass* next = c->next;
    delete c;
    c = next;
  }
  engine = TParticleEngine{};
}

void LoadEffectScript(TParticleEngine& engine, const std::string& path) {
  LoadScript(engine, path, 0);
}

// A reference is written name#angle|count, with commas between references: "spark#90|3,smoke" adds
// three sparks turned by 90 degrees and one smoke. The count is cut off first, so it has to stand
// after the angle. Unknown names are left out.
void AddToEffectSet(TParticleEngine& engine, TEffectSet& set, const std::string& references) {
  size_t start = 0;
  while (start <= references.size()) {
    size_t comma = references.find(',', start);
    if (comma == std::string::npos) comma = references.size();
    std::string ref = references.substr(start, comma - start);
    start = comma + 1;
    int32_t count = 1, angle = 0;
    const size_t bar = ref.find('|');
    if (bar != std::string::npos) {
      count = ScriptIntegerOr(ref.substr(bar + 1), 1);
      ref.resize(bar);
    }
    const size_t hash = ref.find('#');
    if (hash != std::string::npos) {
      angle = ScriptIntegerOr(ref.substr(hash + 1), 1);
      ref.resize(hash);
    }
    if (TEffectClass* c = FindEffectClass(engine, ref)) set.push_back({count, c, angle});
  }
}

// Appends the particle at the end of the list, which UpdateParticles relies on to reach it in the
// same pass. A null class spawns nothing.
void SpawnParticle(TParticleEngine& engine, TEffectClass* c, float x, float y, float angle) {
  if (!c) return;
  auto* p = new TParticle;
  p->effectClass = c;
  p->x = x;
  p->y = y;
  // One draw serves both angles, so when both modes are random the picture points along the
  // flight.
  const float r = float(Random(360));
  p->angle = c->angleMode == amSet ? angle : c->angleMode == amRandom ? r : 0;
  p->drawAngle = c->drawAngleMode == amSet ? angle : c->drawAngleMode == amRandom ? r : 0;
  p->turnSign = Random(2) * 2 - 1;
  p->spinSign = Random(2) * 2 - 1;
  if (c->angleSpread > 0) {
    // Halved limit so that 2 * s cannot overflow. A spread of 15 turns the particle by -15 to 14
    // degrees, heading and picture alike.
    const int32_t s = std::min(c->angleSpread, std::numeric_limits<int32_t>::max() / 2);
    const float d = float(Random(2 * s) - s);
    p->angle += d;
    p->drawAngle += d;
  }
  p->life = float(c->time);
  // A start frame of 0 asks for a random one; frames count from 1.
  p->frame = c->startFrame != 0 ? c->startFrame : 1 + Random(FrameCount(*c));
  p->frameClock = 0;
  p->speed = DrawValue(c->moving.baseA, c->moving.rangeA);
  p->speedDecrement = DrawValue(c->moving.baseB, c->moving.rangeB);
  p->spinSpeed = DrawValue(c->spinning.baseA, c->spinning.rangeA);
  p->spinDecrement = DrawValue(c->spinning.baseB, c->spinning.rangeB);
  p->turnSpeed = DrawValue(c->turning.baseA, c->turning.rangeA);
  p->turnDecrement = DrawValue(c->turning.baseB, c->turning.rangeB);
  p->scale = 1;
  p->sizeSpeed = DrawValue(c->sizing.baseA, c->sizing.rangeA);
  p->sizeDecrement = DrawValue(c->sizing.baseB, c->sizing.rangeB);
  p->previous = engine.lastParticle;
  if (engine.lastParticle)
    engine.lastParticle->next = p;
  else
    engine.firstParticle = p;
  engine.lastParticle = p;
}

void EmitEffectSet(TParticleEngine& engine, const TEffectSet& set, float x, float y,
                   float baseAngle) {
  for (const TEffectSetItem& item : set)
    for (int32_t n = 0; n < item.count; ++n)
      SpawnParticle(engine, item.effectClass, x, y, float(item.angleOffset) + baseAngle);
}

// Each step uses the speeds as they stood before this update and lowers them afterwards. Movement
// follows the heading in whole degrees, while p->angle keeps the fraction so that slow turns still
// add up.
void UpdateParticles(TParticleEngine& engine, double elapsed) {
  const float t = float(elapsed);
  int32_t deathSpawns = 0;
  TParticle* p = engine.firstParticle;
  while (p) {
    const TEffectClass& c = *p->effectClass;
    const int32_t heading = WholeDegree(p->angle);
    p->x += t * p->speed * m_Cos(heading);
    p->y += t * p->speed * m_Sin(heading);
    p->angle += t * p->turnSpeed * float(p->turnSign);
    p->turnSpeed -= t * p->turnDecrement;
    if (p->turnSpeed < 0) p->turnSpeed = 0;
    p->drawAngle += t * p->spinSpeed * float(p->spinSign);
    p->spinSpeed -= t * p->spinDecrement;
    if (p->spinSpeed < 0) p->spinSpeed = 0;
    p->speed -= t * p->speedDecrement;
    if (p->speed < 0) p->speed = 0;
    // The size grows at its size speed, and that speed falls by the size decrement (it may turn
    // negative, so a particle can swell and then shrink); the size never goes below nothing.
    p->scale += t * p->sizeSpeed;
    p->sizeSpeed -= t * p->sizeDecrement;
    if (p->scale < 0) p->scale = 0;
    p->life -= t;
    if (c.animated) {
      p->frameClock += t;
      if (p->frameClock >= float(c.framePeriod)) {
        // The clock restarts from 0 instead of keeping the surplus, so a long update advances by
        // one frame at most.
        p->frameClock = 0;
        ++p->frame;
        if (p->frame > FrameCount(c)) p->frame = 1;
      }
    }
    if (p->life > 0) {
      p = p->next;
      continue;
    }
    for (const TEffectSetItem& item : c.deathSet) {
      // Particles spawned here are updated in this same pass and may die in it too. The shared
      // limit keeps a class that names itself in its death set from extending the list forever.
      const int32_t n = std::min(item.count, kMaxDeathSpawnsPerUpdate - deathSpawns);
      for (int32_t k = 0; k < n; ++k)
        SpawnParticle(engine, item.effectClass, p->x, p->y, float(item.angleOffset) + p->angle);
      // A negative count must not lower the tally, or the limit would be passed.
      if (n > 0) deathSpawns += n;
    }
    // Read after the death spawns: if the dying particle was last in the list, its next pointer
    // now leads to the first of them.
    TParticle* next = p->next;
    Unlink(engine, p);
    delete p;
    p = next;
  }
}

// Life counts down, so fading in happens at high values and fading out at low ones. With time
// 1000, fade-in 200 and fade-out 300, a life of 1000 gives 0, 900 gives 128, 800 down to 300 gives
// 255, and 150 gives 128 again. Where the two overlap, fading out wins.
uint8_t ParticleAlpha(const TParticle& p) {
  const TEffectClass& c = *p.effectClass;
  const float L = p.life, T = float(c.time), F = float(c.fadeInTime), E = float(c.fadeOutTime);
  double a;
  if (E > 0 && E >= L) {
    a = 255.0 * L / E;
  } else if (T - F > L) {
    a = 255;
  } else {
    double q = F != 0 ? (L - (T - F)) / F : 0;
    if (!(q >= 0)) q = 0;
    if (q > 1) q = 1;
    a = 255 * (1 - q);
  }
  a = std::nearbyint(a);
  // Held to 0 to 255 before the narrowing; the negated test also turns NaN into 0.
  if (!(a >= 0)) a = 0;
  if (a > 255) a = 255;
  return uint8_t(a);
}

// A particle's position is the middle of its picture, so half the scaled frame is taken off to
// find the corner: 32 by 32 at scale 0.5 is drawn 16 wide from x - 8. Later particles in the list
// cover earlier ones.
void DrawParticles(TParticleEngine& engine) {
  for (TParticle* p = engine.firstParticle; p; p = p->next) {
    const TEffectClass& c = *p->effectClass;
    const float s = p->scale;
    const int w = c.frameWidth, h = c.frameHeight;
    asprite2d_Draw(c.texture, p->x - s * float(w / 2), p->y - s * float(h / 2), float(w) * s,
                   float(h) * s, p->drawAngle, uint16_t(p->frame), ParticleAlpha(*p), 0x100000);
  }
}

}  // namespace gg
