// The engine's drawing and sound services on a real window: textures land the right way up in
// the 2D view, blend modes mix as they should, text shows, sounds are reported.
#include <GL/gl.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "check.h"
#include "exgine.h"
#include "game.h"
#include "render.h"
#include "replay.h"
#include "writers.h"

namespace {

struct Frame {
  std::vector<uint8_t> rgba;                       // as read back: rows bottom to top
  std::array<uint8_t, 3> At(int x, int y) const {  // y downward, like the game
    const size_t i = (static_cast<size_t>(767 - y) * 1024 + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

exgine::IEngineRoot* g_root = nullptr;
uint32_t g_quadrants = 0, g_red = 0, g_beep = 0, g_hum = 0;
int g_font = -1;
Frame g_frame;

void Quad(float x, float y, float w, float h) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x, y);
  glTexCoord2f(1, 0);
  glVertex2f(x + w, y);
  glTexCoord2f(1, 1);
  glVertex2f(x + w, y + h);
  glTexCoord2f(0, 1);
  glVertex2f(x, y + h);
  glEnd();
}

void Draw() {
  exgine::IRenderService* r = g_root->Render();
  exgine::ITextureService* t = g_root->Texture();
  r->ClearFrame(true, true, false);
  r->SetBlendMode(1);
  glColor4f(1, 1, 1, 1);
  t->BindTexture(g_quadrants, 0);
  Quad(0, 0, 64, 64);
  // A green quad, then the red texture added over half of it.
  t->BindTexture(g_red, 0);
  glColor4ub(0, 0, 0, 255);
  Quad(300, 300, 64, 64);
  glColor4ub(0, 255, 0, 255);
  t->UnbindTexture(0);
  Quad(300, 300, 64, 64);
  r->SetBlendMode(2);
  glColor4ub(255, 255, 255, 255);
  t->BindTexture(g_red, 0);
  Quad(332, 300, 32, 64);
  t->UnbindTexture(0);
  r->SetBlendMode(1);
  glColor4ub(255, 255, 255, 255);
  r->TextOut(g_font, "NEW GAME", 500, 600);
  // The game's sprite primitive: keypad anchors, mirroring and clockwise turns.
  helixtrek::Engine.texture = t;
  glColor4ub(255, 255, 255, 255);
  helixtrek::DrawSprite(g_quadrants, 7, 600, 100, 64, 64, 0);
  helixtrek::DrawSprite(g_quadrants, 5, 732, 132, 64, 64, 90);
  helixtrek::DrawSprite(g_quadrants, 5, 832, 132, -64, 64, 0);
  helixtrek::DrawSprite(g_red, 4, 700, 300, 32, 16, 0);
  helixtrek::DrawSprite(g_red, 6, 800, 300, 32, 16, 0);
  helixtrek::Engine.texture = nullptr;
  // The beep at once, the hum three frames later over it.
  if (replay::Now() == 0) g_root->Sound()->PlaySound(g_beep, false, 0, 0, 0);
  if (replay::Now() == 48) g_root->Sound()->PlaySound(g_hum, false, 0, 0, 0);
  g_frame.rgba.resize(1024 * 768 * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, g_frame.rgba.data());
}

TEST(Engine, DrawsTexturesBlendsTextAndReportsSounds) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (Xvfb)";
  const std::string out = (std::filesystem::temp_directory_path() / "helixtrek-engine").string();
  // What the mixer makes of the sounds goes to out/sound.wav.
  setenv("REPLAY_SOUND", "1", 1);
  setenv("REPLAY_CHECK_DIR", out.c_str(), 1);
  replay::Start(replay::ParseScript("0 capture engine\n200 quit\n", "t"), out, 16);
  g_root = exInit(0, 0);
  g_font = g_root->Render()->CreateFontObject(512)->AddFace("Arial", 8);
  ASSERT_GE(g_font, 0);
  g_root->Render()->SetRenderFlag(true);
  ASSERT_TRUE(g_root->Window()->SetMode(0, 1024, 768, 32, 85));
  g_root->Render()->SetView2D(0, 0, 1024, 768);

  // Quadrants, top row first: red, green / blue, white; stored bottom-up in the file.
  const uint8_t quadrants[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const auto tga = writers::EncodeTga(2, 2, 32, quadrants, false);
  g_quadrants = g_root->Texture()->LoadTextureFromMemory("q.tga", static_cast<int>(tga.size()),
                                                         tga.data(), 1, 0, 0);
  const uint8_t red[] = {255, 0, 0};
  const auto bmp = writers::EncodeBmp24(1, 1, red);
  g_red = g_root->Texture()->LoadTextureFromMemory("r.bmp", static_cast<int>(bmp.size()),
                                                   bmp.data(), 1, 0, 0);
  ASSERT_NE(g_quadrants, 0u);
  ASSERT_NE(g_red, 0u);
  const uint8_t garbage[] = {1, 2, 3};
  EXPECT_EQ(g_root->Texture()->LoadTextureFromMemory("bad.tga", 3, garbage, 1, 1, 0), 0u);
  const auto wav = writers::EncodeWav16(22050, 1, std::vector<int16_t>(2205, 1000));
  g_beep =
      g_root->Sound()->LoadSoundFromMemory("beep.wav", static_cast<int>(wav.size()), wav.data(), 0);
  ASSERT_NE(g_beep, 0u);
  // Already in the mixer's own format: played from its samples as they are.
  const std::vector<int16_t> hum = {1000, -1000, 2000, -2000, 3000, -3000};
  const auto stereo = writers::EncodeWav16(44100, 2, hum);
  g_hum = g_root->Sound()->LoadSoundFromMemory("hum.wav", static_cast<int>(stereo.size()),
                                               stereo.data(), 0);
  ASSERT_NE(g_hum, 0u);

  g_root->RegisterProc(exgine::PROC_UPDATE, [] {});
  g_root->RegisterProc(exgine::PROC_RENDER, Draw);
  g_root->RunLoop(100);
  ASSERT_FALSE(g_frame.rgba.empty());

  using C = std::array<uint8_t, 3>;
  EXPECT_EQ(g_frame.At(10, 10), (C{255, 0, 0}));
  EXPECT_EQ(g_frame.At(50, 10), (C{0, 255, 0}));
  EXPECT_EQ(g_frame.At(10, 50), (C{0, 0, 255}));
  EXPECT_EQ(g_frame.At(50, 50), (C{255, 255, 255}));
  EXPECT_EQ(g_frame.At(70, 10), (C{0, 0, 0}));
  EXPECT_EQ(g_frame.At(310, 330), (C{0, 255, 0}));
  EXPECT_EQ(g_frame.At(350, 330), (C{255, 255, 0}));  // additive: green + red
  int lit = 0;
  for (int y = 600; y < 616; ++y)
    for (int x = 500; x < 570; ++x) lit += g_frame.At(x, y)[0] > 128;
  EXPECT_GT(lit, 40);  // "NEW GAME" in white, in its box
  EXPECT_EQ(g_frame.At(600, 608), (C{0, 0, 0}));
  // The measured width is where the pen ends: the last lit column falls just short of it, and
  // the widths of two pieces add up to that of the whole.
  const exgine::IRenderService* r = g_root->Render();
  const float width = r->TextWidth(g_font, "NEW GAME");
  int lastLit = 0;
  for (int y = 600; y < 616; ++y)
    for (int x = 500; x < 600; ++x)
      if (g_frame.At(x, y)[0] > 128) lastLit = std::max(lastLit, x);
  EXPECT_LT(lastLit, 500 + width);
  EXPECT_GE(lastLit, 500 + width - 4);
  EXPECT_EQ(r->TextWidth(g_font, "NEW ") + r->TextWidth(g_font, "GAME"), width);
  EXPECT_EQ(r->TextWidth(g_font, ""), 0);
  EXPECT_EQ(r->TextWidth(g_font + 1, "NEW GAME"), 0);  // no such face

  // Anchor 7 at (600, 100), 64 x 64: exactly the square from there, the right way up.
  EXPECT_EQ(g_frame.At(600, 100), (C{255, 0, 0}));
  EXPECT_EQ(g_frame.At(663, 163), (C{255, 255, 255}));
  EXPECT_EQ(g_frame.At(599, 120), (C{0, 0, 0}));
  EXPECT_EQ(g_frame.At(620, 99), (C{0, 0, 0}));
  EXPECT_EQ(g_frame.At(664, 120), (C{0, 0, 0}));
  EXPECT_EQ(g_frame.At(620, 164), (C{0, 0, 0}));
  // Turned 90 degrees clockwise: red goes from the top left to the top right.
  EXPECT_EQ(g_frame.At(732 + 16, 132 - 16), (C{255, 0, 0}));
  EXPECT_EQ(g_frame.At(732 - 16, 132 - 16), (C{0, 0, 255}));
  // A negative width mirrors: red on the top right.
  EXPECT_EQ(g_frame.At(832 + 16, 132 - 16), (C{255, 0, 0}));
  EXPECT_EQ(g_frame.At(832 - 16, 132 - 16), (C{0, 255, 0}));
  // Anchors 4 and 6 both centre the quad at x - w/2.
  for (int x0 : {700, 800}) {
    EXPECT_EQ(g_frame.At(x0 - 31, 300), (C{255, 0, 0})) << x0;
    EXPECT_EQ(g_frame.At(x0 - 1, 307), (C{255, 0, 0})) << x0;
    EXPECT_EQ(g_frame.At(x0 + 1, 300), (C{0, 0, 0})) << x0;
    EXPECT_EQ(g_frame.At(x0 - 33, 300), (C{0, 0, 0})) << x0;
  }

  // The harness's capture of the same frame: full size, top row first.
  const replay::Image shot = replay::check::LoadPng(out + "/engine.png");
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  const auto topLeft = replay::check::PixelAt(shot, 10, 10);
  const auto blue = replay::check::PixelAt(shot, 10, 50);
  EXPECT_EQ(std::tie(topLeft.r, topLeft.g, topLeft.b),
            std::make_tuple(uint8_t{255}, uint8_t{0}, uint8_t{0}));
  EXPECT_EQ(std::tie(blue.r, blue.g, blue.b),
            std::make_tuple(uint8_t{0}, uint8_t{0}, uint8_t{255}));

  // Both sounds reached the mixer: the mono beep widened to stereo and raised to the mixer's
  // rate (1000 on both sides for 100 ms), the hum added over it sample for sample.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && frequency == 44100 && channels == 2 &&
      format == AUDIO_S16SYS) {
    const replay::check::Sound sound = replay::check::LoadSound();
    ASSERT_EQ(sound.channels, 2);
    const std::vector<int16_t>& s = sound.samples;
    size_t first = s.size(), last = 0;
    for (size_t f = 0; f < s.size() / 2; ++f)
      if (s[2 * f] != 0 || s[2 * f + 1] != 0) {
        first = std::min(first, f);
        last = f;
      }
    ASSERT_LT(first, s.size()) << "nothing was heard";
    EXPECT_NEAR(double(last - first), 4410, 10) << "100 ms at 44100 a second";
    EXPECT_NEAR(s[2 * (first + 1000)], 1000, 2);
    EXPECT_NEAR(s[2 * (first + 1000) + 1], 1000, 2);
    bool humFound = false;
    for (size_t f = first + 2100; f < first + 2140 && 2 * f + 7 < s.size() && !humFound; ++f) {
      const std::vector<int> got(s.begin() + std::ptrdiff_t(2 * f),
                                 s.begin() + std::ptrdiff_t(2 * f + 8));
      const std::vector<int> want = {2000, 0, 3000, -1000, 4000, -2000, 1000, 1000};
      humFound = std::equal(got.begin(), got.end(), want.begin(),
                            [](int a, int b) { return std::abs(a - b) <= 2; });
    }
    EXPECT_TRUE(humFound) << "the hum's six samples over the beep, 48 ms after it";
  }

  std::ifstream trace(out + "/trace.txt");
  std::stringstream text;
  text << trace.rdbuf();
  EXPECT_NE(text.str().find("sound beep.wav"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("bad-file bad.tga"), std::string::npos) << text.str();
  replay::Reset();
  std::filesystem::remove_all(out);
}

}  // namespace
