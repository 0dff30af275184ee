// Messages and tutorial lines over the maze, the head-up display, the menu labels and the chase
// picture between mazes.
#pragma once

#include <cstdint>

namespace gg {

extern int32_t TutorialStep;

void LoadVoiceLines();
void ShowNextTutorialLine();
void UpdateMessages();
void DrawMessagesAndHud();
void DrawMenuLabels();
void DrawChasePicture();

}  // namespace gg
