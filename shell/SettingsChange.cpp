/*
 * Carries a COM port or language choice through the event queue and applies it to the running
 * program and the configuration file. The post functions pack the choice into the event's value;
 * changeComPort and changeLanguage make the change first and store it only when that succeeded.
 */
#include "shell/SettingsChange.h"

#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "radio/MemoryLink.h"
#include "radio/SerialPort.h"
#include "radio/ServiceLink.h"
#include "shell/ConfigFile.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"
#include "shell/PostedEvents.h"
#include "ui/Event.h"

namespace {

constexpr int kConfigReadOnlyMessage = 12;
constexpr int kPortHeldMessage = 150;

// Stores a setting through set; message 12 when it could not be stored.
template <typename Setter>
void storeSetting(Setter set) {
    ConfigRecord config;
    openConfig(ProgramDirectory, config);
    const bool stored = set(config) != 0;
    // The record is closed even when the setter failed, and either failure leads to the same
    // single message.
    const bool written = closeConfig(config);
    if (!stored || !written) showMessage(0, kConfigReadOnlyMessage, 0);
}

}  // namespace

void postComPortChosen(int index) { postToMainWindow(ui::Event(program_event::ComPortChosenEvent, index)); }

void postLanguageChosen(std::string_view code) {
    std::int32_t packed = 0;
    // The first letter goes into the low byte: "en" becomes 0x6E65. Letters after the second are
    // dropped.
    for (std::size_t i = 0; i < code.size() && i < 2; ++i)
        packed |= static_cast<std::int32_t>(static_cast<unsigned char>(code[i])) << (8 * i);
    postToMainWindow(ui::Event(program_event::LanguageChosenEvent, packed));
}

std::string languageOfEvent(const ui::Event& event) {
    std::string code;
    for (int i = 0; i < 2; ++i) {
        const char letter = static_cast<char>((event.value >> (8 * i)) & 0xFF);
        // A zero byte means the code had fewer than two letters.
        if (letter != '\0') code.push_back(letter);
    }
    return code;
}

bool portHeldByWindow() {
    return ActivePort != nullptr &&
           (GlobalServiceLink.port() == ActivePort.get() || GlobalMemoryLink.port() == ActivePort.get());
}

void changeComPort(int index) {
    if (editionBlock.editionMode == EditionMode::Network) return;
    // This test precedes the comparison of indexes, so even choosing the current port again brings
    // the message while a link holds it.
    if (portHeldByWindow()) {
        showMessage(0, kPortHeldMessage, 0);
        return;
    }
    if (ActivePort != nullptr && ActivePort->comIndex() == index) return;
    if (!probeComPort(index)) return;
    storeSetting([index](ConfigRecord& config) { return setConfigPort(config, static_cast<std::uint16_t>(index)); });
}

void changeLanguage(const std::string& code) {
    beginBusy();
    // A language whose files are missing falls back to English: what is
    // stored is the language in use, so the next start does not fall back again.
    if (switchLanguage(code.c_str()))
        storeSetting([](ConfigRecord& config) { return setConfigLanguage(config, CurrentLanguage); });
    endBusy();
}
