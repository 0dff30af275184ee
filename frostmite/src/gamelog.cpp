#include "gamelog.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace frostmite {

std::string LogFileName = "Log.txt";

namespace {

FILE* logFile = nullptr;

// The log cannot be written: like any run-time I/O error this ends the program, with a report.
[[noreturn]] void LogFailure() {
  std::fprintf(stderr, "I/O error: cannot write %s\n", LogFileName.c_str());
  std::exit(EXIT_FAILURE);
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

void OpenLog() {
  if (logFile) std::fclose(logFile);
  logFile = std::fopen(LogFileName.c_str(), "wb");
  if (!logFile) LogFailure();
  LogWrite("Opening Log at " + LogDate() + " " + LogTime(), true, false);
}

void CloseLog() {
  if (!logFile) return;
  LogWrite("Closing Log at " + LogDate() + " " + LogTime(), true, false);
  if (std::fclose(logFile) != 0) {
    logFile = nullptr;
    LogFailure();
  }
  logFile = nullptr;
}

void LogWrite(const std::string& text, bool lineEnd, bool stamp) {
  if (!logFile) return;
  std::string line = stamp ? LogDate() + " " + LogTime() + ": " + text : text;
  if (lineEnd) {
    Write(line + "\r\n");
  } else {
    Write(line);
    if (std::fflush(logFile) != 0) LogFailure();
  }
}

}  // namespace frostmite
