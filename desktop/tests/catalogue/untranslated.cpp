// Marks a text en.po beside it has no English for.
#include "language.h"
const char* Pause() { return desktop::Tr("Пауза"); }
