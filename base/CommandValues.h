#pragma once
// The one list of the values that menu items and buttons send: command ids
// (20000 and up) and button values (10000 to 10016). The edition tables and
// the program use these names; the build hands every one of them to the
// storage compiler as a define of the same name (cmake/CommandValues.cmake),
// so a data file writes `value: ${command_id::Exit}`. Keep one definition a
// line, in the form the build reads: `inline constexpr int Name = value;`.

namespace button_value {
inline constexpr int Ok = 10000;
inline constexpr int Cancel = 10001;
inline constexpr int AddRow = 10002;
inline constexpr int DeleteRow = 10003;
// Tuning windows: store the values in the radio, switch the transmitter.
inline constexpr int Program = 10004;
inline constexpr int Transmit = 10005;
inline constexpr int CascadeWindows = 10009;
// Alignment windows: set the supply-current target to 0 live, store one of
// the three signal-strength thresholds, store the high or the low battery
// threshold.
inline constexpr int ClearSupplyTarget = 10010;
inline constexpr int StoreRssiThreshold0 = 10011;
inline constexpr int StoreRssiThreshold1 = 10012;
inline constexpr int StoreRssiThreshold2 = 10013;
inline constexpr int StoreHighBattery = 10014;
inline constexpr int StoreLowBattery = 10015;
inline constexpr int ContextHelp = 10016;
}  // namespace button_value

// Menu item values are command ids from here up.
inline constexpr int kFirstCommandId = 20000;

namespace command_id {
// File menu.
inline constexpr int NewNetwork = 20000;  // in the dealer editions also the new code plug window
// The dealer edition's menu item for the new code plug window: the main
// window keeps NewNetwork for the network template and opens the window of
// NewNetwork's command table row for this one.
inline constexpr int NewCodePlug = 20060;
inline constexpr int OpenFile = 20001;
inline constexpr int SaveAs = 20002;
inline constexpr int Print = 20005;
inline constexpr int Exit = 20006;
inline constexpr int Configure = 20034;
inline constexpr int ClearCodePlug = 20050;

// Personality menu: the two signalling-type commands open one of the
// windows below them.
inline constexpr int PersonalityBySignalling = 20007;
inline constexpr int CallTimers = 20008;
inline constexpr int CallEnable = 20009;
inline constexpr int AnnouncementGroupBySignalling = 20010;
inline constexpr int ShortformDialling = 20011;
inline constexpr int ConventionalPersonalities = 20012;
inline constexpr int CommonRadioParameters = 20013;
inline constexpr int AnnouncementGroupMpt1327 = 20051;
inline constexpr int AnnouncementGroupMpt1343 = 20052;
inline constexpr int FiveDigitLookup = 20053;
inline constexpr int VkeLink = 20054;
inline constexpr int Mpt1327Personality = 20055;
inline constexpr int Mpt1343Personality = 20056;
inline constexpr int HqldPersonality = 20057;
inline constexpr int AnnouncementGroupHqld = 20058;
inline constexpr int VkeLinkNew = 20059;

// Network menu.
inline constexpr int MptNetworkSpecific = 20014;
inline constexpr int HuntOptions = 20015;
inline constexpr int RadioFlags = 20016;
inline constexpr int PreferentialNdd = 20017;
inline constexpr int AccessAuthorisation = 20018;
inline constexpr int ControlChannelList = 20019;
inline constexpr int ChannelFrequencyPlan = 20020;
inline constexpr int Counters = 20021;
inline constexpr int Timers = 20022;

// Radio menu.
inline constexpr int RadioInformation = 20023;
inline constexpr int ProgramDefaultCodePlug = 20033;
inline constexpr int ReadAll = 20100;
inline constexpr int ReadNetwork = 20101;
inline constexpr int ReadPersonality = 20102;
inline constexpr int WriteAll = 20103;
inline constexpr int WriteNetwork = 20104;
inline constexpr int WritePersonality = 20105;
inline constexpr int WriteNetworkAndPersonality = 20106;

// Service menu: the tuning windows.
inline constexpr int TransmitLowPower = 20024;
inline constexpr int TransmitHighPower = 20025;
inline constexpr int VcoAttenuation = 20026;
inline constexpr int ModulationAttenuation = 20027;
inline constexpr int ReferenceOscillator = 20028;
inline constexpr int VoltageLimit = 20029;
inline constexpr int SquelchAttenuation = 20030;
inline constexpr int FrontEndFilter = 20031;
inline constexpr int RatedVolume = 20032;
inline constexpr int RfPowerTuning = 20044;
inline constexpr int SignallingDeviation = 20045;
inline constexpr int ReferenceAttenuation = 20046;
inline constexpr int SignalStrengthThresholds = 20047;
inline constexpr int BatteryThresholds = 20048;
inline constexpr int BiasVoltage = 20049;

// Help menu.
inline constexpr int HelpIndex = 20036;
inline constexpr int FindField = 20037;
inline constexpr int HelpOnWindow = 20038;
inline constexpr int HelpOnField = 20039;
inline constexpr int ManualIndex = 20040;
inline constexpr int About = 20041;
}  // namespace command_id
