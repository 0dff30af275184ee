// levelconv GAMEFOLDER LAYOUT.txt OUTPUT: writes GAMEFOLDER/OUTPUT from the text layout.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "level_text.h"
#include "writers.h"

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage; 1 means that reading, converting or writing failed with a
  // message.
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s GAMEFOLDER LAYOUT OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[2]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The conversion finishes before WriteFile is called, so a layout that is rejected leaves the
    // output untouched.
    const std::vector<uint8_t> bytes = frostmite::levelconv::ConvertLevelText(text.str());
    writers::WriteFile(std::string(argv[1]) + "/" + argv[3], bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
    return 1;
  }
  return 0;
}
