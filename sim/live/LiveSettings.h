#pragma once
// The live Settings application: the settings pane beside the live phone, in a process of its own
// (the phone's programs never share one). Commands come down as JSON lines, each answered with the
// page then shown, drawn by the page from the same page description `ombrel prefs` prints:
//
//   {"type":"pane","action":"show","path":[TITLE...]}
//   {"type":"pane","action":"tap"|"slide"|"type","path":[TITLE...],"row":TITLE[,"value":N|"text":S]}
//
// Up: {"type":"pane","page":{...}} after each command, {"type":"message","text":...} for what the
// application told the person, and {"type":"reply","id","ok"[,"error"]} for a command with an id.

#include <optional>
#include <string>

namespace ombrel::sim::live {

// 0 when told to quit or when the command's pipe closes; 1 when the application did not start.
int runLiveSettings(const std::string& root, const std::optional<std::string>& library, int in, int out);

} // namespace ombrel::sim::live
