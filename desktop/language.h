// The language a game speaks to its player. The games are written in Russian, and the Russian
// words stay the source text in the code; an English catalogue (GNU gettext, a .mo file in the
// game's folder under locale/en/LC_MESSAGES/) gives the English for each of them.
//
// Which one a player gets: the game's own setting (Language=ru or Language=en) when it holds one
// of those, else the desktop's: the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set
// decides, as for every gettext program (LANGUAGE, a list such as "de:ru", counts only where the
// locale itself is not C or POSIX, and its first entry in Russian or English wins). Russian for a
// Russian locale and where no locale is set at all (C, POSIX, nothing), English for any other.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

enum class Language { Russian, English };

// The setting's value: "ru"/"russian" or "en"/"english" in any case, blanks around allowed.
// Anything else (empty, missing, another language) is no choice: follow the desktop.
std::optional<Language> LanguageFromSetting(std::string_view value);

// What the desktop asks for; `getenv` reads the environment (a table in tests).
using Environment = std::function<const char*(const char*)>;
Language LanguageFromEnvironment(const Environment& getenv);
Language LanguageFromEnvironment();

// The setting when it names a language, else the desktop's.
Language ChooseLanguage(std::string_view setting);

// The two letters a setting file and the catalogue folders use: "ru", "en".
const char* LanguageCode(Language language);

// Makes Tr() answer in `language` from the catalogue `domain` under `localeFolder`
// (<localeFolder>/en/LC_MESSAGES/<domain>.mo). Russian needs no catalogue. For English, false
// with the reason in `error` when the catalogue cannot be used; the game then speaks Russian.
bool UseLanguage(Language language, const std::string& domain, const std::string& localeFolder,
                 std::string& error);

// The language UseLanguage set (Russian before it is called).
Language CurrentLanguage();

// The player's words for the Russian source text `russian` (UTF-8 in, UTF-8 out): the text itself
// in Russian or where the catalogue has no entry for it. Marked for xgettext as keyword Tr.
const char* Tr(const char* russian);

// Marks a Russian text for the catalogue where it is kept for later (a table of lines) and
// translated with Tr() when it is shown.
constexpr const char* TrNoop(const char* russian) {
  return russian;
}

}  // namespace desktop
