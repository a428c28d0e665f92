#pragma once
// The program's main routine: start-up in a fixed order (error-report
// service, program directory, configuration, language files, main window,
// serial port, about window, start-up password), the one event loop and
// the exit confirmation. The services it starts with are called again
// while the program runs (a new language, a new COM port).

#include <optional>
#include <string>

namespace ui {
class Application;
class StorageFile;
}  // namespace ui

// Exit codes of the program.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitRefused = 1;          // second instance, password refused or cancelled
inline constexpr int kExitLanguageFailed = -1;  // a language file failed; 255 as a process status

// The program's directory, ending in "/": configuration, templates and the
// language files are found there.
extern std::string ProgramDirectory;

// Runs the program on application and answers its exit code.
int applicationMain(ui::Application& application);

// Installs the language files of code (two letters) and builds the main
// window of the edition in it. A data file that cannot be opened falls back
// to English once (message 119). 1 on success; 0 after a message, and then
// a running main window, its language and its data file stay as they were.
// A null code answers 1 and changes nothing. The child windows of the
// running main window are closed before it is replaced.
int switchLanguage(const char* code);

// 1 when the language file fileName carries the program's version text in
// WFP_VERSION of W_VERSION; otherwise message 14 and 0.
int checkFileVersion(const std::string& fileName);
bool carriesProgramVersion(const ui::StorageFile& storage);
// The version text a language file carries, if it carries one.
std::optional<std::string> storedVersionText(const ui::StorageFile& storage);
// One line naming the language file fileName (as found on the search path)
// and why it cannot be used: missing, unreadable, damaged or of another
// version. storage is the file as it was opened.
std::string languageFileProblem(const std::string& fileName, const ui::StorageFile& storage);

// Opens the serial port object on COM port index (0 = COM1) at 9600 baud
// and makes it ActivePort. 1 when open or not needed (the network edition
// has no port); 0 for an index outside 0..3 (silently) or a port that does
// not open (message 13). The open port is closed before the new one is
// opened, and opened again when the new one fails. The status line names the
// port and its device; one that does not open is named on standard error
// when the program ends.
int probeComPort(int index);

// The window manager's answer to an exit request: 1000 ends the program,
// -7 goes on. Without a message table, or with one that lacks message 9, a
// plain question still offers a way out.
int confirmExit();

// Takes events and hands them to the window manager until it answers end
// (1000) or no window (-3), or the input ends for good. While the program
// is busy, mouse moves only put the wait pointer up again.
int runEventLoop(ui::Application& application);

// File names of the language files, without a directory.
std::string dataFileName(const std::string& code);
std::string helpFileName(const std::string& code);
std::string manualFileName(const std::string& code);
