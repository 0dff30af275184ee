#include "u_messages.h"

#include <string>

#include "zglHeader.h"

namespace gg {

int32_t TutorialStep = 0;
zglPSound VoiceSounds[17] = {};

void LoadVoiceLines() {
  for (int n = 1; n <= 16; ++n)
    VoiceSounds[n] = snd_LoadFromFile(("Data/Voice/" + std::to_string(n) + ".wav").c_str(), 1);
}

void ShowNextTutorialLine() {
  ++TutorialStep;
}
void UpdateMessages() {}
void DrawMessagesAndHud() {}
void DrawMenuLabels() {}
void DrawChasePicture() {}

}  // namespace gg
