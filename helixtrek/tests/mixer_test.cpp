// The engine's mixer: sounds that pile up stay under full scale without being cut off, a lone
// sound plays as it is, fades, sides and the voice limit.
#include "mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace exgine {
namespace {

constexpr int kRate = 1000;  // a frame a millisecond keeps the times readable

// A stereo tone of `frames` frames at `level` of full scale, the same on both sides.
std::vector<int16_t> Tone(size_t frames, double level) {
  std::vector<int16_t> s;
  for (size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<int16_t>(std::lround(level * 32767 * std::sin(f * 0.1428)));
    s.push_back(v);
    s.push_back(v);
  }
  return s;
}

std::vector<int16_t> MixFrames(Mixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

// The longest run of samples of one side within a step of the ceiling: a sum cut off at the
// ceiling shows as runs as long as the waveform stays above it.
size_t LongestFlatTop(const std::vector<int16_t>& s, int ceiling) {
  size_t longest = 0;
  for (size_t side = 0; side < 2; ++side) {
    size_t run = 0;
    for (size_t i = side; i < s.size(); i += 2) {
      run = std::abs(int(s[i])) >= ceiling - 1 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

TEST(Mixer, SoundsThatPileUpStayUnderTheCeiling) {
  const int ceiling = static_cast<int>(std::lround(Mixer::kCeiling * 32767));
  const struct {
    int count;
    double level;
  } cases[] = {{2, 0.8}, {5, 0.8}, {12, 0.8}, {32, 1.0}};
  for (const auto& c : cases) {
    // 44.1 kHz, a tone of 44 frames a cycle: cut off, its tops would be a dozen frames flat.
    Mixer mixer(44100, 2, 32);
    const std::vector<int16_t> tone = Tone(4000, c.level);
    for (int i = 0; i < c.count; ++i) ASSERT_TRUE(mixer.Play(tone.data(), 4000, false, 1, 1, 0));
    const std::vector<int16_t> out = MixFrames(mixer, 4000);
    EXPECT_LE(Peak(out), ceiling) << c.count << " sounds at " << c.level;
    EXPECT_GE(Peak(out), ceiling * 9 / 10) << c.count << " sounds at " << c.level;
    EXPECT_LE(LongestFlatTop(out, ceiling), 3u) << c.count << " sounds at " << c.level;
  }
}

TEST(Mixer, ALoneSoundUnderTheCeilingPlaysAsItIs) {
  Mixer mixer(kRate, 2, 32);
  const std::vector<int16_t> tone = Tone(300, 0.8);
  mixer.Play(tone.data(), 300, false, 1, 1, 0);
  const std::vector<int16_t> out = MixFrames(mixer, 400);
  const size_t late = 2 * mixer.Latency();
  for (size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(out[late + i], tone[i], 1) << "sample " << i;
  EXPECT_EQ(Peak(out, late + tone.size()), 0) << "silence after its end";
  EXPECT_EQ(mixer.Playing(), 0);
}

TEST(Mixer, AfterABurstTheGainComesBack) {
  Mixer mixer(kRate * 10, 2, 32);  // 10 kHz, so that the release takes its 80 ms in frames
  const std::vector<int16_t> loud = Tone(1000, 1.0), quiet = Tone(20000, 0.3);
  mixer.Play(quiet.data(), 20000, false, 1, 1, 0);
  for (int i = 0; i < 4; ++i) mixer.Play(loud.data(), 1000, false, 1, 1, 0);
  const std::vector<int16_t> out = MixFrames(mixer, 20000);
  // Half a second after the burst the quiet sound is back at its own level.
  const size_t late = 2 * mixer.Latency();
  for (size_t i = 2 * 6000; i < 2 * 20000; ++i)
    ASSERT_NEAR(out[i], quiet[i - late], 40) << "sample " << i;
}

TEST(Mixer, FadesSidesAndLoops) {
  Mixer mixer(kRate, 2, 32);
  const std::vector<int16_t> flat(2 * 100, 16000);
  // Fading over 50 ms: half way down at 25 ms, gone at 50 ms although the sound is 100 ms.
  mixer.Play(flat.data(), 100, false, 1, 0, 50);
  std::vector<int16_t> out = MixFrames(mixer, 100);
  const size_t late = mixer.Latency();
  EXPECT_NEAR(out[2 * (late + 25)], 8000, 200);
  EXPECT_EQ(out[2 * (late + 25) + 1], 0) << "right side silent";
  EXPECT_EQ(Peak(out, 2 * (late + 50)), 0);
  EXPECT_EQ(mixer.Playing(), 0);
  // A loop goes round until stopped.
  mixer.Play(flat.data(), 100, true, 1, 1, 50);
  out = MixFrames(mixer, 350);
  EXPECT_EQ(out[2 * 340], 16000) << "a loop never fades";
  mixer.StopAll();
  EXPECT_EQ(Peak(MixFrames(mixer, static_cast<int>(late) + 10), 2 * late), 0);
}

TEST(Mixer, RefusesASoundWhenEveryVoicePlays) {
  Mixer mixer(kRate, 2, 3);
  const std::vector<int16_t> tone = Tone(100, 0.1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(mixer.Play(tone.data(), 100, false, 1, 1, 0));
  EXPECT_FALSE(mixer.Play(tone.data(), 100, false, 1, 1, 0));
  MixFrames(mixer, 100);
  EXPECT_TRUE(mixer.Play(tone.data(), 100, false, 1, 1, 0)) << "free again once they end";
}

}  // namespace
}  // namespace exgine
