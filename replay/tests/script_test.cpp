/*
 * Runs short scripts, written as string literals, through ParseScript and checks the events or the
 * ScriptError that come back. Good scripts are checked field by field: the shared fields key,
 * name, x and y carry different things depending on an event's kind. Bad scripts form a table of
 * BadLine rows that one parameterized test walks, matching pieces of the message and not its full
 * wording. The last test goes through LoadScript with a path and expects the same exception type.
 */
#include <gtest/gtest.h>

#include "replay.h"

using replay::EventKind;
using replay::MouseButton;
using replay::ParseScript;
using replay::ScriptError;

TEST(ReplayScript, ReadsEveryEventKindInOrder) {
  // The script mixes a trailing comment, an indented line, equal times (120 twice, 500 twice) and
  // one Windows line end. Times may repeat but not go back.
  const auto events = ParseScript(
      "# walk left, click, look\n"
      "\n"
      "0 key down Left   # hold it\n"
      "  120 key up Left\n"
      "120 mouse move 320 -4\n"
      "200 mouse down right\n"
      "210 mouse up middle\n"
      "230 mouse down left\r\n"
      "500 capture after-walk\n"
      "500 state hero_1\n"
      "900 quit\n",
      "walk.txt");
  // An ASSERT, not an EXPECT: with a wrong count the test must stop before it indexes events that
  // are not there. Eleven lines minus one comment and one blank leave nine.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].kind, EventKind::KeyDown);
  EXPECT_EQ(events[0].key, "Left");
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[1].kind, EventKind::KeyUp);
  EXPECT_EQ(events[1].ms, 120u);
  EXPECT_EQ(events[2].kind, EventKind::MouseMove);
  EXPECT_EQ(events[2].x, 320);
  EXPECT_EQ(events[2].y, -4);
  EXPECT_EQ(events[3].button, MouseButton::Right);
  EXPECT_EQ(events[4].kind, EventKind::MouseUp);
  EXPECT_EQ(events[4].button, MouseButton::Middle);
  // This line ended in \r\n; the carriage return must not become part of the word "left".
  EXPECT_EQ(events[5].button, MouseButton::Left);
  EXPECT_EQ(events[6].kind, EventKind::Capture);
  EXPECT_EQ(events[6].name, "after-walk");
  EXPECT_EQ(events[7].kind, EventKind::State);
  EXPECT_EQ(events[7].name, "hero_1");
  EXPECT_EQ(events[8].kind, EventKind::Quit);
  EXPECT_EQ(events[8].ms, 900u);
}

TEST(ReplayScript, KeyNamesWithSpacesAreNotSplitSilently) {
  // SDL names such as "Left Shift" have a space; the script takes one word, so this is refused
  // rather than read as the key "Left".
  EXPECT_THROW(ParseScript("0 key down Left Shift\n", "s"), ScriptError);
}

TEST(ReplayScript, ModifierAliasesWindowAndControllerEvents) {
  const auto events = ParseScript(
      "0 key down LAlt\n"
      "0 key down Return\n"
      "10 key up RCtrl\n"
      "20 window focus-lost\n"
      "30 window resize 1024 600\n"
      "40 pad added\n"
      "40 pad down dpleft\n"
      "50 pad axis rightx -32768\n"
      "60 pad removed\n",
      "s");
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].key, "Left Alt") << "the alias becomes SDL's own name";
  EXPECT_EQ(events[1].key, "Return");
  EXPECT_EQ(events[2].key, "Right Ctrl");
  EXPECT_EQ(events[3].kind, EventKind::Window);
  EXPECT_EQ(events[3].name, "focus-lost");
  // A window event keeps its subtype in name; a resize adds the width in x and the height in y.
  EXPECT_EQ(events[4].name, "resize");
  EXPECT_EQ(events[4].x, 1024);
  EXPECT_EQ(events[4].y, 600);
  EXPECT_EQ(events[5].kind, EventKind::PadAdded);
  EXPECT_EQ(events[6].kind, EventKind::PadDown);
  EXPECT_EQ(events[6].key, "dpleft");
  EXPECT_EQ(events[7].kind, EventKind::PadAxis);
  EXPECT_EQ(events[7].key, "rightx");
  // The lowest 16-bit value is still accepted; the axis name is in key and its position in x.
  EXPECT_EQ(events[7].x, -32768);
  EXPECT_EQ(events[8].kind, EventKind::PadRemoved);
}

TEST(ReplayScript, EmptyAndCommentOnlyScriptsHaveNoEvents) {
  EXPECT_TRUE(ParseScript("", "s").empty());
  EXPECT_TRUE(ParseScript("# nothing\n   \n#\n", "s").empty());
}

// One bad script and the complaint it must cause; line counts from 1 within text.
struct BadLine {
  const char* text;
  int line;
  const char* expected;  // part of the message
};

class ReplayScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ReplayScriptErrors, NameFileLineAndWhatWasExpected) {
  const BadLine& c = GetParam();
  try {
    ParseScript(c.text, "scripts/run.txt");
    // FAIL records the failure and returns, so the catch below does not see it.
    FAIL() << "accepted: " << c.text;
  } catch (const ScriptError& e) {
    const std::string msg = e.what();
    // File, line and "expected" are matched as one string, so "run.txt:12:" cannot pass for
    // "run.txt:2:".
    EXPECT_NE(msg.find("scripts/run.txt:" + std::to_string(c.line) + ": expected"),
              std::string::npos)
        << msg;
    EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayScriptErrors,
    testing::Values(BadLine{"0 key down A\nabc key up A\n", 2, "time in milliseconds"},
                    BadLine{"-5 quit\n", 1, "time in milliseconds"},
                    BadLine{"100 quit\n50 quit\n", 2, "not before 100"},
                    BadLine{"10\n", 1, "an event after the time"},
                    BadLine{"10 key press A\n", 1, "key down|up"},
                    BadLine{"10 key down\n", 1, "key down|up"},
                    BadLine{"10 mouse move 3\n", 1, "mouse move <x> <y>"},
                    BadLine{"10 mouse move 3 x\n", 1, "whole numbers"},
                    BadLine{"10 mouse down thumb\n", 1, "left, right or middle"},
                    BadLine{"10 mouse wiggle\n", 1, "mouse move"},
                    BadLine{"10 capture\n", 1, "capture <name>"},
                    BadLine{"10 capture ../../etc/x\n", 1, "capture <name>"},
                    BadLine{"10 state a b\n", 1, "state <name>"},
                    BadLine{"10 quit now\n", 1, "nothing after 'quit'"},
                    BadLine{"10 window shaken\n", 1, "focus-lost"},
                    BadLine{"10 window resize 0 600\n", 1, "positive whole numbers"},
                    BadLine{"10 pad axis leftx 40000\n", 1, "-32768 to 32767"},
                    BadLine{"10 pad press a\n", 1, "pad down|up"},
                    BadLine{"# fine\n\n10 jump\n", 3, "found 'jump'"}),
    [](const testing::TestParamInfo<BadLine>& info) {
      return "Line" + std::to_string(info.index);
    });

TEST(ReplayScript, MissingFileIsNamed) {
  try {
    replay::LoadScript("/nonexistent/script.txt");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/script.txt"), std::string::npos);
  }
}
