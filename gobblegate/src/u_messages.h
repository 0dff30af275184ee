// Messages and tutorial lines over the maze, the head-up display, the menu labels and the chase
// picture between mazes.
#pragma once

#include <cstdint>
#include <string>

#include "zengl_api.h"

namespace gg {

// One line on screen: removed when its time left falls below 0; a chained line queues the next
// tutorial line as it runs out.
struct TMessage {
  int32_t timeLeft = 0;
  std::string text;
  uint8_t chain = 0;
};

// A spoken tutorial line: text (Windows-1251, in the player's language), how long it stays
// (factor x 2200 ticks), whether the next line follows it, and its voice.
struct TVoiceLine {
  std::string text;
  int32_t factor = 0;
  bool chain = false;
  zglPSound voice = nullptr;
};

inline constexpr int32_t kMaxMessages = 8;
inline constexpr int32_t kVoiceLineCount = 16;
inline constexpr int32_t kTicksPerFactor = 2200;
// A chained line queues the next one when this many ticks are left.
inline constexpr int32_t kChainTicksLeft = 400;

extern TMessage MessageQueue[kMaxMessages];
extern int32_t MessageCount;
extern int32_t TutorialStep;
extern TVoiceLine VoiceLines[kVoiceLineCount + 1];  // 1..16

// Turns UTF-8 text into Windows-1251 (letters it lacks become '?').
std::string ToCp1251(const std::string& utf8);

// The tutorial lines, the head-up display's and the menu's words are made once, in Russian;
// once the player's language is chosen at start, this makes them again in that language.
void TranslateShownTexts();

// The voice of tutorial line n (1..16) in the player's language: Data/Voice/<n>.wav in Russian,
// Data/Voice/en/<n>.wav in English.
std::string VoiceFile(int n);

// The spoken lines are heard only in the training: they are loaded when it starts (or when a
// maze first shows a line), not with the game.
void LoadVoiceLines();
extern bool VoiceLinesLoaded;
// Appends a message; with the queue full the oldest message makes room.
void AddMessage(const std::string& text, int32_t factor, uint8_t chain);
// Queues the next tutorial line and plays the chime and its voice; past the last line nothing.
void ShowNextTutorialLine();
void UpdateMessages();
// One message line, centred at x 320 with its pen at y, on a dark band that keeps it readable
// over white walls as well as over the floor.
void DrawMessageLine(const std::string& text, float y);
inline constexpr uint8_t kMessageBandAlpha = 200;
void DrawMessagesAndHud();
void DrawMenuLabels();
// Over the menu maze until the hero first moves there: the game's name above the maze and a line
// below it that says how to choose.
void DrawMenuTitleAndHint();
inline constexpr float kTitleY = 100, kHintY = 344;
void DrawChasePicture();
// Where the chase picture's leftmost figure runs at the given point of the intermission.
int32_t ChaseX(int32_t timer, int32_t duration);

}  // namespace gg
