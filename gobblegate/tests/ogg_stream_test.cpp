// Music decoded a piece at a time must be the music decoded whole, piece sizes and going back to
// the start notwithstanding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ogg_vorbis.h"
#include "zgl_ogg.h"

namespace zgl {
namespace {

std::vector<uint8_t> Track() {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(std::string(GG_GAME_DIR) + "/Data/Music/lab_velocity.ogg", bytes));
  return bytes;
}

std::vector<int16_t> ReadAll(OggStream& stream, size_t piece) {
  std::vector<int16_t> all, buffer(piece);
  while (const size_t n = stream.Read(buffer.data(), piece)) {
    EXPECT_EQ(n % size_t(stream.Channels()), 0u) << "a piece ends inside a frame";
    all.insert(all.end(), buffer.begin(), buffer.begin() + n);
  }
  return all;
}

TEST(OggStream, PiecesOfAnySizeMakeTheWholeTrack) {
  const std::vector<uint8_t> bytes = Track();
  const auto whole = DecodeOgg(bytes.data(), bytes.size());
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->channels, 2);
  ASSERT_GT(whole->samples.size(), 44100u * 2);
  // One frame, an odd count (rounded down to whole frames), and more than a page holds.
  for (const size_t piece : {size_t(2), size_t(999), size_t(1) << 16}) {
    OggStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), bytes.size()));
    EXPECT_EQ(stream.SampleRate(), whole->sampleRate);
    EXPECT_EQ(ReadAll(stream, piece), whole->samples) << "pieces of " << piece;
  }
}

TEST(OggStream, RewindStartsAgainFromTheFirstSample) {
  const std::vector<uint8_t> bytes = Track();
  OggStream stream;
  ASSERT_TRUE(stream.Open(bytes.data(), bytes.size()));
  const std::vector<int16_t> first = ReadAll(stream, 8192);
  // From the end, as a looping track goes round, and from the middle, as a track played again.
  ASSERT_TRUE(stream.Rewind());
  EXPECT_EQ(ReadAll(stream, 8192), first);
  ASSERT_TRUE(stream.Rewind());
  std::vector<int16_t> some(first.size() / 4 * 2);  // half of it, in whole frames
  ASSERT_EQ(stream.Read(some.data(), some.size()), some.size());
  ASSERT_TRUE(stream.Rewind());
  EXPECT_EQ(ReadAll(stream, 4096), first);
}

// A short tone in `channels` channels, encoded as any Ogg Vorbis file would be.
std::vector<uint8_t> Tone(int channels) {
  const int frames = 2205;
  std::vector<std::vector<float>> pcm(channels, std::vector<float>(frames));
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i) pcm[c][i] = 0.3f * std::sin(float(i) * 0.125f * float(c + 1));
  return gobblegate_tools::EncodeOggVorbis(pcm, 22050, 0.1f, 1, "");
}

// A real Ogg Vorbis file of more channels than the engine plays is said to be that, not damage.
TEST(OggStream, TheReasonAStreamIsRefusedIsNamed) {
  const struct {
    int channels;
    bool opens;
    const char* error;
  } cases[] = {
      {1, true, ""},
      {2, true, ""},
      {6, false, "Ogg Vorbis of 6 channels; the engine plays one or two channels"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = Tone(c.channels);
    OggStream stream;
    EXPECT_EQ(stream.Open(bytes.data(), bytes.size()), c.opens) << c.channels;
    EXPECT_STREQ(stream.Error(), c.error) << c.channels;
  }
  OggStream text;
  const std::string words = "not a sound at all";
  EXPECT_FALSE(text.Open(reinterpret_cast<const uint8_t*>(words.data()), words.size()));
  EXPECT_STREQ(text.Error(), "not Ogg Vorbis");
}

TEST(OggStream, WhatIsNotOggVorbisDoesNotOpen) {
  const std::vector<uint8_t> track = Track();
  const std::string text = "OggS but nothing after it";
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"the first page alone", std::vector<uint8_t>(track.begin(), track.begin() + 58)},
  };
  for (const auto& c : cases) {
    OggStream stream;
    EXPECT_FALSE(stream.Open(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_FALSE(stream.IsOpen()) << c.what;
    int16_t pcm[64];
    EXPECT_EQ(stream.Read(pcm, 64), 0u) << c.what;
    EXPECT_FALSE(stream.Rewind()) << c.what;
    EXPECT_FALSE(DecodeOgg(c.bytes.data(), c.bytes.size())) << c.what;
  }
}

}  // namespace
}  // namespace zgl
