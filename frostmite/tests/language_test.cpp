// The language the game speaks: the player's [Game] Language= line over the desktop's locale, the
// English catalogue and pictures in the game folder, and clickable words that fit their boxes in
// both languages.
#include "language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "config.h"
#include "platform.h"
#include "render.h"
#include "screens.h"
#include "text.h"
#include "textures.h"
#include "window.h"

namespace frostmite {
namespace {

namespace fs = std::filesystem;
using desktop::Language;

const std::string kLocale = std::string(FROSTMITE_GAME_DIR) + "/locale";
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Each test starts under no locale at all and in Russian, and leaves things so.
class GameLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kLocaleVariables) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      ::unsetenv(name);
    }
    file_ = fs::temp_directory_path() / ("frostmite_language_" + std::to_string(::getpid()));
  }
  void TearDown() override {
    Speak(Language::Russian);
    for (const char* name : kLocaleVariables) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    fs::remove(file_);
    ReadConfig("");
  }
  // A start of the game: its settings file holds `settings`, the desktop's LANG is `lang`.
  void Start(const std::string& settings, const char* lang, const std::string& locale = kLocale) {
    ::unsetenv("LANGUAGE");  // an earlier English start set it for its own process
    ::setenv("LANG", lang, 1);
    std::ofstream(file_, std::ios::binary) << settings;
    ReadConfig(file_.string());
    StartLanguage(locale);
  }
  static void Speak(Language language) {
    std::string error;
    ASSERT_TRUE(desktop::UseLanguage(language, "frostmite", kLocale, error)) << error;
  }

  fs::path file_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(GameLanguage, TheSettingOverridesTheDesktopBothWays) {
  struct Case {
    const char* settings;
    const char* lang;
    Language expected;
    const char* newGame;  // the menu's first item as shown
  } cases[] = {
      {"[Game]\r\nLanguage=en\r\n", "ru_RU.UTF-8", Language::English, "New Game"},
      {"[Game]\r\nLanguage=ru\r\n", "en_US.UTF-8", Language::Russian, "Новая игра"},
      // No line, a language the game does not have, an empty value: the desktop decides.
      {"[Screen]\r\nWidth=800\r\n", "en_US.UTF-8", Language::English, "New Game"},
      {"[Screen]\r\nWidth=800\r\n", "C", Language::Russian, "Новая игра"},
      {"[Game]\r\nLanguage=de\r\n", "ru_RU.UTF-8", Language::Russian, "Новая игра"},
      {"[Game]\r\nLanguage=\r\n", "de_DE.UTF-8", Language::English, "New Game"},
      // The key belongs to [Game]: in another section it is not the player's choice.
      {"[Media]\r\nLanguage=en\r\n", "C", Language::Russian, "Новая игра"},
      // Section names take any case, as the other settings' do.
      {"[game]\r\nLanguage=en\r\n", "C", Language::English, "New Game"},
  };
  for (const Case& c : cases) {
    Start(c.settings, c.lang);
    EXPECT_EQ(desktop::CurrentLanguage(), c.expected) << c.settings << " under " << c.lang;
    EXPECT_STREQ(desktop::Tr(MenuItems[0]), c.newGame) << c.settings << " under " << c.lang;
    EXPECT_TRUE(ConfigFallbacks.empty()) << ConfigFallbacks.front();
  }
}

TEST_F(GameLanguage, WithoutItsCatalogueTheGameSaysSoAndSpeaksRussian) {
  Start("[Game]\r\nLanguage=en\r\n", "en_US.UTF-8", file_.string() + "-no-such-folder");
  EXPECT_EQ(desktop::CurrentLanguage(), Language::Russian);
  EXPECT_STREQ(desktop::Tr(MenuItems[0]), "Новая игра");
  ASSERT_EQ(ConfigFallbacks.size(), 1u);
  EXPECT_NE(ConfigFallbacks[0].find("frostmite.mo"), std::string::npos) << ConfigFallbacks[0];
  EXPECT_NE(ConfigFallbacks[0].find("playing in Russian"), std::string::npos) << ConfigFallbacks[0];
}

// The pictures with words: the Russian names as they always were, the English ones in an "en"
// folder beside them, and every one of them in the game folder, where the game looks.
TEST_F(GameLanguage, EachLanguageFindsItsPicturesWithWords) {
  const std::string names[] = {"data\\gfx\\Titul11.png", "data\\Gfx\\LoseLife.png",
                               "data\\Gfx\\LoseGame.png", "data\\Gfx\\Win.png"};
  const auto before = fs::current_path();
  fs::current_path(FROSTMITE_GAME_DIR);
  for (const std::string& name : names) {
    EXPECT_EQ(WordsPicture(name), name);
  }
  Speak(Language::English);
  for (const std::string& name : names) {
    const std::string english = WordsPicture(name);
    EXPECT_EQ(english.substr(0, english.rfind('\\') + 1),
              name.substr(0, name.rfind('\\') + 1) + "en\\")
        << english;
    const std::string found = platform::ResolvePath(english);
    EXPECT_TRUE(fs::is_regular_file(found)) << english << " -> " << found;
    EXPECT_NE(fs::canonical(found), fs::canonical(platform::ResolvePath(name)));
  }
  fs::current_path(before);
}

// A clickable text: its box, and where its words are drawn.
struct Clickable {
  const char* what;
  THitBox (*box)();
  int textX;  // from HalfWidth
  const char* russian;
};

// Every clickable text, measured with the font the game draws, lies inside its box with pixels
// to spare at both ends; the Russian boxes stay exactly as they always were.
TEST_F(GameLanguage, EveryClickableTextLiesInsideItsBox) {
  ScreenWidth = 800;
  ScreenHeight = 600;
  HalfWidth = 400;
  HalfHeight = 300;
  TextAdvances = platform::FontAdvances("Arial", 8, 24);
  ASSERT_GT(TextAdvances['W'], 0);
  const Clickable items[] = {
      {"music switch", MusicSwitchBox, -20, nullptr},
      {"sound switch", SoundSwitchBox, -20, nullptr},
      {"back", BackBox, -120, "Назад"},
      {"apply", ApplyBox, 60, "Применить"},
      {"no", NoBox, -150, "Нет"},
      {"yes", YesBox, 50, "Да"},
  };
  const THitBox russianBoxes[] = {{375, 260, 120, 28}, {375, 310, 120, 28}, {275, 380, 70, 28},
                                  {455, 380, 105, 28}, {245, 320, 40, 28},  {445, 320, 30, 28}};
  for (Language language : {Language::Russian, Language::English}) {
    Speak(language);
    for (bool on : {false, true}) {
      MusicEnabled = SoundEnabled = on;
      for (size_t i = 0; i < std::size(items); ++i) {
        const Clickable& c = items[i];
        const char* russian = c.russian;
        if (!russian && c.box == MusicSwitchBox) russian = on ? "- Включена" : "- Выключена";
        if (!russian) russian = on ? "- Включены" : "- Выключены";
        const std::string shown = platform::Utf8ToCp1251(desktop::Tr(russian));
        const float left = static_cast<float>(HalfWidth + c.textX);
        const float right = left + TextWidth(shown);
        const THitBox b = c.box();
        const std::string label = std::string(desktop::LanguageCode(language)) + " " + c.what +
                                  " \"" + platform::Cp1251ToUtf8(shown) + "\"";
        EXPECT_GT(right - left, 5) << label;
        EXPECT_GE(left - b.Left, 5) << label;
        EXPECT_GE(b.Left + b.Width - right, 5) << label;
        if (language == Language::Russian) {
          const THitBox& r = russianBoxes[i];
          EXPECT_EQ(std::vector<float>({b.Left, b.Top, b.Width, b.Height}),
                    std::vector<float>({r.Left, r.Top, r.Width, r.Height}))
              << label;
        }
        // A click on the text's last column is a click on it.
        MouseX = static_cast<int32_t>(right) - 1;
        MouseY = static_cast<int32_t>(b.Top + b.Height / 2);
        EXPECT_TRUE(MouseIn(b)) << label;
      }
    }
  }
  TextAdvances = {};
}

// The menu's items and the question fit where the Russian ones stood: the items inside their
// 205-pixel boxes at the right edge, the question inside the 800-pixel screen.
TEST_F(GameLanguage, TheLongerTextsFitTheScreen) {
  ScreenWidth = 800;
  HalfWidth = 400;
  TextAdvances = platform::FontAdvances("Arial", 8, 24);
  for (Language language : {Language::Russian, Language::English}) {
    Speak(language);
    for (int i = 0; i < 3; ++i) {
      const THitBox b = MenuItemBox(i);
      EXPECT_LE(ScreenWidth - 200 + TextWidth(platform::Utf8ToCp1251(desktop::Tr(MenuItems[i]))),
                b.Left + b.Width - 5)
          << desktop::Tr(MenuItems[i]);
    }
    const char* question = desktop::Tr("Вы действительно хотите выйти из игры?");
    EXPECT_LE(HalfWidth - 200 + TextWidth(platform::Utf8ToCp1251(question)), ScreenWidth - 10)
        << question;
    const char* credit = desktop::Tr("Программирование и дизайн: Глеб Инеев (Quorvel studio)");
    EXPECT_LE(10 + TextWidth(platform::Utf8ToCp1251(credit)), ScreenWidth - 10) << credit;
  }
  TextAdvances = {};
}

}  // namespace
}  // namespace frostmite
