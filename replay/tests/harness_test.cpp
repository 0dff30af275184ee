/*
 * Drives the harness without a game: the tests feed it short scripts, step the clock by hand and
 * read back the files it writes. The fixture gives each of its tests a temporary directory and
 * resets the process-wide harness afterwards. Most tests call Start() directly, while those about
 * the environment go through Init() and must unset their variables, which later tests would see.
 * Cases that end the process run in a child through EXPECT_EXIT. Two tests need no fixture, as
 * they check the helpers in replay::check on data built in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "check.h"
#include "replay.h"

namespace fs = std::filesystem;

class Harness : public testing::Test {
 protected:
  // The test's name is part of the path, so tests do not share files. The directory is only
  // removed here, not created: Start() makes it, and a test that writes a script there first must
  // create it itself.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("replay-harness-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    setenv("REPLAY_CHECK_DIR", dir.c_str(), 1);
  }
  // Reset() comes first, to close the trace and sound files before their directory goes. It also
  // leaves the harness inactive, so the exit handler writes nothing for it.
  void TearDown() override {
    replay::Reset();
    fs::remove_all(dir);
  }
  // Goes through the real parser, so a mistake in a test's script shows up as a ScriptError.
  void Start(const char* script, uint32_t frameMs = 16) {
    replay::Start(replay::ParseScript(script, "test"), dir.string(), frameMs);
  }
  fs::path dir;
};

TEST_F(Harness, HandsOutInputWhenItsTimeComesAndAdvancesByFrames) {
  Start("0 key down Left\n20 key up Left\n20 mouse move 5 6\n40 mouse down left\n100 quit\n", 20);
  EXPECT_TRUE(replay::Active());
  // Events at 0 are due before the first AdvanceClock().
  auto due = replay::TakeDueInput();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].key, "Left");
  EXPECT_TRUE(replay::TakeDueInput().empty()) << "an event is handed out once";
  replay::AdvanceClock();
  EXPECT_EQ(replay::Now(), 20u);
  due = replay::TakeDueInput();
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].kind, replay::EventKind::KeyUp);
  EXPECT_EQ(due[1].kind, replay::EventKind::MouseMove);
  replay::AdvanceClock();
  replay::AdvanceClock();  // a late frame still gets what came due meanwhile
  // The clock is at 60, so the event at 40 is due. The quit at 100 would not be returned here in
  // any case, as it is not input.
  due = replay::TakeDueInput();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].kind, replay::EventKind::MouseDown);
}

TEST_F(Harness, QuitsAtQuitEventOrWhenTheScriptRunsOut) {
  Start("50 quit\n");
  replay::FinishFrame(nullptr);
  EXPECT_FALSE(replay::QuitRequested());
  // With 16 ms steps the clock passes 48, just short of the quit, and then 64, the first frame at
  // or after 50.
  for (int i = 0; i < 3; ++i) replay::AdvanceClock();  // 48 ms
  replay::FinishFrame(nullptr);
  EXPECT_FALSE(replay::QuitRequested());
  replay::AdvanceClock();
  replay::FinishFrame(nullptr);
  EXPECT_TRUE(replay::QuitRequested());

  // A second Start() sets the clock and the quit flag back. TakeDueInput() is not called, so this
  // also shows that the script runs out whether or not its input was fetched.
  Start("10 key down A\n30 key up A\n");
  replay::AdvanceClock();
  replay::FinishFrame(nullptr);
  EXPECT_FALSE(replay::QuitRequested());
  replay::AdvanceClock();
  replay::FinishFrame(nullptr);
  EXPECT_TRUE(replay::QuitRequested()) << "the script has run out";
}

TEST_F(Harness, WritesDueCapturesAndStateDumpsAfterTheFrame) {
  Start("0 capture first\n16 state s\n16 capture second\n500 quit\n");
  int grabs = 0;
  auto grab = [&] {
    ++grabs;
    replay::Image img;
    img.width = 3, img.height = 2;
    img.rgba.assign(3 * 2 * 4, 0);
    // Pixel (1, 1) of a 3 wide image is number 1 * 3 + 1 = 4, and a pixel takes 4 bytes.
    img.rgba[4 * 4 + 0] = 200;  // (1, 1) red
    img.rgba[4 * 4 + 3] = 255;
    return img;
  };
  int hookCalls = 0;
  // Set after Start(), which would have dropped it. The four fields go through different overloads
  // of Add().
  replay::SetStateHook([&](replay::StateDump& d) {
    ++hookCalls;
    d.Add("score", 120);
    d.Add("x", 1.5f);
    // Needs the const char* overload: without it the pointer would convert to bool and the dump
    // would say 1.
    d.Add("state", "gsPlay");
    d.Add("moving", true);
  });
  // At time 0 only the first capture is due. The frame at 16 then brings both the state dump and
  // the second capture.
  replay::FinishFrame(grab);
  EXPECT_EQ(grabs, 1);
  EXPECT_EQ(hookCalls, 0);
  replay::AdvanceClock();
  replay::FinishFrame(grab);
  EXPECT_EQ(grabs, 2);
  EXPECT_EQ(hookCalls, 1);

  auto img = replay::check::LoadCapture("second");
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(replay::check::PixelAt(img, 1, 1).r, 200);
  // The untouched pixel is fully transparent, so alpha must survive the way through the PNG.
  EXPECT_EQ(replay::check::PixelAt(img, 0, 0).a, 0);
  auto state = replay::check::LoadState("s");
  EXPECT_EQ(state["time_ms"], "16");
  EXPECT_EQ(state["score"], "120");
  EXPECT_EQ(state["x"], "1.5");
  EXPECT_EQ(state["state"], "gsPlay");
  EXPECT_EQ(state["moving"], "1");
}

TEST_F(Harness, TraceLinesCarryTheVirtualTime) {
  Start("1000 quit\n", 25);
  replay::Trace("sound", "data/sound/p1.mp3");
  replay::AdvanceClock();
  replay::Trace("messagebox", "Error: Could not create window");
  // Read while the harness still has the file open, which works because Trace() flushes every
  // line.
  auto lines = replay::check::LoadTrace();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "0 sound data/sound/p1.mp3");
  EXPECT_EQ(lines[1], "25 messagebox Error: Could not create window");
  const auto entries = replay::check::LoadTraceEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].ms, 25);
  EXPECT_EQ(entries[1].kind, "messagebox");
  // Only the first two spaces split a line; the detail keeps its own.
  EXPECT_EQ(entries[1].detail, "Error: Could not create window");
  EXPECT_EQ(replay::check::TraceLinesWith("messagebox"), std::vector<std::string>{lines[1]});
  EXPECT_FALSE(replay::check::TraceHas("music"));
}

TEST(Check, MismatchesNamesEveryWrongOrMissingField) {
  const replay::check::State state = {{"lives", "3"}, {"score", "120"}};
  // A full match gives an empty report. Below, the right score is left out and the lines follow
  // the order of the expectation: lives before level, which sorting by name would reverse.
  EXPECT_EQ(replay::check::Mismatches(state, {{"lives", "3"}, {"score", "120"}}), "");
  EXPECT_EQ(replay::check::Mismatches(state, {{"lives", "2"}, {"score", "120"}, {"level", "1"}}),
            "lives: got 3, expected 2\nlevel: missing, expected 1\n");
}

// Start() does not read REPLAY_SEED or REPLAY_START_LEVEL, only Init() does, so both calls give
// back their fallback, even a negative one.
TEST_F(Harness, SeedComesFromTheEnvironmentOnlyWhenGiven) {
  Start("0 quit\n");
  EXPECT_EQ(replay::Seed(77), 77u);
  EXPECT_EQ(replay::StartLevel(-1), -1);
}

TEST_F(Harness, InactiveWithoutScript) {
  // The shell that runs the tests might have it set.
  unsetenv("REPLAY_SCRIPT");
  EXPECT_FALSE(replay::Init());
  EXPECT_FALSE(replay::Active());
  EXPECT_FALSE(replay::QuitRequested());
  replay::Trace("sound", "x");  // must not write anywhere
  EXPECT_FALSE(fs::exists(dir / "trace.txt"));
}

TEST_F(Harness, InitReadsTheEnvironment) {
  // The script is written before Init() runs, so the directory must exist by now. The "out"
  // directory below is left for the harness to create.
  fs::create_directories(dir);
  const fs::path script = dir / "s.txt";
  std::ofstream(script) << "40 quit\n";
  setenv("REPLAY_SCRIPT", script.c_str(), 1);
  setenv("REPLAY_OUT", (dir / "out").c_str(), 1);
  setenv("REPLAY_SEED", "1234", 1);
  // One step of 40 ms reaches the quit at 40, so a single frame ends the run.
  setenv("REPLAY_FRAME_MS", "40", 1);
  setenv("REPLAY_START_LEVEL", "4", 1);
  setenv("REPLAY_PROGRESS", (dir / "progress.txt").c_str(), 1);
  EXPECT_TRUE(replay::Init());
  EXPECT_EQ(replay::FrameMs(), 40u);
  EXPECT_EQ(replay::Seed(5), 1234u);
  EXPECT_EQ(replay::StartLevel(0), 4);
  replay::AdvanceClock();
  replay::FinishFrame(nullptr);
  EXPECT_TRUE(replay::QuitRequested());
  EXPECT_TRUE(fs::exists(dir / "out" / "trace.txt"));
  // The first frame reports at once; a watcher needs no more than a second to see the next.
  std::ifstream progress(dir / "progress.txt");
  std::string frames, time;
  std::getline(progress, frames);
  std::getline(progress, time);
  EXPECT_EQ(frames, "frames = 1");
  EXPECT_EQ(time, "time_ms = 40");
  // Only EXPECT checks stand above, so a failed one still reaches this cleanup.
  for (const char* name : {"REPLAY_SCRIPT", "REPLAY_OUT", "REPLAY_SEED", "REPLAY_FRAME_MS",
                           "REPLAY_START_LEVEL", "REPLAY_PROGRESS"})
    unsetenv(name);
}

TEST_F(Harness, BadScriptEndsTheProgramNamingFileAndLine) {
  fs::create_directories(dir);
  const fs::path script = dir / "bad.txt";
  std::ofstream(script) << "0 key down A\n10 mouse move 1\n";
  setenv("REPLAY_SCRIPT", script.c_str(), 1);
  // Init() calls exit(2), so it runs in a child process, and the last argument is a pattern
  // matched against its standard error.
  EXPECT_EXIT(replay::Init(), testing::ExitedWithCode(2), "bad.txt:2: expected");
  unsetenv("REPLAY_SCRIPT");
}

// The child's exit status tells when the file appeared: 1 means frames.txt was not there just
// before std::exit(), 3 that it was written too early. At 20 ms the quit at 10000 is far off, so
// only the exit handler can write it.
TEST_F(Harness, WritesFrameStatisticsWhenTheProgramExitsBeforeTheScriptEnds) {
  // A game that stops by itself (a message box about a damaged file) leaves its figures too.
  EXPECT_EXIT(
      {
        Start("10000 quit\n", 20);
        replay::FinishFrame(nullptr);
        replay::AdvanceClock();
        replay::FinishFrame(nullptr);
        std::exit(fs::exists(dir / "frames.txt") ? 3 : 1);
      },
      testing::ExitedWithCode(1), "");
  // The child wrote to the same directory, so its file can be read here after it has ended.
  std::ifstream f(dir / "frames.txt");
  std::string first;
  std::getline(f, first);
  EXPECT_EQ(first, "frames = 2");
}

TEST_F(Harness, WritesFrameStatisticsOnceWhenTheRunEnds) {
  Start("40 quit\n", 20);
  // The frames finish at 0, 20 and 40 ms, so the third one meets the quit. The check ahead of each
  // call shows that no file exists until then.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(fs::exists(dir / "frames.txt")) << "frame " << i;
    replay::FinishFrame(nullptr);
    replay::AdvanceClock();
  }
  ASSERT_TRUE(replay::QuitRequested());
  std::map<std::string, std::string> stats;
  {
    std::ifstream f(dir / "frames.txt");
    // Splits "name = value" at the separator, which is three characters long.
    for (std::string line; std::getline(f, line);)
      stats[line.substr(0, line.find(" = "))] = line.substr(line.find(" = ") + 3);
  }
  EXPECT_EQ(stats["frames"], "3");
  EXPECT_GE(std::stod(stats["mean_frame_ms"]), 0.0);
  EXPECT_GT(std::stol(stats["peak_rss_kb"]), 0);
  // Each frame after the first, numbered, with its time.
  std::ifstream each(dir / "frame_ms.txt");
  std::vector<int> numbers;
  int n = 0;
  for (double ms = 0; each >> n >> ms;) {
    numbers.push_back(n);
    EXPECT_GE(ms, 0.0);
  }
  // Three frames have two intervals between them; the time to the first frame is in frames.txt
  // instead.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
}

TEST_F(Harness, MixesSoundFrameByFrameOnTheVirtualClock) {
  // At the rate of 1000 used below, one sound frame is one millisecond, so positions in the file
  // read as times.
  Start("1000 quit\n", 20);
  replay::AdvanceClock();  // 20 ms before the engine hands over its mixer: silence
  int next = 1;
  std::vector<int> asked;
  // Counts up across calls, with the right channel negated, so a lost, repeated or swapped sample
  // would show. `next` is held by reference and goes on when the mixer is handed over again.
  replay::SoundMixer ramp = [&](int16_t* out, int frames) {
    asked.push_back(frames);
    for (int f = 0; f < frames; ++f, ++next) {
      out[2 * f] = static_cast<int16_t>(next);
      out[2 * f + 1] = static_cast<int16_t>(-next);
    }
  };
  replay::CaptureSound(1000, 2, ramp);
  for (int i = 0; i < 3; ++i) replay::AdvanceClock();  // 80 ms
  EXPECT_EQ(asked, (std::vector<int>{20, 20, 20})) << "a frame's share at a time";
  replay::ReleaseSound();
  replay::AdvanceClock();  // 100 ms: the device closed, silence goes on
  replay::CaptureSound(1000, 2, ramp);
  replay::AdvanceClock();  // 120 ms, the same mixer again in the same file

  // The file is still open, but its header is brought up to date by every AdvanceClock().
  const replay::check::Sound sound = replay::check::LoadSound();
  EXPECT_EQ(sound.rate, 1000);
  EXPECT_EQ(sound.channels, 2);
  // 120 ms are 120 frames of two samples.
  ASSERT_EQ(sound.samples.size(), 240u);
  std::vector<int> left;
  for (size_t i = 0; i < sound.samples.size(); i += 2) {
    left.push_back(sound.samples[i]);
    EXPECT_EQ(sound.samples[i + 1], -sound.samples[i]);
  }
  // Frames 0 to 19 are silent, 20 to 79 hold 1 to 60, 80 to 99 are silent again while the mixer is
  // released, and 100 to 119 continue with 61 to 80.
  std::vector<int> expected(120, 0);
  for (int f = 20; f < 80; ++f) expected[f] = f - 19;
  for (int f = 100; f < 120; ++f) expected[f] = f - 39;
  EXPECT_EQ(left, expected);
}

TEST_F(Harness, SoundKeepsToTheClockAtAnyRate) {
  // 44100 frames a second are 705.6 a 16 ms frame: the file never drifts from the clock.
  Start("1000 quit\n", 16);
  replay::CaptureSound(
      44100, 1, [](int16_t* out, int frames) { std::fill(out, out + frames, int16_t{100}); });
  for (int i = 0; i < 5; ++i) replay::AdvanceClock();
  // 80 * 44100 / 1000 is exactly 3528. Rounding every frame down to 705 would give only 3525.
  EXPECT_EQ(replay::check::LoadSound().samples.size(), 3528u);  // 80 ms
}

TEST(SoundChecks, HeadroomFaultsNameWhatIsWrong) {
  auto sine = [](double seconds, double amplitude) {
    replay::check::Sound s;
    s.rate = 1000;
    s.channels = 2;
    for (int i = 0; i < seconds * 1000; ++i) {
      // Amplitudes above 1 are cut flat, as clipped sound is. The upper limit is a step below 1,
      // because 1.0 * 32768 does not fit in 16 bits.
      const double v = std::clamp(amplitude * std::sin(i * 0.3), -1.0, 32767.0 / 32768);
      s.samples.push_back(static_cast<int16_t>(std::lround(v * 32768)));
      s.samples.push_back(static_cast<int16_t>(std::lround(v * 32768)));
    }
    return s;
  };
  // The limit is -1 dBFS, about 0.891 of full scale: 0.5 lies near -6 dB and passes, 0.95 near
  // -0.45 dB and does not. An amplitude of 2 is clipped, and 1.5 s falls short of the 2 s asked
  // for.
  const struct {
    replay::check::Sound sound;
    const char* fault;  // a part of the report, or "" for none
  } cases[] = {
      {sine(2, 0.5), ""},
      {sine(2, 2.0), "at full scale, "},
      {sine(2, 0.95), "above -1.00 dBFS"},
      {sine(1.5, 0.5), "1.500 s of sound, expected 2.000 s"},
      {sine(2, 0.0), "next to silent"},
  };
  for (const auto& c : cases) {
    const std::string faults = replay::check::HeadroomFaults(c.sound, 2.0, -1.0);
    // Tests the first character, so "" means that the report must be empty, not merely contain "".
    if (*c.fault)
      EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    else
      EXPECT_EQ(faults, "");
  }
}
