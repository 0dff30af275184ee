#include "gamelog.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace frostmite {

std::string LogFileName = "Log.txt";
std::string LogFallbackFileName;

namespace {

FILE* logFile = nullptr;

// A log that cannot be written is no reason to stop a game: say so once and play on without it.
void LogFailure() {
  std::fprintf(stderr, "frostmite: cannot write %s (%s); playing on without a log\n",
               LogFileName.c_str(), std::strerror(errno));
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void Write(const std::string& text) {
  if (!logFile) return;
  if (std::fwrite(text.data(), 1, text.size(), logFile) != text.size()) LogFailure();
}

std::string Format(const char* format) {
  // Dates and times follow the player's locale, as the desktop shows them.
  static const bool localeSet = std::setlocale(LC_TIME, "") != nullptr;
  (void)localeSet;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  const size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

}  // namespace

std::string LogDate() {
  return Format("%x");
}
std::string LogTime() {
  return Format("%X");
}

namespace {

// Creates (or truncates) a log file, making its folder first (the user's state folder may not
// exist yet).
FILE* CreateLog(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  std::error_code ignored;  // a folder that cannot be made shows as the file failing to open
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  return std::fopen(name.c_str(), "wb");
}

}  // namespace

void OpenLog() {
  if (logFile) std::fclose(logFile);
  logFile = CreateLog(LogFileName);
  if (!logFile && !LogFallbackFileName.empty() && LogFallbackFileName != LogFileName) {
    std::fprintf(stderr, "frostmite: cannot write %s (%s); the log goes to %s\n",
                 LogFileName.c_str(), std::strerror(errno), LogFallbackFileName.c_str());
    LogFileName = LogFallbackFileName;
    logFile = CreateLog(LogFileName);
  }
  if (!logFile) return LogFailure();
  LogWrite("Opening Log at " + LogDate() + " " + LogTime(), true, false);
}

void CloseLog() {
  if (!logFile) return;
  LogWrite("Closing Log at " + LogDate() + " " + LogTime(), true, false);
  const bool closed = std::fclose(logFile) == 0;
  logFile = nullptr;
  if (!closed) LogFailure();
}

void LogWrite(const std::string& text, bool lineEnd, bool stamp) {
  if (!logFile) return;
  std::string line = stamp ? LogDate() + " " + LogTime() + ": " + text : text;
  if (lineEnd) {
    Write(line + "\r\n");
  } else {
    Write(line);
    if (logFile && std::fflush(logFile) != 0) LogFailure();
  }
}

}  // namespace frostmite
