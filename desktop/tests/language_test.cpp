/*
 * Checks how a language is picked and what picking it does to translated text. Two table tests
 * call the deciding functions directly, with the environment passed in as a lookup, so they set no
 * real variable. The rest go through ChooseLanguage and UseLanguage, which depend on process-wide
 * state: the environment and the current language. Their fixture clears the language variables
 * before each test, then puts them back and returns to Russian.
 */
#include "language.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <string>

namespace desktop {
namespace {

struct EnvCase {
  std::map<std::string, std::string> env;
  Language expected;
};

// The first non-empty of LC_ALL, LC_MESSAGES and LANG gives the locale. LANGUAGE counts only
// beside a locale other than C or POSIX, and its list is read left to right: with
// LANG=en_US.UTF-8, "de:ru:en" skips de and stops at ru.
TEST(Language, TheDesktopsVariablesDecideInGettextsOrder) {
  const Language ru = Language::Russian, en = Language::English;
  const EnvCase cases[] = {
      {{}, ru},                                                    // nothing set: no locale
      {{{"LANG", "C"}}, ru},                                       // the test harness
      {{{"LANG", "POSIX"}}, ru},                                   //
      {{{"LANG", "C.UTF-8"}}, ru},                                 // a container's default
      {{{"LANG", "ru_RU.UTF-8"}}, ru},                             //
      {{{"LANG", "ru_UA.UTF-8"}}, ru},                             //
      {{{"LANG", "ru"}}, ru},                                      //
      {{{"LANG", "en_US.UTF-8"}}, en},                             //
      {{{"LANG", "en_GB"}}, en},                                   //
      {{{"LANG", "de_DE.UTF-8"}}, en},                             // any other language: English
      {{{"LANG", "rw_RW.UTF-8"}}, en},                             // not Russian for its "r"
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, en},  // LC_ALL first
      {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ru},  // then LC_MESSAGES
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}},
       ru},                                                       // empty: unset
      {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, ru},           // C in LC_ALL wins over LANG
      {{{"LANGUAGE", "ru"}, {"LANG", "en_US.UTF-8"}}, ru},        // a list beside a real locale
      {{{"LANGUAGE", "en"}, {"LANG", "ru_RU.UTF-8"}}, en},        //
      {{{"LANGUAGE", "de:ru:en"}, {"LANG", "en_US.UTF-8"}}, ru},  // the first we speak
      {{{"LANGUAGE", "fr:de"}, {"LANG", "ru_RU.UTF-8"}}, ru},     // none we speak: the locale
      {{{"LANGUAGE", "en"}, {"LANG", "C"}}, ru},  // ignored under C, as gettext does
      {{{"LANGUAGE", "en"}}, ru},                 // and with no locale at all
  };
  for (const EnvCase& c : cases) {
    std::string label;
    for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
    // Answers as getenv does: null for a variable the case leaves out, a pointer to "" for one set
    // empty. The pointer leads into c.env, which stays unchanged during the call.
    const auto lookup = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LanguageFromEnvironment(lookup), c.expected) << label;
  }
}

TEST(Language, TheSettingNamesALanguageOrLeavesItToTheDesktop) {
  // Letter case and surrounding white space, even the \r of a Windows line end, do not matter, but
  // the whole word must match. "ru_RU" is therefore no setting, though LANG accepts it.
  const std::pair<const char*, std::optional<Language>> cases[] = {
      {"ru", Language::Russian}, {"RU", Language::Russian},      {" russian ", Language::Russian},
      {"en", Language::English}, {"English", Language::English}, {" en\r", Language::English},
      {"", std::nullopt},        {"de", std::nullopt},           {"eng", std::nullopt},
      {"ru_RU", std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(LanguageFromSetting(value), expected) << '"' << value << '"';
  }
}

// The process's own environment, put back after each case.
class LanguageEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      // Copied before unsetenv, which may invalidate the pointer from getenv. An empty optional
      // means the variable was unset, which TearDown must tell apart from set but empty.
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    std::string error;
    // The language outlives the fixture, so a test that switched to English would otherwise hand
    // it to the next one.
    UseLanguage(Language::Russian, "", "", error);
  }
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LanguageEnvironment, TheSettingOverridesTheDesktopBothWays) {
  ::setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(ChooseLanguage("en"), Language::English);
  EXPECT_EQ(ChooseLanguage(""), Language::Russian);
  // An unknown name counts as no setting, so LANG decides, just as for "".
  EXPECT_EQ(ChooseLanguage("klingon"), Language::Russian);
  ::setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(ChooseLanguage("ru"), Language::Russian);
  EXPECT_EQ(ChooseLanguage(""), Language::English);
}

TEST_F(LanguageEnvironment, EnglishComesFromTheCatalogueAndOnlyMessagesChange) {
  ::setenv("LANG", "de_DE.UTF-8", 1);  // a player's LANGUAGE of their own must not matter
  ::setenv("LANGUAGE", "de", 1);
  std::string error;
  ASSERT_TRUE(UseLanguage(Language::English, "desktop-test", TEST_LOCALE_DIR, error)) << error;
  EXPECT_EQ(CurrentLanguage(), Language::English);
  EXPECT_STREQ(Tr("Музыка"), "Music");
  EXPECT_STREQ(Tr("Вы действительно хотите выйти из игры?"),
               "Do you really want to quit the game?");
  EXPECT_STREQ(Tr("Нет такой строки"), "Нет такой строки");  // no entry: the source text
  // gettext stores the header as the translation of the empty string, so a plain lookup would
  // return it.
  EXPECT_STREQ(Tr(""), "");                                  // never the catalogue's header
  // Numbers are written as ever.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char number[16];
  // Under a German numeric locale this would give "1,5".
  std::snprintf(number, sizeof number, "%.1f", 1.5);
  EXPECT_STREQ(number, "1.5");

  // The source strings are Russian, so after switching back Tr must return its argument, not the
  // English found earlier.
  ASSERT_TRUE(UseLanguage(Language::Russian, "desktop-test", TEST_LOCALE_DIR, error));
  EXPECT_STREQ(Tr("Музыка"), "Музыка");
}

TEST_F(LanguageEnvironment, AMissingCatalogueLeavesTheGameInRussianAndSaysWhich) {
  std::string error;
  EXPECT_FALSE(UseLanguage(Language::English, "desktop-test", "/nonexistent/locale", error));
  // The error has to name the full path, built from the folder, the language and the domain, so a
  // player can see which file is absent.
  EXPECT_NE(error.find("/nonexistent/locale/en/LC_MESSAGES/desktop-test.mo"), std::string::npos)
      << error;
  EXPECT_EQ(CurrentLanguage(), Language::Russian);
  EXPECT_STREQ(Tr("Музыка"), "Музыка");
}

}  // namespace
}  // namespace desktop
