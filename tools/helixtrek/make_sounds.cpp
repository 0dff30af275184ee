// Synthesises Helixtrek's thirteen sounds as 16-bit PCM WAV, flat in one folder under the names
// the game fetches from its archive.
//
//   helixtrek_sounds <folder>
//
// Soft organic clicks and bubbles, an electric crackle, a deep seamless ambient loop, a rising
// chord for the open exit and a sting when hurt.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "synth.h"
#include "writers.h"

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Wave;

constexpr float kPi = 3.14159265f;

// Deterministic choices, so the build makes the same files every time.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Uniform(float lo, float hi) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * static_cast<float>(state_ % 100003) / 100003.0f;
  }

 private:
  uint32_t state_;
};

// A bubble: a short sine whose pitch jumps up as it pops.
Buffer Bubble(float hz, float seconds, float volume) {
  return synth::Tone(Wave::Sine, hz, seconds, {0.002f, 0.02f, 0.5f, seconds * 0.6f}, volume,
                     hz * 2.2f);
}

// Mouth: a tiny wet gulp, heard every few tenths of a second, so it stays short and soft.
Buffer Oral() {
  Buffer b = synth::Tone(Wave::Sine, 320, 0.07f, {0.002f, 0.02f, 0.4f, 0.04f}, 0.8f, 150);
  Buffer click = synth::Tone(Wave::Noise, 1, 0.012f, {0.0005f, 0.004f, 0.3f, 0.006f}, 0.35f, -1, 7);
  synth::LowPass(click, 2500);
  synth::MixInto(b, click, 0);
  return b;
}

// Capsule or bonus taken: a bubbly rising arpeggio.
Buffer Mutagen() {
  Buffer b;
  const int notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) {
    synth::MixInto(b,
                   synth::Tone(Wave::Triangle, synth::NoteHz(notes[i]), 0.16f,
                               {0.004f, 0.05f, 0.4f, 0.08f}, 0.5f),
                   i * 0.055f);
    synth::MixInto(b, Bubble(500.0f + 180 * i, 0.05f, 0.35f), i * 0.055f + 0.02f);
  }
  synth::Echo(b, 0.09f, 0.3f, 3);
  return b;
}

// Ambient: a deep drone with a slow swell, a fluid rumble and scattered bubbles, eight seconds that
// loop without a seam. Everything is made a little longer than the loop and the overhang is
// cross-faded into the start, so the last sample leads straight into the first.
void Ambient(Buffer& left, Buffer& right) {
  const float loop = 8.0f, fade = 1.5f, total = loop + fade;
  const int n = static_cast<int>(loop * synth::kRate), over = static_cast<int>(fade * synth::kRate);
  for (int ch = 0; ch < 2; ++ch) {
    Buffer mix(static_cast<size_t>(total * synth::kRate), 0.0f);
    // Drone on A1 with its fifth and octave; whole cycles in the loop, so it repeats exactly.
    const Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
    synth::MixInto(mix, synth::Tone(Wave::Sine, 55.0f, total, flat, 0.5f), 0);
    synth::MixInto(mix, synth::Tone(Wave::Sine, 82.5f, total, flat, 0.22f), 0);
    synth::MixInto(mix, synth::Tone(Wave::Triangle, 110.0f + ch * 0.25f, total, flat, 0.08f), 0);
    // A faint high pad, pairs of sines a fraction of a hertz apart so they beat slowly; also
    // whole cycles per loop. It keeps the loop audible on small speakers.
    const float pad[4][2] = {{220.0f, 0.05f}, {220.125f, 0.05f}, {330.0f, 0.03f}, {330.25f, 0.03f}};
    for (const auto& p : pad)
      synth::MixInto(mix, synth::Tone(Wave::Sine, p[0] + ch * 0.125f, total, flat, p[1]), 0);
    // The swell: twice per loop.
    for (size_t i = 0; i < mix.size(); ++i)
      mix[i] *= 0.75f + 0.25f * std::sin(2 * kPi * 0.25f * i / synth::kRate + ch);
    // Fluid rumble: dark noise.
    Buffer rumble = synth::Tone(Wave::Noise, 1, total, flat, 0.9f, -1, 11 + ch * 6);
    synth::LowPass(rumble, 180);
    synth::LowPass(rumble, 180);
    synth::MixInto(mix, rumble, 0, 1.6f);
    // A slow membrane heartbeat every two seconds.
    for (float t = 0.3f; t < total; t += 2.0f)
      synth::MixInto(mix, synth::Tone(Wave::Sine, 62, 0.35f, {0.01f, 0.1f, 0.3f, 0.2f}, 0.35f, 40),
                     t);
    // Bubbles rising here and there, different in each ear.
    Rng rng(ch ? 91u : 57u);
    for (int i = 0; i < 9; ++i) {
      const float at = rng.Uniform(0.0f, loop);
      const float hz = rng.Uniform(260.0f, 620.0f);
      Buffer bub = Bubble(hz, rng.Uniform(0.04f, 0.09f), rng.Uniform(0.05f, 0.12f));
      synth::LowPass(bub, 1800);
      synth::MixInto(mix, bub, at);
    }
    mix.resize(static_cast<size_t>(total * synth::kRate), 0.0f);
    Buffer out(mix.begin(), mix.begin() + n);
    for (int i = 0; i < over; ++i) {
      const float w = static_cast<float>(i) / over;
      out[i] = mix[i] * w + mix[n + i] * (1 - w);
    }
    (ch ? right : left) = out;
  }
}

// Spark: an electric crackle over a mains-like buzz with a falling zap.
Buffer Spark() {
  const float len = 0.45f;
  Buffer b = synth::Tone(Wave::Noise, 1, len, {0.002f, 0.05f, 0.7f, 0.15f}, 0.8f, -1, 23);
  synth::HighPass(b, 1500);
  // Gate the noise into crackles.
  Rng rng(5);
  const int chunk = synth::kRate / 160;
  for (size_t i = 0; i < b.size(); i += chunk) {
    const float g = rng.Uniform(0.0f, 1.0f) < 0.45f ? rng.Uniform(0.5f, 1.0f) : 0.06f;
    for (size_t j = i; j < std::min(b.size(), i + chunk); ++j) b[j] *= g;
  }
  Buffer buzz = synth::Tone(Wave::Square, 120, len, {0.005f, 0.1f, 0.6f, 0.15f}, 0.35f);
  synth::LowPass(buzz, 1200);
  synth::MixInto(b, buzz, 0);
  synth::MixInto(b, synth::Tone(Wave::Saw, 2200, 0.18f, {0.001f, 0.05f, 0.3f, 0.1f}, 0.3f, 300), 0);
  return b;
}

// Exit opens: a rising major chord, then a shimmer at the top.
Buffer ExitOpen() {
  Buffer b;
  const int notes[] = {60, 64, 67, 72, 76};
  for (int i = 0; i < 5; ++i) {
    const float at = i * 0.12f, len = 1.5f - at;
    const Envelope env{0.03f, 0.3f, 0.55f, 0.5f};
    synth::MixInto(b, synth::Tone(Wave::Triangle, synth::NoteHz(notes[i]), len, env, 0.4f), at);
    synth::MixInto(b, synth::Tone(Wave::Sine, synth::NoteHz(notes[i] + 12), len, env, 0.2f), at);
  }
  for (int i = 0; i < 8; ++i)
    synth::MixInto(b,
                   synth::Tone(Wave::Sine, synth::NoteHz(84 + (i % 4) * 3), 0.12f,
                               {0.002f, 0.04f, 0.3f, 0.06f}, 0.12f),
                   0.6f + i * 0.07f);
  synth::Echo(b, 0.15f, 0.3f, 3);
  synth::LowPass(b, 7000);
  return b;
}

// Hurt: a sharp dissonant sting falling away.
Buffer Hit() {
  Buffer b = synth::Tone(Wave::Saw, 900, 0.3f, {0.001f, 0.08f, 0.4f, 0.15f}, 0.6f, 200);
  synth::MixInto(b, synth::Tone(Wave::Square, 466, 0.18f, {0.001f, 0.05f, 0.4f, 0.08f}, 0.3f, 180),
                 0);
  Buffer n = synth::Tone(Wave::Noise, 1, 0.08f, {0.001f, 0.02f, 0.3f, 0.05f}, 0.5f, -1, 3);
  synth::MixInto(b, n, 0);
  synth::LowPass(b, 4500);
  return b;
}

// An enemy is about to leave the replicator: three mechanical pump strokes, rising.
Buffer Replicator() {
  Buffer b;
  for (int i = 0; i < 3; ++i) {
    const float hz = 80.0f + i * 20;
    Buffer pump =
        synth::Tone(Wave::Square, hz, 0.16f, {0.005f, 0.05f, 0.5f, 0.08f}, 0.5f, hz * 1.5f);
    synth::LowPass(pump, 900);
    synth::MixInto(b, pump, i * 0.2f);
    Buffer hiss = synth::Tone(Wave::Noise, 1, 0.1f, {0.01f, 0.03f, 0.4f, 0.05f}, 0.25f, -1, 9 + i);
    synth::HighPass(hiss, 3000);
    synth::MixInto(b, hiss, i * 0.2f + 0.09f);
  }
  return b;
}

// Energy full: a bright chime.
Buffer Energy() {
  Buffer b;
  const int notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    synth::MixInto(b,
                   synth::Tone(Wave::Sine, synth::NoteHz(notes[i]), 0.7f - i * 0.08f,
                               {0.002f, 0.1f, 0.3f, 0.4f}, 0.4f),
                   i * 0.05f);
    synth::MixInto(b,
                   synth::Tone(Wave::Sine, synth::NoteHz(notes[i]) * 2.76f, 0.25f,
                               {0.001f, 0.05f, 0.2f, 0.15f}, 0.08f),
                   i * 0.05f);
  }
  return b;
}

// An enemy slips back into the replicator: a descending slurp with a burble.
Buffer EnterReplicator() {
  Buffer b = synth::Tone(Wave::Sine, 900, 0.38f, {0.005f, 0.1f, 0.6f, 0.15f}, 0.6f, 140);
  synth::Tremolo(b, 28, 0.6f);
  synth::MixInto(b, Bubble(300, 0.06f, 0.3f), 0.3f);
  return b;
}

// Power running out: two short warning beeps.
Buffer BonusEnd() {
  Buffer b;
  for (int i = 0; i < 2; ++i) {
    Buffer beep = synth::Tone(Wave::Square, 660, 0.08f, {0.002f, 0.02f, 0.7f, 0.03f}, 0.4f);
    synth::LowPass(beep, 3000);
    synth::MixInto(b, beep, i * 0.13f);
  }
  return b;
}

// Power over, or the bonus leaves: three falling notes.
Buffer BonusEnd1() {
  Buffer b;
  const int notes[] = {72, 67, 60};
  for (int i = 0; i < 3; ++i)
    synth::MixInto(b,
                   synth::Tone(Wave::Triangle, synth::NoteHz(notes[i]), 0.2f,
                               {0.004f, 0.05f, 0.5f, 0.1f}, 0.5f),
                   i * 0.12f);
  return b;
}

// Something bursts (an enemy destroyed, or the player's energy gone): a wet pop and a drop.
Buffer Burst() {
  Buffer b = synth::Tone(Wave::Noise, 1, 0.3f, {0.001f, 0.06f, 0.25f, 0.15f}, 0.7f, -1, 31);
  synth::LowPass(b, 1400);
  synth::MixInto(b, synth::Tone(Wave::Sine, 420, 0.45f, {0.001f, 0.1f, 0.4f, 0.2f}, 0.7f, 55), 0);
  for (int i = 0; i < 4; ++i)
    synth::MixInto(b, Bubble(350.0f + 140 * i, 0.05f, 0.2f), 0.05f + i * 0.06f);
  return b;
}

// The bonus comes out: a sparkling upward shimmer.
Buffer BonusEnter() {
  Buffer b;
  const int notes[] = {79, 83, 86, 91, 95, 98};
  for (int i = 0; i < 6; ++i)
    synth::MixInto(b,
                   synth::Tone(Wave::Sine, synth::NoteHz(notes[i]), 0.12f,
                               {0.002f, 0.03f, 0.4f, 0.07f}, 0.45f),
                   i * 0.045f);
  synth::Echo(b, 0.11f, 0.35f, 4);
  return b;
}

void Write(const std::string& dir, const std::string& name, const Buffer& b, float peak) {
  writers::WriteFile(dir + "/" + name,
                     writers::EncodeWav16(synth::kRate, 1, synth::ToPcm16(b, peak)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  try {
    const std::string dir = argv[1];
    Write(dir, "oral.wav", Oral(), 0.22f);
    Write(dir, "mut.wav", Mutagen(), 0.75f);
    Buffer left, right;
    Ambient(left, right);
    writers::WriteFile(
        dir + "/amb0.wav",
        writers::EncodeWav16(synth::kRate, 2, synth::ToStereoPcm16(left, right, 0.35f)));
    Write(dir, "spark.wav", Spark(), 0.7f);
    Write(dir, "exit_open.wav", ExitOpen(), 0.8f);
    Write(dir, "hit.wav", Hit(), 0.8f);
    Write(dir, "replicator.wav", Replicator(), 0.7f);
    Write(dir, "energy.wav", Energy(), 0.7f);
    Write(dir, "enter_replicator.wav", EnterReplicator(), 0.65f);
    Write(dir, "bonusend.wav", BonusEnd(), 0.6f);
    Write(dir, "bonusend1.wav", BonusEnd1(), 0.7f);
    Write(dir, "enemyd.wav", Burst(), 0.8f);
    Write(dir, "bonus_enter.wav", BonusEnter(), 0.7f);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "helixtrek_sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
