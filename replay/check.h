// Reading what a replay run wrote, for the tests that check it.
#pragma once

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

}  // namespace replay::check
