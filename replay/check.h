// Reading what a replay run wrote, for the tests that check it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
std::map<std::string, std::string> LoadState(const std::string& name);
// The trace, a line an entry.
std::vector<std::string> LoadTrace();

}  // namespace replay::check
