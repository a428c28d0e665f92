#pragma once
// The vocabulary through which the program's windows talk to each other:
// the program's own events (posted into the framework's event queue and
// delivered to the main window first), and the values of buttons and menu
// items (base/CommandValues.h).

#include "base/CommandValues.h"

namespace program_event {
inline constexpr int ModifiedEvent = 30000;
inline constexpr int ApplyPathEvent = 30001;
inline constexpr int SelectDriveItemEvent = 30002;
inline constexpr int RadioReadDoneEvent = 30003;
inline constexpr int ReadFailedEvent = 30004;
inline constexpr int RadioWriteDoneEvent = 30005;
inline constexpr int WriteFailedEvent = 30006;
inline constexpr int RefreshFieldsEvent = 30008;
inline constexpr int TableResetEvent = 30009;
inline constexpr int TableRedrawEvent = 30010;
inline constexpr int ShortformChangedEvent = 30011;
inline constexpr int EditWindowClosedEvent = 30012;
inline constexpr int FieldChangedEvent = 30013;
inline constexpr int SpinStepEvent = 30014;
inline constexpr int RedisplayCurrentEvent = 30015;
inline constexpr int AddRowEvent = 30016;
inline constexpr int DeleteRowEvent = 30017;
inline constexpr int ReleaseMouseEvent = 30018;
inline constexpr int ShowWindowEvent = 30019;
inline constexpr int PrintStartEvent = 30020;
inline constexpr int DeleteWindowEvent = 30021;
inline constexpr int ComPortChosenEvent = 30022;
inline constexpr int LanguageChosenEvent = 30023;
inline constexpr int SpinDownEvent = 30024;
inline constexpr int SpinUpEvent = 30025;
inline constexpr int CommitEvent = 30026;
inline constexpr int RevertEvent = 30027;
inline constexpr int DeferredCommandEvent = 30028;
inline constexpr int RssiRefreshEvent = 30029;
}  // namespace program_event
