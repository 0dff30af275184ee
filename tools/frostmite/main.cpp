// Draws every picture of Frostmite into the game folder given as the first argument.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "frostart.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <game folder> [tiles|sprites|screens]...\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  auto wanted = [&](const char* part) {
    if (argc == 2) return true;
    for (int i = 2; i < argc; ++i)
      if (part == std::string(argv[i])) return true;
    return false;
  };
  try {
    // Older builds wrote the map pictures into a second folder spelled data/Gfx; a build tree
    // that still has it would hold both spellings.
    if (std::filesystem::exists(root + "/data/Gfx") &&
        !std::filesystem::equivalent(root + "/data/Gfx", root + "/data/gfx"))
      std::filesystem::remove_all(root + "/data/Gfx");
    if (wanted("tiles")) frostart::MakeTiles(root);
    if (wanted("sprites")) frostart::MakeSprites(root);
    if (wanted("screens")) frostart::MakeScreens(root);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frostmite art: %s\n", e.what());
    return 1;
  }
  return 0;
}
