// A settings file read whole and saved whole, as every game keeps its settings: read only up to
// a sane size, and saved so that no reader and no failure ever finds it empty, cut short or
// gone. What cannot be done is said in one line the caller shows the player.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// Settings are a few lines; anything larger is not ours and is never held in memory.
constexpr size_t kMaxSettingsFileBytes = 1 << 20;

enum class SettingsRead {
  Read,        // `text` holds the file
  Missing,     // there is no file (or a link pointing nowhere): nothing to read, nothing lost
  Unreadable,  // the file is there but cannot be read (or is no file, or too large): `error` says
};

// Reads the settings file at `path`. On anything but Read, `text` is empty.
SettingsRead ReadSettingsFile(const std::string& path, std::string& text, std::string& error);

// Replaces the file at `path` with `text`: written to a temporary file of its own beside it,
// flushed to the disk and renamed over the old one, so another reader sees the old text or the
// new, never a part. A symbolic link stays a link and its target gets the text; the file keeps
// its permissions. The folder is not created. On failure the old file is as it was, no temporary
// file is left, and `error` names the file and the reason.
bool SaveSettingsFile(const std::string& path, const std::string& text, std::string& error);

// Settings kept as "key=value" lines: the text with each key's lines set to its new value
// (every line of that key, so a reader taking the first or the last finds it; blanks around the
// key and "=" are allowed), keys not there yet appended, every other line kept as it was, with
// the file's own line ends.
std::string SetKeyLines(const std::string& text,
                        const std::vector<std::pair<std::string, std::string>>& values);
// Each "key=value" line of the text, with blanks (and a CR) around key and value taken off;
// lines starting with "#" or ";" and lines without "=" are skipped.
std::vector<std::pair<std::string, std::string>> KeyLines(const std::string& text);

}  // namespace desktop
