/*
 * Finds the running program's folder through the kernel's /proc link and a user's folder through
 * the environment; an empty string reports failure in both.
 */
#include "paths.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace desktop {

std::string ExecutableDir() {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  // readlink() writes no terminating zero, so the count it returns has to bound the string.
  std::string path(buf.data(), size_t(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For a program directly under the root the slash is at 0, and substr would give the empty
  // string that means not found.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string UserDir(const char* xdgVariable, const std::string& app) {
  // Relative values are to be ignored, so a stray setting cannot put files in the working folder.
  if (const char* v = std::getenv(xdgVariable); v && v[0] == '/') return std::string(v) + "/" + app;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  const char* sub = std::strcmp(xdgVariable, "XDG_CONFIG_HOME") == 0  ? "/.config/"
                    : std::strcmp(xdgVariable, "XDG_STATE_HOME") == 0 ? "/.local/state/"
                    : std::strcmp(xdgVariable, "XDG_DATA_HOME") == 0  ? "/.local/share/"
                                                                      : nullptr;
  // Another variable has no default folder, so it counts only when it holds an absolute path.
  if (!sub) return {};
  return std::string(home) + sub + app;
}

}  // namespace desktop
