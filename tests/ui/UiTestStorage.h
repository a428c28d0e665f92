/*
 * Turns storage source text held in memory into an opened StorageFile, and supplies one such text
 * with four windows. The text goes through the compiler into a writer, and the writer's bytes are
 * then opened as a file. A refusal at either stage is thrown, so a test that gets a pointer back
 * has a file that opened. Names in the text repeat across windows: BTN_OK is in both W_FORM and
 * W_FATAL_ERROR, so a lookup by that name has to start from the right window. Limits and widths
 * differ on purpose of use: WFI_NAME takes 8 characters in a width of 20, WFI_PASSWORD 30 in the
 * same width.
 */
#pragma once
// Storage files for the framework's tests, compiled from sources in memory.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageFile.h"
#include "ui/storage/StorageWriter.h"

namespace ui::testing {

// The caller owns the file. The compiler and writer are local and end with the call. Throwing
// instead of returning null makes a mistake in a test's source fail that test with the compiler's
// messages in view.
inline std::unique_ptr<StorageFile> compileStorage(std::string_view source) {
    StorageCompiler compiler;
    StorageWriter writer;
    // build() runs only if the source was accepted, and a refusal by either one is reported from
    // the same error list. The name "test.storage" is just a label passed along with the text; no
    // file of that name is opened here.
    if (!compiler.addSource(source, "test.storage") || !compiler.build(writer)) {
        std::string errors;
        for (const SourceError& error : compiler.errors()) errors += error.format() + "\n";
        throw std::runtime_error("test storage refused:\n" + errors);
    }
    auto file = std::make_unique<StorageFile>();
    // A second, separate check: bytes that were built without errors may still be refused on
    // reading, and then the message comes from the file and not from the compiler.
    if (!file->openBytes(writer.bytes())) throw std::runtime_error("test storage unreadable: " + file->error());
    return file;
}

// A form with one field of most classes, a main window with a menu, and the
// fatal-error window.
inline constexpr std::string_view kFormSource = R"(UIW_WINDOW W_FORM
    text: "Form"
    at: 5 3
    size: 50 14
    UIW_PROMPT WFP_NAME
        at: 1 0
        text: "&Name:"
    UIW_STRING WFI_NAME
        at: 12 0
        size: 20 1
        max_length: 8
        function: callback
    UIW_STRING WFI_PASSWORD
        at: 12 1
        size: 20 1
        max_length: 30
        masked: yes
        function: callback
    UIW_INTEGER WFI_COUNT
        at: 12 2
        size: 8 1
        range: 0..255
        text: "12"
        function: callback
    UIW_CHECK_BOX WFI_ENABLE
        at: 12 3
        text: "Enabled"
        function: callback
    UIW_GROUP WFI_MODE
        at: 12 4
        size: 20 2
        UIW_RADIO_BUTTON WFB_0
            text: "Off"
            checked: yes
            function: callback
        UIW_RADIO_BUTTON WFB_1
            text: "On"
            function: callback
    UIW_PROMPT WFP_INFO
        at: 1 7
        size: 40 1
    UIW_BUTTON BTN_OK
        at: 10 12
        text: "OK"
        value: 10000
        default: yes
    UIW_BUTTON BTN_CANCEL
        at: 24 12
        text: "Cancel"
        value: 10001

UIW_WINDOW W_MAIN
    text: "Main"
    size: 78 22
    UIW_PULL_DOWN_MENU
        UIW_PULL_DOWN_ITEM WFM_FILE
            text: "&File"
            UIW_POP_UP_ITEM WFM_OPEN
                text: "&Open..."
                value: 20001
            UIW_POP_UP_ITEM WFM_SAVE
                text: "&Save"
                value: 20002
            UIW_POP_UP_ITEM WFM_EXIT
                text: "E&xit"
                value: 20006
        UIW_PULL_DOWN_ITEM WFM_WINDOW
            text: "&Window"
            UIW_POP_UP_ITEM WFM_CASCADE
                text: "&Cascade"
                value: 10009
    UIW_PROMPT WFD_MODEL_NUMBER
        at: 1 20
        size: 20 1

UIW_WINDOW W_FATAL_ERROR
    text: "Internal error"
    size: 40 5
    UIW_PROMPT WFP_ERR_INFO
        at: 2 1
        size: 30 1
    UIW_BUTTON BTN_OK
        at: 16 3
        text: "OK"
        value: 10000
        default: yes

UIW_WINDOW W_TABLE
    text: "Channels"
    size: 50 8
    UIW_TABLE WFI_CHANNELS
        at: 1 1
        size: 46 5
        function: callback
        UIW_TABLE_HEADER
            kind: column
            UIW_PROMPT
                text: "Name"
            UIW_PROMPT
                text: "Count"
        UIW_TABLE_HEADER
            kind: row
            UIW_PROMPT
                size: 3 1
        UIW_TABLE_RECORD
            UIW_STRING CHANNEL_NAME
                size: 12 1
                max_length: 12
            UIW_INTEGER CHANNEL_COUNT
                at: 14 0
                size: 6 1
                range: 0..99
    UIW_VT_LIST WFI_TOPICS
        at: 1 7
        size: 20 1
        compare: compare_find_field
)";

}  // namespace ui::testing
