/*
 * Builds sounds as float sample buffers and turns them into 16-bit PCM. Tone makes one enveloped
 * note, Sequence adds many of them into a buffer of fixed length, and the mixing, filter and
 * effect functions change a buffer in place. Samples may exceed 1 along the way, because the PCM
 * functions rescale by the loudest one at the end.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// The release multiplies whatever level the attack or decay has reached, so a note too short for
// all its stages still fades out: with attack, release and length all 0.1, t = 0.05 gives 0.5 *
// 0.5 = 0.25.
float EnvelopeAt(const Envelope& env, float t, float length) {
  const float releaseStart = std::max(0.0f, length - env.release);
  float level;
  if (t < env.attack)
    level = env.attack > 0 ? t / env.attack : 1.0f;
  else if (t < env.attack + env.decay)
    level = 1.0f - (1.0f - env.sustain) * ((t - env.attack) / std::max(env.decay, 1e-6f));
  else
    level = env.sustain;
  if (t >= releaseStart && env.release > 0)
    level *= std::max(0.0f, 1.0f - (t - releaseStart) / env.release);
  return level;
}

}  // namespace

float NoteHz(int midi) {
  // Twelve semitones double the frequency: note 81 is 12 above 69, hence 880 Hz.
  return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

Buffer Tone(Wave wave, float hz, float seconds, const Envelope& env, float volume, float hzEnd,
            uint32_t noiseSeed) {
  const size_t n = static_cast<size_t>(std::max(0.0f, seconds) * kRate);
  Buffer out(n);
  float phase = 0.0f;
  // A xorshift generator seeded with 0 would produce 0 forever.
  uint32_t noise = noiseSeed ? noiseSeed : 1;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = hzEnd > 0 ? hz + (hzEnd - hz) * (t / seconds) : hz;
    // The phase is accumulated instead of computed from t, so a sliding pitch causes no jumps in
    // the wave. Only the fraction is kept, in cycles.
    phase += f / kRate;
    phase -= std::floor(phase);
    float s = 0.0f;
    switch (wave) {
      case Wave::Sine: s = std::sin(kTwoPi * phase); break;
      case Wave::Square: s = phase < 0.5f ? 0.6f : -0.6f; break;
      case Wave::Saw: s = 2.0f * phase - 1.0f; break;
      case Wave::Triangle: s = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
      case Wave::Noise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        s = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        break;
    }
    out[i] = s * volume * EnvelopeAt(env, t, seconds);
  }
  return out;
}

void MixInto(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
  const size_t at = static_cast<size_t>(std::max(0.0f, atSeconds) * kRate);
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void LowPass(Buffer& buf, float cutoffHz) {
  const float rc = 1.0f / (kTwoPi * cutoffHz), dt = 1.0f / kRate, a = dt / (rc + dt);
  float y = 0.0f;
  // Each output moves the fraction a of the way towards the input, which smooths fast changes
  // away.
  for (float& s : buf) s = y += a * (s - y);
}

void HighPass(Buffer& buf, float cutoffHz) {
  const float rc = 1.0f / (kTwoPi * cutoffHz), dt = 1.0f / kRate, a = rc / (rc + dt);
  float prevIn = 0.0f, prevOut = 0.0f;
  for (float& s : buf) {
    const float in = s;
    // Changes pass through while a steady level decays by a per sample. The input was saved first
    // because s is overwritten here.
    s = prevOut = a * (prevOut + in - prevIn);
    prevIn = in;
  }
}

void Echo(Buffer& buf, float delaySeconds, float feedback, int repeats) {
  const size_t delay = static_cast<size_t>(delaySeconds * kRate);
  if (delay == 0) return;
  // Repeats are taken from this copy; mixing buf into itself would echo the earlier echoes too.
  const Buffer dry = buf;
  float gain = feedback;
  for (int r = 1; r <= repeats; ++r, gain *= feedback) MixInto(buf, dry, delaySeconds * r, gain);
}

void Tremolo(Buffer& buf, float hz, float depth) {
  // The gain moves between 1 - depth and 1.
  for (size_t i = 0; i < buf.size(); ++i)
    buf[i] *= 1.0f - depth * 0.5f * (1.0f + std::sin(kTwoPi * hz * i / kRate));
}

Buffer Sequence(const std::vector<Note>& notes, Wave wave, const Envelope& env, float totalSeconds,
                float volume, bool wrap) {
  const size_t n = static_cast<size_t>(totalSeconds * kRate);
  Buffer out(n, 0.0f);
  for (const Note& note : notes) {
    Buffer tone = Tone(wave, NoteHz(note.midi), note.length, env, volume * note.velocity);
    const size_t at = static_cast<size_t>(note.start * kRate);
    for (size_t i = 0; i < tone.size(); ++i) {
      size_t j = at + i;
      if (j >= n) {
        if (!wrap || n == 0) break;
        // The modulo also covers a tail longer than the whole loop, which wraps more than once.
        j %= n;
      }
      out[j] += tone[i];
    }
  }
  return out;
}

namespace {
// Silence gets scale 0 instead of a division by zero.
float ScaleFor(float loudest, float peak) {
  return loudest > 0 ? peak / loudest : 0.0f;
}
int16_t ToSample(float v) {
  // Clamped before narrowing, since a peak above 1 would not fit 16 bits.
  return static_cast<int16_t>(std::clamp(std::lround(v * 32767.0f), -32768L, 32767L));
}
float Loudest(const Buffer& b) {
  float m = 0.0f;
  for (float s : b) m = std::max(m, std::abs(s));
  return m;
}
}  // namespace

std::vector<int16_t> ToPcm16(const Buffer& buf, float peak) {
  const float scale = ScaleFor(Loudest(buf), peak);
  std::vector<int16_t> out(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) out[i] = ToSample(buf[i] * scale);
  return out;
}

std::vector<int16_t> ToStereoPcm16(const Buffer& left, const Buffer& right, float peak) {
  // One scale for both channels keeps the balance between them; the shorter one is filled up with
  // silence below.
  const float scale = ScaleFor(std::max(Loudest(left), Loudest(right)), peak);
  const size_t n = std::max(left.size(), right.size());
  std::vector<int16_t> out(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = ToSample((i < left.size() ? left[i] : 0.0f) * scale);
    out[2 * i + 1] = ToSample((i < right.size() ? right[i] : 0.0f) * scale);
  }
  return out;
}

}  // namespace synth
