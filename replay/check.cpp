/*
 * Loads the files a replay run left in its output folder and reduces them to values a test can
 * compare. Captures become RGBA images, state dumps become maps of text, the trace becomes lines
 * or split entries, and the sound becomes interleaved samples. The comparing functions work on
 * those loaded values and touch no files, except the trace searches, which read the trace again on
 * each call. Loaders report bad input by throwing, while the fault reports return text that is
 * empty when all is well.
 */
#include "check.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace replay::check {

std::string OutDir() {
  // Read afresh on each call, so a test can point the loaders at another folder midway. An empty
  // value counts as unset.
  const char* d = std::getenv("REPLAY_CHECK_DIR");
  if (!d || !*d) throw std::runtime_error("REPLAY_CHECK_DIR is not set");
  return d;
}

Image LoadPng(const std::string& path) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  // libpng's simplified API needs a zeroed struct with the version set before the header is read.
  // The format set afterwards makes it convert any PNG to four bytes a pixel, which PixelAt relies
  // on.
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str()))
    throw std::runtime_error(path + ": " + img.message);
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string message = img.message;
    png_image_free(&img);
    throw std::runtime_error(path + ": " + message);
  }
  return out;
}

Image LoadCapture(const std::string& name) {
  return LoadPng(OutDir() + "/" + name + ".png");
}

Rgba PixelAt(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height)
    throw std::out_of_range("pixel outside the image");
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Channel means are rounded down. A rectangle reaching outside the image throws through PixelAt,
// and an empty one gives all zeros.
Rgba MeanColour(const Image& image, int x, int y, int w, int h) {
  uint64_t sum[4] = {0, 0, 0, 0};
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      Rgba p = PixelAt(image, i, j);
      sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
    }
  const uint64_t n = static_cast<uint64_t>(w) * h;
  if (n == 0) return {};
  return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
          static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)};
}

double DifferentShare(const Image& a, const Image& b, int tolerance) {
  // Images of different sizes count as wholly different.
  if (a.width != b.width || a.height != b.height) return 1.0;
  size_t differing = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c)
      if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > tolerance) {
        ++differing;
        // One channel over the tolerance is enough, and leaving the loop keeps the pixel from
        // being counted twice. At tolerance 8 a difference of 8 passes and 9 counts.
        break;
      }
  return a.rgba.empty() ? 0.0 : static_cast<double>(differing) / (a.rgba.size() / 4);
}

State LoadState(const std::string& name) {
  const std::string path = OutDir() + "/" + name + ".txt";
  std::ifstream f(path);
  if (!f) throw std::runtime_error(path + ": no state dump");
  State state;
  for (std::string line; std::getline(f, line);) {
    // Splits at the first " = ", so later ones stay in the value. Lines without it are skipped,
    // and a repeated key keeps its last value.
    size_t eq = line.find(" = ");
    if (eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return state;
}

// A trace that can't be opened gives an empty list, whereas LoadState throws.
std::vector<std::string> LoadTrace() {
  std::ifstream f(OutDir() + "/trace.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return lines;
}

double Num(const State& state, const std::string& key) {
  const auto it = state.find(key);
  if (it == state.end()) throw std::runtime_error("no " + key + " in the state dump");
  return std::stod(it->second);
}

// Values are compared as text, so "1" and "1.0" differ. Lines come out in the order of `expected`.
std::string Mismatches(
    const State& state,
    std::initializer_list<std::pair<std::string_view, std::string_view>> expected) {
  std::string out;
  for (const auto& [key, value] : expected) {
    const auto it = state.find(std::string(key));
    if (it == state.end())
      out.append(key).append(": missing, expected ").append(value).append("\n");
    else if (it->second != value)
      out.append(key)
          .append(": got ")
          .append(it->second)
          .append(", expected ")
          .append(value)
          .append("\n");
  }
  return out;
}

std::vector<TraceEntry> LoadTraceEntries() {
  std::vector<TraceEntry> out;
  for (const std::string& line : LoadTrace()) {
    // "120 key down Left" splits into 120, "key" and "down Left". With no space at all, a + 1
    // wraps to 0, the second search also finds nothing, and kind and detail stay empty.
    const size_t a = line.find(' '), b = line.find(' ', a + 1);
    TraceEntry e;
    e.ms = std::stol(line.substr(0, a));
    if (a != std::string::npos) e.kind = line.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    if (b != std::string::npos) e.detail = line.substr(b + 1);
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::string> TraceLinesWith(std::string_view part) {
  std::vector<std::string> out;
  for (std::string& line : LoadTrace())
    if (line.find(part) != std::string::npos) out.push_back(std::move(line));
  return out;
}

bool TraceHas(std::string_view part) {
  return !TraceLinesWith(part).empty();
}

Sound LoadSound() {
  const std::string path = OutDir() + "/sound.wav";
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // WAV numbers are little-endian. Neither helper checks bounds, so callers must know the bytes
  // exist.
  auto u16 = [&](size_t at) { return unsigned(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at) | u16(at + 2) << 16); };
  if (!f.is_open() || bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error(path + ": no WAV file");
  Sound sound;
  bool pcm16 = false;
  // Walks the RIFF chunks, each an 8-byte header and a body, and passes over kinds it doesn't
  // need.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = u32(at + 4);
    // A chunk claiming more than the file holds is cut at the file's end, so a truncated recording
    // still yields its samples.
    const size_t body = at + 8, end = std::min(bytes.size(), body + size);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && end - body >= 16) {
      pcm16 = u16(body) == 1 && u16(body + 14) == 16;
      sound.channels = int(u16(body + 2));
      sound.rate = int(u32(body + 4));
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      for (size_t i = body; i + 1 < end; i += 2)
        sound.samples.push_back(static_cast<int16_t>(u16(i)));
    }
    // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 6 bytes.
    at = body + size + (size & 1);
  }
  if (!pcm16 || sound.channels <= 0 || sound.rate <= 0)
    throw std::runtime_error(path + ": not 16-bit PCM");
  return sound;
}

Loudness Measure(const std::vector<int16_t>& samples, size_t from, size_t to) {
  Loudness out;
  // Clamping makes the default SIZE_MAX mean the end of the list.
  to = std::min(to, samples.size());
  double squares = 0;
  for (size_t i = from; i < to; ++i) {
    // Widened to int first, because 32768, the magnitude of the lowest sample, doesn't fit in 16
    // bits.
    const int s = std::abs(int(samples[i]));
    if (s >= 32767) ++out.fullScale;
    out.peak = std::max(out.peak, s);
    squares += double(samples[i]) * samples[i];
  }
  if (to > from) {
    // A peak of 16384 is half of full scale, about -6.02 dB. Silence and empty ranges skip the
    // logarithm and keep the -1000 default.
    if (out.peak > 0) out.peakDb = 20 * std::log10(out.peak / 32768.0);
    // 10 times the log of the mean square equals 20 times the log of its root, so no square root
    // is needed.
    if (squares > 0) out.rmsDb = 10 * std::log10(squares / double(to - from) / (32768.0 * 32768.0));
  }
  return out;
}

std::string HeadroomFaults(const Sound& sound, double seconds, double maxPeakDb) {
  std::string out;
  char line[160];
  const size_t frameSize = static_cast<size_t>(std::max(1, sound.channels));
  // Samples are interleaved, so they are divided by the channel count before the rate. The lower
  // bound of 1 prevents division by zero.
  const double length = double(sound.samples.size() / frameSize) / std::max(1, sound.rate);
  if (std::fabs(length - seconds) > 0.05) {
    std::snprintf(line, sizeof line, "%.3f s of sound, expected %.3f s\n", length, seconds);
    out += line;
  }
  const Loudness all = Measure(sound.samples);
  if (all.rmsDb < -50) {
    std::snprintf(line, sizeof line, "RMS %.1f dBFS: next to silent\n", all.rmsDb);
    out += line;
  }
  if (all.fullScale > 0) {
    // One second in interleaved samples: 88200 for stereo at 44100 Hz.
    const size_t second = static_cast<size_t>(std::max(1, sound.rate)) * frameSize;
    size_t worst = 0, worstCount = 0;
    for (size_t from = 0; from < sound.samples.size(); from += second) {
      const size_t n = Measure(sound.samples, from, from + second).fullScale;
      // Seconds are numbered from 0, and the strict comparison keeps the earliest on a tie.
      if (n > worstCount) worst = from / second, worstCount = n;
    }
    std::snprintf(line, sizeof line, "%zu samples at full scale, %zu of them in second %zu\n",
                  all.fullScale, worstCount, worst);
    out += line;
  }
  if (all.peakDb > maxPeakDb) {
    std::snprintf(line, sizeof line, "peak %d (%.2f dBFS), above %.2f dBFS\n", all.peak, all.peakDb,
                  maxPeakDb);
    out += line;
  }
  return out;
}

}  // namespace replay::check
