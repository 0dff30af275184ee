// The sound library over the mixer, on the silent "dummy" output that plays in real time.
#include "fmod.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "sound_fixtures.h"

namespace {

using namespace sound_fixtures;

// The mode for most streams here. Its loop flag decides how long a stream holds its channel: with
// it the stream starts over at its end, without it the channel comes free.
constexpr unsigned kStreamMode = FSOUND_LOOP_NORMAL | FSOUND_16BITS | FSOUND_MONO | FSOUND_SIGNED;

// For tests that need a real mp3, which is not among the files SetUp writes. The folder is fixed
// at build time through FROSTMITE_GAME_DIR.
std::string GameFile(const std::string& name) {
  return std::string(FROSTMITE_GAME_DIR) + "/" + name;
}

// Starts the sound system with 32 channels for each test and writes a few small files to play.
// Tests may close and restart the system themselves; TearDown closes it whatever state they left
// it in, which is fine because closing twice does no harm.
class FmodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver when audio is opened, so this has to come before FSOUND_Init. The last
    // argument overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The 3 second tone is meant to outlast the checks made while it plays, the 0.15 second one to
    // end during a test. notes.txt can be opened but holds no sound, which separates a format
    // error from a missing file.
    writers::WriteFile(dir_ / "long.wav", ToneWav(3.0));
    writers::WriteFile(dir_ / "short.wav", ToneWav(0.15));
    writers::WriteFile(dir_ / "tiny.mod", TinyModule());
    writers::WriteFile(dir_ / "notes.txt", writers::Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0)) << FSOUND_GetError();
  }
  void TearDown() override { FSOUND_Close(); }

  // Loads the whole file, without looping, into the lowest empty sample slot.
  FSOUND_SAMPLE Load(const std::string& name) {
    return FSOUND_Sample_Load(FSOUND_FREE, (dir_ / name).c_str(), FSOUND_2D, 0, 0);
  }

  // As a member it is destroyed only after TearDown, so it outlives the FSOUND_Close there.
  ScratchFolder dir_{"fmod"};
};

TEST_F(FmodTest, InitRefusesASecondStartAndBadArguments) {
  // SetUp has already started the system, so even good arguments are refused.
  EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_BUSY);
  // Without this close the bad arguments below would meet the busy error instead of the parameter
  // check.
  FSOUND_Close();
  struct Case {
    int rate, channels;
  } cases[] = {{0, 32}, {44100, 0}, {44100, -1}, {44100, 5000}};
  for (const Case& c : cases) {
    EXPECT_FALSE(FSOUND_Init(c.rate, c.channels, 0)) << c.rate << " " << c.channels;
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  }
  // Closed twice is harmless; a new start works.
  FSOUND_Close();
  EXPECT_TRUE(FSOUND_Init(22050, 8, 0));
  // The loop left an invalid-parameter error behind; after a successful start it must be gone.
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_NONE);
}

TEST_F(FmodTest, NoOutputDeviceIsAnInitError) {
  // The driver is chosen at start, so the system has to be closed before another name can take
  // effect.
  FSOUND_Close();
  setenv("SDL_AUDIODRIVER", "no-such-output", 1);
  EXPECT_FALSE(FSOUND_Init(44100, 32, 0));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INIT);
  // A failed start must not block the next one: with a working driver back in place the same call
  // succeeds.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(FSOUND_Init(44100, 32, 0));
}

TEST_F(FmodTest, EveryCallNeedsTheSystemOpen) {
  // Loaded while the system is open, so the handle was a real one and the closed system is what
  // makes the play call below fail.
  const FSOUND_SAMPLE sample = Load("long.wav");
  ASSERT_NE(sample, 0u);
  FSOUND_Close();
  const std::string wav = dir_ / "long.wav";
  // The functions report failure in different ways (false, 0 or a negative channel). Each wrapper
  // turns that into true for success, so one loop can check them all.
  const std::function<bool()> calls[] = {
      [] { return FSOUND_SetSFXMasterVolume(100); },
      [&] { return FSOUND_Sample_Load(FSOUND_FREE, wav.c_str(), FSOUND_2D, 0, 0) != 0; },
      [&] { return FSOUND_PlaySound(FSOUND_FREE, sample) >= 0; },
      [] { return FSOUND_IsPlaying(0); },
      [&] { return FMUSIC_LoadSong((dir_ / "tiny.mod").c_str()) != 0; },
      [&] { return FSOUND_Stream_Open(wav.c_str(), kStreamMode, 0, 0) != 0; },
      [] { return FSOUND_Stream_Play(FSOUND_FREE, 1) >= 0; },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    EXPECT_FALSE(calls[i]()) << "call " << i;
    // Stream_Play is given 1, which was never handed out as a stream, yet the error is still the
    // uninitialized one: the open check comes before the handle check.
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED) << "call " << i;
  }
}

TEST_F(FmodTest, SampleLoadFailures) {
  struct Case {
    std::string file;
    int offset, length, error;
  } cases[] = {
      {dir_ / "missing.wav", 0, 0, FMOD_ERR_FILE_NOTFOUND},
      {dir_ / "nowhere/missing.wav", 0, 0, FMOD_ERR_FILE_NOTFOUND},
      {dir_ / "notes.txt", 0, 0, FMOD_ERR_FILE_FORMAT},
      {dir_ / "long.wav", 1 << 30, 0, FMOD_ERR_FILE_FORMAT},  // nothing left to read
      {dir_ / "long.wav", -1, 0, FMOD_ERR_INVALID_PARAM},
      {dir_ / "long.wav", 0, -5, FMOD_ERR_INVALID_PARAM},
  };
  // The error tells the causes apart: no such file or folder, contents that are no sound, or a
  // negative offset or length. An offset of 1 << 30 is a valid argument but lies past the end of
  // the file, so it counts as a format error.
  for (const Case& c : cases) {
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, c.file.c_str(), FSOUND_2D, c.offset, c.length), 0u)
        << c.file << " @" << c.offset;
    EXPECT_EQ(FSOUND_GetError(), c.error) << c.file << " @" << c.offset;
  }
  EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, nullptr, FSOUND_2D, 0, 0), 0u);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  // A 0 handle, or one of another kind, plays nothing.
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, 0), -1);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  // The same file opens as a stream too, so the refusal below is due to the kind of handle and not
  // to the contents.
  const FSOUND_STREAM stream = FSOUND_Stream_Open((dir_ / "long.wav").c_str(), kStreamMode, 0, 0);
  ASSERT_NE(stream, 0u);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, stream), -1);
}

TEST_F(FmodTest, SampleFromAPartOfAFile) {
  // A sound stored inside a bigger file: junk before and after it.
  writers::Bytes packed(100, 0x5A);
  const writers::Bytes wav = ToneWav(0.2);
  // The layout is 100 junk bytes, the whole WAV, then 50 more junk bytes. The load that succeeds
  // therefore needs offset 100 and the WAV's exact size as its length.
  packed.insert(packed.end(), wav.begin(), wav.end());
  packed.insert(packed.end(), 50, 0x33);
  writers::WriteFile(dir_ / "packed.bin", packed);
  const std::string file = dir_ / "packed.bin";
  // Read from the start the file begins with junk, so it is not recognised; the sound inside is
  // not searched for.
  EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, file.c_str(), FSOUND_2D, 0, 0), 0u);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT);
  const FSOUND_SAMPLE sample =
      FSOUND_Sample_Load(FSOUND_FREE, file.c_str(), FSOUND_2D, 100, static_cast<int>(wav.size()));
  ASSERT_NE(sample, 0u) << FSOUND_GetError();
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), 0);
}

TEST_F(FmodTest, FreeChannelsAreTakenLowestFirstUntilAllAreBusy) {
  const FSOUND_SAMPLE sample = Load("long.wav");
  ASSERT_NE(sample, 0u);
  // The returned number is the channel, so the calls must give 0 to 31 in order. The tone lasts 3
  // seconds so that no channel comes free before the loop is done.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), i);
  for (int c : {0, 15, 31}) EXPECT_TRUE(FSOUND_IsPlaying(c)) << c;
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_CHANNEL_ALLOC);
  // A channel asked for by number is taken even while busy; out of range is refused.
  EXPECT_EQ(FSOUND_PlaySound(7, sample), 7);
  // 32 is one past the last channel, and -2 is a negative number other than FSOUND_FREE.
  for (int c : {-2, 32, 1000}) {
    EXPECT_EQ(FSOUND_PlaySound(c, sample), -1) << c;
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM) << c;
  }
}

TEST_F(FmodTest, AShortSoundGivesItsChannelBack) {
  const FSOUND_SAMPLE shortSound = Load("short.wav"), longSound = Load("long.wav");
  ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, shortSound), 0);
  ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, longSound), 1);
  // The output runs in real time, so the end has to be waited for. The deadline keeps a sound that
  // never ends from hanging the test; the check after the loop then fails instead.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (FSOUND_IsPlaying(0) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(FSOUND_IsPlaying(0));
  EXPECT_TRUE(FSOUND_IsPlaying(1));
  // Channel 1 is still busy, so getting 0 shows that the finished sound's channel is handed out
  // again, lowest first.
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, longSound), 0);
}

TEST_F(FmodTest, ALoopingSampleKeepsPlaying) {
  const std::string file = dir_ / "short.wav";
  // Looping is a property of the loaded sample, given in its mode, so this cannot use Load, which
  // asks for a plain one.
  const FSOUND_SAMPLE looped =
      FSOUND_Sample_Load(FSOUND_FREE, file.c_str(), FSOUND_2D | FSOUND_LOOP_NORMAL, 0, 0);
  ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, looped), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // three times its length
  EXPECT_TRUE(FSOUND_IsPlaying(0));
}

TEST_F(FmodTest, SampleSlots) {
  // Given slots are used as given, a free one is the lowest empty one.
  const std::string a = dir_ / "long.wav", b = dir_ / "short.wav";
  // Slot 3 is taken first so that the two free loads have to find slots 0 and 1 below it.
  const FSOUND_SAMPLE s3 = FSOUND_Sample_Load(3, a.c_str(), FSOUND_2D, 0, 0);
  const FSOUND_SAMPLE s0 = FSOUND_Sample_Load(FSOUND_FREE, a.c_str(), FSOUND_2D, 0, 0);
  const FSOUND_SAMPLE s1 = FSOUND_Sample_Load(FSOUND_FREE, a.c_str(), FSOUND_2D, 0, 0);
  ASSERT_NE(s3, 0u);
  // The low 16 bits of a handle are the slot plus one: slot 0 gives 1 and slot 3 gives 4. That
  // keeps 0 free to mean failure.
  EXPECT_EQ(s0 & 0xFFFF, 1u);
  EXPECT_EQ(s1 & 0xFFFF, 2u);
  EXPECT_EQ(s3 & 0xFFFF, 4u);
  // Reloading a slot gives a new handle; the old one is dead.
  const FSOUND_SAMPLE again = FSOUND_Sample_Load(3, b.c_str(), FSOUND_2D, 0, 0);
  EXPECT_EQ(again & 0xFFFF, 4u);
  // The low bits are equal for the same slot, so the difference must lie in the upper bits. They
  // let a handle kept from before the reload be refused instead of playing the new sound.
  EXPECT_NE(again, s3);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, s3), -1);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, again), 0);
  EXPECT_EQ(FSOUND_Sample_Load(-2, a.c_str(), FSOUND_2D, 0, 0), 0u);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
}

TEST_F(FmodTest, HandlesDieWithTheSystem) {
  const FSOUND_SAMPLE before = Load("long.wav");
  FSOUND_Close();
  ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
  const FSOUND_SAMPLE after = Load("long.wav");  // the same slot again
  ASSERT_NE(after, 0u);
  // Both loads use the first slot, so the part of the handle that tells them apart must not start
  // over when the system is restarted.
  EXPECT_NE(after, before);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, before), -1);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, after), 0);
}

TEST_F(FmodTest, AStreamHoldsItsChannelWhileItPlays) {
  const std::string music = GameFile("data/music/sound517.mp3");
  const FSOUND_STREAM stream = FSOUND_Stream_Open(music.c_str(), kStreamMode, 0, 0);
  ASSERT_NE(stream, 0u) << FSOUND_GetError();
  const FSOUND_SAMPLE sample = Load("long.wav");
  // Takes channel 0 first, so the stream must get channel 1, from the same numbering as the
  // samples.
  ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), 0);
  const int channel = FSOUND_Stream_Play(FSOUND_FREE, stream);
  EXPECT_EQ(channel, 1);
  EXPECT_TRUE(FSOUND_IsPlaying(channel));
  EXPECT_TRUE(Mix_PlayingMusic());
  // Samples get the other 31 channels, never the stream's.
  for (int i = 0; i < 30; ++i) EXPECT_NE(FSOUND_PlaySound(FSOUND_FREE, sample), channel);
  // One sample on 0, the stream on 1 and 30 more samples make 32, so nothing is free.
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
  // Asking by number takes a busy channel from a sample, but not from a stream.
  EXPECT_EQ(FSOUND_PlaySound(channel, sample), -1);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_CHANNEL_ALLOC);
  // One stream at a time.
  const FSOUND_STREAM second = FSOUND_Stream_Open(music.c_str(), kStreamMode, 0, 0);
  ASSERT_NE(second, 0u);
  // Opening a second stream is allowed while the first plays; only starting it is refused.
  EXPECT_LT(FSOUND_Stream_Play(FSOUND_FREE, second), 0);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_PLAY);
  // Closing it stops it and frees the channel.
  EXPECT_TRUE(FSOUND_Stream_Close(stream));
  EXPECT_FALSE(Mix_PlayingMusic());
  // The other 31 channels are still busy, so the only one this can return is the one the stream
  // gave up.
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), channel);
  // The first close ended the handle, so a second one is reported as a bad parameter.
  EXPECT_FALSE(FSOUND_Stream_Close(stream));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
}

TEST_F(FmodTest, StreamOpenFailuresAndAStreamThatEnds) {
  EXPECT_EQ(FSOUND_Stream_Open((dir_ / "missing.mp3").c_str(), kStreamMode, 0, 0), 0u);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_NOTFOUND);
  EXPECT_EQ(FSOUND_Stream_Open((dir_ / "notes.txt").c_str(), kStreamMode, 0, 0), 0u);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT);
  // Not looping: it plays once, then its channel is free again.
  const FSOUND_STREAM once = FSOUND_Stream_Open((dir_ / "short.wav").c_str(), FSOUND_16BITS, 0, 0);
  ASSERT_NE(once, 0u);
  ASSERT_EQ(FSOUND_Stream_Play(FSOUND_FREE, once), 0);
  // Waits with a deadline, as for the short sample above.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (FSOUND_IsPlaying(0) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(FSOUND_IsPlaying(0));
  // The stream was never closed: reaching its end is enough to release the channel.
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, Load("long.wav")), 0);
}

TEST_F(FmodTest, ALoopingStreamOutlastsItsLength) {
  const FSOUND_STREAM looped = FSOUND_Stream_Open((dir_ / "short.wav").c_str(), kStreamMode, 0, 0);
  ASSERT_EQ(FSOUND_Stream_Play(FSOUND_FREE, looped), 0);
  // More than three times the file's length, so a stream that played only once would have ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(FSOUND_IsPlaying(0));
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(FmodTest, ModulesAreSongsAndNothingElseIs) {
  // The mp3 plays as a stream, yet it is refused here just like plain text.
  for (const std::string& file : {GameFile("data/music/sound517.mp3"), dir_ / "notes.txt"}) {
    EXPECT_EQ(FMUSIC_LoadSong(file.c_str()), 0u) << file;
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_FORMAT) << file;
  }
  EXPECT_EQ(FMUSIC_LoadSong((dir_ / "missing.mod").c_str()), 0u);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_FILE_NOTFOUND);

  const FMUSIC_MODULE song = FMUSIC_LoadSong((dir_ / "tiny.mod").c_str());
  ASSERT_NE(song, 0u) << FSOUND_GetError();
  ASSERT_TRUE(FSOUND_SetSFXMasterVolume(200));
  EXPECT_TRUE(FMUSIC_PlaySong(song));
  EXPECT_TRUE(FMUSIC_IsPlaying(song));
  EXPECT_TRUE(FMUSIC_SetMasterVolume(song, 100));
  // 128 * 0.79 is 101.12, times 200/255 is 79.3, times 100/256 is 30.98, which must come out as
  // 31. Cutting off the fraction, or rounding down at each step, would give 30.
  EXPECT_EQ(Mix_VolumeMusic(-1), 31);  // 128 * 0.79 headroom * 200/255 * 100/256
  // A song's volume goes up to 256, unlike the master volume, whose top is 255.
  EXPECT_FALSE(FMUSIC_SetMasterVolume(song, 257));
  // While it plays no stream can start.
  const FSOUND_STREAM stream = FSOUND_Stream_Open((dir_ / "long.wav").c_str(), kStreamMode, 0, 0);
  // Modules and streams share the mixer's single music player, so a playing song blocks a stream
  // as another stream would.
  EXPECT_LT(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
  EXPECT_TRUE(FMUSIC_StopSong(song));
  EXPECT_FALSE(FMUSIC_IsPlaying(song));
  EXPECT_TRUE(FMUSIC_FreeSong(song));
  EXPECT_FALSE(FMUSIC_PlaySong(song));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  // The same handle that was refused above starts now, so a refused start leaves the stream
  // usable.
  EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
}

TEST_F(FmodTest, MasterVolumeScalesSamplesAndStreams) {
  const FSOUND_STREAM stream = FSOUND_Stream_Open((dir_ / "long.wav").c_str(), kStreamMode, 0, 0);
  ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
  // The mixer gets everything 2 dB down (0.79), for headroom; the game's own figures stay.
  EXPECT_EQ(Mix_MasterVolume(-1), 101);  // 128 * 0.79
  // 101.12 * 200/255 is 79.3, hence 79 in the mixer, while the getter returns the 200 that was
  // set. Passing -1 to the mixer's volume calls reads the value without changing it.
  EXPECT_TRUE(FSOUND_SetSFXMasterVolume(200));
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 200);
  EXPECT_EQ(Mix_MasterVolume(-1), 79);  // 128 * 0.79 * 200/255
  EXPECT_EQ(Mix_VolumeMusic(-1), 79);
  for (int bad : {-1, 256}) {
    EXPECT_FALSE(FSOUND_SetSFXMasterVolume(bad));
    EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  }
  // The refused values, one below and one above the range 0 to 255, must leave the earlier setting
  // alone.
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 200);
}

TEST_F(FmodTest, TheSpectrumUnitIsOffUntilSwitchedOn) {
  FSOUND_DSPUNIT* fft = FSOUND_DSP_GetFFTUnit();
  ASSERT_NE(fft, nullptr);
  EXPECT_FALSE(FSOUND_DSP_GetActive(fft));
  EXPECT_TRUE(FSOUND_DSP_SetActive(fft, true));
  EXPECT_TRUE(FSOUND_DSP_GetActive(fft));
  // The pointer taken before the restart is used again after it: the unit itself stays, but its
  // switch goes back to off.
  FSOUND_Close();
  ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
  EXPECT_FALSE(FSOUND_DSP_GetActive(fft));
  EXPECT_FALSE(FSOUND_DSP_SetActive(nullptr, false));
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
}

TEST_F(FmodTest, TheSpectrumShowsWhatIsPlaying) {
  FSOUND_DSPUNIT* fft = FSOUND_DSP_GetFFTUnit();
  EXPECT_EQ(FSOUND_DSP_GetSpectrum(), nullptr);  // off
  // Until the unit is on there is no spectrum to read, only a null pointer.
  ASSERT_TRUE(FSOUND_DSP_SetActive(fft, true));
  ASSERT_EQ(FSOUND_PlaySound(FSOUND_FREE, Load("long.wav")), 0);
  // Sound has to pass through the output before there is anything to analyse; 1024 samples at
  // 44100 Hz take about 23 ms, so 300 ms leaves ample room.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const float* spectrum = FSOUND_DSP_GetSpectrum();
  ASSERT_NE(spectrum, nullptr);
  const int peak = static_cast<int>(std::max_element(spectrum, spectrum + 512) - spectrum);
  // 440 Hz in steps of 44100 / 1024 Hz: bin 10.2. The tone is a quarter of full scale.
  EXPECT_NEAR(peak, 10, 1);
  // The level is in parts of full scale, so about 0.25 is expected, with room for the tone falling
  // between two bins.
  EXPECT_GT(spectrum[peak], 0.15f);
  EXPECT_LT(spectrum[peak], 0.35f);
  // Bin 40 is about 1720 Hz, far above the tone, so anything there would be noise or distortion.
  for (int i = 40; i < 512; ++i) ASSERT_LT(spectrum[i], 0.01f) << "bin " << i;
  FSOUND_Close();
  // Closing takes the spectrum away, so the pointer fetched above is not read again from here on.
  EXPECT_EQ(FSOUND_DSP_GetSpectrum(), nullptr);
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
}

TEST_F(FmodTest, TheTraceShowsStartsAndStops) {
  ScratchFolder out("fmod_trace");
  // Must exist before the first sound is played, or that start would be missing from the lines
  // compared below.
  TraceRecorder trace(out.path().string());
  const std::string longWav = dir_ / "long.wav", shortWav = dir_ / "short.wav";
  const FSOUND_SAMPLE a = Load("long.wav"), b = Load("short.wav");
  FSOUND_PlaySound(FSOUND_FREE, a);
  FSOUND_PlaySound(0, b);                           // cuts the first off
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, 0), -1);  // nothing: not reported
  const FSOUND_STREAM stream = FSOUND_Stream_Open(longWav.c_str(), kStreamMode, 0, 0);
  FSOUND_Stream_Play(FSOUND_FREE, stream);
  FSOUND_Stream_Close(stream);
  const FMUSIC_MODULE song = FMUSIC_LoadSong((dir_ / "tiny.mod").c_str());
  FMUSIC_PlaySong(song);
  FSOUND_Close();  // stops the module
  // Compared whole and in order. Cutting a sound off reports its stop before the start of the one
  // that replaces it, and the module's stop comes from FSOUND_Close. The short sound has no stop
  // line here.
  const std::vector<std::string> expected = {"sound " + longWav,
                                             "sound-stop " + longWav,
                                             "sound " + shortWav,
                                             "music " + longWav,
                                             "music-stop " + longWav,
                                             "music " + (dir_ / "tiny.mod"),
                                             "music-stop " + (dir_ / "tiny.mod")};
  EXPECT_EQ(trace.Lines(), expected);
}

}  // namespace
