// voice_text LOCALE_FOLDER RUSSIAN ENGLISH: writes into the file ENGLISH the English a player
// reads for the tutorial line whose Russian text is in the file RUSSIAN, looked up in the game's
// catalogue under LOCALE_FOLDER the way the game looks it up, so the English voice says what the
// English message shows. Fails when the catalogue cannot be read or has no English for the line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "language.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gobblegate_voice_text LOCALE_FOLDER RUSSIAN ENGLISH\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string russian{std::istreambuf_iterator<char>(in), {}};
  if (!in || russian.empty()) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
    return 1;
  }
  std::string error;
  if (!desktop::UseLanguage(desktop::Language::English, "gobblegate", argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string english = desktop::Tr(russian.c_str());
  if (english == russian) {
    std::fprintf(stderr, "%s: the catalogue has no English for \"%s\"\n", argv[2], russian.c_str());
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << english;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
    return 1;
  }
  return 0;
}
