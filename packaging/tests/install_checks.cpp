// What `cmake --install` leaves under the prefix, and what each installed game shows when a
// desktop starts it: from /, through its launcher.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"

namespace fs = std::filesystem;

namespace {

struct Game {
  const char* name;
  const char* title;              // the application id's last part, after GAMES_APP_ID_PREFIX
  std::vector<const char*> data;  // files the game cannot start without, under its folder
  const char* menuKey;            // the state dump's line that says the menu is showing
  const char* menuValue;
};

const Game kGames[] = {
    {"frostmite",
     "Frostmite",
     {"Options.ini", "data/levels/001.map", "data/mylogo.png", "locale/en/LC_MESSAGES/frostmite.mo",
      "data/gfx/en/Win.png"},
     "GameState",
     "1"},
    {"gobblegate",
     "Gobblegate",
     {"Data/Engine/ZenGL.so", "Data/Maps/menu.bmp", "locale/en/LC_MESSAGES/gobblegate.mo",
      "Data/Voice/en/1.wav"},
     "state",
     "menu"},
    {"helixtrek", "Helixtrek", {"cr.scd"}, "game_state", "1"},
};

void PrintTo(const Game& g, std::ostream* os) {
  *os << g.name;
}

const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) ADD_FAILURE() << name << " is not set (the install test's CMake sets it)";
  return v ? v : "";
}

std::string Prefix() {
  return Env("INSTALL_PREFIX");
}

std::map<std::string, std::string> ReadDesktopEntry(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::map<std::string, std::string> keys;
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos && line[0] != '#') keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An icon is a picture with a shape: see-through at its corner, solid in its middle.
void ExpectIconShape(int width, int height, uint8_t cornerAlpha, uint8_t middleAlpha) {
  EXPECT_EQ(cornerAlpha, 0) << width << "x" << height << ": the corner is not transparent";
  EXPECT_EQ(middleAlpha, 255) << width << "x" << height << ": the middle is not solid";
}

class Installed : public testing::TestWithParam<Game> {};

TEST_P(Installed, FolderLauncherEntryAndIcons) {
  const Game& g = GetParam();
  const fs::path prefix = Prefix(), folder = prefix / "lib" / g.name;
  const fs::path program = folder / g.name;
  EXPECT_EQ(access(program.c_str(), X_OK), 0) << program << " is not an executable";
  for (const char* file : g.data) EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  // What a game writes while running is not shipped.
  EXPECT_FALSE(fs::exists(folder / "Log.txt"));

  // The launcher on the PATH leads to the program, by a link that survives moving the prefix.
  const fs::path launcher = prefix / Env("INSTALL_BINDIR") / g.name;
  ASSERT_TRUE(fs::is_symlink(launcher)) << launcher;
  EXPECT_TRUE(fs::read_symlink(launcher).is_relative()) << fs::read_symlink(launcher);
  EXPECT_EQ(fs::canonical(launcher), fs::canonical(program));

  // The entry is named by the application id, as the AppStream file's launchable says.
  const std::string appId = Env("APP_ID_PREFIX") + "." + g.title;
  auto entry = ReadDesktopEntry(prefix / "share/applications" / (appId + ".desktop"));
  // An earlier install's entry, named after the game, is gone: the menu shows the game once.
  EXPECT_FALSE(fs::exists(prefix / "share/applications" / (std::string(g.name) + ".desktop")));
  EXPECT_EQ(entry["Type"], "Application");
  EXPECT_EQ(entry["Exec"], launcher.string());
  EXPECT_EQ(entry["Icon"], g.name);
  // A menu shows the entry in English or in Russian, as the desktop speaks.
  for (const char* key : {"Name", "Name[ru]", "GenericName", "GenericName[ru]", "Comment",
                          "Comment[ru]", "Keywords", "Keywords[ru]"}) {
    EXPECT_FALSE(entry[key].empty()) << key;
  }
  EXPECT_NE(entry["Comment"], entry["Comment[ru]"]);
  EXPECT_NE(entry["Keywords"], entry["Keywords[ru]"]);
  EXPECT_EQ(entry["StartupWMClass"], g.name);  // SDL names the window's class after the program

  for (int size : kIconSizes) {
    const std::string n = std::to_string(size);
    const fs::path png =
        prefix / "share/icons/hicolor" / (n + "x" + n) / "apps" / (std::string(g.name) + ".png");
    SCOPED_TRACE(png.string());
    const replay::Image icon = replay::check::LoadPng(png.string());
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ExpectIconShape(size, size, replay::check::PixelAt(icon, 0, 0).a,
                    replay::check::PixelAt(icon, size / 2, size / 2).a);
  }

  // The window icon the game sets on its window: what SDL reads, with its alpha.
  SDL_Surface* loaded = SDL_LoadBMP((folder / "icon.bmp").c_str());
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* bmp = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(bmp, nullptr) << SDL_GetError();
  EXPECT_EQ(bmp->w, 64);
  EXPECT_EQ(bmp->h, 64);
  auto alphaAt = [bmp](int x, int y) {
    return static_cast<const uint8_t*>(bmp->pixels)[y * bmp->pitch + x * 4 + 3];
  };
  ExpectIconShape(bmp->w, bmp->h, alphaAt(0, 0), alphaAt(32, 32));
  SDL_FreeSurface(bmp);
}

// Started from / through its launcher, the installed game shows its menu exactly as the build
// tree's program does from its own folder: every capture, state dump and trace line the same.
TEST_P(Installed, StartsFromRootLikeTheBuildTree) {
  const Game& g = GetParam();
  const fs::path out = fs::path(Env("INSTALL_START_DIR")) / g.name;
  const fs::path reference = out / "reference", installed = out / "installed";
  int compared = 0;
  ASSERT_TRUE(fs::is_directory(reference)) << reference;
  for (const auto& file : fs::directory_iterator(reference)) {
    const std::string name = file.path().filename().string();
    // Real frame times, different every run.
    if (name == "frames.txt" || name == "frame_ms.txt") continue;
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(installed / name)) << "the installed game did not write it";
    EXPECT_TRUE(ReadFile(file.path()) == ReadFile(installed / name))
        << "differs from the build tree's run";
    ++compared;
  }
  EXPECT_GE(compared, 3);  // the capture, the state dump and the trace at least

  setenv("REPLAY_CHECK_DIR", installed.c_str(), 1);
  EXPECT_EQ(replay::check::LoadState("menu").at(g.menuKey), g.menuValue);
  // A menu is a picture, not a blank window.
  const replay::Image menu = replay::check::LoadCapture("menu");
  const replay::check::Rgba a = replay::check::PixelAt(menu, 0, 0);
  bool varied = false;
  for (int y = 0; y < menu.height && !varied; y += 7)
    for (int x = 0; x < menu.width && !varied; x += 7) {
      const replay::check::Rgba b = replay::check::PixelAt(menu, x, y);
      varied = b.r != a.r || b.g != a.g || b.b != a.b;
    }
  EXPECT_TRUE(varied) << "the menu capture is one flat colour";
}

INSTANTIATE_TEST_SUITE_P(Games, Installed, testing::ValuesIn(kGames),
                         [](const testing::TestParamInfo<Game>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
