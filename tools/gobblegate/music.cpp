// Composes Gobblegate's three looping laboratory tracks and encodes them as Ogg Vorbis into
// Data/Music/. Each stream gets a fixed serial number, so the build makes the same files every
// time. Usage: gobblegate_music <game folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "ogg_vorbis.h"
#include "synth.h"
#include "writers.h"

using namespace synth;

namespace {

// Adds `src` at `at` seconds into a loop of `dst.size()` samples, wrapping what runs past the end.
void MixWrap(Buffer& dst, const Buffer& src, float at, float gain) {
  const size_t n = dst.size(), start = static_cast<size_t>(at * kRate);
  for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += src[i] * gain;
}

// A small deterministic generator for melodies.
struct Lcg {
  uint32_t s;
  int Next(int n) {
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 16) % static_cast<uint32_t>(n));
  }
};

// The arpeggio's filter opens and closes twice per loop: a slow sweep from dark to bright.
void SweepLowPass(Buffer& buf, float loHz, float hiHz, float periods) {
  float y1 = 0, y2 = 0;
  const float n = static_cast<float>(buf.size());
  // Run once to settle the filter, then for real, so the loop's end flows into its start.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < buf.size(); ++i) {
      float phase = periods * static_cast<float>(i) / n;
      float sweep = 0.5f - 0.5f * std::cos(6.28318530718f * phase);
      float fc = loHz * std::pow(hiHz / loHz, sweep);
      float a = 1.0f - std::exp(-6.28318530718f * fc / kRate);
      float x = buf[i];
      y1 += a * (x - y1);
      y2 += a * (y1 - y2);
      if (pass == 1) buf[i] = y2;
    }
  }
}

struct Style {
  const char* file;
  float bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // one chord (MIDI notes) per two bars
  Wave lead;
  Wave arp;
  float leadCutoff;
  uint32_t seed;
  uint32_t serial;
};

struct Stereo {
  Buffer l, r;
};

Stereo Compose(const Style& st) {
  const float beat = 60.0f / st.bpm, bar = beat * 4, total = bar * st.bars;
  const size_t n = static_cast<size_t>(total * kRate);
  Buffer drums(n), bass(n), arp(n), lead(n), pad(n);
  Lcg rng{st.seed};
  const int beats = st.bars * 4;

  // Drums: kick on the beats, a snare-like clap on 2 and 4, hats on the off-beats.
  Buffer kick = Tone(Wave::Sine, 140, 0.28f, {0.001f, 0.08f, 0.3f, 0.15f}, 1.0f, 42);
  Buffer clap = Tone(Wave::Noise, 1, 0.16f, {0.001f, 0.04f, 0.2f, 0.1f}, 0.6f, -1, 5);
  HighPass(clap, 900);
  MixInto(clap, Tone(Wave::Triangle, 190, 0.08f, {0.001f, 0.03f, 0.2f, 0.04f}, 0.3f), 0);
  Buffer hat = Tone(Wave::Noise, 1, 0.05f, {0.001f, 0.015f, 0.2f, 0.03f}, 0.35f, -1, 9);
  HighPass(hat, 6000);
  for (int b = 0; b < beats; ++b) {
    bool intro = b < 8;  // the first two bars leave the drums thin, so the loop breathes
    MixWrap(drums, kick, b * beat, intro ? 0.5f : 0.9f);
    if (b % 2 == 1 && !intro) MixWrap(drums, clap, b * beat, 0.55f);
    MixWrap(drums, hat, b * beat + beat / 2, 0.5f);
    if (b % 4 == 3) MixWrap(drums, hat, b * beat + beat * 0.75f, 0.3f);
  }

  for (int barIndex = 0; barIndex < st.bars; ++barIndex) {
    const std::vector<int>& chord = st.chords[(barIndex / 2) % st.chords.size()];
    const float t0 = barIndex * bar;
    // Bass: root in eighths with an octave jump.
    for (int e = 0; e < 8; ++e) {
      int note = chord[0] - 24 + (e % 4 == 3 ? 12 : 0);
      MixWrap(bass, Tone(Wave::Saw, NoteHz(note), beat * 0.45f, {0.003f, 0.05f, 0.6f, 0.05f}, 0.5f),
              t0 + e * beat / 2, 1.0f);
    }
    // Arpeggio in sixteenths over the chord.
    for (int s = 0; s < 16; ++s) {
      int note = chord[s % chord.size()] + (s / 4 % 2 == 1 ? 12 : 0);
      MixWrap(arp, Tone(st.arp, NoteHz(note), beat * 0.22f, {0.002f, 0.04f, 0.3f, 0.04f}, 0.25f),
              t0 + s * beat / 4, 1.0f);
    }
    // Pad: the chord held for the bar.
    for (int note : chord)
      MixWrap(pad, Tone(Wave::Triangle, NoteHz(note - 12), bar, {0.3f, 0.2f, 0.7f, 0.4f}, 0.18f),
              t0, 1.0f);
    // Lead from the second half: a phrase on chord tones, answering every other bar.
    if (barIndex >= st.bars / 2 && barIndex % 2 == 0) {
      float t = 0;
      while (t < bar * 2 - 0.01f) {
        float len = beat * (rng.Next(3) == 0 ? 1.0f : 0.5f);
        int note = chord[rng.Next(static_cast<int>(chord.size()))] + 12;
        if (rng.Next(5) > 0)
          MixWrap(lead, Tone(st.lead, NoteHz(note), len * 0.9f, {0.01f, 0.08f, 0.6f, 0.08f}, 0.3f),
                  t0 + t, 1.0f);
        t += len;
      }
    }
  }
  LowPass(bass, 700);
  LowPass(lead, st.leadCutoff);
  SweepLowPass(arp, 500, 5000, 2);
  Echo(arp, beat * 0.75f, 0.3f, 3);
  Echo(lead, beat * 0.5f, 0.25f, 2);
  // Echo tails grow the buffers; fold them back onto the loop's start.
  for (Buffer* b : {&arp, &lead}) {
    for (size_t i = n; i < b->size(); ++i) (*b)[i % n] += (*b)[i];
    b->resize(n);
  }

  Stereo out{Buffer(n), Buffer(n)};
  for (size_t i = 0; i < n; ++i) {
    float centre = drums[i] * 0.8f + bass[i] * 0.9f + pad[i];
    out.l[i] = centre + arp[i] * 0.75f + lead[i] * 0.45f;
    out.r[i] = centre + arp[i] * 0.45f + lead[i] * 0.75f;
  }
  return out;
}

void EncodeOgg(const std::string& path, const Stereo& pcm, uint32_t serial) {
  float peak = 0;
  for (size_t i = 0; i < pcm.l.size(); ++i)
    peak = std::max({peak, std::fabs(pcm.l[i]), std::fabs(pcm.r[i])});
  const float gain = peak > 0 ? 0.85f / peak : 0;
  std::vector<std::vector<float>> channels{std::vector<float>(pcm.l.size()),
                                           std::vector<float>(pcm.r.size())};
  for (size_t i = 0; i < pcm.l.size(); ++i) {
    channels[0][i] = pcm.l[i] * gain;
    channels[1][i] = pcm.r[i] * gain;
  }
  writers::WriteFile(path, gobblegate_tools::EncodeOggVorbis(channels, kRate, 0.3f, serial,
                                                             "Gobblegate laboratory"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
    return 2;
  }
  const std::vector<Style> styles = {
      {"lab_calibration.ogg",
       116,
       16,
       {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}},
       Wave::Square,
       Wave::Triangle,
       2400,
       7,
       0x47420001},
      {"lab_containment.ogg",
       100,
       16,
       {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {45, 49, 52}},
       Wave::Triangle,
       Wave::Square,
       3200,
       13,
       0x47420002},
      {"lab_velocity.ogg",
       132,
       16,
       {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
       Wave::Saw,
       Wave::Square,
       2000,
       29,
       0x47420003},
  };
  try {
    for (const Style& st : styles)
      EncodeOgg(std::string(argv[1]) + "/Data/Music/" + st.file, Compose(st), st.serial);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
