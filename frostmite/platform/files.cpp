// Paths the game writes Windows-style, opened on a case-sensitive file system.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"
#include "replay.h"

namespace frostmite::platform {

namespace {

// True for directories as well, which ResolvePath needs for the inner components of a path.
bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string unix = path;
  for (char& c : unix)
    if (c == '\\') c = '/';
  // An exact match avoids reading any directory.
  if (unix.empty() || Exists(unix)) return unix;

  // Walk the components, taking for each the first entry equal but for letter case.
  std::string built = unix[0] == '/' ? "/" : "";
  size_t pos = unix[0] == '/' ? 1 : 0;
  // For data/Gfx/snow.png, stored as data/gfx/Snow.png, built grows from "data/" to "data/gfx/" to
  // "data/gfx/Snow.png".
  while (pos <= unix.size()) {
    size_t next = unix.find('/', pos);
    if (next == std::string::npos) next = unix.size();
    const std::string part = unix.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    std::string candidate = built + part;
    if (!Exists(candidate)) {
      DIR* dir = ::opendir(built.empty() ? "." : built.c_str());
      // A failed lookup returns the whole path as asked, without the letter case corrected so far.
      if (!dir) return unix;
      bool found = false;
      while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
          candidate = built + entry->d_name;
          found = true;
          break;
        }
      }
      ::closedir(dir);
      if (!found) return unix;
    }
    built = candidate;
    // After the last component pos is past the end, so no slash is added; a path that ended in a
    // slash keeps it.
    if (pos <= unix.size()) built += '/';
  }
  return built;
}

bool FileExists(const std::string& path) {
  struct stat st;
  // S_ISREG makes a directory of that name count as missing.
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void ReportMissingFile(const std::string& path) {
  // Outside the replay harness this does nothing.
  if (replay::Active()) replay::Trace("missing-file", path);
}

}  // namespace frostmite::platform
