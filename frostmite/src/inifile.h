// The game's own INI reader and writer: simple, strict rules, so that a file reads the same
// way every time. Section names match regardless of the case of a..z; a key must be spelt
// exactly to exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings_file.h"

namespace frostmite {

// One key line: everything before the first "=" is the key (blanks kept), everything after it
// the value, without further "=". Values are kept as written, whatever the player's locale.
class TIniKeyValue {
 public:
  explicit TIniKeyValue(const std::string& line);
  std::string Key;
  std::string Value;
};

class TIniSection {
 public:
  explicit TIniSection(std::string name) : Name(std::move(name)) {}
  std::string Name;
  std::vector<TIniKeyValue> Keys;
  int32_t KeyCount = 0;
};

class TiniFile {
 public:
  // Reads and parses the file (a file that cannot be read gives no sections, and says why in
  // ReadError).
  explicit TiniFile(const std::string& fileName);

  // The file was there and could not be read (no permission, no file, too large): what this
  // object holds is not what the file holds, so it must never be written back.
  bool Unreadable() const { return Read == desktop::SettingsRead::Unreadable; }
  desktop::SettingsRead Read = desktop::SettingsRead::Missing;
  std::string ReadError;

  bool SectionExists(const std::string& section) const;
  bool KeyExists(const std::string& section, const std::string& key) const;
  // "-1" when the key does not exist.
  std::string ReadString(const std::string& section, const std::string& key) const;
  // The stored value when the key existed; empty when it was appended.
  std::string WriteString(const std::string& section, const std::string& key,
                          const std::string& value);
  bool AddSection(const std::string& name);
  // Rewrites the file from memory. The new text goes to a temporary file of its own beside it
  // that then replaces the old one, so neither a crash half-way nor another copy of the game
  // saving at the same time leaves a cut-off file. A symbolic link is written through to its
  // target; a read-only file, and a file that could not be read, are left alone. False on
  // failure, with the reason in SaveError.
  bool UpdateFile();
  std::string SaveError;

  // Parses text as the file reader does (used by the constructor, and by tests and fuzzing).
  void Parse(const std::string& text);
  // The text UpdateFile writes.
  std::string Text() const;

  std::string FileName;
  std::vector<TIniSection> Sections;
  int32_t SectionCount = 0;

 private:
  TIniKeyValue* FindLoose(const std::string& section, const std::string& key);
};

// a..z upper-cased, nothing else.
std::string UpperAscii(const std::string& s);

}  // namespace frostmite
