#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "zgl_files.h"

// The path helpers sit in their own file so the game, which opens its maps, music folder and
// effect scripts the same way the engine opens its textures and sounds, links only these.

namespace zgl {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string slashed = path;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  if (slashed.empty()) return {};
  if (Exists(slashed)) return slashed;
  // Walk the components, matching each one without regard to case.
  std::string done = slashed[0] == '/' ? "/" : "";
  size_t pos = slashed[0] == '/' ? 1 : 0;
  while (pos <= slashed.size()) {
    size_t next = slashed.find('/', pos);
    if (next == std::string::npos) next = slashed.size();
    std::string part = slashed.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string candidate = done + part;
    if (!Exists(candidate)) {
      DIR* dir = opendir(done.empty() ? "." : done.c_str());
      if (!dir) return {};
      bool found = false;
      while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
          candidate = done + entry->d_name;
          found = true;
          break;
        }
      }
      closedir(dir);
      if (!found) return {};
    }
    done = candidate;
    if (pos <= slashed.size()) done += '/';
  }
  if (!done.empty() && done.back() == '/' && done.size() > 1) done.pop_back();
  return done;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string real = ResolvePath(path);
  if (real.empty()) return false;
  FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return false;
  // Read into room for the whole file at once (a maze bitmap is up to 48 MiB): growing the
  // buffer as it fills would copy it over and over. A file that grows meanwhile is read on.
  struct stat st;
  const size_t expected = fstat(fileno(f), &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 0;
  bytes.resize(expected + 1);
  size_t have = 0, n;
  while ((n = std::fread(bytes.data() + have, 1, bytes.size() - have, f)) > 0) {
    have += n;
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
  }
  bytes.resize(have);
  std::fclose(f);
  return true;
}

}  // namespace zgl
