/*
 * Checks the command line parser and the usage text from outside, through tables of words and
 * expected results. Parse() turns a list of words into the argc and argv a main function would
 * get, and the first two tests run their rows through it. One table holds lines that must be
 * understood, the other lines that must be refused with a given message.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mode = desktop::WindowChoice::Mode;

desktop::CommandLine Parse(std::vector<std::string> words) {
  // The first word stands for the program's name, which argv carries before the options.
  words.insert(words.begin(), "gobblegate");
  std::vector<char*> argv;
  // The pointers lead into words, this function's own copy. The name has to be inserted before
  // they are taken, since inserting can move the strings.
  for (std::string& w : words) argv.push_back(w.data());
  // argv ends with a null pointer as in main, and the count passed on leaves it out.
  argv.push_back(nullptr);
  return desktop::ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

// The result expected for one list of words; width and height are 0 where no size was given.
struct Understood {
  std::vector<std::string> words;
  bool help, version;
  Mode mode;
  int width, height;
};

TEST(DesktopCommandLine, EveryOptionLandsWhereTheGameReadsIt) {
  // The row 64x16384 sits on the smallest width and the largest height accepted; 63 and 16385 as
  // widths are refused in the next test.
  const Understood cases[] = {
      {{}, false, false, Mode::kRemembered, 0, 0},
      {{"--help"}, true, false, Mode::kRemembered, 0, 0},
      {{"-h"}, true, false, Mode::kRemembered, 0, 0},
      {{"--version"}, false, true, Mode::kRemembered, 0, 0},
      {{"-V"}, false, true, Mode::kRemembered, 0, 0},
      {{"--fullscreen"}, false, false, Mode::kFullScreen, 0, 0},
      {{"--window"}, false, false, Mode::kWindow, 0, 0},
      {{"--window", "1024x768"}, false, false, Mode::kWindow, 1024, 768},
      {{"--window=1024x768"}, false, false, Mode::kWindow, 1024, 768},
      {{"--window", "64x16384"}, false, false, Mode::kWindow, 64, 16384},
      // The last of the two counts, as with most programs.
      {{"--window", "800x600", "--fullscreen"}, false, false, Mode::kFullScreen, 0, 0},
      {{"--fullscreen", "--window"}, false, false, Mode::kWindow, 0, 0},
      // A word after --window that is an option is the next option, not a size.
      {{"--window", "--help"}, true, false, Mode::kWindow, 0, 0},
  };
  for (const Understood& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    // Adds the words to a failure message, as the expectations are the same lines for each row.
    SCOPED_TRACE(line);
    const desktop::CommandLine parsed = Parse(c.words);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.help, c.help);
    EXPECT_EQ(parsed.version, c.version);
    EXPECT_EQ(parsed.window.mode, c.mode);
    EXPECT_EQ(parsed.window.width, c.width);
    EXPECT_EQ(parsed.window.height, c.height);
  }
}

TEST(DesktopCommandLine, AMistakeIsNamedInItsLine) {
  // A bare "--window" is accepted above, but "--window=" promises a value, and its empty one is
  // refused as a size.
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--fullscreen=1"}, "option '--fullscreen' takes no value"},
      {{"level3"}, "unexpected argument 'level3'"},
      {{"--fullscreen", "level3"}, "unexpected argument 'level3'"},
      {{"--window", "0x0"}, "not a window size: '0x0'"},
      {{"--window", "abc"}, "not a window size: 'abc'"},
      {{"--window", "99999x10"}, "not a window size: '99999x10'"},
      {{"--window", "1024x"}, "not a window size: '1024x'"},
      {{"--window", "x768"}, "not a window size: 'x768'"},
      {{"--window", "1024x768x2"}, "not a window size: '1024x768x2'"},
      {{"--window", "1024 x768"}, "not a window size: '1024 x768'"},
      {{"--window", "16385x768"}, "not a window size: '16385x768'"},
      {{"--window", "63x768"}, "not a window size: '63x768'"},
      {{"--window=+800x600"}, "not a window size: '+800x600'"},
      {{"--window="}, "not a window size: ''"},
      {{"--window", "1024x768", "extra"}, "unexpected argument 'extra'"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    const std::string error = Parse(c.words).error;
    // Only the beginning is compared, so the message may go on after the expected part. If the
    // parser accepts the line, its error is empty and the row fails.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
}

TEST(DesktopCommandLine, UsageNamesTheProgramAndEveryOption) {
  const std::string usage = desktop::Usage("helixtrek");
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(usage.rfind("Usage: helixtrek ", 0), 0u) << usage;
  for (const char* option : {"--fullscreen", "--window", "--help", "--version", "helixtrek(6)"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
