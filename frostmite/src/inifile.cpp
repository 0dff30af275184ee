/*
 * Holds an INI file in memory as a list of sections, each with its key lines in file order, and
 * writes that list back whole. The constructor reads the text and hands it to Parse; lookups and
 * WriteString then work on the lists alone, and nothing reaches the disk until UpdateFile turns
 * them into text again. Blank lines, comments and keys above the first header are not stored, so a
 * saved file does not contain them.
 */
#include "inifile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace frostmite {

std::string UpperAscii(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

TIniKeyValue::TIniKeyValue(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) {
    Key = line;
    return;
  }
  // "Width=8=00" gives the key "Width" and the value "800"; a line with no "=" is all key, with an
  // empty value, and is saved as "key=".
  Key = line.substr(0, eq);
  for (size_t i = eq + 1; i < line.size(); ++i)
    if (line[i] != '=') Value += line[i];
}

TiniFile::TiniFile(const std::string& fileName) : FileName(fileName) {
  std::string text;
  Read = desktop::ReadSettingsFile(fileName, text, ReadError);
  Parse(text);
}

void TiniFile::Parse(const std::string& text) {
  // An editor's UTF-8 mark before the first line is no part of it.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    // A line ends at CR LF, LF or a lone CR.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end;
    // CR LF is skipped as one pair; any other ending is one character.
    if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;

    size_t first = 0, last = line.size();
    while (first < last && static_cast<unsigned char>(line[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= ' ') --last;
    // The trimmed bounds only tell whether the line is blank. The tests below and the stored key
    // use the untrimmed line, so blanks around a key stay part of it.
    if (first == last) continue;
    if (line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[' && line.back() == ']') {
      Sections.emplace_back(line.substr(1, line.size() - 2));
      // The count mirrors the vector's size and must be set wherever a section is added; KeyCount
      // follows the same rule.
      SectionCount = static_cast<int32_t>(Sections.size());
      continue;
    }
    // Key lines before the first header have no section to go into and are dropped.
    if (Sections.empty()) continue;
    TIniSection& s = Sections.back();
    s.Keys.emplace_back(line);
    s.KeyCount = static_cast<int32_t>(s.Keys.size());
  }
}

bool TiniFile::SectionExists(const std::string& section) const {
  const std::string want = UpperAscii(section);
  for (const TIniSection& s : Sections)
    if (UpperAscii(s.Name) == want) return true;
  return false;
}

bool TiniFile::KeyExists(const std::string& section, const std::string& key) const {
  const std::string want = UpperAscii(section);
  for (const TIniSection& s : Sections) {
    if (UpperAscii(s.Name) != want) continue;
    for (const TIniKeyValue& k : s.Keys)
      if (k.Key == key) return true;
  }
  return false;
}

// Ignores the case of a..z in the key as well as in the section, and returns the first match in
// file order. The pointer is into the vectors, so adding sections or keys can leave it dangling.
TIniKeyValue* TiniFile::FindLoose(const std::string& section, const std::string& key) {
  const std::string wantSection = UpperAscii(section);
  const std::string wantKey = UpperAscii(key);
  for (TIniSection& s : Sections) {
    if (UpperAscii(s.Name) != wantSection) continue;
    for (TIniKeyValue& k : s.Keys)
      if (UpperAscii(k.Key) == wantKey) return &k;
  }
  return nullptr;
}

std::string TiniFile::ReadString(const std::string& section, const std::string& key) const {
  if (!KeyExists(section, key)) return "-1";
  // FindLoose is non-const because WriteString changes what it returns; here the result is only
  // read, so the cast alters nothing.
  const TIniKeyValue* k = const_cast<TiniFile*>(this)->FindLoose(section, key);
  return k ? k->Value : "-1";
}

std::string TiniFile::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value) {
  if (KeyExists(section, key)) {
    // An exact match is also a loose one, so after KeyExists this cannot be null.
    TIniKeyValue* k = FindLoose(section, key);
    k->Value = value;
    return value;
  }
  if (!SectionExists(section)) AddSection(section);
  const std::string want = UpperAscii(section);
  for (TIniSection& s : Sections) {
    if (UpperAscii(s.Name) != want) continue;
    s.Keys.emplace_back(key + "=" + value);
    s.KeyCount = static_cast<int32_t>(s.Keys.size());
  }
  return "";
}

bool TiniFile::AddSection(const std::string& name) {
  if (SectionExists(name)) return false;
  Sections.emplace_back(name);
  SectionCount = static_cast<int32_t>(Sections.size());
  return true;
}

std::string TiniFile::Text() const {
  std::string text;
  for (const TIniSection& s : Sections) {
    text += "[" + s.Name + "]\r\n";
    for (const TIniKeyValue& k : s.Keys) text += k.Key + "=" + k.Value + "\r\n";
  }
  return text;
}

namespace {

// A file nobody may write (no write bit at all, or none for us): the player made it read-only,
// and a save must not quietly replace it, even where the folder would let us.
bool ReadOnlyFile(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return false;
  // For root, access() grants writing whatever the mode bits say, so the bits are tested on their
  // own.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.c_str(), W_OK) != 0;
}

}  // namespace

bool TiniFile::UpdateFile() {
  SaveError.clear();
  // After a failed read the lists do not reflect the file, and writing them would wipe its
  // settings. A missing file passes both this test and the read-only one.
  if (Unreadable()) {
    SaveError = "not saved over " + FileName + ", which could not be read";
    return false;
  }
  if (ReadOnlyFile(FileName)) {
    SaveError = "not saved over " + FileName + ", which is read-only";
    return false;
  }
  return desktop::SaveSettingsFile(FileName, Text(), SaveError);
}

}  // namespace frostmite
