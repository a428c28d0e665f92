#pragma once
// The vocabulary through which the program's windows talk to each other:
// the program's own events (posted into the framework's event queue and
// delivered to the main window first), the values the data file gives to
// buttons, and the menu commands that no command table row opens.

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

namespace button_value {
inline constexpr int Ok = 10000;
inline constexpr int Cancel = 10001;
inline constexpr int AddRow = 10002;
inline constexpr int DeleteRow = 10003;
inline constexpr int CascadeWindows = 10009;
inline constexpr int ContextHelp = 10016;
}  // namespace button_value

// Menu item values are command ids from here up.
inline constexpr int kFirstCommandId = 20000;

namespace command_id {
inline constexpr int NewNetwork = 20000;
inline constexpr int SaveAs = 20002;
inline constexpr int Exit = 20006;
inline constexpr int PersonalityBySignalling = 20007;
inline constexpr int AnnouncementGroupBySignalling = 20010;
inline constexpr int HelpIndex = 20036;
inline constexpr int HelpOnWindow = 20038;
inline constexpr int HelpOnField = 20039;
inline constexpr int ManualIndex = 20040;
inline constexpr int About = 20041;
inline constexpr int ClearCodePlug = 20050;
// The radio writes: all, network, personality, network and personality.
inline constexpr int WriteAll = 20103;
inline constexpr int WriteNetwork = 20104;
inline constexpr int WritePersonality = 20105;
inline constexpr int WriteNetworkAndPersonality = 20106;
}  // namespace command_id
