/*
 * Queues the timed lines shown over the maze and draws them together with the score display, the
 * menu labels and the chase picture. AddMessage appends to MessageQueue, UpdateMessages ages the
 * lines by one tick per call, and a chained line that is running out calls ShowNextTutorialLine,
 * which appends the following tutorial line and plays its voice. Texts are kept as Russian UTF-8
 * and shown as Windows-1251 copies, one byte a letter, so widths can be counted from the string
 * size. After a change of language TranslateShownTexts has to renew those copies.
 */
#include "u_messages.h"

#include <cmath>
#include <string>

#include "language.h"
#include "u_const.h"
#include "u_game.h"
#include "u_ghost.h"
#include "u_gui.h"
#include "zglHeader.h"

namespace gg {

// Slots 0 to MessageCount - 1 are in use, oldest first and without gaps.
TMessage MessageQueue[kMaxMessages];
int32_t MessageCount = 0;
// Number of the last tutorial line shown, 0 before the first.
int32_t TutorialStep = 0;

namespace {

struct LineText {
  const char* text;
  int32_t factor;
  bool chain;
};

const LineText kLines[kVoiceLineCount] = {
    {desktop::TrNoop("Добро пожаловать в центр исследования порталов!"), 2, false},
    {desktop::TrNoop("Перед вами открыт зелёный портал"), 1, true},
    {desktop::TrNoop("Войдя в него, вы выйдете с противоположного конца"), 2, true},
    {desktop::TrNoop("Вы не можете управлять зелёными порталами"), 2, true},
    {desktop::TrNoop("Пройдите через портал"), 1, false},
    {desktop::TrNoop("Хорошо! Как видите, это не сложно!"), 2, true},
    {desktop::TrNoop("Порталы можно создавать только на определённых типах стен"), 2, true},
    {desktop::TrNoop(
         "Проходя через порталы, которые расположены перпендикулярно, карта переворачивается"),
     3, true},
    {desktop::TrNoop("Это сделано для того, чтобы вы не потеряли ориентацию в пространстве"), 2,
     true},
    {desktop::TrNoop("В ваших руках - устройство для создания порталов"), 2, true},
    {desktop::TrNoop("С его помощью можно открывать порталы: Синий и Оранжевый"), 2, true},
    {desktop::TrNoop(
         "Пройдя через Синий портал, вы окажитесь у выхода в Оранжевом портале и наоборот"),
     3, true},
    {desktop::TrNoop("Выстрелите Синим порталом в верхнюю часть комнаты (Правая кнопка мыши)"), 3,
     true},
    {desktop::TrNoop("А Оранжевым выстрелите в каридор справа (Левая кнопка мыши)"), 3, true},
    {desktop::TrNoop("Затем пройдите через порталы"), 1, false},
    {desktop::TrNoop("Замечательно!"), 2, false},
};

// A text as the font draws it, in the player's language.
std::string Shown(const char* russian) {
  return ToCp1251(desktop::Tr(russian));
}

// Line numbers start at 1 but kLines at 0; n below 1 gives the empty line for the unused slot 0 of
// VoiceLines. The voice stays null until LoadVoiceLines runs.
TVoiceLine MakeLine(int n) {
  if (n < 1) return {};
  const LineText& l = kLines[n - 1];
  return {Shown(l.text), l.factor, l.chain, nullptr};
}

constexpr const char* kCollectedText = desktop::TrNoop("Собрано");
constexpr const char* kTrainingText = desktop::TrNoop("Тренировка");
constexpr const char* kMenuHintText =
    desktop::TrNoop("Войдите в выход, чтобы выбрать режим (W A S D или стрелки)");

std::string CollectedLabel = Shown(kCollectedText);
std::string TrainingLabel = Shown(kTrainingText);
// Slot 0 is empty so that the index is the same as in DifficultyNames.
std::string DifficultyLabels[4] = {"", Shown(DifficultyNames[1]), Shown(DifficultyNames[2]),
                                   Shown(DifficultyNames[3])};
std::string MenuHint = Shown(kMenuHintText);

constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

TVoiceLine VoiceLines[kVoiceLineCount + 1] = {
    MakeLine(0),  MakeLine(1),  MakeLine(2),  MakeLine(3),  MakeLine(4),  MakeLine(5),
    MakeLine(6),  MakeLine(7),  MakeLine(8),  MakeLine(9),  MakeLine(10), MakeLine(11),
    MakeLine(12), MakeLine(13), MakeLine(14), MakeLine(15), MakeLine(16)};

// Decodes one character per turn, then maps its code point. The bytes D0 94 give 0x10 from the
// lead byte, (0x10 << 6) | 0x14 = 0x414 with the second, and 0xC0 + 4 = 0xC4 as the result.
std::string ToCp1251(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t b = uint8_t(utf8[i]);
    uint32_t cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A character cut off by the end of the text becomes one '?' and ends the loop, because its
    // remaining bytes would lie past the end.
    if (i + len > utf8.size()) {
      out += '?';
      break;
    }
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (uint8_t(utf8[i + k]) & 0x3F);
    i += len;
    if (cp < 0x80)
      out += char(cp);
    else if (cp >= 0x410 && cp <= 0x44F)
      out += char(0xC0 + (cp - 0x410));
    else if (cp == 0x401)
      out += char(0xA8);
    else if (cp == 0x451)
      out += char(0xB8);
    else if (cp == 0x2013)
      out += char(0x96);
    else if (cp == 0x2014)
      out += char(0x97);
    else if (cp == 0xAB)
      out += char(0xAB);
    else if (cp == 0xBB)
      out += char(0xBB);
    else
      out += '?';
  }
  return out;
}

// Renews the texts alone: factors, chaining and loaded voices stay. Messages already queued hold
// their own copy and keep the former language until they expire.
void TranslateShownTexts() {
  for (int n = 1; n <= kVoiceLineCount; ++n) VoiceLines[n].text = Shown(kLines[n - 1].text);
  CollectedLabel = Shown(kCollectedText);
  TrainingLabel = Shown(kTrainingText);
  for (int i = 1; i <= 3; ++i) DifficultyLabels[i] = Shown(DifficultyNames[i]);
  MenuHint = Shown(kMenuHintText);
}

std::string VoiceFile(int n) {
  const char* folder =
      desktop::CurrentLanguage() == desktop::Language::English ? "Data/Voice/en/" : "Data/Voice/";
  return folder + std::to_string(n) + ".wav";
}

bool VoiceLinesLoaded = false;

// The flag is set whatever the loads return, so ShowNextTutorialLine does not try again for each
// line.
void LoadVoiceLines() {
  for (int n = 1; n <= kVoiceLineCount; ++n)
    VoiceLines[n].voice = snd_LoadFromFile(VoiceFile(n).c_str(), 1);
  VoiceLinesLoaded = true;
}

void AddMessage(const std::string& text, int32_t factor, uint8_t chain) {
  if (MessageCount == kMaxMessages) {
    for (int32_t k = 1; k < MessageCount; ++k) MessageQueue[k - 1] = MessageQueue[k];
    --MessageCount;
  }
  // A factor of 3 gives 6600 ticks on screen.
  MessageQueue[MessageCount++] = {factor * kTicksPerFactor, text, chain};
}

void ShowNextTutorialLine() {
  if (TutorialStep >= kVoiceLineCount) return;
  if (!VoiceLinesLoaded) LoadVoiceLines();
  ++TutorialStep;
  const TVoiceLine& line = VoiceLines[TutorialStep];
  AddMessage(line.text, line.factor, line.chain ? 1 : 0);
  PlaySound(sndNewMsg);
  PlaySound(line.voice);
}

// Walks from the newest message to the oldest, so that closing a gap moves only messages already
// aged in this call, and a line appended here is not aged until the next one.
void UpdateMessages() {
  for (int32_t k = MessageCount - 1; k >= 0; --k) {
    TMessage& m = MessageQueue[k];
    --m.timeLeft;
    // The test is for equality, so a message chains once. A line of factor 1 starts at 2200 and
    // queues its follower on the 1800th call, leaving both on screen for the last 400 ticks.
    if (m.timeLeft == kChainTicksLeft && m.chain) {
      const int32_t before = MessageCount;
      ShowNextTutorialLine();
      // A full queue let its oldest message go to make room: everything moved down one place.
      if (MessageCount == before && before == kMaxMessages) {
        // The message that chained was itself the oldest and has been dropped, so there is nothing
        // left to expire.
        if (k == 0) continue;
        // Follows the message to its new slot; the reference m still points at the old one, which
        // is why the slot is read afresh below.
        --k;
      }
    }
    if (MessageQueue[k].timeLeft < 0) {
      for (int32_t j = k + 1; j < MessageCount; ++j) MessageQueue[j - 1] = MessageQueue[j];
      --MessageCount;
    }
  }
}

// The text must already be Windows-1251: in UTF-8 a Cyrillic letter counts as two bytes and the
// band would come out too wide.
void DrawMessageLine(const std::string& text, float y) {
  // Glyphs stand 2 pixels right of the pen and 4 below it, 10 high: the band leaves 4 pixels
  // beside the letters and 3 above and below them, so the bands of lines 16 apart touch.
  const float pen = std::nearbyint(GuiTextStartX(text, 1, 320));
  pr2d_Rect(pen - 2, std::nearbyint(y) + 1, 7 * float(text.size()) + 8, 16, 0x000000,
            kMessageBandAlpha, PR2D_FILL);
  DrawGuiText(text, 1, true, 320, y, 255, kWhite);
}

// The newest message stands at y 400 and each older one 16 higher, so a full queue of eight
// reaches up to 288. The score follows the life pictures: with three lives they start at x 10, 26
// and 42, and the score at 58.
void DrawMessagesAndHud() {
  for (int32_t k = 1; k <= MessageCount; ++k)
    DrawMessageLine(MessageQueue[k - 1].text, float(480 - 16 * (MessageCount - k + 1) - 64));
  // A maze without pellets has nothing left to collect: the bar is full.
  const float fraction =
      Map.pelletsTotal > 0 ? 1 - float(Map.pelletsLeft) / float(Map.pelletsTotal) : 1;
  DrawProgressBar(10, 10, 100, fraction);
  DrawGuiText(CollectedLabel, 1, false, 60, 10, 255, kWhite);
  for (int32_t i = 1; i <= Player.lives; ++i)
    asprite2d_Draw(txGobbler, float((i - 1) * 16 + 10), 36, 16, 16, 0, 3, 255, FX_BLEND);
  DrawGuiText(std::to_string(Player.score), 0, true, float(Player.lives * 16 + 10), 36, 255,
              kWhite);
}

// Places the labels in maze coordinates at 16 pixels a cell with the player at the screen centre
// (320, 240), so they slide with the maze as the hero walks.
void DrawMenuLabels() {
  auto screenX = [](float column) { return (column - Player.x) * 16 + 320; };
  auto screenY = [](float row) { return (row - Player.y) * 16 + 240; };
  DrawGuiText(TrainingLabel, 2, false, screenX(0), screenY(1.5f), 255, kWhite);
  for (int i = 1; i <= 3; ++i)
    DrawGuiText(DifficultyLabels[i], 0, false, screenX(float(Map.width - 1)),
                screenY(1.5f + 2 * float(i - 1)), 255, kWhite);
  if (!MenuHeroMoved) DrawMenuTitleAndHint();
}

void DrawMenuTitleAndHint() {
  // The game's name in the gun's two colours, twice the font's size, above the menu maze, and
  // what to do below it, where messages stand out of the way of the corridors.
  static const std::string kFirst = "Gobbler", kSecond = " Portal";
  constexpr float kScale = 2;
  // Both parts have 7 characters, at 14 pixels each: the width is 196, the left edge 222, and the
  // second part starts at 320.
  const float width = 7 * kScale * float(kFirst.size() + kSecond.size());
  const float left = std::nearbyint(320 - width / 2);
  DrawGuiTitle(kFirst, left, kTitleY, kScale, 0xFF9400);
  DrawGuiTitle(kSecond, left + 7 * kScale * float(kFirst.size()), kTitleY, kScale, 0x3C8CFF);
  DrawMessageLine(MenuHint, kHintY);
}

// Runs from 64 when the timer equals the duration to 448 when it is 0, with 256 halfway. A
// duration of 0 is replaced by 1 to avoid dividing by zero.
int32_t ChaseX(int32_t timer, int32_t duration) {
  const double d = duration != 0 ? double(duration) : 1;
  return int32_t(std::nearbyint((1 - float(timer) / float(d)) * 640 * 0.6 + 64));
}

void DrawChasePicture() {
  const int32_t kind = IntermissionKind == 1 ? 1 : 0;
  const int32_t b = ChaseX(IntermissionTimer, IntermissionDuration());
  const uint16_t frame = uint16_t(IntermissionFrame);
  asprite2d_Draw(txGobbler, float(kind == 0 ? b : b + 96), 240, 16, 16, 0, frame, 255, FX_BLEND);
  // With kind 0 the ghosts run ahead of the gobbler at b + 32 to b + 80; with kind 1 they follow
  // it at b + 16 to b + 64. The colour set for the first picture is put back to white before the
  // second is laid over it.
  for (int i = 1; i <= 4; ++i) {
    const float x = float(kind == 0 ? b + 16 * (i + 1) : b + 16 * i);
    fx2d_SetColor(GhostColours[i]);
    asprite2d_Draw(txGhost, x, 240, 16, 16, 0, frame, 255, 0x300000);
    fx2d_SetColor(0xFFFFFF);
    asprite2d_Draw(txGhost, x, 240, 16, 16, 0, 7, 255, FX_BLEND);
  }
  // The side bars are drawn after the figures to hide them outside x 160 to 480, so they seem to
  // enter and leave a window.
  pr2d_Rect(0, 0, 160, 480, 0x000000, 255, PR2D_FILL);
  pr2d_Rect(480, 0, 160, 480, 0x000000, 255, PR2D_FILL);
  pr2d_Line(160, 120, 160, 360, 0xFFFFFF, 255, 0);
  pr2d_Line(480, 120, 480, 360, 0xFFFFFF, 255, 0);
  // After the last maze the chase runs under the final score, where messages stand in play.
  if (CampaignWon) DrawMessageLine(CampaignWonText(Player.score), 400);
}

}  // namespace gg
