/*
 * Checks the synthesiser by its results: pitch, note length and fade, wrapping in a sequence, and
 * scaling to PCM. Square waves are used where samples must be non-zero, because they have no zero
 * crossings.
 */
#include "synth.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Synth, NotesAreInTune) {
  EXPECT_FLOAT_EQ(synth::NoteHz(69), 440.0f);
  EXPECT_NEAR(synth::NoteHz(60), 261.63f, 0.01f);
  EXPECT_NEAR(synth::NoteHz(81), 880.0f, 0.01f);
}

TEST(Synth, ToneHasItsLengthAndFadesOut) {
  synth::Envelope env{0.01f, 0.0f, 1.0f, 0.05f};
  synth::Buffer b = synth::Tone(synth::Wave::Square, 440.0f, 0.5f, env);
  ASSERT_EQ(b.size(), static_cast<size_t>(0.5f * synth::kRate));
  EXPECT_EQ(b.front(), 0.0f) << "the attack starts from silence";
  // The last sample is 1 of the release's 2205 samples away from the end, so its level is about
  // 1/2205.
  EXPECT_LT(std::abs(b.back()), 0.01f) << "the release ends in silence";
  float loudest = 0;
  for (float s : b) loudest = std::max(loudest, std::abs(s));
  EXPECT_GT(loudest, 0.5f);
}

TEST(Synth, LoopedSequenceWrapsTheTailToTheStart) {
  // A note that starts 0.1 s before the end of a 1 s loop must sound at the loop's start.
  synth::Envelope env{0.0f, 0.0f, 1.0f, 0.0f};
  synth::Buffer looped = synth::Sequence({{0.9f, 0.3f, 69, 1.0f}}, synth::Wave::Square, env, 1.0f);
  synth::Buffer cut =
      synth::Sequence({{0.9f, 0.3f, 69, 1.0f}}, synth::Wave::Square, env, 1.0f, 0.5f, false);
  ASSERT_EQ(looped.size(), static_cast<size_t>(synth::kRate));
  // The note lasts from 0.9 to 1.2 s, so its tail covers 0 to 0.2 s of the loop and leaves 0.5 s
  // silent.
  EXPECT_NE(looped[synth::kRate / 10], 0.0f);
  EXPECT_EQ(cut[synth::kRate / 10], 0.0f);
  EXPECT_EQ(looped[synth::kRate / 2], 0.0f);
}

TEST(Synth, PcmIsScaledToThePeakAndClamped) {
  const auto pcm = synth::ToPcm16({0.0f, 2.0f, -1.0f}, 0.5f);
  ASSERT_EQ(pcm.size(), 3u);
  EXPECT_EQ(pcm[0], 0);
  // The scale is 0.5 / 2 = 0.25, and 0.5 * 32767 = 16383.5 rounds away from zero.
  EXPECT_EQ(pcm[1], 16384);
  EXPECT_EQ(pcm[2], -8192);
  const auto stereo = synth::ToStereoPcm16({1.0f}, {-1.0f, 0.5f}, 1.0f);
  EXPECT_EQ(stereo, (std::vector<int16_t>{32767, -32767, 0, 16384}));
  EXPECT_EQ(synth::ToPcm16({0.0f, 0.0f}), (std::vector<int16_t>{0, 0})) << "silence stays silent";
}
