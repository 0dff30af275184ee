// The effect script reader and the particle rules.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "support.h"
#include "u_particles.h"
#include "writers.h"

namespace gg {
namespace {

// Pictures the fake loader knows, by file name: width and height.
const std::map<std::string, std::pair<int, int>> kPictures = {
    {"wide.tga", {32, 8}}, {"square.tga", {16, 16}}, {"sheet.tga", {16, 16}}};

std::vector<std::unique_ptr<zglTTexture>> LoadedTextures;
std::vector<std::string> RequestedTextures;

zglPTexture FakeTexture(const char* name, uint32_t key, uint32_t flags) {
  const std::string path = name;
  RequestedTextures.push_back(path);
  EXPECT_EQ(key, 0u);  // black is transparent
  EXPECT_EQ(flags, 0x432u);
  const size_t cut = path.find_last_of("\\/");
  const auto it = kPictures.find(path.substr(cut == std::string::npos ? 0 : cut + 1));
  if (it == kPictures.end()) return nullptr;
  auto t = std::make_unique<zglTTexture>();
  t->width = t->frameWidth = it->second.first;
  t->height = t->frameHeight = it->second.second;
  LoadedTextures.push_back(std::move(t));
  return LoadedTextures.back().get();
}

void WriteText(const std::string& path, const std::string& text) {
  writers::WriteFile(path, writers::Bytes(text.begin(), text.end()));
}

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetGame();
    saved = tex_LoadFromFile;
    tex_LoadFromFile = &FakeTexture;
    RequestedTextures.clear();
  }
  void TearDown() override {
    InitParticleEngine(engine);
    tex_LoadFromFile = saved;
    LoadedTextures.clear();
  }
  // Loads a script given as text from Data/Effects/index.ini of a scratch folder.
  void Load(const std::string& script) {
    WriteText("Data/Effects/index.ini", script);
    LoadEffectScript(engine, "Data\\Effects\\index.ini");
  }
  TEffectClass& Class(const std::string& name) {
    TEffectClass* c = FindEffectClass(engine, name);
    if (!c) throw std::runtime_error("no class " + name);
    return *c;
  }
  std::vector<TParticle*> Live() {
    std::vector<TParticle*> out;
    for (TParticle* p = engine.firstParticle; p; p = p->next) out.push_back(p);
    return out;
  }

  TParticleEngine engine;
  decltype(tex_LoadFromFile) saved = nullptr;
  test::ScratchFolder folder;
};

TEST(EffectScriptLine, CutsKeywordAndValue) {
  struct Case {
    std::string line, keyword, value;
  } cases[] = {
      {" TIME   250 ", "time", "  250"},
      {"addeffect \"Spark\"", "addeffect", "Spark"},
      {"addeffect \"Two words\"", "addeffect", "Two words"},
      {"texture \"", "texture", ""},
      {"texture \"a", "texture", "\"a"},
      {"END", "end", ""},
      {"   ", "", ""},
      {"", "", ""},
      {"Angle SET", "angle", "SET"},
      {"\tTime 5", "\ttime", "5"},  // only spaces are trimmed
      {"Time\t5", "time\t5", ""},   // and only a space cuts the keyword off
      {"\xC2\xF0\xE5\xEC\xFF 5", "\xE2\xF0\xE5\xEC\xFF", "5"},  // Cyrillic lowered too
      {"\xA8\xEB\xEA\xE0 x", "\xB8\xEB\xEA\xE0", "x"},
      {"MMoving [0.1-0.2]|0", "mmoving", "[0.1-0.2]|0"},
  };
  for (const Case& c : cases) {
    const THeaderRec h = ParseScriptLine(c.line);
    EXPECT_EQ(h.keyword, c.keyword) << "line [" << c.line << "]";
    EXPECT_EQ(h.value, c.value) << "line [" << c.line << "]";
  }
}

TEST(EffectScriptLine, ReadsIntegers) {
  struct Case {
    std::string text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"250", true, 250},
      {"  250", true, 250},
      {"-7", true, -7},
      {"+7", true, 7},
      {"$1F", true, 31},
      {"0x1f", true, 31},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"0x", false, 0},
      {"$", false, 0},
      {"12a", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"250 ", false, 0},
      {"1.5", false, 0},
      {"--1", false, 0},
      {"$1FFFFFFFF", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 12345;
    EXPECT_EQ(ParseScriptInteger(c.text, v), c.ok) << "[" << c.text << "]";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << "[" << c.text << "]";
    }
    EXPECT_EQ(ScriptIntegerOr(c.text, 99), c.ok ? c.value : 99) << "[" << c.text << "]";
  }
}

TEST(EffectScriptLine, ReadsMotionPairs) {
  struct Case {
    std::string text;
    float baseA, baseB, rangeA, rangeB;
  } cases[] = {
      {"0.1|0", 0.1f, 0, 0, 0},
      {"[0.05-0.15]|[0-0.0002]", 0.05f, 0, 0.1f, 0.0002f},
      {"0.5", 0, 0, 0, 0},  // no bar: nothing at all
      {"abc|2", 0, 2, 0, 0},
      {"1e-3|2E2", 0.001f, 200, 0, 0},
      {"[2-1]|0", 2, 0, -1, 0},   // reversed: a negative range
      {"[5]|0", 0, 0, 5, 0},      // no minus: the inside is the upper end
      {"x[1-3]x|0", 0, 0, 0, 0},  // a bracket anywhere makes a range: without the x ends
                                  // the sides "[1" and "3]" are not numbers
      {"1|2|3", 1, 0, 0, 0},      // split at the first bar: "2|3" is not a number
      {"inf|nan", 0, 0, 0, 0},
      {"0x10|$5", 0, 0, 0, 0},
      {"|", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TMotionParams m = ParseMotionPair(c.text);
    EXPECT_FLOAT_EQ(m.baseA, c.baseA) << c.text;
    EXPECT_FLOAT_EQ(m.baseB, c.baseB) << c.text;
    EXPECT_NEAR(m.rangeA, c.rangeA, 1e-6) << c.text;
    EXPECT_NEAR(m.rangeB, c.rangeB, 1e-9) << c.text;
  }
}

TEST_F(ParticlesTest, ScriptDefinesClassesWithEveryKey) {
  Load(
      "Comment lines are plain sentences.\r\n"
      "addeffect \"Spark\"\r\n"
      "  frames 8|8\r\n"
      "  texture wide.tga\r\n"
      "  TIME   250 \r\n"
      "  timealphastart 20\n"
      "  timealphaend 0x10\n"
      "  animation True\n"
      "  angle SET\n"
      "  drawangle set\n"
      "  anglerange 15\n"
      "  animspeed 60\n"
      "  startframe 3\n"
      "  msizing 1|2\n"
      "  mmoving [0.05-0.15]|[0-0.0002]\n"
      "  mdrawrotating 0.5|0.001\n"
      "  mrotating [1-3]|0\n"
      "  include other.ini\n"
      "  unknown key\n"
      "end\n"
      "addeffect Smoke\n"
      "  texture wide.tga\n"
      "  frames 8|8\n"
      "  animation true\n"
      "  time abc\n"
      "  destroyeffect Spark#90|4,Later,Smoke\n"
      "END\n"
      "addeffect Later\n"
      "  texture missing.tga\n"
      "  frames 8\n");
  TEffectClass& spark = Class("Spark");
  EXPECT_EQ(spark.time, 250);
  EXPECT_EQ(spark.fadeInTime, 20);
  EXPECT_EQ(spark.fadeOutTime, 16);
  EXPECT_FALSE(spark.animated);          // only the exact "true" animates
  EXPECT_EQ(spark.angleMode, amRandom);  // only the exact "set" takes the emission angle
  EXPECT_EQ(spark.drawAngleMode, amSet);
  EXPECT_EQ(spark.angleSpread, 15);
  EXPECT_EQ(spark.framePeriod, 60);
  EXPECT_EQ(spark.startFrame, 3);
  EXPECT_EQ(spark.frameWidth, 32);  // "frames" before "texture" is undone
  EXPECT_EQ(spark.frameHeight, 8);
  EXPECT_FLOAT_EQ(spark.sizing.baseA, 1);
  EXPECT_FLOAT_EQ(spark.moving.baseA, 0.05f);
  EXPECT_NEAR(spark.moving.rangeA, 0.1f, 1e-6);
  EXPECT_FLOAT_EQ(spark.spinning.baseB, 0.001f);
  EXPECT_FLOAT_EQ(spark.turning.rangeA, 2);
  EXPECT_EQ(RequestedTextures.front(), "Data\\Effects\\wide.tga");

  TEffectClass& smoke = Class("Smoke");
  EXPECT_TRUE(smoke.animated);
  EXPECT_EQ(smoke.time, 0);
  EXPECT_EQ(smoke.frameWidth, 8);  // "frames" after "texture" cuts the sheet
  ASSERT_NE(smoke.texture, nullptr);
  EXPECT_EQ(smoke.texture->frameWidth, 8);  // given to the texture when the block closed
  EXPECT_EQ(FrameCount(smoke), 4);
  // Later is defined further down: dropped. Smoke names itself: found.
  ASSERT_EQ(smoke.deathSet.size(), 2u);
  EXPECT_EQ(smoke.deathSet[0].effectClass, &spark);
  EXPECT_EQ(smoke.deathSet[0].count, 4);
  EXPECT_EQ(smoke.deathSet[0].angleOffset, 90);
  EXPECT_EQ(smoke.deathSet[1].effectClass, &smoke);

  // The last block has no "end": it still counts; a frame size without a bar is 0 by 0.
  TEffectClass& later = Class("Later");
  EXPECT_EQ(later.texture, nullptr);
  EXPECT_EQ(later.frameWidth, 0);
  EXPECT_EQ(engine.lastClass, &later);
  EXPECT_EQ(engine.firstClass, &spark);
  EXPECT_EQ(FrameCount(later), 1);
}

TEST_F(ParticlesTest, IncludesReadRelativeToTheirOwnFolder) {
  WriteText("Data/Effects/more/sub.ini",
            "addeffect Sub\ntexture square.tga\nend\ninclude missing.ini\n");
  WriteText("Data/Effects/self.ini", "include self.ini\naddeffect Self\nend\n");
  Load("addeffect First\nend\ninclude more\\sub.ini\ninclude self.ini\naddeffect Last\nend\n");
  std::vector<std::string> names;
  for (TEffectClass* c = engine.firstClass; c; c = c->next) names.push_back(c->name);
  // A script including itself stops at the nesting limit.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names.front(), "First");
  EXPECT_EQ(names[1], "Sub");
  EXPECT_EQ(names.back(), "Last");
  EXPECT_EQ(names.size(), size_t(3 + kMaxIncludeDepth));
  EXPECT_EQ(RequestedTextures.front(), "Data\\Effects\\more\\square.tga");
}

TEST_F(ParticlesTest, MissingScriptAndLoneCarriageReturns) {
  LoadEffectScript(engine, "Data\\Effects\\nothing.ini");
  EXPECT_EQ(engine.firstClass, nullptr);
  // A lone CR is dropped from the line: "addeffect A\rtime 5" names the class "Atime 5", and
  // "end\rX" reads as the keyword "endx", which does not close the block.
  Load("addeffect A\rtime 5\nend\rX\ntime 7\nend\n");
  EXPECT_EQ(FindEffectClass(engine, "A"), nullptr);
  ASSERT_NE(FindEffectClass(engine, "Atime 5"), nullptr);
  EXPECT_EQ(FindEffectClass(engine, "Atime 5")->time, 7);
}

TEST_F(ParticlesTest, ReferenceListsGiveSetItems) {
  Load(
      "addeffect Spark\nend\naddeffect Smoke\nend\naddeffect Spark\nend\n"
      "addeffect PortalTouch3\nend\n");
  TEffectClass* spark = FindEffectClass(engine, "Spark");
  EXPECT_EQ(spark, engine.firstClass);  // the first of two equal names wins
  struct Item {
    int32_t count;
    std::string name;
    int32_t angle;
  };
  struct Case {
    std::string refs;
    std::vector<Item> items;
  } cases[] = {
      {"PortalTouch3|16", {{16, "PortalTouch3", 0}}},
      {"Spark#90|4,Smoke", {{4, "Spark", 90}, {1, "Smoke", 0}}},
      {"Spark|4#90", {{1, "Spark", 0}}},  // count before angle: not a number
      {"Spark#", {{1, "Spark", 1}}},
      {"Spark#x|0", {{0, "Spark", 1}}},
      {"Spark|x", {{1, "Spark", 0}}},
      {"Spark#-45|$10", {{16, "Spark", -45}}},
      {"Spark, Smoke", {{1, "Spark", 0}}},  // " Smoke" names nothing
      {"spark,Nope,", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TEffectSet set{{7, spark, 0}};  // appending keeps what is there
    AddToEffectSet(engine, set, c.refs);
    ASSERT_EQ(set.size(), c.items.size() + 1) << c.refs;
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(set[i + 1].count, c.items[i].count) << c.refs;
      EXPECT_EQ(set[i + 1].effectClass, FindEffectClass(engine, c.items[i].name)) << c.refs;
      EXPECT_EQ(set[i + 1].angleOffset, c.items[i].angle) << c.refs;
    }
  }
}

TEST_F(ParticlesTest, NewParticlesDrawTheirSpeedsOnAThousandthGrid) {
  Load(
      "addeffect P\ntexture sheet.tga\nframes 8|8\ntime 100\nangle set\n"
      "mmoving [0.05-0.15]|[0-0.0002]\nend\n"
      "addeffect Fixed\ntime 100\nmmoving 0.1|0\nend\n");
  TEffectSet set;
  AddToEffectSet(engine, set, "P|3000,Fixed");
  EmitEffectSet(engine, set, 5, 6, 30);
  const auto live = Live();
  ASSERT_EQ(live.size(), 3001u);
  std::set<int> speeds, frames;
  for (size_t i = 0; i + 1 < live.size(); ++i) {
    const TParticle& p = *live[i];
    EXPECT_GE(p.speed, 0.05f - 1e-6f);
    EXPECT_LT(p.speed, 0.15f - 0.0005f);
    const double thousandths = p.speed * 1000.0;
    EXPECT_NEAR(thousandths, std::nearbyint(thousandths), 1e-3);
    speeds.insert(int(std::nearbyint(thousandths)));
    frames.insert(p.frame);
    EXPECT_EQ(p.speedDecrement, 0);  // a range below 0.0005 has no step at all
    EXPECT_EQ(p.angle, 30);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.life, 100);
    EXPECT_EQ(p.scale, 1);
    EXPECT_TRUE(p.turnSign == 1 || p.turnSign == -1);
  }
  EXPECT_EQ(speeds.size(), 100u);  // 50 … 149
  EXPECT_EQ(*speeds.begin(), 50);
  EXPECT_EQ(*speeds.rbegin(), 149);
  EXPECT_EQ(frames, (std::set<int>{1, 2, 3, 4}));  // start frame 0: a random one of four
  EXPECT_FLOAT_EQ(live.back()->speed, 0.1f);
  EXPECT_EQ(live.back()->angle, 0);  // no angle key: no angle
}

TEST_F(ParticlesTest, AnglesFollowTheirModesAndSpread) {
  Load("addeffect Spread\ntime 9\nangle set\ndrawangle x\nanglerange 10\nend\n");
  TEffectSet set;
  AddToEffectSet(engine, set, "Spread|2000");
  EmitEffectSet(engine, set, 0, 0, 100);
  std::set<int> offsets;
  for (TParticle* p : Live()) {
    const int d = int(p->angle) - 100;
    EXPECT_GE(d, -10);
    EXPECT_LE(d, 9);
    offsets.insert(d);
    EXPECT_GE(p->drawAngle, -10);
    EXPECT_LT(p->drawAngle, 370);
  }
  EXPECT_EQ(offsets.size(), 20u);
}

TEST_F(ParticlesTest, UpdateMovesTurnsSlowsAndFades) {
  Load(
      "addeffect Mover\ntime 1000\ntimealphastart 200\ntimealphaend 300\nangle set\n"
      "mmoving 0.1|0.001\nmrotating 0.5|0\nend\n");
  TEffectSet set;
  AddToEffectSet(engine, set, "Mover");
  EmitEffectSet(engine, set, 100, 100, 90);
  TParticle& p = *engine.firstParticle;
  const float sign = float(p.turnSign);
  UpdateParticles(engine, 10);
  // Moved along the angle before this step's turn, at the speed before this step's slowing.
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 101, 1e-4);
  EXPECT_NEAR(p.angle, 90 + 5 * sign, 1e-4);
  EXPECT_NEAR(p.speed, 0.09f, 1e-6);
  UpdateParticles(engine, 1000);  // the speed cannot fall below nothing... and it dies
  EXPECT_EQ(engine.firstParticle, nullptr);
  EXPECT_EQ(engine.lastParticle, nullptr);

  // Alpha through a life of 1000 ms: fade-in 200, fade-out 300.
  EmitEffectSet(engine, set, 0, 0, 0);
  TParticle& q = *engine.firstParticle;
  struct Case {
    float life;
    int alpha;
  } cases[] = {{1000, 0}, {900, 128}, {800, 255}, {500, 255}, {300, 255}, {150, 128}, {0, 0}};
  for (const Case& c : cases) {
    q.life = c.life;
    EXPECT_EQ(ParticleAlpha(q), c.alpha) << "life " << c.life;
  }
}

TEST_F(ParticlesTest, AnimationStepsOneFrameAtATime) {
  Load(
      "addeffect Anim\ntexture sheet.tga\nframes 8|8\nanimation true\nanimspeed 100\n"
      "startframe 1\ntime 100000\nend\n");
  TEffectSet set;
  AddToEffectSet(engine, set, "Anim");
  EmitEffectSet(engine, set, 0, 0, 0);
  TParticle& p = *engine.firstParticle;
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    UpdateParticles(engine, 50);
    seen.push_back(p.frame);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 1, 1, 2}));
  UpdateParticles(engine, 250);  // a long update still advances one frame
  EXPECT_EQ(p.frame, 3);
}

TEST_F(ParticlesTest, DeathsEmitTheirSetsInTheSameUpdate) {
  Load(
      "addeffect Child\ntime 100\nangle set\nmmoving 0.1|0\nend\n"
      "addeffect Flash\ntime 0\nangle set\nmmoving 0.2|0\ndestroyeffect Child#10|3\nend\n"
      "addeffect Loop\ntime 0\ndestroyeffect Loop|2\nend\n");
  TEffectSet set;
  AddToEffectSet(engine, set, "Flash|2,Child|0,Child|-3");
  EmitEffectSet(engine, set, 0, 0, 80);
  EXPECT_EQ(ParticleCount(engine), 2);  // counts of 0 and below emit nothing
  UpdateParticles(engine, 10);
  // Both flashes died at (2 cos 80, 2 sin 80) and their six children moved 1 px on at 90.
  const auto live = Live();
  ASSERT_EQ(live.size(), 6u);
  for (TParticle* p : live) {
    EXPECT_EQ(p->effectClass, FindEffectClass(engine, "Child"));
    EXPECT_EQ(p->angle, 90);
    EXPECT_EQ(p->life, 90);
    EXPECT_NEAR(p->x, 2 * std::cos(80 * M_PI / 180), 1e-4);
    EXPECT_NEAR(p->y, 2 * std::sin(80 * M_PI / 180) + 1, 1e-4);
  }
  InitParticleEngine(engine);
  EXPECT_EQ(ParticleCount(engine), 0);

  // A class that dies at once into two of itself stops at the spawn limit of one update.
  Load("addeffect Loop\ntime 0\ndestroyeffect Loop|2\nend\n");
  TEffectSet loop;
  AddToEffectSet(engine, loop, "Loop");
  EmitEffectSet(engine, loop, 0, 0, 0);
  UpdateParticles(engine, 1);
  EXPECT_EQ(engine.firstParticle, nullptr);

  // One death asking for two thousand million particles gets the update's share and no more.
  InitParticleEngine(engine);
  Load(
      "addeffect Child\ntime 100\nend\n"
      "addeffect Burst\ntime 0\ndestroyeffect Child|2000000000\nend\n");
  TEffectSet burst;
  AddToEffectSet(engine, burst, "Burst|2");
  EmitEffectSet(engine, burst, 0, 0, 0);
  UpdateParticles(engine, 1);
  EXPECT_EQ(ParticleCount(engine), kMaxDeathSpawnsPerUpdate);
}

}  // namespace
}  // namespace gg
