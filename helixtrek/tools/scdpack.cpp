// scdpack OUTPUT INPUT...: packs files into a resource archive. An INPUT folder contributes every
// regular file in it (not its subfolders), in name order; a folder that does not exist yet is
// skipped, so the archive can be made before every generator has run. Entry names are the file
// names in lower case; when two inputs give the same name the first one stays.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "scd_writer.h"

namespace fs = std::filesystem;
using helixtrek::tools::ArchiveEntry;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path.string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: scdpack OUTPUT INPUT...\n";
    return 2;
  }
  try {
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
      const fs::path input = argv[i];
      if (fs::is_directory(input)) {
        std::vector<fs::path> inFolder;
        for (const auto& item : fs::directory_iterator(input))
          if (item.is_regular_file()) inFolder.push_back(item.path());
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
      } else if (fs::exists(input)) {
        files.push_back(input);
      } else {
        std::cerr << "scdpack: " << input.string() << " does not exist yet; skipped\n";
      }
    }
    std::vector<ArchiveEntry> entries;
    std::set<std::string> names;
    for (const fs::path& file : files) {
      std::string name = file.filename().string();
      std::transform(name.begin(), name.end(), name.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
      if (!names.insert(name).second) continue;
      entries.push_back({name, ReadFile(file)});
    }
    const std::vector<uint8_t> archive = helixtrek::tools::WriteArchive(entries);
    const fs::path out = argv[1];
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(archive.data()),
            static_cast<std::streamsize>(archive.size()));
    if (!f) throw std::runtime_error("cannot write " + out.string());
    std::cout << "scdpack: " << entries.size() << " entries into " << out.string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "scdpack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
