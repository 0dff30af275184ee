// Writes a maze bitmap again in another BMP form, for the replay that loads the same maze from
// each form:  maze_forms <maze.bmp> <form> <out.bmp>  (forms as in decoders/tests/forms.h).
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "decoders.h"
#include "forms.h"
#include "writers.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: maze_forms <maze.bmp> <form> <out.bmp>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    decoders::Picture picture;
    std::string error;
    if (!decoders::ReadBmp(bytes.data(), bytes.size(), decoders::Limits{}, picture, error)) {
      std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
      return 1;
    }
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
      rgb.insert(rgb.end(), picture.rgba.begin() + long(i), picture.rgba.begin() + long(i) + 3);
    writers::WriteFile(argv[3], forms::EncodeBmp(forms::BmpFormNamed(argv[2]), picture.width,
                                                 picture.height, rgb.data()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
