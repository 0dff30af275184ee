// The game's sound: start-up, the two switches, the music, what goes into the log and the trace.
#include "sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fmod.h"
#include "gamelog.h"
#include "screens.h"
#include "sound_fixtures.h"

namespace {

using namespace frostmite;
using namespace sound_fixtures;
namespace fs = std::filesystem;

// Base names without folder or extension: SetUp adds "data/sound/" and ".mp3" when it copies them.
// InitSound is expected to fill one SoundSamples slot for each of these six, so a new effect needs
// its file listed here too.
const char* const kEffects[] = {"sound507", "sound508", "sound509",
                                "sound510", "sound512", "sound515"};

// A game folder of its own: the effects and the music copied from the built game, the log in it,
// and the tests running from it as the game does.
class SoundTest : public ::testing::Test {
 protected:
  // InitSound is left to each test, so a test can first change the audio driver, remove an effect
  // file or start a trace.
  void SetUp() override {
    before_ = fs::current_path();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path game = FROSTMITE_GAME_DIR;
    fs::create_directories(dir_.path() / "data/sound");
    fs::create_directories(dir_.path() / "data/music");
    for (const char* e : kEffects)
      fs::copy_file(game / "data/sound" / (std::string(e) + ".mp3"),
                    dir_.path() / "data/sound" / (std::string(e) + ".mp3"));
    fs::copy_file(game / "data/music/sound517.mp3", dir_.path() / "data/music/sound517.mp3");
    // The game opens its files by relative names such as "data\music\sound517.mp3", so the working
    // folder decides which copies it finds.
    fs::current_path(dir_.path());
    savedLogName_ = LogFileName;
    LogFileName = dir_ / "Log.txt";
    OpenLog();
    // The switches are globals that outlive a test, and several tests leave one off, so both are
    // set again here.
    MusicEnabled = SoundEnabled = true;
  }
  // ShutdownSound also runs after tests that have already shut down or whose InitSound failed, so
  // it has to bear a second call. The old working folder comes back before dir_ is destroyed and
  // its folder removed.
  void TearDown() override {
    ShutdownSound();
    CloseLog();
    LogFileName = savedLogName_;
    fs::current_path(before_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // The log's lines after the opening one, each checked for its stamp and returned without it.
  std::vector<std::string> LogAfterOpening() {
    // Closing and reopening starts a fresh log, so each call returns just what was written since
    // the call before it.
    CloseLog();
    std::vector<std::string> lines = Lines(ReadText(dir_ / "Log.txt"), "\r\n");
    OpenLog();
    EXPECT_GE(lines.size(), 2u);
    std::vector<std::string> out;
    // The first and last lines are skipped, so a log of two lines gives an empty list. Writing i +
    // 1 < size() avoids the wrap-around that size() - 1 would have on an empty list.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      // The first ": " ends the stamp; a later one belongs to the message, as in "ERROR: Unable to
      // Init Sound Engine!".
      const size_t colon = lines[i].find(": ");
      EXPECT_EQ(lines[i].rfind(LogDate() + " ", 0), 0u) << "not stamped: " << lines[i];
      out.push_back(colon == std::string::npos ? lines[i] : lines[i].substr(colon + 2));
    }
    return out;
  }

  // Music on a channel counts as well as effects, so tests that start both must add one for the
  // music.
  int SoundingChannels() {
    int n = 0;
    for (int c = 0; c < 32; ++c) n += FSOUND_IsPlaying(c) ? 1 : 0;
    return n;
  }

  // ScratchFolder builds its path from the tag and the process id and empties it first. Traces
  // therefore use the tag "sound_trace"; a second "sound" would wipe the game folder in use.
  ScratchFolder dir_{"sound"};
  fs::path before_;
  std::string savedLogName_;
};

TEST_F(SoundTest, StartLoadsTheSixEffectsQuietly) {
  ASSERT_TRUE(InitSound());
  for (int i = 0; i < kSoundEffectCount; ++i) EXPECT_NE(SoundSamples[i], 0u) << i;
  // Slots 6 and 7 lie past the six effects and keep 0, the handle that stands for no sample.
  EXPECT_EQ(SoundSamples[6], 0u);
  EXPECT_EQ(SoundSamples[7], 0u);
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 200);
  EXPECT_TRUE(MusicEnabled);
  EXPECT_TRUE(SoundEnabled);
  EXPECT_EQ(LogAfterOpening(), std::vector<std::string>{});
}

TEST_F(SoundTest, WithoutADeviceTheFailureIsLoggedAndBothSwitchesGoOff) {
  // This has to come before InitSound, since SDL reads the variable when its audio starts; an
  // unknown driver name makes that fail.
  setenv("SDL_AUDIODRIVER", "no-such-output", 1);
  EXPECT_FALSE(InitSound());
  EXPECT_FALSE(MusicEnabled);
  EXPECT_FALSE(SoundEnabled);
  const std::vector<std::string> expected = {"ERROR: Unable to Init Sound Engine!",
                                             "Error initializing output device"};
  EXPECT_EQ(LogAfterOpening(), expected);
  // Nothing plays afterwards: the switches keep every effect and the music away.
  PlaySoundEffect(kSoundPoint1);
  StartMusic("sound517.mp3");
  EXPECT_EQ(MusicStream, 0u);
  // Switched back on in the settings, an effect finds no sound system: nothing happens.
  SoundEnabled = true;
  PlaySoundEffect(kSoundPoint1);
  // The error code shows that the call got past the switch and reached the sound library.
  EXPECT_EQ(FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
  EXPECT_EQ(LogAfterOpening(), std::vector<std::string>{});
}

TEST_F(SoundTest, AMissingEffectFileLeavesAnEmptyHandle) {
  fs::remove(dir_.path() / "data/sound/sound510.mp3");
  ScratchFolder out("sound_trace");
  // The trace starts before InitSound because the missing file is reported while the effects load.
  // Being declared after `out`, the recorder is destroyed first, while its folder still exists.
  TraceRecorder trace(out.path().string());
  ASSERT_TRUE(InitSound());
  EXPECT_EQ(SoundSamples[kSoundSuperPoint], 0u);
  EXPECT_NE(SoundSamples[kSoundLevelWon], 0u);
  PlaySoundEffect(kSoundSuperPoint);  // silent, harmless
  EXPECT_EQ(SoundingChannels(), 0);
  // A missing file is traced with the backslashes it was asked for by, a played one with forward
  // slashes. The single line also shows that playing the empty handle traces nothing.
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"missing-file data\\sound\\sound510.mp3"});
}

TEST_F(SoundTest, TheSoundSwitchIsAskedAtEveryEffect) {
  ScratchFolder out("sound_trace");
  TraceRecorder trace(out.path().string());
  ASSERT_TRUE(InitSound());
  // The samples are already loaded by now, so the switch alone keeps them silent, and turning it
  // on needs no new InitSound.
  SoundEnabled = false;
  for (int i = 0; i < kSoundEffectCount; ++i) PlaySoundEffect(i);
  EXPECT_EQ(SoundingChannels(), 0);
  EXPECT_TRUE(trace.Lines().empty());
  // Switched on in the settings: the next point is heard.
  SoundEnabled = true;
  PlaySoundEffect(kSoundPoint2);
  EXPECT_EQ(SoundingChannels(), 1);
  EXPECT_EQ(trace.Lines(), std::vector<std::string>{"sound data/sound/sound508.mp3"});
}

TEST_F(SoundTest, EffectsOverlapOnChannelsOfTheirOwn) {
  ASSERT_TRUE(InitSound());
  StartMusic("sound517.mp3");
  for (int i = 0; i < kSoundEffectCount; ++i) PlaySoundEffect(i);
  PlaySoundEffect(kSoundPoint1);  // the same one again, over itself
  // One music channel, six effects and the repeated chime make 8: a repeat takes a new channel
  // instead of restarting the old one.
  EXPECT_EQ(SoundingChannels(), 1 + kSoundEffectCount + 1);
  // Indices outside the table are ignored.
  for (int bad : {-1, 8, 100}) PlaySoundEffect(bad);
  EXPECT_EQ(SoundingChannels(), 1 + kSoundEffectCount + 1);
}

TEST_F(SoundTest, MusicLoopsOnAStreamFromStartToShutdown) {
  ScratchFolder out("sound_trace");
  TraceRecorder trace(out.path().string());
  ASSERT_TRUE(InitSound());
  StartMusic("sound517.mp3");
  EXPECT_EQ(MusicSong, 0u);  // an MP3 is no music module
  ASSERT_NE(MusicStream, 0u);
  ASSERT_GE(MusicChannel, 0);
  EXPECT_TRUE(FSOUND_IsPlaying(MusicChannel));
  // Switching the music off later does not stop it.
  MusicEnabled = false;
  PlaySoundEffect(kSoundLifeLost);
  EXPECT_TRUE(FSOUND_IsPlaying(MusicChannel));
  // Shutting down here rather than in TearDown lets the trace catch the "music-stop" line and the
  // cleared handles be checked.
  ShutdownSound();
  EXPECT_EQ(MusicStream, 0u);
  EXPECT_EQ(MusicChannel, -1);
  for (std::uint32_t handle : SoundSamples) EXPECT_EQ(handle, 0u);
  EXPECT_FALSE(FSOUND_DSP_GetActive(FSOUND_DSP_GetFFTUnit()));
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, 1), -1);  // the system is closed
  const std::vector<std::string> expected = {"music data/music/sound517.mp3",
                                             "sound data/sound/sound515.mp3",
                                             "music-stop data/music/sound517.mp3"};
  EXPECT_EQ(trace.Lines(), expected);
  EXPECT_EQ(LogAfterOpening(), std::vector<std::string>{});
}

TEST_F(SoundTest, MusicSwitchedOffAtStartStaysOffForTheRun) {
  ASSERT_TRUE(InitSound());
  // StartMusic reads the switch only at the moment it is called, so the later change has no
  // effect.
  MusicEnabled = false;
  StartMusic("sound517.mp3");
  MusicEnabled = true;  // switched on in the settings: nothing starts it
  EXPECT_EQ(MusicStream, 0u);
  EXPECT_EQ(SoundingChannels(), 0);
  EXPECT_EQ(LogAfterOpening(), std::vector<std::string>{});
}

TEST_F(SoundTest, MissingMusicIsLoggedEvenWithTheMusicOff) {
  ASSERT_TRUE(InitSound());
  fs::remove(dir_.path() / "data/music/sound517.mp3");
  ScratchFolder out("sound_trace");
  TraceRecorder trace(out.path().string());
  // The same result in both passes shows that the file is looked for before the switch is asked.
  for (bool on : {false, true}) {
    MusicEnabled = on;
    StartMusic("sound517.mp3");
    EXPECT_EQ(MusicStream, 0u);
    EXPECT_EQ(LogAfterOpening(),
              std::vector<std::string>{"ERROR: Sound Engine[File \"data\\music\\sound517.mp3\"] "
                                       "not found!"})
        << "music " << on;  // each look at the log starts a fresh one
  }
  const std::string missing = "missing-file data\\music\\sound517.mp3";
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{missing, missing}));
}

TEST_F(SoundTest, MusicFolderLetterCaseDoesNotMatter) {
  // Where file names are case-sensitive, "data\music" no longer matches exactly, and the folder is
  // found only by ignoring case.
  fs::rename(dir_.path() / "data/music", dir_.path() / "data/Music");
  ASSERT_TRUE(InitSound());
  StartMusic("sound517.mp3");
  EXPECT_NE(MusicStream, 0u);
  EXPECT_EQ(LogAfterOpening(), std::vector<std::string>{});
}

TEST_F(SoundTest, MusicTheMixerCannotDecodeIsLogged) {
  // The file exists, so "not found" does not apply. The library's own error text is logged first,
  // then the line naming the file.
  writers::WriteFile(dir_ / "data/music/broken.mp3", writers::Bytes{'n', 'o', 't', '\n'});
  ASSERT_TRUE(InitSound());
  StartMusic("broken.mp3");
  EXPECT_EQ(MusicStream, 0u);
  EXPECT_EQ(SoundingChannels(), 0);
  EXPECT_EQ(LogAfterOpening(),
            (std::vector<std::string>{
                "Unknown file format",
                "ERROR: Sound Engine[File \"data\\music\\broken.mp3\"] cannot be played"}));
}

TEST_F(SoundTest, AMusicModulePlaysAsASong) {
  writers::WriteFile(dir_ / "data/music/tiny.mod", TinyModule());
  ASSERT_TRUE(InitSound());
  StartMusic("tiny.mod");
  ASSERT_NE(MusicSong, 0u);
  EXPECT_EQ(MusicStream, 0u);
  EXPECT_TRUE(FMUSIC_IsPlaying(MusicSong));
  // ShutdownSound sets MusicSong to 0, so the handle is kept to ask about the song itself
  // afterwards.
  const FMUSIC_MODULE song = MusicSong;
  ShutdownSound();
  EXPECT_EQ(MusicSong, 0u);
  EXPECT_FALSE(FMUSIC_IsPlaying(song));
}

TEST_F(SoundTest, StartingTheStreamAgainReplacesTheFirst) {
  ASSERT_TRUE(InitSound());
  // StartMusicStream takes the whole relative path, where StartMusic takes the bare file name.
  StartMusicStream("data\\music\\sound517.mp3");
  const std::uint32_t first = MusicStream;
  StartMusicStream("data\\music\\sound517.mp3");
  EXPECT_NE(MusicStream, first);
  EXPECT_GE(MusicChannel, 0);
  EXPECT_TRUE(FSOUND_IsPlaying(MusicChannel));
  // A failed close proves that the second start had released the first stream; otherwise both
  // would stay open.
  EXPECT_FALSE(FSOUND_Stream_Close(first));  // already closed
  EXPECT_EQ(LogAfterOpening(), std::vector<std::string>{});
}

TEST(FmodErrorTextTest, KnownCodesAndTheRest) {
  EXPECT_EQ(FmodErrorText(0), "No errors");
  EXPECT_EQ(FmodErrorText(1),
            "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first");
  EXPECT_EQ(FmodErrorText(16), "Failed to allocate a new channel");
  EXPECT_EQ(FmodErrorText(18), "Required Mediaplayer codec is not installed");
  // 19 is the first code past the last known one, 18, and -1 checks the lower end.
  for (int other : {-1, 19, 1000}) EXPECT_EQ(FmodErrorText(other), "Unknown error") << other;
}

}  // namespace
