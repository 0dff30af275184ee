// Marks one of the two texts en.po beside it translates: the other is kept for nothing.
#include "language.h"
const char* kMusic = desktop::TrNoop("Музыка");
