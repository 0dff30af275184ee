// The tube network copied from the textures that keep it leaves exactly the pixels of drawing it
// cell by cell, at any scroll position, with dots at the very edges of their cells, in the window
// or in an off-screen picture, as the view moves or stands still while dots tremble and are
// eaten. Sprites drawn in batches leave the pixels and the state of drawing them one by one.
// Drawn with a real GL context (needs a display; skipped without).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "exgine.h"
#include "game.h"
#include "level.h"
#include "picture.h"
#include "render.h"
#include "resources.h"

namespace helixtrek {
namespace {

// The two engine services the network's drawing uses, doing what the engine does.
struct GlTextures : exgine::ITextureService {
  uint32_t LoadTextureFromMemory(const char*, int, const uint8_t*, int, int, int) override {
    return 0;
  }
  void BindTexture(uint32_t id, int) override {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
  }
  void UnbindTexture(int) override {
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }
};
struct GlRender : exgine::IRenderService {
  exgine::IFont* CreateFontObject(int64_t) override { return nullptr; }
  void SetRenderFlag(bool) override {}
  void SetView2D(float, float, float, float) override {}
  void ClearFrame(bool, bool, bool) override {}
  void SetBlendMode(int mode) override {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, mode == 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
  void TextOut(int, const char*, float, float) override {}
  float TextWidth(int, const char*) const override { return 0; }
};

uint32_t seed = 1;
uint32_t Next() {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// 64 x 64 with detail in every texel; glassy (part transparent) unless opaque.
uint32_t Noise(bool opaque) {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = static_cast<uint8_t>(i % 4 == 3 && opaque ? 255 : Next());
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return id;
}

class Network : public ::testing::Test {
 protected:
  // One context for all: the game makes one, and the network's textures belong to it.
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ =
        SDL_CreateWindow("network test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  static void TearDownTestSuite() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no display or no GL context";
    Engine.texture = &textures_;
    Engine.render = &render_;
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 768, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (int slot = txTube; slot <= txWall; ++slot) Textures[slot] = Noise(slot == txWall);
    Textures[txPass] = Noise(false);
  }
  void TearDown() override {
    Engine.texture = nullptr;
    Engine.render = nullptr;
    for (uint32_t& t : Textures) t = 0;
    Grid = LevelGrid{};
    UseNetworkCache = true;
  }

  // The frame drawn into the window (framebuffer 0) or into an off-screen picture.
  std::vector<uint8_t> Draw(bool cached, uint32_t framebuffer) {
    UseNetworkCache = cached;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawMap();
    std::vector<uint8_t> frame(1024 * 768 * 4);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return frame;
  }

  GlTextures textures_;
  GlRender render_;
  static SDL_Window* window_;
  static SDL_GLContext context_;
};

SDL_Window* Network::window_ = nullptr;
SDL_GLContext Network::context_ = nullptr;

// The dots' outermost places: the groups' first and last steps, moved by the tremble.
constexpr float kPlaces[] = {-0.5f, 0, 0.5f, 22.5f, 24, 38.5f, 40, 62, 62.5f};

void Place(Dot& dot) {
  dot.shownX = kPlaces[Next() % 9];
  dot.shownY = kPlaces[Next() % 9];
}

TEST_F(Network, CopiedFromItsTexturesLeavesThePixelsOfDrawingCellByCell) {
  Grid.width = 40;
  Grid.height = 26;
  Grid.cells.assign(40 * 26, Cell{});
  const uint8_t classes[] = {clWall, clTube, 2, 4, 6, 8, clClosed};
  for (Cell& cell : Grid.cells) {
    cell.cls = classes[Next() % 7];
    cell.variant = static_cast<uint8_t>(Next() % 4);
    cell.mask = static_cast<uint8_t>(Next() % 16);
    cell.kind = cell.cls == clWall ? kdWall : kdDots;
    for (Dot& dot : cell.dots) {
      dot.active = Next() % 4 != 0;
      Place(dot);
      dot.red = static_cast<uint8_t>(Next());
      dot.green = static_cast<uint8_t>(Next());
      dot.blue = static_cast<uint8_t>(Next());
    }
  }
  LevelData.tintRed = 200;
  LevelData.tintGreen = 120;
  LevelData.tintBlue = 255;
  const desktop::TextureTarget picture = desktop::MakeTextureTarget(1024, 768, false);
  ASSERT_NE(picture.fbo, 0u);

  // Scrolling right and down, then jumps back and a new tint (another level). At each view a
  // frame as the view arrives, one with it standing still, then frames in which some dots
  // tremble or are eaten, and in the last of them the level's tint changes too.
  struct View {
    int32_t x, y;
  };
  std::vector<View> views;
  for (int i = 0; i < 12; ++i) views.push_back({511 + i * 94, 383 + i * 62});
  views.push_back({600, 500});
  views.push_back({0, 0});
  const std::pair<const char*, uint32_t> screens[] = {{"window", 0}, {"picture", picture.fbo}};
  for (const auto& [screen, framebuffer] : screens) {
    for (size_t i = 0; i < views.size(); ++i) {
      if (i + 1 == views.size()) LevelData.tintGreen = static_cast<uint8_t>(40 + framebuffer);
      UpdateView(views[i].x, views[i].y);
      for (int frame = 0; frame < 5; ++frame) {
        if (frame >= 2) {
          for (Cell& cell : Grid.cells)
            for (Dot& dot : cell.dots) {
              if (Next() % 16 == 0) Place(dot);
              if (Next() % 64 == 0) dot.active = false;
            }
        }
        if (frame == 4) LevelData.tintBlue ^= 0x55;
        const std::vector<uint8_t> copied = Draw(true, framebuffer);
        const std::vector<uint8_t> cellByCell = Draw(false, framebuffer);
        int differ = 0;
        for (size_t p = 0; p < copied.size(); p += 4)
          differ += std::memcmp(&copied[p], &cellByCell[p], 3) != 0;
        EXPECT_EQ(differ, 0) << "in the " << screen << ", view at " << ViewWindow.left << ", "
                             << ViewWindow.top << ", frame " << frame;
      }
    }
  }
}

// The same context for sprites: a batch must stand in for DrawSprite pixel for pixel.
using SpriteRuns = Network;

struct Sprite {
  int picture;
  uint8_t anchor;
  float x, y, w, h;
  uint8_t alpha;
};

// What the frame holds after the sprites, drawn one DrawSprite at a time or in one run a
// picture (each run in the sprites' order); and the texture state that drawing leaves.
struct Drawn {
  std::vector<uint8_t> frame;
  GLint texture = -1;
  GLboolean texturing = GL_TRUE;
  GLfloat modelview[16] = {};
};

Drawn DrawSprites(const std::vector<Sprite>& sprites, const uint32_t (&pictures)[2], bool runs) {
  glClearColor(0.3f, 0.5f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Engine.render->SetBlendMode(1);
  if (runs) {
    for (int picture : {0, 1}) {
      const SpriteRun run(pictures[picture]);
      for (const Sprite& s : sprites) {
        if (s.picture != picture) continue;
        glColor4ub(255, 200, 120, s.alpha);
        run.Draw(s.anchor, s.x, s.y, s.w, s.h);
      }
    }
  } else {
    for (const Sprite& s : sprites) {
      glColor4ub(255, 200, 120, s.alpha);
      DrawSprite(pictures[s.picture], s.anchor, s.x, s.y, s.w, s.h, 0);
    }
  }
  Drawn drawn;
  drawn.frame.resize(1024 * 768 * 4);
  glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, drawn.frame.data());
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &drawn.texture);
  drawn.texturing = glIsEnabled(GL_TEXTURE_2D);
  glGetFloatv(GL_MODELVIEW_MATRIX, drawn.modelview);
  return drawn;
}

TEST_F(SpriteRuns, LeaveThePixelsAndTheStateOfDrawingOneSpriteAtATime) {
  const uint32_t pictures[2] = {Noise(false), Noise(false)};
  // A HUD's rows: marks of the two pictures in turn side by side, some faint, and a bar of thin
  // segments of one picture. Then every anchor, mirrored either way, at whole and half pixels,
  // apart from one another (a run of one picture is drawn before the other's).
  std::vector<Sprite> sprites;
  for (int i = 0; i < 90; ++i)
    sprites.push_back({i % 2, 5, 300.0f + 8 * i + 4, 700, 8, 8, uint8_t(i < 7 ? 255 : 50)});
  for (int i = 0; i < 50; ++i)
    sprites.push_back({0, 4, 100.0f + 2 * i + 2, 650, 2, 16, uint8_t(i < 30 ? 255 : 100)});
  int place = 0;
  for (uint8_t anchor = 0; anchor <= 9; ++anchor)
    for (const float w : {24.0f, -24.0f, 33.0f})
      for (const float h : {16.0f, -16.0f, 9.0f}) {
        const float x = 60.0f + 70 * (place % 14) + (place % 3 == 0 ? 0.5f : 0);
        const float y = 60.0f + 50 * (place / 14) + (place % 5 == 0 ? 0.5f : 0);
        sprites.push_back({place % 2, anchor, x, y, w, h, uint8_t(place % 4 == 0 ? 160 : 255)});
        ++place;
      }

  const Drawn oneByOne = DrawSprites(sprites, pictures, false);
  const Drawn inRuns = DrawSprites(sprites, pictures, true);
  int differ = 0;
  for (size_t p = 0; p < oneByOne.frame.size(); p += 4)
    differ += std::memcmp(&oneByOne.frame[p], &inRuns.frame[p], 3) != 0;
  EXPECT_EQ(differ, 0);
  // The sprites did show: the frame is not just the clear colour.
  EXPECT_NE(oneByOne.frame, DrawSprites({}, pictures, false).frame);
  EXPECT_EQ(inRuns.texture, oneByOne.texture);
  EXPECT_EQ(inRuns.texturing, oneByOne.texturing);
  EXPECT_EQ(std::memcmp(inRuns.modelview, oneByOne.modelview, sizeof oneByOne.modelview), 0);
  glDeleteTextures(2, pictures);
}

}  // namespace
}  // namespace helixtrek
