// Frostmite's sounds and music: synthesised bells, chimes, a whoosh, a fanfare, a thud and a
// looping winter waltz, encoded to MP3 with LAME. Everything is deterministic.
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth.h"
#include "writers.h"

namespace {

using synth::Buffer;
using synth::kRate;

size_t Samples(double seconds) {
  return static_cast<size_t>(seconds * kRate);
}

// A struck bar or bell: partials at the given frequency ratios, each dying away at its own rate
// (the high ones first), with a soft strike.
struct Partial {
  double ratio, level, decay;  // decay: seconds to fall to 1/e
};

Buffer Struck(double hz, double seconds, const std::vector<Partial>& partials, double volume) {
  Buffer out(Samples(seconds), 0.0f);
  for (const Partial& p : partials) {
    double f = hz * p.ratio;
    if (f > kRate / 2.2) continue;
    for (size_t i = 0; i < out.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double attack = std::min(1.0, t / 0.004);
      double tail = seconds - t < 0.05 ? (seconds - t) / 0.05 : 1.0;  // no click at the end
      out[i] += static_cast<float>(volume * p.level * attack * tail * std::exp(-t / p.decay) *
                                   std::sin(2 * M_PI * f * t));
    }
  }
  return out;
}

Buffer Celesta(double hz, double seconds, double volume) {
  return Struck(hz, seconds, {{1, 1.0, 0.9}, {2, 0.35, 0.35}, {3, 0.1, 0.2}, {4.02, 0.12, 0.12}},
                volume);
}

Buffer Bell(double hz, double seconds, double volume) {
  // Church-bell-like inharmonic partials: hum, prime, minor third, fifth, nominal.
  return Struck(hz, seconds,
                {{0.5, 0.35, 1.6},
                 {1, 1.0, 1.1},
                 {1.19, 0.45, 0.8},
                 {1.5, 0.3, 0.6},
                 {2, 0.5, 0.5},
                 {2.74, 0.25, 0.3},
                 {4.07, 0.12, 0.18}},
                volume);
}

Buffer Chime(double hz, double seconds, double volume) {
  return Struck(hz, seconds,
                {{1, 1.0, 0.35}, {2.76, 0.5, 0.18}, {5.4, 0.25, 0.09}, {8.93, 0.1, 0.05}}, volume);
}

// Adds src at `at` seconds, wrapping past the end of a loop of `loop` samples.
void MixWrapped(Buffer& dst, const Buffer& src, double at, double gain) {
  size_t start = Samples(at);
  for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i] * gain;
}

// A bowed string section: two slightly detuned saws, softened, swelling in and out.
Buffer Strings(double hz, double seconds, double volume) {
  synth::Envelope env{0.45f, 0.2f, 0.85f, 0.6f};
  Buffer a = synth::Tone(synth::Wave::Saw, static_cast<float>(hz * 1.004), seconds, env, volume);
  Buffer b = synth::Tone(synth::Wave::Saw, static_cast<float>(hz * 0.996), seconds, env, volume);
  synth::MixInto(a, b, 0);
  synth::LowPass(a, 1400);
  synth::LowPass(a, 2200);
  return a;
}

// ---- MP3 ----

writers::Bytes EncodeMp3(const std::vector<int16_t>& pcm, int channels, int kbps) {
  lame_global_flags* gf = lame_init();
  if (!gf) throw std::runtime_error("LAME would not start");
  lame_set_in_samplerate(gf, kRate);
  lame_set_out_samplerate(gf, kRate);
  lame_set_num_channels(gf, channels);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);  // the "Info" frame tells players the encoder delay and padding
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    throw std::runtime_error("LAME refused the settings");
  }
  const int frames = static_cast<int>(pcm.size() / channels);
  writers::Bytes out(static_cast<size_t>(1.25 * frames + 7200) + 16384);
  int n;
  if (channels == 1) {
    n = lame_encode_buffer(gf, pcm.data(), nullptr, frames, out.data(),
                           static_cast<int>(out.size()));
  } else {
    n = lame_encode_buffer_interleaved(gf, const_cast<short*>(pcm.data()), frames, out.data(),
                                       static_cast<int>(out.size()));
  }
  if (n < 0) {
    lame_close(gf);
    throw std::runtime_error("LAME failed to encode");
  }
  int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
  if (m < 0) {
    lame_close(gf);
    throw std::runtime_error("LAME failed to flush");
  }
  out.resize(static_cast<size_t>(n + m));
  // The first frame was reserved for the tag; fill it in now that the totals are known.
  unsigned char tag[2880];
  size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
  lame_close(gf);
  return out;
}

// When set, every sound is also written as WAV here (for listening to the raw synthesis).
std::string wavDir;

void Keep(const std::string& name, int channels, const std::vector<int16_t>& pcm) {
  if (wavDir.empty()) return;
  std::string base = name.substr(name.find_last_of('/') + 1);
  base = base.substr(0, base.size() - 4) + ".wav";
  writers::WriteFile(wavDir + "/" + base, writers::EncodeWav16(kRate, channels, pcm));
}

void Save(const std::string& root, const std::string& name, const Buffer& mono, float peak) {
  std::vector<int16_t> pcm = synth::ToPcm16(mono, peak);
  Keep(name, 1, pcm);
  writers::WriteFile(root + "/" + name, EncodeMp3(pcm, 1, 128));
}

// ---- Effects ----

// Three point chimes, each a little different so a run of points sparkles instead of ticking.
Buffer PointChime(int which) {
  static const double kRoots[3] = {1318.5, 1568.0, 1760.0};  // E6, G6, A6
  Buffer b = Chime(kRoots[which], 0.35, 0.8);
  synth::MixInto(b, Celesta(kRoots[which] * (which == 1 ? 1.5 : 2.0), 0.3, 0.25), 0.045f);
  synth::Echo(b, 0.07f, 0.25f, 2);
  return b;
}

Buffer SuperWhoosh() {
  const double len = 0.9;
  synth::Envelope swell{0.28f, 0.1f, 0.8f, 0.45f};
  Buffer noise = synth::Tone(synth::Wave::Noise, 1, static_cast<float>(len), swell, 0.5f, -1, 7);
  synth::HighPass(noise, 500);
  synth::LowPass(noise, 2600);
  synth::LowPass(noise, 3500);
  Buffer b = noise;
  synth::Envelope glide{0.1f, 0.2f, 0.6f, 0.4f};
  synth::MixInto(
      b, synth::Tone(synth::Wave::Sine, 330, static_cast<float>(len), glide, 0.35f, 1320), 0);
  // A sparkle of rising chimes as the crystal's power lands.
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int i = 0; i < 4; ++i) synth::MixInto(b, Chime(notes[i], 0.45, 0.35), 0.32f + i * 0.06f);
  synth::Echo(b, 0.11f, 0.3f, 3);
  return b;
}

Buffer Fanfare() {
  Buffer b(Samples(2.6), 0.0f);
  synth::Envelope brass{0.03f, 0.12f, 0.75f, 0.15f};
  auto horn = [&](int midi, double at, double len, double vol) {
    Buffer t = synth::Tone(synth::Wave::Saw, synth::NoteHz(midi), static_cast<float>(len), brass,
                           static_cast<float>(vol));
    Buffer t2 = synth::Tone(synth::Wave::Square, synth::NoteHz(midi) * 1.003f,
                            static_cast<float>(len), brass, static_cast<float>(vol * 0.5));
    synth::MixInto(t, t2, 0);
    synth::LowPass(t, 2400);
    synth::MixInto(b, t, static_cast<float>(at));
  };
  // Da-da-da-daaa, then the full chord with bells.
  horn(67, 0.0, 0.16, 0.5);
  horn(67, 0.18, 0.16, 0.5);
  horn(67, 0.36, 0.16, 0.5);
  horn(72, 0.54, 0.5, 0.6);
  horn(70, 1.06, 0.16, 0.5);
  horn(74, 1.24, 0.16, 0.5);
  for (int m : {60, 64, 67, 72, 76}) horn(m, 1.42, 1.1, 0.32);
  for (int i = 0; i < 6; ++i)
    synth::MixInto(b, Bell(synth::NoteHz(84 + (i % 3) * 4), 1.2, 0.25), 1.42f + i * 0.09f);
  synth::Echo(b, 0.13f, 0.22f, 3);
  return b;
}

Buffer LostThud() {
  synth::Envelope hit{0.002f, 0.25f, 0.0f, 0.05f};
  Buffer b = synth::Tone(synth::Wave::Sine, 140, 0.5f, hit, 1.0f, 38);
  Buffer noise = synth::Tone(synth::Wave::Noise, 1, 0.25f, hit, 0.6f, -1, 3);
  synth::LowPass(noise, 350);
  synth::LowPass(noise, 350);
  synth::MixInto(b, noise, 0);
  // Two low, falling bell tones: the sad part.
  synth::MixInto(b, Bell(synth::NoteHz(57), 1.0, 0.35), 0.18f);
  synth::MixInto(b, Bell(synth::NoteHz(52), 1.2, 0.35), 0.46f);
  synth::LowPass(b, 3000);
  return b;
}

// ---- Music: a gentle winter waltz in A minor, 3/4, looping seamlessly ----

struct Bar {
  int root;       // bass note
  int chord[3];   // pad voicing
  int melody[3];  // one note per beat, 0 = held from before
};

void MakeMusic(const std::string& root) {
  const double beat = 60.0 / 100.0;  // 100 beats a minute
  const Bar bars[16] = {
      {45, {57, 60, 64}, {76, 0, 81}},  {41, {53, 57, 60}, {79, 77, 76}},
      {48, {55, 60, 64}, {76, 0, 79}},  {43, {55, 59, 62}, {74, 0, 0}},
      {45, {57, 60, 64}, {72, 76, 81}}, {41, {53, 57, 60}, {84, 0, 83}},
      {50, {53, 57, 62}, {81, 77, 74}}, {40, {56, 59, 64}, {76, 0, 80}},
      {45, {57, 60, 64}, {81, 0, 84}},  {41, {53, 57, 60}, {81, 79, 77}},
      {48, {55, 60, 64}, {79, 0, 76}},  {43, {55, 59, 62}, {74, 0, 71}},
      {50, {53, 57, 62}, {74, 77, 81}}, {45, {57, 60, 64}, {84, 0, 83}},
      {40, {56, 59, 64}, {83, 80, 76}}, {45, {57, 60, 64}, {81, 0, 0}},
  };
  const double barLen = 3 * beat;
  const double total = 16 * barLen;
  Buffer left(Samples(total), 0.0f), right(Samples(total), 0.0f);
  auto both = [&](const Buffer& b, double at, double gl, double gr) {
    MixWrapped(left, b, at, gl);
    MixWrapped(right, b, at, gr);
  };
  for (int i = 0; i < 16; ++i) {
    const Bar& bar = bars[i];
    double t0 = i * barLen;
    // Strings hold the chord through the bar (overlapping into the next for a smooth legato).
    for (int n : bar.chord) {
      Buffer s = Strings(synth::NoteHz(n), barLen + 0.5, 0.07);
      both(s, t0, n % 2 ? 0.8 : 1.0, n % 2 ? 1.0 : 0.8);
    }
    Buffer bass = Strings(synth::NoteHz(bar.root), barLen + 0.3, 0.1);
    synth::LowPass(bass, 500);
    both(bass, t0, 1.0, 1.0);
    // Music-box waltz: low note on one, chord on two and three.
    both(Celesta(synth::NoteHz(bar.root + 12), 1.2, 0.22), t0, 1.0, 0.9);
    for (int b = 1; b < 3; ++b)
      for (int n : bar.chord)
        both(Celesta(synth::NoteHz(n + 12), 0.8, 0.07), t0 + b * beat, 0.8, 1.0);
    // The celesta melody: a note lasts until the next one starts.
    for (int b = 0; b < 3; ++b) {
      int m = bar.melody[b];
      if (m == 0) continue;
      int held = 1;
      while (b + held < 3 && bar.melody[b + held] == 0) ++held;
      if (b + held == 3 && i + 1 < 16 && bars[i + 1].melody[0] == 0) ++held;
      both(Celesta(synth::NoteHz(m), held * beat + 0.9, 0.34), t0 + b * beat, 1.0, 0.85);
    }
    // Sleigh-bell shimmer on every fourth bar and a deep bell at the turn of the phrase.
    if (i % 4 == 0) both(Bell(synth::NoteHz(bar.root + 36), 2.0, 0.12), t0, 0.7, 1.0);
    if (i == 7 || i == 15) both(Bell(synth::NoteHz(bar.root + 12), 2.5, 0.18), t0, 1.0, 0.8);
  }
  // A little room: an echo that wraps round the loop like everything else.
  Buffer wetL = left, wetR = right;
  Buffer echoL(left.size(), 0.0f), echoR(right.size(), 0.0f);
  MixWrapped(echoL, wetR, 0.23, 0.22);
  MixWrapped(echoR, wetL, 0.31, 0.22);
  MixWrapped(echoL, wetL, 0.47, 0.12);
  MixWrapped(echoR, wetR, 0.53, 0.12);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] += echoL[i];
    right[i] += echoR[i];
  }
  std::vector<int16_t> pcm = synth::ToStereoPcm16(left, right, 0.8f);
  Keep("data/music/sound517.mp3", 2, pcm);
  writers::WriteFile(root + "/data/music/sound517.mp3", EncodeMp3(pcm, 2, 160));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <game folder> [--wav <folder>]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  if (argc >= 4 && std::string(argv[2]) == "--wav") wavDir = argv[3];
  try {
    for (int i = 0; i < 3; ++i)
      Save(root, "data/sound/sound50" + std::to_string(7 + i) + ".mp3", PointChime(i), 0.7f);
    Save(root, "data/sound/sound510.mp3", SuperWhoosh(), 0.8f);
    Save(root, "data/sound/sound512.mp3", Fanfare(), 0.85f);
    Save(root, "data/sound/sound515.mp3", LostThud(), 0.9f);
    MakeMusic(root);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frostmite sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
