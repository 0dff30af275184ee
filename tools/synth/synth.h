// A small synthesiser for the games' sounds and tunes: oscillators, envelopes, noise, a filter,
// an echo and a note sequencer. Everything is deterministic, so the build makes the same files
// every time.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;  // mono samples at kRate, nominally in -1..1

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
  float attack = 0.005f;  // seconds to full level
  float decay = 0.05f;    // seconds down to the sustain level
  float sustain = 0.7f;   // level held until the release
  float release = 0.1f;   // seconds to silence at the end of the note
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(int midi);

// One note of `seconds` (release included). The pitch slides from `hz` to `hzEnd` when it is
// given (> 0): whooshes, zaps, falling thuds.
Buffer Tone(Wave wave, float hz, float seconds, const Envelope& env, float volume = 1.0f,
            float hzEnd = -1.0f, uint32_t noiseSeed = 1);

// Adds `src` into `dst` starting at `atSeconds`, growing `dst` as needed.
void MixInto(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f);

void LowPass(Buffer& buf, float cutoffHz);
void HighPass(Buffer& buf, float cutoffHz);
void Echo(Buffer& buf, float delaySeconds, float feedback, int repeats = 4);
// Vibrato-free tremolo: level swings by `depth` at `hz`.
void Tremolo(Buffer& buf, float hz, float depth);

struct Note {
  float start;   // seconds
  float length;  // seconds
  int midi;
  float velocity = 1.0f;
};

// Plays every note with one instrument into a buffer of `totalSeconds`; notes that run past the
// end wrap to the start, so a tune written as a loop plays back seamlessly.
Buffer Sequence(const std::vector<Note>& notes, Wave wave, const Envelope& env, float totalSeconds,
                float volume = 0.5f, bool wrap = true);

// Scales the loudest sample to `peak` and converts to 16-bit PCM.
std::vector<int16_t> ToPcm16(const Buffer& buf, float peak = 0.9f);
// Two channels from one, interleaved, with the same scaling.
std::vector<int16_t> ToStereoPcm16(const Buffer& left, const Buffer& right, float peak = 0.9f);

}  // namespace synth
