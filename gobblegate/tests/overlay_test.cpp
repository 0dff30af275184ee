// What is drawn over the maze (text, bar, cursor, messages, HUD, menu labels, chase picture) and
// what is heard (tutorial voices, the music playlist).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "language.h"
#include "support.h"
#include "u_const.h"
#include "u_gui.h"
#include "u_messages.h"
#include "u_music.h"
#include "u_pause.h"
#include "writers.h"

namespace gg {
namespace {

// Everything the drawing and sound calls were asked to do, in order.
struct Call {
  std::string what;
  zglPTexture texture = nullptr;
  zglPSound sound = nullptr;
  float x = 0, y = 0, w = 0, h = 0;
  int frame = 0, alpha = 0;
  uint32_t fx = 0, colour = 0;
  zglTRect cut{};
  bool loop = false;
  float value = 0;
};
std::vector<Call> Calls;
int32_t FakeMouseX = 0, FakeMouseY = 0;
std::vector<std::string> LoadedSounds;
std::vector<std::unique_ptr<int>> SoundHandles;

void Asprite(zglPTexture t, float x, float y, float w, float h, float, uint16_t frame,
             uint8_t alpha, uint32_t fx) {
  Call c{"sprite", t};
  c.x = x, c.y = y, c.w = w, c.h = h, c.frame = frame, c.alpha = alpha, c.fx = fx;
  Calls.push_back(c);
}
void Ssprite(zglPTexture t, float x, float y, float w, float h, float, uint8_t alpha, uint32_t fx) {
  Call c{"whole", t};
  c.x = x, c.y = y, c.w = w, c.h = h, c.alpha = alpha, c.fx = fx;
  Calls.push_back(c);
}
void Csprite(zglPTexture t, float x, float y, float w, float h, float, const zglTRect* cut,
             uint8_t alpha, uint32_t fx) {
  Call c{"cut", t};
  c.x = x, c.y = y, c.w = w, c.h = h, c.alpha = alpha, c.fx = fx, c.cut = *cut;
  Calls.push_back(c);
}
void SetColour(uint32_t colour) {
  Call c{"colour"};
  c.colour = colour;
  Calls.push_back(c);
}
void SetColourMode(uint32_t) {}
void Rect(float x, float y, float w, float h, uint32_t colour, uint8_t alpha, uint32_t flags) {
  Call c{"rect"};
  c.x = x, c.y = y, c.w = w, c.h = h, c.colour = colour, c.alpha = alpha, c.fx = flags;
  Calls.push_back(c);
}
void Line(float x1, float y1, float x2, float y2, uint32_t colour, uint8_t, uint32_t) {
  Call c{"line"};
  c.x = x1, c.y = y1, c.w = x2, c.h = y2, c.colour = colour;
  Calls.push_back(c);
}
int32_t MouseXFake() {
  return FakeMouseX;
}
int32_t MouseYFake() {
  return FakeMouseY;
}
zglPSound LoadSoundFake(const char* name, int32_t voices) {
  LoadedSounds.push_back(std::string(name) + "/" + std::to_string(voices));
  SoundHandles.push_back(std::make_unique<int>(0));
  return reinterpret_cast<zglPSound>(SoundHandles.back().get());
}
int32_t PlayFake(zglPSound s, bool loop, float, float, float) {
  Call c{"play"};
  c.sound = s, c.loop = loop;
  Calls.push_back(c);
  return 1;
}
void StopFake(zglPSound s, int32_t voice) {
  Call c{"stop"};
  c.sound = s, c.value = float(voice);
  Calls.push_back(c);
}
void VolumeFake(zglPSound s, int32_t, float v) {
  Call c{"volume"};
  c.sound = s, c.value = v;
  Calls.push_back(c);
}
void SpeedFake(zglPSound s, int32_t, float v) {
  Call c{"speed"};
  c.sound = s, c.value = v;
  Calls.push_back(c);
}

zglTTexture FontPicture, SkinPicture, CursorPicture, HeroPicture, GhostPicture;

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGame();
    saved = {asprite2d_Draw, ssprite2d_Draw, csprite2d_Draw, fx2d_SetColor, fx_SetColorMode,
             pr2d_Rect,      pr2d_Line,      mouse_X,        mouse_Y,       snd_LoadFromFile,
             snd_Play,       snd_Stop,       snd_SetVolume,  snd_SetSpeed};
    asprite2d_Draw = Asprite;
    ssprite2d_Draw = Ssprite;
    csprite2d_Draw = Csprite;
    fx2d_SetColor = SetColour;
    fx_SetColorMode = SetColourMode;
    pr2d_Rect = Rect;
    pr2d_Line = Line;
    mouse_X = MouseXFake;
    mouse_Y = MouseYFake;
    snd_LoadFromFile = LoadSoundFake;
    snd_Play = PlayFake;
    snd_Stop = StopFake;
    snd_SetVolume = VolumeFake;
    snd_SetSpeed = SpeedFake;
    GuiFont = &FontPicture;
    GuiSkin = &SkinPicture;
    GuiCursor = &CursorPicture;
    txGobbler = &HeroPicture;
    txGhost = &GhostPicture;
    Calls.clear();
    LoadedSounds.clear();
    MessageCount = 0;
    TutorialStep = 0;
    Playlist.clear();
    CurrentTrack = -1;
    LoadVoiceLines();
    sndNewMsg = LoadSoundFake("Data/Sound/newmsg.wav", 8);
    LoadedSounds.clear();
  }
  void TearDown() override {
    std::tie(asprite2d_Draw, ssprite2d_Draw, csprite2d_Draw, fx2d_SetColor, fx_SetColorMode,
             pr2d_Rect, pr2d_Line, mouse_X, mouse_Y, snd_LoadFromFile, snd_Play, snd_Stop,
             snd_SetVolume, snd_SetSpeed) = saved;
    GuiFont = GuiSkin = GuiCursor = txGobbler = txGhost = nullptr;
    sndNewMsg = nullptr;
    for (TVoiceLine& l : VoiceLines) l.voice = nullptr;
    Playlist.clear();
    CurrentTrack = -1;
    MessageCount = 0;
  }
  // The glyphs drawn, as (x, y, frame).
  static std::vector<std::array<int, 3>> Glyphs() {
    std::vector<std::array<int, 3>> out;
    for (const Call& c : Calls)
      if (c.what == "sprite" && c.texture == &FontPicture)
        out.push_back({int(c.x), int(c.y), c.frame});
    return out;
  }
  static std::vector<Call> Of(const std::string& what) {
    std::vector<Call> out;
    for (const Call& c : Calls)
      if (c.what == what) out.push_back(c);
    return out;
  }

  std::tuple<decltype(asprite2d_Draw), decltype(ssprite2d_Draw), decltype(csprite2d_Draw),
             decltype(fx2d_SetColor), decltype(fx_SetColorMode), decltype(pr2d_Rect),
             decltype(pr2d_Line), decltype(mouse_X), decltype(mouse_Y), decltype(snd_LoadFromFile),
             decltype(snd_Play), decltype(snd_Stop), decltype(snd_SetVolume),
             decltype(snd_SetSpeed)>
      saved;
};

TEST_F(OverlayTest, TextIsPlacedByItsAlignment) {
  struct Case {
    uint8_t alignment;
    float x;
    int firstGlyphX;
  } cases[] = {{0, 60, 62}, {1, 60, 26}, {2, 60, -9}, {1, 60.5f, 26}, {0, 10.5f, 12}};
  for (const Case& c : cases) {
    Calls.clear();
    DrawGuiText("0123456789", c.alignment, false, c.x, 5, 200, 0x123456);
    const auto g = Glyphs();
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0][0], c.firstGlyphX) << "alignment " << int(c.alignment) << " x " << c.x;
    EXPECT_EQ(g[9][0], c.firstGlyphX + 63);
    EXPECT_EQ(g[0][1], 9);
    EXPECT_EQ(g[0][2], '0' - 31);
    EXPECT_EQ(Calls.front().what, "colour");  // the colour comes before the glyphs
    EXPECT_EQ(Calls.front().colour, 0x123456u);
    EXPECT_EQ(Calls.back().alpha, 200);
    EXPECT_EQ(Calls.back().fx, 0x100000u);
  }
}

TEST_F(OverlayTest, CarriageReturnStartsALineAtTheAlignedStart) {
  // Five characters centred at 100: the pen starts at round(100 - 17.5 - 1) = 82 (ties to even).
  DrawGuiText("ab\rcd", 1, true, 100, 20, 255, 0xFFFFFF);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0], (std::array<int, 3>{84, 24, 'a' - 31}));
  EXPECT_EQ(g[1], (std::array<int, 3>{91, 24, 'b' - 31}));
  EXPECT_EQ(g[2], (std::array<int, 3>{84, 34, 'c' - 31}));
  EXPECT_EQ(g[3], (std::array<int, 3>{91, 34, 'd' - 31}));
  EXPECT_EQ(Calls.front().colour, 0x54F68Fu);  // highlighted
}

TEST_F(OverlayTest, CyrillicUsesTheUpperGlyphsAndEmptyTextOnlySetsTheColour) {
  const std::string text = ToCp1251("Яа Ёё");
  EXPECT_EQ(text, "\xDF\xE0 \xA8\xB8");
  DrawGuiText(text, 0, false, 0, 0, 255, 0xFFFFFF);
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0][2], 192);
  EXPECT_EQ(g[1][2], 193);
  EXPECT_EQ(g[2][2], 1);
  EXPECT_EQ(g[4][2], 0xB8 - 31);
  Calls.clear();
  DrawGuiText("", 0, false, 0, 0, 255, 0xABCDEF);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].colour, 0xABCDEFu);
  // A control character takes its cell and draws nothing.
  Calls.clear();
  DrawGuiText("a\tb", 0, false, 0, 0, 255, 0);
  ASSERT_EQ(Glyphs().size(), 2u);
  EXPECT_EQ(Glyphs()[1][0], 16);
}

TEST_F(OverlayTest, ProgressBarKeepsItsOuterSize) {
  for (float f : {0.0f, 0.25f, 1.0f}) {
    Calls.clear();
    DrawProgressBar(10, 10, 100, f);
    const auto cuts = Of("cut");
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_EQ(cuts[0].x, 10);
    EXPECT_EQ(cuts[0].w, 3);
    EXPECT_EQ(cuts[0].cut.X, 0);
    EXPECT_EQ(cuts[1].x, 13);
    EXPECT_FLOAT_EQ(cuts[1].w, 100 * f);
    EXPECT_EQ(cuts[1].cut.X, 3);
    EXPECT_EQ(cuts[1].cut.W, 0);
    EXPECT_FLOAT_EQ(cuts[2].x, 13 + 100 * f);
    EXPECT_FLOAT_EQ(cuts[2].w, 100 * (1 - f));
    EXPECT_EQ(cuts[2].cut.X, 4);
    EXPECT_EQ(cuts[2].cut.W, 1);
    EXPECT_EQ(cuts[3].x, 113);
    EXPECT_EQ(cuts[3].cut.X, 5);
    for (const Call& c : cuts) {
      EXPECT_EQ(c.y, 10);
      EXPECT_EQ(c.h, 17);
      EXPECT_EQ(c.cut.Y, 72);
      EXPECT_EQ(c.cut.H, 17);
      EXPECT_EQ(c.texture, &SkinPicture);
    }
  }
}

TEST_F(OverlayTest, CursorIsCentredOnTheMouse) {
  for (auto [mx, my] : {std::pair{0, 0}, std::pair{320, 240}}) {
    Calls.clear();
    FakeMouseX = mx;
    FakeMouseY = my;
    DrawGuiCursor();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].texture, &CursorPicture);
    EXPECT_EQ(Calls[0].x, mx - 32);
    EXPECT_EQ(Calls[0].y, my - 32);
    EXPECT_EQ(Calls[0].w, 64);
  }
}

TEST_F(OverlayTest, ChainedLinesFollowEachOtherAndRunOut) {
  // Line 3 lasts 2 x 2200 ticks and chains: line 4 comes on its 4000th tick.
  TutorialStep = 2;
  ShowNextTutorialLine();
  ASSERT_EQ(MessageCount, 1);
  EXPECT_EQ(MessageQueue[0].text, VoiceLines[3].text);
  EXPECT_EQ(MessageQueue[0].timeLeft, 4400);
  // The chime, then the line's own voice.
  const auto plays = Of("play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].sound, sndNewMsg);
  EXPECT_EQ(plays[1].sound, VoiceLines[3].voice);
  EXPECT_FALSE(plays[1].loop);
  for (int t = 1; t < 4000; ++t) UpdateMessages();
  EXPECT_EQ(MessageCount, 1);
  UpdateMessages();
  ASSERT_EQ(MessageCount, 2);
  EXPECT_EQ(TutorialStep, 4);
  EXPECT_EQ(MessageQueue[1].text, VoiceLines[4].text);
  for (int t = 0; t < 400; ++t) UpdateMessages();
  EXPECT_EQ(MessageCount, 2);  // at 0 it still shows
  UpdateMessages();
  ASSERT_EQ(MessageCount, 1);  // 401 ticks after the chain
  EXPECT_EQ(MessageQueue[0].text, VoiceLines[4].text);
}

TEST_F(OverlayTest, TheFirstLineLoadsTheVoicesOnceWhenTheGameHasNot) {
  // The game leaves the voices to the training; a maze showing a line before that must not
  // play it silent.
  for (TVoiceLine& l : VoiceLines) l.voice = nullptr;
  VoiceLinesLoaded = false;
  ShowNextTutorialLine();
  ASSERT_EQ(LoadedSounds.size(), 16u);
  ASSERT_NE(VoiceLines[1].voice, nullptr);
  const auto plays = Of("play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].sound, VoiceLines[1].voice);
  // The next line plays what was loaded, without loading again.
  ShowNextTutorialLine();
  EXPECT_EQ(LoadedSounds.size(), 16u);
  EXPECT_EQ(Of("play").back().sound, VoiceLines[2].voice);
}

// The spoken lines are made at build time from the voice list: each must say what its message
// shows.
TEST_F(OverlayTest, EachVoiceSpeaksTheWordsItsMessageShows) {
  std::ifstream in(GG_VOICE_LINES);
  ASSERT_TRUE(in) << GG_VOICE_LINES;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    ++n;
    ASSERT_LE(n, 16);
    const size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    EXPECT_EQ(ToCp1251(line.substr(bar + 1)), VoiceLines[n].text) << "line " << n;
  }
  EXPECT_EQ(n, 16);
}

TEST_F(OverlayTest, TutorialLinesAndQueueLimits) {
  EXPECT_EQ(VoiceLines[1].text, ToCp1251("Добро пожаловать в центр исследования порталов!"));
  EXPECT_EQ(VoiceLines[16].text, ToCp1251("Замечательно!"));
  const std::set<int> unchained = {1, 5, 15, 16};
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(VoiceLines[n].chain, !unchained.count(n)) << n;
  EXPECT_EQ(VoiceLines[8].factor, 3);
  // Voices are loaded with one voice each, by number.
  LoadVoiceLines();
  ASSERT_EQ(LoadedSounds.size(), 16u);
  EXPECT_EQ(LoadedSounds[0], "Data/Voice/1.wav/1");
  EXPECT_EQ(LoadedSounds[15], "Data/Voice/16.wav/1");
  // A ninth message lets the oldest go.
  for (int i = 1; i <= 9; ++i) AddMessage(std::to_string(i), 1, 0);
  ASSERT_EQ(MessageCount, 8);
  EXPECT_EQ(MessageQueue[0].text, "2");
  EXPECT_EQ(MessageQueue[7].text, "9");
  // Past the sixteenth line there is nothing more to say.
  TutorialStep = 16;
  Calls.clear();
  ShowNextTutorialLine();
  EXPECT_EQ(TutorialStep, 16);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(OverlayTest, HudPlacesMessagesLivesAndScore) {
  AddMessage("old", 1, 0);
  AddMessage("mid", 1, 0);
  AddMessage("new", 1, 0);
  Map.pelletsTotal = 40;
  Map.pelletsLeft = 30;
  struct Case {
    int lives, scoreX;
  } cases[] = {{5, 90}, {1, 26}, {0, 10}};
  for (const Case& c : cases) {
    Calls.clear();
    Player.lives = c.lives;
    Player.score = 1230;
    DrawMessagesAndHud();
    const auto g = Glyphs();
    // Messages: newest at 400, older ones 16 higher each (glyphs 4 lower than the pen).
    ASSERT_GE(g.size(), 9u);
    EXPECT_EQ(g[0][1], 368 + 4);
    EXPECT_EQ(g[3][1], 384 + 4);
    EXPECT_EQ(g[6][1], 400 + 4);
    const auto last = g.back();
    EXPECT_EQ(g[g.size() - 4][0], c.scoreX + 2) << c.lives;
    EXPECT_EQ(last[1], 36 + 4);
    EXPECT_EQ(last[2], '0' - 31);
    int icons = 0;
    for (const Call& call : Of("sprite")) {
      if (call.texture != &HeroPicture) continue;
      EXPECT_EQ(call.x, 10 + 16 * icons);
      EXPECT_EQ(call.y, 36);
      EXPECT_EQ(call.frame, 3);
      ++icons;
    }
    EXPECT_EQ(icons, c.lives);
    const auto cuts = Of("cut");
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_FLOAT_EQ(cuts[1].w, 25);  // a quarter eaten
  }
  // A maze with no pellets shows a full bar.
  Map.pelletsTotal = Map.pelletsLeft = 0;
  Calls.clear();
  DrawMessagesAndHud();
  EXPECT_FLOAT_EQ(Of("cut")[1].w, 100);
}

// Over the white lab walls the letters need a dark ground: every message line stands on a dark
// band drawn before it that holds all its letters, and the bands of stacked lines touch.
TEST_F(OverlayTest, MessagesStandOnDarkBandsHoldingTheirLetters) {
  AddMessage(ToCp1251("Войдя в него, вы выйдете с противоположного конца"), 2, 0);
  AddMessage("ok", 1, 0);
  Player.lives = 0;
  DrawMessagesAndHud();
  std::vector<size_t> bands;
  for (size_t i = 0; i < Calls.size(); ++i)
    if (Calls[i].what == "rect") bands.push_back(i);
  ASSERT_EQ(bands.size(), 2u);
  const float lineY[2] = {384, 400};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("line " + std::to_string(k + 1));
    const Call& band = Calls[bands[k]];
    EXPECT_EQ(band.colour, 0u);
    EXPECT_GE(band.alpha, 160);
    EXPECT_EQ(band.fx, uint32_t(PR2D_FILL));
    int letters = 0;
    for (size_t i = 0; i < Calls.size(); ++i) {
      const Call& g = Calls[i];
      if (g.what != "sprite" || g.texture != &FontPicture || g.y != lineY[k] + 4) continue;
      EXPECT_GT(i, bands[k]);  // over the band, not under it
      EXPECT_GE(g.x - band.x, 2);
      EXPECT_GE(band.x + band.w - (g.x + g.w), 2);
      EXPECT_GE(g.y - band.y, 2);
      EXPECT_GE(band.y + band.h - (g.y + g.h), 2);
      ++letters;
    }
    EXPECT_EQ(letters, k == 0 ? 49 : 2);
  }
  EXPECT_EQ(Calls[bands[0]].y + Calls[bands[0]].h, Calls[bands[1]].y);
}

TEST_F(OverlayTest, MenuLabelsMoveWithTheMaze) {
  Map.width = 25;
  Player.x = 12;
  Player.y = 5;
  MenuHeroMoved = true;  // the name and the hint have gone: only the labels
  DrawMenuLabels();
  const auto g = Glyphs();
  // "Тренировка" right-aligned at column 0, row 1.5: pen at 128 - 70 - 1, y 184.
  ASSERT_EQ(g.size(), 10u + 5 + 5 + 6);
  EXPECT_EQ(g[0], (std::array<int, 3>{59, 188, 0xD2 - 31}));
  // "Легко", "Норма", "Тяжело" left-aligned at column 24, rows 1.5, 3.5, 5.5.
  EXPECT_EQ(g[10], (std::array<int, 3>{514, 188, 0xCB - 31}));
  EXPECT_EQ(g[15], (std::array<int, 3>{514, 220, 0xCD - 31}));
  EXPECT_EQ(g[20], (std::array<int, 3>{514, 252, 0xD2 - 31}));
  for (const Call& c : Of("colour")) EXPECT_EQ(c.colour, 0xFFFFFFu);
  EXPECT_EQ(std::string(DifficultyNames[3]), "Тяжело");
}

// Until the hero first moves, the menu names the game above the maze and says how to choose
// below it, clear of the maze's rows; then only the exits' labels stay.
TEST_F(OverlayTest, TheMenuNamesTheGameAndSaysHowToChooseUntilTheHeroMoves) {
  Map.width = 25;
  Map.height = 10;
  Player.x = 12;
  Player.y = 4;
  DrawMenuLabels();
  const int mazeTop = 240 - 4 * 16 - 8, mazeBottom = 240 + (10 - 1 - 4) * 16 - 8;
  std::string title, hint;
  float hintY = -1;
  for (const Call& c : Calls) {
    if (c.what != "sprite" || c.texture != &FontPicture) continue;
    if (c.y + c.h <= mazeTop - 16) {
      EXPECT_EQ(c.w, 14);
      EXPECT_EQ(c.h, 20);
      title += char(c.frame + 31);
    } else if (c.y >= mazeBottom + 16) {
      EXPECT_EQ(c.w, 7);
      hintY = c.y;
      hint += char(c.frame + 31);
    } else {
      // In the maze's rows only the exits' labels, beside the maze.
      EXPECT_TRUE(c.x + c.w <= 130 || c.x >= 512) << c.x;
    }
  }
  EXPECT_EQ(title, "Gobbler Portal");
  EXPECT_EQ(hint, ToCp1251("Войдите в выход, чтобы выбрать режим (W A S D или стрелки)"));
  EXPECT_LE(hintY + 10, 480 - 64);  // above where the game's messages start
  // Its band, like a message's.
  const auto rects = Of("rect");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].colour, 0u);

  MenuHeroMoved = true;
  Calls.clear();
  DrawMenuLabels();
  EXPECT_EQ(Glyphs().size(), 10u + 5 + 5 + 6);
  EXPECT_TRUE(Of("rect").empty());
}

TEST_F(OverlayTest, ChasePictureRunsLeftBetweenTheBands) {
  struct Case {
    int kind, timer, hero, firstGhost;
  } cases[] = {{0, 0, 448, 480}, {0, 1000, 256, 288}, {1, 0, 544, 464}, {0, 2000, 64, 96}};
  for (const Case& c : cases) {
    Calls.clear();
    IntermissionKind = c.kind;
    IntermissionTimer = c.timer;
    IntermissionFrame = 2;
    DrawChasePicture();
    std::vector<Call> hero, bodies, eyes;
    for (const Call& call : Of("sprite")) {
      if (call.texture == &HeroPicture) hero.push_back(call);
      if (call.texture == &GhostPicture) (call.frame == 7 ? eyes : bodies).push_back(call);
    }
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0].x, c.hero) << c.kind << " " << c.timer;
    EXPECT_EQ(hero[0].y, 240);
    EXPECT_EQ(hero[0].frame, 2);
    ASSERT_EQ(bodies.size(), 4u);
    ASSERT_EQ(eyes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(bodies[i].x, c.firstGhost + 16 * i);
      EXPECT_EQ(bodies[i].fx, 0x300000u);  // tinted
      EXPECT_EQ(eyes[i].x, bodies[i].x);
      EXPECT_EQ(eyes[i].fx, 0x100000u);
    }
    // Each body's colour is set right before it, white again before the eyes.
    std::vector<uint32_t> colours;
    for (const Call& call : Of("colour")) colours.push_back(call.colour);
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF5703, 0xFFFFFF, 0xFFAB57, 0xFFFFFF, 0xFFABFF,
                                              0xFFFFFF, 0x0383FF, 0xFFFFFF}));
    const auto rects = Of("rect");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].w, 160);
    EXPECT_EQ(rects[1].x, 480);
    EXPECT_EQ(rects[0].colour, 0u);
    EXPECT_EQ(Of("line").size(), 2u);
    // The bands come last, over the figures.
    EXPECT_EQ(Calls.back().what, "line");
  }
}

// After the last maze the chase picture carries the final score as a message line: centred
// where messages stand, on its band, between the black sides.
TEST_F(OverlayTest, ChasePictureAfterTheLastMazeSaysTheCampaignIsWonWithTheScore) {
  Player.score = 1430;
  IntermissionTimer = 100;
  DrawChasePicture();
  EXPECT_TRUE(Glyphs().empty());  // between mazes it says nothing
  const std::string text = ToCp1251("Победа! Все лаборатории пройдены. Счёт: 1430");
  EXPECT_EQ(CampaignWonText(1430), text);
  CampaignWon = true;
  Calls.clear();
  DrawChasePicture();
  CampaignWon = false;
  const auto g = Glyphs();
  ASSERT_EQ(g.size(), text.size());
  const int pen = int(std::nearbyint(320 - 7 * double(text.size()) / 2 - 1));
  for (size_t i = 0; i < g.size(); ++i) {
    EXPECT_EQ(g[i][0], pen + 2 + 7 * int(i));
    EXPECT_EQ(g[i][1], 404);
    EXPECT_EQ(g[i][2], uint8_t(text[i]) - 31);
  }
  EXPECT_GT(g.front()[0], 160);
  EXPECT_LT(g.back()[0] + 7, 480);
  const auto rects = Of("rect");
  ASSERT_EQ(rects.size(), 3u);  // the two black sides, then the line's band
  EXPECT_EQ(rects[2].y, 401);
}

TEST_F(OverlayTest, PlaylistHoldsTheFoldersOggFiles) {
  test::ScratchFolder folder;
  for (const char* name : {"Data/Music/b.ogg", "Data/Music/a.OGG", "Data/Music/c.ogg",
                           "Data/Music/notes.txt", "Data/Music/ogg", "Data/Music/d.ogg/x"})
    writers::WriteFile(name, writers::Bytes{1, 2, 3});
  LoadMusic();
  EXPECT_EQ(LoadedSounds, (std::vector<std::string>{"Data/Music/a.OGG/1", "Data/Music/b.ogg/1",
                                                    "Data/Music/c.ogg/1"}));
  ASSERT_EQ(Playlist.size(), 3u);
  // Each start stops what plays, loops a random track at half volume; over many starts every
  // track comes, and the same one may come twice in a row.
  std::set<zglPSound> heard;
  bool repeated = false;
  zglPSound previous = nullptr;
  for (int i = 0; i < 60; ++i) {
    Calls.clear();
    PlayRandomMusic();
    ASSERT_GE(CurrentTrack, 0);
    ASSERT_LT(CurrentTrack, 3);
    const zglPSound track = Playlist[size_t(CurrentTrack)];
    const auto plays = Of("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, track);
    EXPECT_TRUE(plays[0].loop);
    ASSERT_EQ(Of("volume").size(), 1u);
    EXPECT_EQ(Of("volume")[0].value, 0.5f);
    if (previous) {
      ASSERT_EQ(Of("stop").size(), 1u);
      EXPECT_EQ(Of("stop")[0].sound, previous);
      EXPECT_EQ(Of("stop")[0].value, 0);
    }
    repeated = repeated || track == previous;
    previous = track;
    heard.insert(track);
  }
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_TRUE(repeated);
  Calls.clear();
  StopMusic();
  EXPECT_EQ(CurrentTrack, -1);
  ASSERT_EQ(Of("stop").size(), 1u);
  Calls.clear();
  StopMusic();  // nothing plays: nothing to stop
  EXPECT_TRUE(Calls.empty());
}

TEST_F(OverlayTest, NoMusicFolderMeansSilence) {
  test::ScratchFolder folder;
  LoadMusic();
  EXPECT_TRUE(Playlist.empty());
  PlayRandomMusic();
  EXPECT_EQ(CurrentTrack, -1);
  EXPECT_FALSE(MusicPlaying());
  SetMusicSpeed(1.08f);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(OverlayTest, EatingSpeedsTheMusicUp) {
  test::BuildFromRows(Map, {"#####", "#P  #", "#####"});
  ResetActors(Map);
  Playlist = {LoadSoundFake("Data/Music/a.ogg", 1)};
  CurrentTrack = 0;
  struct Case {
    float power, speed;
  } cases[] = {{0.08f + 0.00002f, 1.08f}, {0.16f + 0.00002f, 1.16f}, {0.01f, 1.0f}};
  for (const Case& c : cases) {
    Calls.clear();
    Player.power = c.power;
    UpdatePlayer(Player);
    const auto speeds = Of("speed");
    ASSERT_EQ(speeds.size(), 1u) << c.power;
    EXPECT_FLOAT_EQ(speeds[0].value, c.speed) << c.power;
    EXPECT_EQ(speeds[0].sound, Playlist[0]);
  }
  // Choosing a level in the menu stops the music.
  Calls.clear();
  test::ScratchFolder folder;
  Player.x = 20;
  Player.y = 4;
  EnterFromMenu(Player);
  ASSERT_EQ(Of("stop").size(), 1u);
  EXPECT_FALSE(MusicPlaying());
}

// The same screens for a player who reads English, from the catalogue in the game's folder.
class EnglishOverlayTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    std::string error;
    ASSERT_TRUE(desktop::UseLanguage(desktop::Language::English, "gobblegate",
                                     std::string(GG_GAME_DIR) + "/locale", error))
        << error;
    TranslateShownTexts();
  }
  void TearDown() override {
    std::string error;
    desktop::UseLanguage(desktop::Language::Russian, "gobblegate", "", error);
    TranslateShownTexts();
    OverlayTest::TearDown();
  }
  // The runs of glyphs drawn side by side (7 apart on one row), each with its row's y and its
  // first and last glyph's x.
  struct Row {
    std::string text;
    int y = 0, first = 0, last = 0;
  };
  static std::map<int, std::vector<Row>> Rows() {
    std::map<int, std::vector<Row>> rows;
    for (const auto& [x, y, frame] : Glyphs()) {
      std::vector<Row>& row = rows[y];
      if (row.empty() || x != row.back().last + 7) row.push_back({"", y, x, x});
      row.back().text += char(frame + 31);
      row.back().last = x;
    }
    return rows;
  }
  // The one run of glyphs on the row at y, and where it stands.
  static Row Only(const std::map<int, std::vector<Row>>& rows, int y) {
    const auto row = rows.find(y);
    EXPECT_TRUE(row != rows.end() && row->second.size() == 1) << "row " << y;
    return row != rows.end() && !row->second.empty() ? row->second.front() : Row{};
  }
};

// Each row of words is English, stands where its Russian stood (right-aligned words end where
// they did, left-aligned ones start there, centred ones keep their centre) and stays inside the
// screen or the panel it is drawn on.
TEST_F(EnglishOverlayTest, MenuHudPauseAndVictoryWordsAreEnglishAndFitWhereTheRussianDid) {
  Map.width = 25;
  Map.height = 10;
  Player.x = 12;
  Player.y = 4;
  DrawMenuLabels();
  auto rows = Rows();
  // Right-aligned at column 0 (x 128): the last glyph at 128 - 6, as the Russian's; the
  // difficulties left-aligned at column 24 (x 512) and inside the screen.
  const std::pair<int, const char*> labels[] = {
      {204, "Training"}, {204, "Easy"}, {236, "Normal"}, {268, "Hard"}};
  std::vector<Row> drawn;
  for (const auto& [y, word] : labels) {
    ASSERT_EQ(rows[y].size(), y == 204 ? 2u : 1u) << word;
    drawn.push_back(rows[y][word == std::string("Easy") ? 1 : 0]);
    EXPECT_EQ(drawn.back().text, word);
  }
  EXPECT_EQ(drawn[0].last, 122);
  EXPECT_GE(drawn[0].first, 0);
  for (size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].first, 514) << drawn[i].text;
    EXPECT_LE(drawn[i].last + 7, 640) << drawn[i].text;
  }
  // The hint, centred on 320 on its band.
  const Row hint = Only(rows, 348);
  EXPECT_EQ(hint.text, "Walk into an exit to choose a mode (W A S D or arrow keys)");
  EXPECT_NEAR((hint.first + hint.last + 7) / 2.0, 320 + 1, 4);
  ASSERT_EQ(Of("rect").size(), 1u);
  EXPECT_LE(Of("rect")[0].x, hint.first - 2);
  EXPECT_GE(Of("rect")[0].x + Of("rect")[0].w, hint.last + 7 + 2);

  // The head-up display's label, centred on 60 over the bar from 10 to 116.
  Calls.clear();
  Player.lives = 0;
  DrawMessagesAndHud();
  const Row label = Only(Rows(), 14);
  EXPECT_EQ(label.text, "Collected");
  EXPECT_NEAR((label.first + label.last + 7) / 2.0, 60 + 1, 4);
  EXPECT_GE(label.first, 10);
  EXPECT_LE(label.last + 7, 116);

  // The pause panel, from x 200 to 440.
  Calls.clear();
  Paused = true;
  DrawPauseOverlay();
  Paused = false;
  rows = Rows();
  const Row pause[] = {Only(rows, 224), Only(rows, 248)};
  EXPECT_EQ(pause[0].text, "Paused");
  EXPECT_EQ(pause[1].text, "P - resume, Esc - quit");
  for (const Row& r : pause) {
    EXPECT_GE(r.first, 200 + 4) << r.text;
    EXPECT_LE(r.last + 7, 440 - 4) << r.text;
  }

  // The final score over the chase picture, between its black sides at 160 and 480.
  Calls.clear();
  Player.score = 1430;
  CampaignWon = true;
  DrawChasePicture();
  CampaignWon = false;
  const Row victory = Only(Rows(), 404);
  EXPECT_EQ(victory.text, "Victory! Every lab is cleared. Score: 1430");
  EXPECT_GT(victory.first, 160);
  EXPECT_LT(victory.last + 7, 480);
}

// Every tutorial line reads in English, with no letter the font lacks (those would show as
// "?"), on a band that fits the screen; its voice comes from the English folder.
TEST_F(EnglishOverlayTest, TutorialLinesShowAndSpeakEnglish) {
  EXPECT_EQ(VoiceLines[1].text, "Welcome to the Portal Research Center!");
  EXPECT_EQ(VoiceLines[16].text, "Wonderful!");
  std::ifstream in(GG_VOICE_LINES);
  ASSERT_TRUE(in) << GG_VOICE_LINES;
  int n = 0;
  for (std::string line; std::getline(in, line) && n < kVoiceLineCount;) {
    if (line.empty()) continue;
    ++n;
    SCOPED_TRACE("line " + std::to_string(n));
    const std::string russian = line.substr(line.find('|') + 1);
    const std::string english = desktop::Tr(russian.c_str());
    EXPECT_NE(english, russian);
    EXPECT_EQ(VoiceLines[n].text, ToCp1251(english));
    EXPECT_EQ(std::count(english.begin(), english.end(), '?'),
              std::count(VoiceLines[n].text.begin(), VoiceLines[n].text.end(), '?'));
    EXPECT_LE(7 * VoiceLines[n].text.size() + 8, 640u);
  }
  EXPECT_EQ(n, kVoiceLineCount);
  LoadVoiceLines();
  ASSERT_EQ(LoadedSounds.size(), 16u);
  EXPECT_EQ(LoadedSounds[0], "Data/Voice/en/1.wav/1");
  EXPECT_EQ(LoadedSounds[15], "Data/Voice/en/16.wav/1");
  TutorialStep = 0;
  Calls.clear();
  ShowNextTutorialLine();
  EXPECT_EQ(MessageQueue[0].text, "Welcome to the Portal Research Center!");
  EXPECT_EQ(Of("play").back().sound, VoiceLines[1].voice);
}

// The English voices in the game's folder are the catalogue's English for each line, spoken by
// espeak-ng at the line's speed: a catalogue changed after they were made, or a voice made from
// other words, gives other samples.
TEST(EnglishVoices, EachSaysTheCataloguesEnglishForItsLine) {
  if (std::string(GG_ESPEAK_NG).empty()) GTEST_SKIP() << "no espeak-ng: the game has no voices";
  std::string error;
  ASSERT_TRUE(desktop::UseLanguage(desktop::Language::English, "gobblegate",
                                   std::string(GG_GAME_DIR) + "/locale", error))
      << error;
  test::ScratchFolder folder;
  std::ifstream in(GG_VOICE_LINES);
  ASSERT_TRUE(in) << GG_VOICE_LINES;
  auto read = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    ++n;
    SCOPED_TRACE("line " + std::to_string(n));
    const size_t bar = line.find('|');
    const std::string speed = line.substr(0, bar), russian = line.substr(bar + 1);
    std::ofstream("english.txt", std::ios::binary) << desktop::Tr(russian.c_str());
    const std::string command =
        std::string(GG_ESPEAK_NG) + " -v en-us -s " + speed + " -w spoken.wav -f english.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string shipped =
        read(std::string(GG_GAME_DIR) + "/Data/Voice/en/" + std::to_string(n) + ".wav");
    ASSERT_FALSE(shipped.empty());
    EXPECT_TRUE(read("spoken.wav") == shipped);
  }
  EXPECT_EQ(n, kVoiceLineCount);
  desktop::UseLanguage(desktop::Language::Russian, "gobblegate", "", error);
}

}  // namespace
}  // namespace gg
