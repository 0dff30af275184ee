// Log.txt: what loading did, recreated at every start.
#pragma once

#include <string>

namespace frostmite {

// The log's file name; tests point it elsewhere.
extern std::string LogFileName;
// Where the log goes when LogFileName cannot be created (the user's state folder); empty for
// none. Without either the game plays on without a log.
extern std::string LogFallbackFileName;

void OpenLog();
void CloseLog();
// With `stamp` the text gets the date and time in front; without `lineEnd` it is written as a
// half line and flushed at once, so it is on disk before whatever it announces starts.
void LogWrite(const std::string& text, bool lineEnd, bool stamp);

// The date and time as the log writes them.
std::string LogDate();
std::string LogTime();

}  // namespace frostmite
