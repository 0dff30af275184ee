// What real runs of the game played: checks of the replay traces, states and logs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "sound_fixtures.h"

namespace {

using namespace replay::check;

int Count(const std::vector<TraceEntry>& trace, const std::string& kind) {
  int n = 0;
  for (const TraceEntry& t : trace) n += t.kind == kind;
  return n;
}

const std::string kMusic = "data/music/sound517.mp3";

TEST(ReplayLoading, TheMusicStartsWhileLoading) {
  const auto trace = LoadTraceEntries();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front().ms, 0);
  EXPECT_EQ(trace.front().kind, "music");
  EXPECT_EQ(trace.front().detail, kMusic);
  EXPECT_EQ(Count(trace, "music"), 1);
  EXPECT_EQ(Count(trace, "sound"), 0);  // no effect on the logo
  EXPECT_EQ(Count(trace, "missing-file"), 0);
}

TEST(ReplayNoConfig, WithoutSettingsTheGameIsSilent) {
  // Both switches default to off: no music is started at all.
  for (const TraceEntry& t : LoadTraceEntries()) {
    EXPECT_NE(t.kind, "music") << t.detail;
    EXPECT_NE(t.kind, "sound") << t.detail;
  }
}

TEST(ReplaySound, MusicFromTheStartAndAChimeForEveryPoint) {
  const auto trace = LoadTraceEntries();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace.front().kind, "music");
  EXPECT_EQ(trace.front().detail, kMusic);
  EXPECT_EQ(Count(trace, "music"), 1);  // started once, never again
  // The music stops only when the program ends.
  EXPECT_EQ(trace.back().kind, "music-stop");
  EXPECT_EQ(trace.back().detail, kMusic);
  EXPECT_EQ(Count(trace, "music-stop"), 1);

  std::map<std::string, int> effects;
  for (const TraceEntry& t : trace) {
    if (t.kind != "sound") continue;
    EXPECT_GE(t.ms, 5000) << "an effect before the game began: " << t.detail;
    ++effects[t.detail];
  }
  const int points = effects["data/sound/sound507.mp3"] + effects["data/sound/sound508.mp3"] +
                     effects["data/sound/sound509.mp3"];
  const int superPoints = effects["data/sound/sound510.mp3"];
  // The walk eats a row of points and ends on the super point in the corner; no life is lost.
  const auto walked = LoadState("walked");
  const int score = std::stoi(walked.at("Score"));
  EXPECT_EQ(superPoints, 1);
  EXPECT_GE(points, 8);
  EXPECT_EQ(points * 10 + superPoints * 100, score);
  EXPECT_EQ(walked.at("Lives"), "2");
  EXPECT_EQ(effects.count("data/sound/sound515.mp3"), 0u);
  // The point chime is picked at random from three.
  int kinds = 0;
  for (const char* f : {"507", "508", "509"})
    kinds += effects[std::string("data/sound/sound") + f + ".mp3"] > 0;
  EXPECT_GE(kinds, 2);
}

TEST(ReplayLifeLost, TheLostLifeSoundsOnceAndTheMusicGoesOn) {
  // The player stands still from 5200 ms; by 11500 ms a spirit has taken a life. (The replay
  // goes on after the respawn at 12300 ms to a second loss, which sounds later.)
  ASSERT_EQ(LoadState("lifelost").at("Lives"), "1");
  const auto trace = LoadTraceEntries();
  int thuds = 0;
  for (const TraceEntry& t : trace) {
    if (t.kind == "sound" && t.ms <= 12300) {
      EXPECT_EQ(t.detail, "data/sound/sound515.mp3") << "at " << t.ms;
      EXPECT_GT(t.ms, 5200);
      EXPECT_LE(t.ms, 11500);
      ++thuds;
    }
    if (t.kind == "music-stop") {
      EXPECT_EQ(&t, &trace.back()) << "the music stopped at " << t.ms;
    }
  }
  EXPECT_EQ(thuds, 1);
  EXPECT_EQ(Count(trace, "music"), 1);
}

TEST(ReplayNoSound, TheFailureIsLoggedAndBothSwitchesAreOff) {
  using namespace sound_fixtures;
  const std::vector<std::string> log =
      Lines(ReadText(std::string(FROSTMITE_VARIANTS_DIR) + "/nosound/Log.txt"), "\r\n");
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].rfind("Opening Log at ", 0), 0u);
  for (int i : {1, 2}) EXPECT_NE(log[i].find(": "), std::string::npos) << "not stamped";
  const auto ends = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  EXPECT_TRUE(ends(log[1], ": ERROR: Unable to Init Sound Engine!")) << log[1];
  EXPECT_TRUE(ends(log[2], ": Error initializing output device")) << log[2];
  EXPECT_NE(log[3].find("Loading Texture"), std::string::npos) << log[3];
  // The settings file asks for both; without a device they are off for the run.
  for (const char* name : {"start", "settings"}) {
    const auto state = LoadState(name);
    EXPECT_EQ(state.at("MusicEnabled"), "0") << name;
    EXPECT_EQ(state.at("SoundEnabled"), "0") << name;
  }
  EXPECT_EQ(LoadState("settings").at("GameState"), "2");
  // Nothing was played, and the failure asked nothing of the player.
  for (const TraceEntry& t : LoadTraceEntries()) {
    EXPECT_NE(t.kind, "music") << t.detail;
    EXPECT_NE(t.kind, "sound") << t.detail;
    EXPECT_NE(t.kind, "messagebox") << t.detail;
  }
}

// A minute of play mixed on the virtual clock: the music, the points, the super point and the
// spirits, the player caught and brought back.
TEST(ReplayMix, AMinuteOfPlayMixesWithHeadroom) {
  EXPECT_EQ(HeadroomFaults(LoadSound(), 60.0, -1.0), "");
  EXPECT_GE(TraceLinesWith(" sound ").size(), 20u) << "the minute plays the game's sounds";
}

}  // namespace
