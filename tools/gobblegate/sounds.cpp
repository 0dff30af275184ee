// Synthesises Gobblegate's sound effects into Data/Sound/*.wav: blips for eating, a rising tone
// for the energizer, the gun's two shots, portal whooshes and pops, the intermission jingle and
// the message chime.
// Usage: gobblegate_sounds <game folder>
#include <cmath>
#include <cstdio>
#include <string>

#include "synth.h"
#include "writers.h"

using namespace synth;

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Noise through a low-pass whose cutoff glides from `fromHz` to `toHz`: the air of a whoosh.
Buffer SweptNoise(float seconds, float fromHz, float toHz, const Envelope& env, uint32_t seed) {
  Buffer noise = Tone(Wave::Noise, 1, seconds, env, 1.0f, -1, seed);
  float y1 = 0, y2 = 0;
  for (size_t i = 0; i < noise.size(); ++i) {
    float t = static_cast<float>(i) / noise.size();
    float fc = fromHz * std::pow(toHz / fromHz, t);
    float a = 1.0f - std::exp(-kTwoPi * fc / kRate);
    y1 += a * (noise[i] - y1);  // two poles for a rounder sound
    y2 += a * (y1 - y2);
    noise[i] = y2;
  }
  return noise;
}

void Save(const std::string& dir, const char* name, Buffer buf, float peak = 0.85f) {
  // A short fade at both ends keeps every sound free of clicks.
  const size_t fade = std::min<size_t>(buf.size() / 4, kRate / 400);
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / fade;
    buf[i] *= g;
    buf[buf.size() - 1 - i] *= g;
  }
  writers::WriteFile(dir + "/Data/Sound/" + name,
                     writers::EncodeWav16(kRate, 1, ToPcm16(buf, peak)));
}

Buffer Shot(float from, float to, float body, uint32_t seed) {
  Buffer out = Tone(Wave::Saw, from, 0.22f, {0.002f, 0.05f, 0.5f, 0.12f}, 0.6f, to);
  LowPass(out, 4200);
  MixInto(out, Tone(Wave::Square, body, 0.14f, {0.001f, 0.04f, 0.3f, 0.08f}, 0.3f, body * 0.5f), 0);
  MixInto(out, SweptNoise(0.12f, 6000, 900, {0.001f, 0.03f, 0.3f, 0.06f}, seed), 0, 0.5f);
  Echo(out, 0.045f, 0.25f, 2);
  return out;
}

Buffer PortalOpen(float lo, float hi, float seconds, uint32_t seed) {
  Buffer out = SweptNoise(seconds, 300, 5000, {0.08f, 0.1f, 0.7f, seconds * 0.5f}, seed);
  Buffer tone = Tone(Wave::Sine, lo, seconds, {0.05f, 0.1f, 0.6f, seconds * 0.5f}, 0.5f, hi);
  Tremolo(tone, 18, 0.5f);
  MixInto(out, tone, 0);
  MixInto(out, Tone(Wave::Triangle, hi * 1.5f, seconds * 0.6f, {0.01f, 0.1f, 0.3f, 0.2f}, 0.15f),
          seconds * 0.35f);
  Echo(out, 0.07f, 0.3f, 3);
  return out;
}

Buffer Pop(float from, float to) {
  Buffer out = Tone(Wave::Sine, from, 0.12f, {0.001f, 0.03f, 0.4f, 0.07f}, 0.8f, to);
  MixInto(out, Tone(Wave::Triangle, to * 2, 0.06f, {0.001f, 0.02f, 0.3f, 0.03f}, 0.25f), 0.02f);
  MixInto(out, SweptNoise(0.05f, 3000, 600, {0.001f, 0.01f, 0.3f, 0.03f}, 7), 0, 0.3f);
  return out;
}

// A bell: a sine with a few inharmonic partials and a long tail.
Buffer Bell(int midi, float seconds, float volume) {
  float hz = NoteHz(midi);
  Envelope env{0.002f, 0.2f, 0.25f, seconds * 0.7f};
  Buffer out = Tone(Wave::Sine, hz, seconds, env, volume);
  MixInto(out, Tone(Wave::Sine, hz * 2.76f, seconds * 0.5f, env, volume * 0.25f), 0);
  MixInto(out, Tone(Wave::Sine, hz * 5.4f, seconds * 0.25f, env, volume * 0.1f), 0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  try {
    // Eating a pellet: a quick two-step blip, short enough to repeat four times a second.
    Buffer wk = Tone(Wave::Triangle, 520, 0.05f, {0.002f, 0.02f, 0.6f, 0.02f}, 0.8f, 760);
    MixInto(wk, Tone(Wave::Square, 780, 0.045f, {0.002f, 0.015f, 0.5f, 0.02f}, 0.25f, 990), 0.035f);
    LowPass(wk, 5000);
    Save(dir, "wk.wav", wk, 0.6f);

    // Energizer (and a scared ghost eaten): a rising, warbling power-up with a sparkle on top.
    Buffer en = Tone(Wave::Square, 220, 0.55f, {0.005f, 0.1f, 0.8f, 0.15f}, 0.35f, 880);
    Tremolo(en, 24, 0.6f);
    LowPass(en, 3500);
    LowPass(en, 5000);
    for (int i = 0; i < 5; ++i)
      MixInto(en,
              Tone(Wave::Triangle, NoteHz(72 + i * 4), 0.12f, {0.002f, 0.04f, 0.4f, 0.06f}, 0.3f),
              0.08f * i + 0.1f);
    Save(dir, "energizer.wav", en);

    Save(dir, "portalgun_shoot1.wav", Shot(900, 220, 160, 11));
    Save(dir, "portalgun_shoot2.wav", Shot(1300, 320, 220, 12));

    Save(dir, "portalopen1.wav", PortalOpen(180, 640, 0.55f, 21));
    Save(dir, "portalopen2.wav", PortalOpen(220, 760, 0.5f, 22));
    Save(dir, "portalopen3.wav", PortalOpen(150, 560, 0.6f, 23));

    // A shot slipping through a pair of portals: a quick falling swish.
    Buffer fly = SweptNoise(0.3f, 5000, 400, {0.01f, 0.05f, 0.6f, 0.15f}, 31);
    MixInto(fly, Tone(Wave::Sine, 1400, 0.25f, {0.005f, 0.05f, 0.4f, 0.12f}, 0.4f, 300), 0);
    Save(dir, "portalfly.wav", fly);

    Save(dir, "portalexit1.wav", Pop(260, 820));
    Save(dir, "portalexit2.wav", Pop(340, 980));

    // The intermission begins: a short chasing arpeggio that drops at the end.
    Buffer pre;
    const int notes[] = {60, 64, 67, 72, 67, 64, 62, 55};
    for (int i = 0; i < 8; ++i) {
      MixInto(pre, Tone(Wave::Square, NoteHz(notes[i]), 0.16f, {0.004f, 0.05f, 0.5f, 0.08f}, 0.35f),
              i * 0.11f);
      MixInto(
          pre,
          Tone(Wave::Triangle, NoteHz(notes[i] - 12), 0.16f, {0.004f, 0.05f, 0.6f, 0.08f}, 0.4f),
          i * 0.11f);
    }
    LowPass(pre, 4000);
    LowPass(pre, 6000);
    Echo(pre, 0.11f, 0.25f, 2);
    Save(dir, "premenu.wav", pre);

    // New message: a two-note chime.
    Buffer chime = Bell(84, 0.7f, 0.6f);
    MixInto(chime, Bell(91, 0.8f, 0.5f), 0.12f);
    Echo(chime, 0.09f, 0.2f, 2);
    Save(dir, "newmsg.wav", chime);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
