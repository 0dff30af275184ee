// Marks exactly the texts en.po beside it translates.
#include "language.h"
const char* kMusic = desktop::TrNoop("Музыка");
const char* Quit() { return desktop::Tr("Вы действительно хотите выйти из игры?"); }
