#include "language.h"

#include <libintl.h>
#include <sys/stat.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace desktop {
namespace {

Language g_current = Language::Russian;
std::string g_domain;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "C", "POSIX" and their encodings ("C.UTF-8") name no language.
bool IsNoLocale(std::string_view name) {
  std::string_view base = name.substr(0, name.find_first_of(".@"));
  return base.empty() || base == "C" || base == "POSIX";
}

// "ru", "ru_RU", "ru.UTF-8", "ru@…" for code "ru", in any case.
bool Speaks(std::string_view name, const char* code) {
  return name.size() >= 2 && std::tolower(static_cast<unsigned char>(name[0])) == code[0] &&
         std::tolower(static_cast<unsigned char>(name[1])) == code[1] &&
         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace

std::optional<Language> LanguageFromSetting(std::string_view value) {
  const std::string v = Lower(Trim(value));
  if (v == "ru" || v == "russian") return Language::Russian;
  if (v == "en" || v == "english") return Language::English;
  return std::nullopt;
}

Language LanguageFromEnvironment(const Environment& getenv) {
  // The locale of messages: the first of these set to anything.
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(name);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  if (IsNoLocale(locale)) return Language::Russian;
  // A preference list beside a real locale: its first entry we speak wins.
  if (const char* list = getenv("LANGUAGE"); list && *list) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      if (Speaks(entry, "ru")) return Language::Russian;
      if (Speaks(entry, "en")) return Language::English;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return Speaks(locale, "ru") ? Language::Russian : Language::English;
}

Language LanguageFromEnvironment() {
  return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

Language ChooseLanguage(std::string_view setting) {
  if (auto chosen = LanguageFromSetting(setting)) return *chosen;
  return LanguageFromEnvironment();
}

const char* LanguageCode(Language language) {
  return language == Language::English ? "en" : "ru";
}

bool UseLanguage(Language language, const std::string& domain, const std::string& localeFolder,
                 std::string& error) {
  g_current = Language::Russian;
  if (language == Language::Russian) return true;
  const std::string mo = localeFolder + "/en/LC_MESSAGES/" + domain + ".mo";
  struct stat st;
  if (::stat(mo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = mo + ": the English catalogue is missing";
    return false;
  }
  // gettext reads a catalogue only for a locale of messages other than C; which one does not
  // matter (the catalogue is chosen below), so take one every system has before the player's.
  // Only messages change: numbers, case and sorting stay the C locale's.
  const char* messages = nullptr;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", ""}) {
    messages = std::setlocale(LC_MESSAGES, name);
    if (messages && !(name[0] == '\0' && IsNoLocale(messages))) break;
    messages = nullptr;
  }
  if (!messages) {
    error = "no locale on this system lets the English catalogue be read";
    return false;
  }
  // LANGUAGE picks the catalogue within that locale; set for this process only.
  ::setenv("LANGUAGE", "en", 1);
  if (!::bindtextdomain(domain.c_str(), localeFolder.c_str()) ||
      !::bind_textdomain_codeset(domain.c_str(), "UTF-8")) {
    error = mo + ": the catalogue cannot be bound";
    return false;
  }
  g_domain = domain;
  g_current = Language::English;
  return true;
}

Language CurrentLanguage() {
  return g_current;
}

const char* Tr(const char* russian) {
  if (g_current == Language::Russian || !russian || !*russian) return russian;
  return ::dgettext(g_domain.c_str(), russian);
}

}  // namespace desktop
