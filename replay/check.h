// Reading what a replay run wrote, for the tests that check it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "replay.h"

namespace replay::check {

// The folder a replay test's run wrote into: REPLAY_CHECK_DIR, set by add_replay_test().
std::string OutDir();

// Decodes a capture with libpng into RGBA rows top to bottom. Throws std::runtime_error naming
// the file when it is missing or damaged.
Image LoadPng(const std::string& path);
Image LoadCapture(const std::string& name);  // OutDir()/name.png

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};
Rgba PixelAt(const Image& image, int x, int y);
// Mean colour of a rectangle, to judge a region rather than a single pixel.
Rgba MeanColour(const Image& image, int x, int y, int w, int h);
// Share of pixels (0..1) whose colour differs between two images of one size by more than
// `tolerance` in any channel.
double DifferentShare(const Image& a, const Image& b, int tolerance = 8);

// A state dump as key -> value. Throws when the file is missing.
using State = std::map<std::string, std::string>;
State LoadState(const std::string& name);
// The number kept under `key`; a missing key throws, failing the check that asked for it.
double Num(const State& state, const std::string& key);
// The fields of `state` that are not as `expected`, one "key: got X, expected Y" line each;
// empty when all match, so EXPECT_EQ(Mismatches(...), "") checks a block of fields at once and
// names every one that is wrong.
std::string Mismatches(
    const State& state,
    std::initializer_list<std::pair<std::string_view, std::string_view>> expected);

// The trace, a line an entry.
std::vector<std::string> LoadTrace();
// The same split into its parts: "<ms> <kind> <detail>".
struct TraceEntry {
  long ms = 0;
  std::string kind, detail;
};
std::vector<TraceEntry> LoadTraceEntries();
// The trace lines holding `part` ("messagebox", "missing-file", a file name); comparing them with
// an empty list shows every unexpected line in the failure.
std::vector<std::string> TraceLinesWith(std::string_view part);
bool TraceHas(std::string_view part);

// The sound a run mixed with REPLAY_SOUND=1 (OutDir()/sound.wav): 16-bit samples, interleaved.
// Throws naming the file when it is missing or not such a WAV file.
struct Sound {
  int rate = 0, channels = 0;
  std::vector<int16_t> samples;
};
Sound LoadSound();
// What a listener would call clipping, and how loud it is: samples at full scale (|s| >= 32767),
// the peak and the RMS level in dB below full scale (as `sox -n stats` gives them).
struct Loudness {
  size_t fullScale = 0;
  int peak = 0;
  double peakDb = -1000, rmsDb = -1000;
};
// Over samples [from, to) of the interleaved list (all of it by default).
Loudness Measure(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX);
// What is wrong with a capture that should hold `seconds` of audible play mixed with headroom
// (no peak above `maxPeakDb`), a line a fault: its length, silence, samples at full scale (and
// the second most of them fall in), the peak. Empty when nothing is, so EXPECT_EQ(..., "") shows
// every figure that is wrong.
std::string HeadroomFaults(const Sound& sound, double seconds, double maxPeakDb);

}  // namespace replay::check
