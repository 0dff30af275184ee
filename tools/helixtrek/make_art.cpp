// Draws every Helixtrek texture into a folder, flat, under the names the game fetches from its
// archive.
//
//   helixtrek_art <folder> [--preview <folder> [level texts...]]
//
// With --preview it also writes each texture as PNG, a contact sheet of all of them, and mock
// screens of a sample level and of the level texts given, to look at.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "preview.h"
#include "textures.h"

namespace helixart {

std::vector<Texture> AllTextures() {
  std::vector<Texture> all;
  AddLevelTextures(all);
  AddGlowTextures(all);
  AddEnemyTextures(all);
  AddPanelTextures(all);
  return all;
}

}  // namespace helixart

int main(int argc, char** argv) {
  if (argc != 2 && !(argc >= 4 && std::strcmp(argv[2], "--preview") == 0)) {
    std::fprintf(stderr, "usage: %s <folder> [--preview <folder> [level texts...]]\n", argv[0]);
    return 2;
  }
  try {
    const std::string dir = argv[1];
    for (const helixart::Texture& t : helixart::AllTextures()) {
      helixart::Canvas c(t.width, t.height);
      t.draw(c);
      if (t.storage == helixart::Storage::Bmp)
        c.SaveBmp(dir, t.name);
      else
        c.SaveTga(dir, t.name);
    }
    if (argc >= 4)
      helixart::WritePreviews(argv[3], std::vector<std::string>(argv + 4, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "helixtrek_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
