#pragma once
// The live phone: SpringBoard in a process of its own, driven by the page in real time. Commands
// come down a pipe as JSON lines; frames, the trace and the phone's state go up as records
// (Records.h). While someone watches, the phone's clock follows real time; a frame is rendered on
// the phone's main loop only when something may have moved (input, a change in the last frames,
// work falling due, the clock's minute), sent only when its pixels changed, and encoded to PNG on a
// thread of its own, off the phone's loop. With nobody watching the clock stands still and the
// process sleeps until a command comes.
//
//   {"type":"touch","phase":"down|move|up|cancel","x":N,"y":N}
//   {"type":"button","name":"lock"|"passcode","code":"…"|"keypad-dismiss"|"bulletin","app","title","message"
//                   |"alert","text"|"media","on"|"charging","on"|"restart"}
//   {"type":"watchers","count":N}   {"type":"quit"}
// Each command with an "id" is answered {"type":"reply","id","ok"[,"error"]}.

#include <optional>
#include <string>

namespace ombrel::sim::live {

struct LivePhoneOptions {
    std::string root;
    std::optional<std::string> library;      // nothing: the stock phone
    std::optional<std::string> continuation; // JSON: a SpringBoard that was killed goes on from here
};

// 0 once told to quit or when the command's pipe closes; kHandedOverStatus (Launchd.h) after the
// continuation was sent when SpringBoard was killed; 1 when the phone did not boot.
int runLivePhone(const LivePhoneOptions&, int in, int out);

} // namespace ombrel::sim::live
