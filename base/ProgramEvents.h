#pragma once
// The vocabulary through which the program's windows talk to each other:
// the program's own events (posted into the framework's event queue and
// delivered to the main window first), and the values of buttons and menu
// items (base/CommandValues.h).

#include "base/CommandValues.h"

namespace program_event {
inline constexpr int Modified = 30000;
inline constexpr int ApplyPath = 30001;
inline constexpr int SelectDriveItem = 30002;
inline constexpr int RadioReadDone = 30003;
inline constexpr int ReadFailed = 30004;
inline constexpr int RadioWriteDone = 30005;
inline constexpr int WriteFailed = 30006;
inline constexpr int RefreshFields = 30008;
inline constexpr int TableReset = 30009;
inline constexpr int TableRedraw = 30010;
inline constexpr int ShortformChanged = 30011;
inline constexpr int EditWindowClosed = 30012;
inline constexpr int FieldChanged = 30013;
inline constexpr int SpinStep = 30014;
inline constexpr int RedisplayCurrent = 30015;
inline constexpr int AddRow = 30016;
inline constexpr int DeleteRow = 30017;
inline constexpr int ReleaseMouse = 30018;
inline constexpr int ShowWindow = 30019;
inline constexpr int PrintStart = 30020;
inline constexpr int DeleteWindow = 30021;
inline constexpr int ComPortChosen = 30022;
inline constexpr int LanguageChosen = 30023;
inline constexpr int SpinDown = 30024;
inline constexpr int SpinUp = 30025;
inline constexpr int Commit = 30026;
inline constexpr int Revert = 30027;
inline constexpr int DeferredCommand = 30028;
inline constexpr int RssiRefresh = 30029;
}  // namespace program_event
