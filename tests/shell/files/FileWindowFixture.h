#pragma once
// The main window with the English data file and a fresh directory the file
// windows start in; code plug files of each layout written with the
// formats' own writers, and the keys a person uses in a file window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandValues.h"
#include "files/FileStream.h"
#include "files/NetworkFormats.h"
#include "files/PersonalityFormats.h"
#include "files/QlnNetworkFormat.h"
#include "model/CommonPart.h"
#include "model/LayoutVersion.h"
#include "shell/files/SelectWindow.h"
#include "shell/forms/EditWindow.h"
#include "tests/platform/TemporaryDirectory.h"
#include "tests/shell/DispatchFixture.h"
#include "ui/TextFields.h"

namespace file_window_testing {

using namespace dispatch_testing;

// A code plug of each personality file layout: the model and the version
// values (versions 5 and 6 share the last layout; the defaults are valid
// with the version values of version 6).
struct LayoutCase {
    int layoutVersion;
    std::uint16_t model;
    std::int32_t major;
    std::int32_t minor;
};
inline constexpr LayoutCase kLayoutCases[] = {
    {0, 0x0420, 0, 0}, {1, 0x0422, 0, 0}, {2, 0x0520, 1, 0}, {3, 0x0520, 2, 0},
    {4, 0x0520, 2, 1}, {6, 0x0520, 0, 0},
};

// The whole valid code plug of the case's model, with its version values.
inline void loadCodePlugOf(const LayoutCase& layout) {
    loadValidCodePlug(layout.model);
    HeaderRecord& header = static_cast<CommonPart*>(WorkingCopy.commonPart())->header();
    header.member(HeaderRecord::cpVersionMajor).setValue(layout.major);
    header.member(HeaderRecord::cpVersionMinor).setValue(layout.minor);
    WorkingCopy.refresh();
    DocumentCopy.copyFrom(WorkingCopy);
}

inline std::vector<char> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        installFormClasses();
        ASSERT_FALSE(folder.path().empty());
        SelectWindow::lastDirectory = folder.path().string();
        SelectWindow::lastFileName.clear();
    }
    void TearDown() override {
        SelectWindow::lastDirectory.clear();
        SelectWindow::lastFileName.clear();
        MainWindowFixture::TearDown();
    }

    // The working copy's personality (or network) part as a file of its
    // layout, written by the format itself.
    std::filesystem::path writePersonalityFile(const std::string& name, const std::string& description = "by test") {
        const std::filesystem::path path = folder / name;
        FileStream stream(path, true);
        FormatHandler handler(stream);
        EXPECT_EQ(PersonalityFormat::write(WorkingCopy, description, handler,
                                           personalityLayoutForVersion(codePlugLayoutVersion())),
                  0);
        return path;
    }
    std::filesystem::path writeNetworkFile(const std::string& name, NetworkLayout layout) {
        const std::filesystem::path path = folder / name;
        FileStream stream(path, true);
        FormatHandler handler(stream);
        EXPECT_EQ(NetworkFormat::write(WorkingCopy, "network by test", handler, layout), 0);
        return path;
    }
    std::filesystem::path writeQlnFile(const std::string& name) {
        const std::filesystem::path path = folder / name;
        FileStream stream(path, true);
        EXPECT_EQ(QlnNetworkFormat(stream).write(WorkingCopy), 0);
        return path;
    }

    SelectWindow* fileWindow(int command) const {
        return dynamic_cast<SelectWindow*>(commandTable().findCommandById(command).openWindow);
    }
    SelectWindow* open(int command) {
        presenter.boxes.clear();
        choose(command);
        SelectWindow* window = fileWindow(command);
        EXPECT_NE(window, nullptr) << (presenter.boxes.empty() ? "" : presenter.boxes[0].text);
        return window;
    }
    // Types into the file name field and presses Enter, as a person does.
    void enterName(const std::string& text) {
        auto* field = screen.findAs<ui::EditField>("WFI_FILENAME");
        ASSERT_NE(field, nullptr);
        field->window()->focus(*field);
        field->setText("");
        screen.type(text);
        screen.press(ui::Key::enter);
    }
    std::string displayText(const char* name) const { return main->find(name)->text(); }
    std::vector<std::string> listTexts(const char* name) const {
        std::vector<std::string> texts;
        for (const auto& item : screen.find(name)->children()) texts.push_back(item->text());
        return texts;
    }
    std::string currentItem(const char* name) const {
        const ui::Object* current = screen.find(name)->current();
        return current ? current->text() : std::string();
    }

    TemporaryDirectory folder;
};

}  // namespace file_window_testing
