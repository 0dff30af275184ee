// For readers that take a path rather than bytes: the input written to a file of the process's
// own. It lives in /dev/shm where there is one, since a file on disk rewritten thousands of times
// a second is flushed to the disk each time it is truncated and closed.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_input {

// The file of this program: `name` tells the targets' files apart (a program uses one name),
// and the file goes when the program ends.
inline const std::string& PathOf(const char* name) {
  static const std::string path = [name] {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
    return folder + std::string(name) + "_" + std::to_string(getpid());
  }();
  static const bool removed = std::atexit([] { std::remove(path.c_str()); }) == 0;
  (void)removed;
  return path;
}

// The input's path, or "" when it cannot be written.
inline std::string WriteFile(const char* name, const uint8_t* data, size_t size) {
  const std::string& path = PathOf(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written ? path : "";
}

}  // namespace fuzz_input
