#pragma once
// The checks of an edition's edit windows in the English data file: every
// control of a window names a field of the field table with the class its
// kind needs (a spin control only where a spin field can replace it, an
// item for every value of an option list or radio group, a caption prompt),
// every field the edition edits is shown, no field is shown in two windows
// that can be open at once, the caption pass names every field, and each
// window draws inside an 80 by 25 screen without fields on top of each
// other or captions cut short. Both edition tests run them over their own
// command table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "files/Templates.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "shell/MainWindow.h"
#include "platform/ProgramDirectory.h"
#include "shell/StorageCaptionSource.h"
#include "shell/forms/EditWindow.h"
#include "shell/forms/FieldBindings.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/CellGrid.h"
#include "ui/HeadlessScreen.h"
#include "ui/NumberFields.h"
#include "ui/Window.h"
#include "ui/storage/ObjectDescription.h"
#include "ui/storage/StorageFile.h"

namespace edit_windows {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// An edit window opens inside the main window, below its title and menu
// bar and above the status line, with room left for the cascade.
inline constexpr int kMaxClientWidth = 76;
inline constexpr int kMaxClientHeight = 17;

// The part of the code plug whose fields an edition edits.
enum class Part { common, network, personality };

struct Edition {
    // The RestrictionMask high-word bit of the edition (0x8000 dealer, 0x2000 network).
    std::uint16_t editionBit;
    std::vector<Part> editedParts;
    // Sets of windows that the menus never have open together; a field may
    // be shown in more than one window of a set.
    std::vector<std::set<std::string>> exclusiveWindows;
};

inline const ui::StorageFile& englishDataFile() {
    static const ui::StorageFile file((startup_testing::builtProgramDirectory() / "heronset.en").string());
    return file;
}

inline std::vector<const CommandEntry*> editEntries(CommandTable& table) {
    std::vector<const CommandEntry*> entries;
    for (const CommandEntry& entry : table.records())
        if (entry.kind == CommandKind::NetworkEdit || entry.kind == CommandKind::PersonalityEdit)
            entries.push_back(&entry);
    return entries;
}

inline bool hasPrefix(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// The field record a control name gives, or null when it names none.
inline const FieldRecord* recordOf(const std::string& name) {
    if (!hasPrefix(name, "WFI_")) return nullptr;
    const FieldRecord& record = fieldTable().findFieldRecord(name.c_str());
    return record.kind == FieldKind::None ? nullptr : &record;
}

// A code plug of our own with its parts, for the fields' own limits.
struct LimitsPlug {
    CodePlug plug;
    CodePlugParts parts{plug};
};
inline LimitsPlug& limitsPlug() {
    static LimitsPlug made;
    return made;
}

// The table a column belongs to.
inline std::uint32_t tableOfColumn(std::uint32_t column) {
    for (const ColumnLink* link = kColumnLinkTable; link->table != 0 || link->column != 0; ++link)
        if (link->column == column) return link->table;
    return NO_FIELD;
}

inline std::optional<Part> partOf(std::uint32_t fieldId) {
    FieldCodec* codec = findFieldCodec(limitsPlug().plug, static_cast<FieldId>(fieldId));
    if (!codec) return std::nullopt;
    if (codec->offset() < 147) return Part::common;
    if (codec->offset() < 400) return Part::network;
    return Part::personality;
}

// The own limits of a field, or of a column in the first row of its table.
inline void ownLimits(const FieldRecord& record, std::int32_t& min, std::int32_t& max) {
    std::int32_t step = 0;
    min = max = -1;
    if (record.isColumn()) {
        FieldCodec* table = findFieldCodec(limitsPlug().plug, static_cast<FieldId>(tableOfColumn(record.fieldId)));
        ASSERT_NE(table, nullptr) << record.name;
        table->getLimitsAt(0, record.linkOrColumn, min, max, step, 0);
        return;
    }
    FieldCodec* codec = findFieldCodec(limitsPlug().plug, static_cast<FieldId>(record.fieldId));
    ASSERT_NE(codec, nullptr) << record.name;
    codec->getLimits(min, max, step, 0);
}

// Binary and hexadecimal digits a field shows.
inline int digitsShown(std::string_view name) {
    if (name == "NETWORK_OPERATOR_ID_B") return 7;
    if (name == "RADIO_CONFIG_BYTE_1_B" || name == "RADIO_CONFIG_BYTE_2_B") return 8;
    if (name == "ACCESS_AUTH_BIN") return 9;
    return 2;
}

// Characters a text field must take: a dial string 32, the help call ident
// 4 digits, a talkgroup its prefix, ident and unit (3 + 5 + 3 digits).
inline int textLength(std::uint32_t fieldId) {
    if (fieldId == HELP_CALL_ID) return 4;
    if (fieldId == TALKGROUP) return 11;
    return 32;
}

inline int maxLength(const ui::ObjectDescription& field) { return std::stoi(field.property("max_length", "0")); }

// An option list's items or a radio group's buttons are named WFB_0 up to
// the field's maximum, one for every value, in order.
inline void expectItemPerValue(const ui::ObjectDescription& list, const FieldRecord& record, const char* itemClass) {
    std::int32_t min = 0;
    std::int32_t max = 0;
    ownLimits(record, min, max);
    EXPECT_EQ(min, 0) << record.name;
    ASSERT_EQ(list.children.size(), static_cast<std::size_t>(max + 1)) << record.name << " has an item per value 0.." << max;
    for (std::size_t value = 0; value < list.children.size(); ++value) {
        EXPECT_EQ(list.children[value].className, itemClass) << record.name;
        EXPECT_EQ(list.children[value].name, "WFB_" + std::to_string(value)) << record.name;
        EXPECT_FALSE(list.children[value].text.empty()) << record.name << " item " << value;
    }
}

// The class a field of this kind takes; a spin control only for the kinds a
// spin field replaces (anything else would leave a hole in the window).
inline void expectFieldClass(const ui::ObjectDescription& control, const FieldRecord& record) {
    const std::string& cls = control.className;
    auto spinOf = [&](const char* inner) {
        return cls == "UIW_SPIN_CONTROL" && control.children.size() == 1 && control.children[0].className == inner;
    };
    switch (record.kind) {
    case FieldKind::Integer:
        EXPECT_TRUE(cls == "UIW_INTEGER" || spinOf("UIW_INTEGER")) << control.name << ": " << cls;
        break;
    case FieldKind::MinSec:
        EXPECT_TRUE(cls == "UIW_TIME" || spinOf("UIW_TIME")) << control.name << ": " << cls;
        break;
    case FieldKind::Duration:
        EXPECT_TRUE(cls == "UIW_REAL" || spinOf("UIW_REAL")) << control.name << ": " << cls;
        break;
    case FieldKind::Frequency:
        EXPECT_EQ(cls, "UIW_REAL") << control.name;
        break;
    case FieldKind::CheckBox:
        EXPECT_EQ(cls, "UIW_CHECK_BOX") << control.name;
        break;
    case FieldKind::RadioGroup:
        ASSERT_EQ(cls, "UIW_GROUP") << control.name;
        expectItemPerValue(control, record, "UIW_RADIO_BUTTON");
        break;
    case FieldKind::OptionList:
        ASSERT_EQ(cls, "UIW_COMBO_BOX") << control.name;
        expectItemPerValue(control, record, "UIW_BUTTON");
        break;
    case FieldKind::BinaryByte:
    case FieldKind::HexByte:
        ASSERT_EQ(cls, "UIW_STRING") << control.name;
        EXPECT_GE(maxLength(control), digitsShown(record.name)) << control.name;
        break;
    case FieldKind::DigitString:
    case FieldKind::Text:
        ASSERT_EQ(cls, "UIW_STRING") << control.name;
        EXPECT_GE(maxLength(control), textLength(record.fieldId)) << control.name;
        break;
    case FieldKind::Ident:
        EXPECT_EQ(cls, "UIW_INTEGER") << control.name;
        EXPECT_TRUE(control.flags & 0x0010) << control.name << " is computed, so only shown";
        break;
    case FieldKind::Table:
        EXPECT_EQ(cls, "UIW_TABLE") << control.name;
        break;
    default:
        ADD_FAILURE() << control.name << " is of a kind no edit window binds";
    }
}

// A table holds one record template whose cells are columns of this table,
// with a column caption per cell, and a row label.
inline void expectTableCells(const ui::ObjectDescription& table, const FieldRecord& tableRecord) {
    const ui::ObjectDescription* cells = nullptr;
    const ui::ObjectDescription* columnHeader = nullptr;
    const ui::ObjectDescription* rowHeader = nullptr;
    for (const ui::ObjectDescription& part : table.children) {
        if (part.className == "UIW_TABLE_RECORD") cells = &part;
        if (part.className == "UIW_TABLE_HEADER") (part.property("kind") == "row" ? rowHeader : columnHeader) = &part;
    }
    ASSERT_NE(cells, nullptr) << table.name;
    ASSERT_NE(columnHeader, nullptr) << table.name;
    ASSERT_NE(rowHeader, nullptr) << table.name << " labels its rows";
    ASSERT_EQ(columnHeader->children.size(), cells->children.size()) << table.name;
    std::set<std::uint16_t> columns;
    for (std::size_t i = 0; i < cells->children.size(); ++i) {
        const ui::ObjectDescription& cell = cells->children[i];
        const FieldRecord* record = recordOf(cell.name);
        ASSERT_NE(record, nullptr) << table.name << " cell " << cell.name;
        ASSERT_TRUE(record->isColumn()) << cell.name;
        EXPECT_EQ(tableOfColumn(record->fieldId), tableRecord.fieldId) << cell.name << " is not a column of " << table.name;
        columns.insert(record->linkOrColumn);
        expectFieldClass(cell, *record);
        const ui::ObjectDescription& caption = columnHeader->children[i];
        EXPECT_FALSE(caption.text.empty()) << cell.name;
        EXPECT_LE(static_cast<int>(ui::plainCaption(caption.text).size()), cell.width)
            << cell.name << ": its column caption runs into the next column";
    }
    EXPECT_FALSE(columns.empty()) << table.name;
}

// Walks a window's controls: groups are entered, tables are checked whole.
inline void expectControlsNameTheirFields(const ui::ObjectDescription& parent, const ui::ObjectDescription& window,
                                          int& tables) {
    for (const ui::ObjectDescription& control : parent.children) {
        const FieldRecord* record = recordOf(control.name);
        if (control.className == "UIW_GROUP" && !record) {
            expectControlsNameTheirFields(control, window, tables);
            continue;
        }
        if (hasPrefix(control.name, "WFI_")) {
            ASSERT_NE(record, nullptr) << control.name << " names no field";
        }
        if (!record) continue;
        SCOPED_TRACE(control.name);
        EXPECT_FALSE(record->isColumn()) << "a column outside its table";
        expectFieldClass(control, *record);
        EXPECT_EQ(control.property("function"), "callback") << "its events must reach its controller";
        if (record->kind == FieldKind::Table) {
            ++tables;
            expectTableCells(control, *record);
        }
        if (record->kind != FieldKind::CheckBox && record->kind != FieldKind::RadioGroup &&
            record->kind != FieldKind::Table) {
            std::vector<const ui::ObjectDescription*> prompts;
            std::string prompt = "WFP_" + control.name.substr(4);
            std::vector<const ui::ObjectDescription*> stack{&window};
            while (!stack.empty()) {
                const ui::ObjectDescription* at = stack.back();
                stack.pop_back();
                for (const ui::ObjectDescription& child : at->children) {
                    if (child.name == prompt) prompts.push_back(&child);
                    if (child.className == "UIW_GROUP") stack.push_back(&child);
                }
            }
            ASSERT_EQ(prompts.size(), 1u) << "the caption prompt " << prompt;
            EXPECT_EQ(prompts[0]->className, "UIW_PROMPT");
            EXPECT_FALSE(prompts[0]->text.empty()) << prompt;
        }
    }
}

inline const ui::ObjectDescription* findChild(const ui::ObjectDescription& parent, std::string_view name) {
    for (const ui::ObjectDescription& child : parent.children) {
        if (child.name == name) return &child;
        if (child.className == "UIW_GROUP")
            if (const ui::ObjectDescription* found = findChild(child, name)) return found;
    }
    return nullptr;
}

// What the edit window itself and its field controllers look up by name;
// rows are added and deleted only in a table whose row count can change
// (the short-form table always has its rows).
inline void expectWindowFrame(const ui::ObjectDescription& window, bool hasTable) {
    for (const char* prompt : {"WFP_MIN", "WFP_MAX", "WFP_STEP"}) {
        const ui::ObjectDescription* found = findChild(window, prompt);
        ASSERT_NE(found, nullptr) << prompt;
        EXPECT_EQ(found->className, "UIW_PROMPT") << prompt;
        EXPECT_GE(found->width, 12) << prompt << " holds a frequency limit";
    }
    struct Button {
        const char* name;
        int value;
        bool needed;
    };
    const Button buttons[] = {
        {"BTN_OK", button_value::Ok, true},
        {"BTN_CANCEL", button_value::Cancel, true},
        {"BTN_ADD", button_value::AddRow, hasTable},
        {"BTN_DELETE", button_value::DeleteRow, hasTable},
    };
    for (const Button& button : buttons) {
        const ui::ObjectDescription* found = findChild(window, button.name);
        if (!button.needed) {
            EXPECT_EQ(found, nullptr) << button.name << " without a table to act on";
            continue;
        }
        ASSERT_NE(found, nullptr) << button.name;
        EXPECT_EQ(found->className, "UIW_BUTTON") << button.name;
        EXPECT_EQ(found->property("value"), std::to_string(button.value)) << button.name;
    }
    EXPECT_EQ(findChild(window, "BTN_OK")->property("default"), "1") << "Enter commits the window";
}

// Alt and a hot letter reach one object of a window: no letter is marked
// twice among its prompts, check boxes, radio buttons, groups and buttons.
inline void collectHotLetters(const ui::ObjectDescription& parent, std::map<char, std::vector<std::string>>& marked) {
    for (const ui::ObjectDescription& child : parent.children) {
        if (child.className == "UIW_TABLE" || child.className == "UIW_COMBO_BOX") continue;
        if (char letter = ui::hotLetter(child.text)) {
            marked[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))].push_back(
                ui::plainCaption(child.text));
        }
        if (child.className == "UIW_GROUP") collectHotLetters(child, marked);
    }
}

inline void expectHotLettersUnique(const ui::ObjectDescription& window) {
    std::map<char, std::vector<std::string>> marked;
    collectHotLetters(window, marked);
    for (const auto& [letter, captions] : marked) {
        std::string all;
        for (const std::string& caption : captions) all += " \"" + caption + "\"";
        EXPECT_EQ(captions.size(), 1u) << "Alt+" << letter << " marks" << all;
    }
}

// Every control of a window, checked against the field table.
inline void expectWindowMatchesFieldTable(const char* windowName) {
    SCOPED_TRACE(windowName);
    std::optional<ui::ObjectDescription> window = englishDataFile().readObject(windowName);
    ASSERT_TRUE(window.has_value()) << windowName << " is not in the data file";
    EXPECT_FALSE(window->text.empty()) << "the window's title names its fields in messages";
    EXPECT_LE(window->width, kMaxClientWidth);
    EXPECT_LE(window->height, kMaxClientHeight);
    int tables = 0;
    expectControlsNameTheirFields(*window, *window, tables);
    EXPECT_LE(tables, 1) << "an edit window binds one table";
    expectWindowFrame(*window, tables == 1 && !findChild(*window, "WFI_SHORTFORM_DIALLING"));
    expectHotLettersUnique(*window);
}

// The field names a window shows: its controls and its table's cells.
inline void collectFieldNames(const ui::ObjectDescription& parent, std::set<std::string>& names) {
    for (const ui::ObjectDescription& child : parent.children) {
        if (hasPrefix(child.name, "WFI_")) names.insert(child.name);
        if (child.className == "UIW_GROUP" || child.className == "UIW_TABLE" || child.className == "UIW_TABLE_RECORD")
            collectFieldNames(child, names);
    }
}

inline std::map<std::string, std::set<std::string>> fieldsByWindow(CommandTable& table) {
    std::map<std::string, std::set<std::string>> shown;
    for (const CommandEntry* entry : editEntries(table)) {
        std::optional<ui::ObjectDescription> window = englishDataFile().readObject(entry->windowName);
        if (window) collectFieldNames(*window, shown[entry->windowName]);
    }
    return shown;
}

inline bool alwaysApart(const Edition& edition, const std::string& a, const std::string& b) {
    for (const std::set<std::string>& set : edition.exclusiveWindows)
        if (set.count(a) && set.count(b)) return true;
    return false;
}

inline void expectNoFieldInTwoOpenWindows(CommandTable& table, const Edition& edition) {
    std::map<std::string, std::set<std::string>> shown = fieldsByWindow(table);
    for (auto a = shown.begin(); a != shown.end(); ++a) {
        for (auto b = std::next(a); b != shown.end(); ++b) {
            if (alwaysApart(edition, a->first, b->first)) continue;
            for (const std::string& name : a->second)
                EXPECT_EQ(b->second.count(name), 0u) << name << " is in " << a->first << " and " << b->first
                                                     << ", which can be open at once";
        }
    }
}

// The field kinds that a controller binds to a control.
inline bool hasController(FieldKind kind) {
    return kind != FieldKind::None && kind != FieldKind::TuningValue && kind != FieldKind::TuningWindow;
}

// Whether the edition edits the field: a field with a value in a part the
// edition edits, not read-only in the edition.
inline bool editionEdits(const FieldRecord& record, const Edition& edition) {
    if (!hasController(record.kind) || (record.flags & edition.editionBit) != 0) return false;
    std::uint32_t owner = record.isColumn() ? tableOfColumn(record.fieldId) : record.fieldId;
    if (record.isColumn() && (fieldTable().fieldRecordById(static_cast<std::int32_t>(owner)).flags & edition.editionBit))
        return false;
    std::optional<Part> part = partOf(owner);
    return part && std::find(edition.editedParts.begin(), edition.editedParts.end(), *part) != edition.editedParts.end();
}

inline void expectEveryEditedFieldShown(CommandTable& table, const Edition& edition) {
    std::set<std::string> shown;
    for (const auto& [window, names] : fieldsByWindow(table)) shown.insert(names.begin(), names.end());
    int edited = 0;
    for (std::int32_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = fieldTable().fieldRecordById(id);
        if (!editionEdits(record, edition)) continue;
        ++edited;
        EXPECT_EQ(shown.count(std::string("WFI_") + record.name), 1u) << record.name << " is edited in no window";
    }
    EXPECT_GT(edited, 0);
}

// The program's caption pass over the data file for the life of the object; the
// captions and window titles are emptied again afterwards, as before any pass.
class HarvestedCaptions {
public:
    explicit HarvestedCaptions(CommandTable& table) : table_(table) {
        StorageCaptionSource source(englishDataFile());
        fieldTable().harvestCaptions(table_, source);
    }
    ~HarvestedCaptions() {
        struct NothingLoads : CaptionSource {
            bool loadWindow(const char*, CaptionWindow&) override { return false; }
        } nothing;
        fieldTable().harvestCaptions(table_, nothing);
    }
    HarvestedCaptions(const HarvestedCaptions&) = delete;
    HarvestedCaptions& operator=(const HarvestedCaptions&) = delete;

private:
    CommandTable& table_;
};

// After the caption pass every field the edition edits has a caption and
// the command of a window of this edition that shows it.
inline void expectCaptionsHarvested(CommandTable& table, const Edition& edition) {
    HarvestedCaptions harvested(table);
    for (const CommandEntry* entry : editEntries(table))
        EXPECT_FALSE(entry->windowTitle.empty()) << entry->windowName << " has no title after the caption pass";
    for (std::int32_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = fieldTable().fieldRecordById(id);
        if (!editionEdits(record, edition)) continue;
        SCOPED_TRACE(record.name);
        EXPECT_FALSE(record.caption.empty());
        EXPECT_EQ(record.caption.find('&'), std::string::npos) << record.caption;
        const CommandEntry& shownIn = table.findCommandById(record.windowCommandId);
        EXPECT_TRUE(shownIn.kind == CommandKind::NetworkEdit || shownIn.kind == CommandKind::PersonalityEdit)
            << "window command " << record.windowCommandId;
    }
    // A field shown by several windows that never open together is named
    // by the first of them in the command table.
    std::map<std::string, std::uint16_t> firstWindow;
    for (const CommandEntry* entry : editEntries(table)) {
        std::optional<ui::ObjectDescription> window = englishDataFile().readObject(entry->windowName);
        if (!window) continue;
        std::set<std::string> names;
        collectFieldNames(*window, names);
        for (const std::string& name : names) firstWindow.emplace(name, entry->commandId);
    }
    for (const auto& [name, commandId] : firstWindow) {
        const FieldRecord& record = fieldTable().findFieldRecord(name.c_str());
        if (record.isColumn()) continue;  // they take their table's window
        EXPECT_EQ(record.windowCommandId, commandId) << name << " is named by a later window";
    }
    // The find-field window opens the window of a caption typed whole: no
    // two fields in windows that can be open at once share one.
    std::map<std::string, const FieldRecord*> byCaption;
    for (std::int32_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = fieldTable().fieldRecordById(id);
        if (!editionEdits(record, edition) || record.kind == FieldKind::Table) continue;
        auto [found, added] = byCaption.emplace(record.caption, &record);
        if (added) continue;
        const std::string here = table.findCommandById(record.windowCommandId).windowName;
        const std::string there = table.findCommandById(found->second->windowCommandId).windowName;
        EXPECT_TRUE(here != there && alwaysApart(edition, here, there))
            << record.name << " and " << found->second->name << " are both \"" << record.caption << "\"";
    }
    // The radio's identity, which a load validates but no edit window shows,
    // is named by the data window alone, without a window title.
    for (FieldId id : {MODEL_NUMBER_IDENTIFIER, CP_VERSION_MAJOR, RADIO_FREQUENCY_BASE, IC_DEFAULT_DATA}) {
        const FieldRecord& record = fieldTable().fieldRecordById(id);
        EXPECT_FALSE(record.caption.empty()) << record.name;
        EXPECT_EQ(record.windowCommandId, 0) << record.name;
    }
}

// After the caption pass every field of the parts a load of the edition can
// report has a name, also of a part the edition shows in no window (named
// by the data window).
inline void expectEveryFieldNamed(CommandTable& table, const std::vector<Part>& reportedParts) {
    HarvestedCaptions harvested(table);
    for (std::int32_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = fieldTable().fieldRecordById(id);
        if (!hasController(record.kind)) continue;
        const std::uint32_t owner = record.isColumn() ? tableOfColumn(record.fieldId) : record.fieldId;
        const std::optional<Part> part = partOf(owner);
        if (!part || std::find(reportedParts.begin(), reportedParts.end(), *part) == reportedParts.end()) continue;
        EXPECT_FALSE(record.caption.empty()) << record.name << " has no caption";
    }
}

inline bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}
inline bool inside(const ui::Rect& inner, const ui::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

// The text an object shows in its own cells, to be compared with its width.
inline int shownWidth(const ui::Object& object) {
    std::string text = ui::plainCaption(object.text());
    if (object.isA("UIW_PROMPT")) return static_cast<int>(text.size());
    if (object.isA("UIW_CHECK_BOX") || object.isA("UIW_RADIO_BUTTON") || object.isA("UIW_BUTTON"))
        return static_cast<int>(text.size()) + 4;
    return 0;
}

// Children of a window or group lie inside it, apart from each other, and
// show their captions whole.
inline void expectLaidOut(const ui::Object& parent) {
    const ui::Rect area = parent.clientArea(parent.screenArea());
    std::vector<const ui::Object*> placed;
    for (const auto& child : parent.children()) {
        if (child->isA("UIW_PULL_DOWN_MENU")) continue;
        ui::Rect drawn = child->screenArea();
        SCOPED_TRACE(child->name().empty() ? child->text() : child->name());
        EXPECT_TRUE(inside(drawn, area)) << "drawn at " << drawn.x << "," << drawn.y << " size " << drawn.width << "x"
                                         << drawn.height;
        EXPECT_LE(shownWidth(*child), drawn.width) << "its caption is cut short";
        for (const ui::Object* other : placed) {
            EXPECT_FALSE(overlaps(drawn, other->screenArea()))
                << "lies on " << (other->name().empty() ? other->text() : other->name());
        }
        placed.push_back(child.get());
        if (child->isA("UIW_COMBO_BOX")) {
            for (const auto& item : child->children()) {
                EXPECT_LT(static_cast<int>(ui::plainCaption(item->text()).size()), drawn.width) << item->name();
            }
        }
        if (child->isA("UIW_GROUP")) expectLaidOut(*child);
    }
}

inline void expectDrawsOnScreen(const char* windowName) {
    SCOPED_TRACE(windowName);
    ui::HeadlessScreen screen(kScreenColumns, kScreenRows);
    ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
    ui::Window* window = screen.open(windowName);
    ASSERT_NE(window, nullptr) << "does not build";
    const ui::Rect drawn = window->screenArea();
    EXPECT_TRUE(inside(drawn, ui::Rect{0, 0, kScreenColumns, kScreenRows}));
    EXPECT_NE(screen.text().find(window->text()), std::string::npos) << "its title is not shown";
    expectLaidOut(*window);
}

// A code plug of a known model (family 5, code plug version 2.2) in both
// copies, every part present, every field at its default.
inline void prepareCodePlug() {
    attachProgramCodePlugParts();
    WorkingCopy.clear();
    CodePlugImage& image = *WorkingCopy.image();
    image[6] = 0x05;
    image[7] = 0x20;
    image[18] = 0x42;
    image[115] = 0xFF;  // room for every power level
    for (std::int32_t id = 0; id < kNamedFieldCount; ++id)
        if (FieldCodec* codec = fieldRecordById(id).workingCodec) codec->setDefault();
    setPartPresent(1, WorkingCopy.commonPart());
    setPartPresent(1, WorkingCopy.networkPart());
    setPartPresent(1, WorkingCopy.personalityPart());
    WorkingCopy.refresh();
    DocumentCopy.copyFrom(WorkingCopy);
    recomputeRestrictionMask();
}

// The window's fields outside its table, through its groups.
inline void collectFieldControls(ui::Object& parent, std::vector<ui::Object*>& fields) {
    for (const auto& child : parent.children()) {
        if (hasPrefix(child->name(), "WFI_")) fields.push_back(child.get());
        if (child->isA("UIW_GROUP")) collectFieldControls(*child, fields);
    }
}

// The edition's main window over the English data file on a headless screen
// of the program's size, with the program's form classes; the restriction
// mask, a program global, is put back as it was when the bench goes, for the
// tests that follow.
struct MainWindowBench {
    struct KeptMask {
        std::uint32_t kept = RestrictionMask;
        ~KeptMask() { RestrictionMask = kept; }
    } keptMask;
    RecordingPresenter presenter;
    ui::HeadlessScreen screen{kScreenColumns, kScreenRows};
    MainWindow* main = nullptr;

    // Makes the code plug with prepare, then builds and shows the main window.
    ::testing::AssertionResult open(const char* mainWindowName, void (*prepare)()) {
        installFormClasses();
        EditWindow::resetCascade();
        if (!screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()))
            return ::testing::AssertionFailure() << "the data file does not open";
        prepare();
        auto built = std::make_unique<MainWindow>(mainWindowName, "en");
        if (built->storageError()) return ::testing::AssertionFailure() << mainWindowName << " does not load";
        main = &static_cast<MainWindow&>(screen.windows().add(std::move(built)));
        screen.settle();
        return ::testing::AssertionSuccess();
    }
};

// Opens the command's window with the program's own edit window, over the
// English data file, as the menus do: nothing is reported, every field is
// bound to its control and a controller (the spin fields in place), the
// window draws as laid out, and Cancel leaves the code plug as it was.
inline void expectOpensWithEveryFieldBound(const char* mainWindowName, const CommandEntry& entry) {
    SCOPED_TRACE(entry.windowName);
    MainWindowBench bench;
    ASSERT_TRUE(bench.open(mainWindowName, prepareCodePlug));
    RecordingPresenter& presenter = bench.presenter;
    ui::HeadlessScreen& screen = bench.screen;
    MainWindow& main = *bench.main;

    auto opened = std::make_unique<EditWindow>(main, entry.commandId);
    ASSERT_FALSE(opened->loadFailed());
    auto& window = static_cast<EditWindow&>(main.add(std::move(opened)));
    screen.settle();
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes.front().text;

    std::vector<ui::Object*> fields;
    collectFieldControls(window, fields);
    EXPECT_FALSE(fields.empty());
    for (ui::Object* field : fields) {
        const FieldRecord& record = fieldTable().findFieldRecord(field->name().c_str());
        const FieldBinding& binding = fieldBindings().binding(record);
        EXPECT_EQ(binding.control, field) << field->name() << " is not bound to its control";
        EXPECT_NE(binding.controller, nullptr) << field->name() << " has no controller";
        if (field->isA("UIW_SPIN_CONTROL")) {
            auto* spin = dynamic_cast<ui::SpinControl*>(field);
            ASSERT_NE(spin, nullptr) << field->name();
            EXPECT_NE(spin->field(), nullptr) << field->name() << " lost its spin field";
        }
    }
    expectLaidOut(window);
    // A number field the user moves to shows its limits in the range prompts.
    for (ui::Object* field : fields) {
        if (!field->isA("UIW_INTEGER") || !field->isSelectable() || field->isViewOnly() || field->isCurrent()) continue;
        ASSERT_TRUE(screen.click(field->name()));
        const std::string min = window.find("WFP_MIN")->text();
        EXPECT_FALSE(min.empty()) << field->name() << " shows no limits";
        EXPECT_NE(screen.text().find("Min: " + min), std::string::npos) << "the lower limit is not shown whole";
        break;
    }

    const std::vector<std::uint8_t> before(std::begin(WorkingCopy.image()->bytes), std::end(WorkingCopy.image()->bytes));
    screen.click("BTN_CANCEL");
    const std::vector<std::uint8_t> after(std::begin(WorkingCopy.image()->bytes), std::end(WorkingCopy.image()->bytes));
    EXPECT_EQ(before, after) << "Cancel changed the working copy";
    main.closeChildWindows();
}

// The code plug File > New makes: the network template and the template
// of a family 5 model, in both copies.
inline void prepareTemplateCodePlug() {
    attachProgramCodePlugParts();
    setenv(platform::kProgramDirectoryVariable, (startup_testing::builtProgramDirectory().string() + "/").c_str(), 0);
    struct QuietHooks : TemplateLoadHooks {
        bool modified() const override { return false; }
        void clearModified() override {}
        void codePlugLoaded(int, const std::string&) override {}
    } hooks;
    const MessageTable* inForce = messageTable();
    bool loaded = false;
    {
        NumberedMessageTable anyTexts;  // the loads ask before they replace anything
        WorkingCopy.clear();
        loaded = newNetworkFromTemplate(WorkingCopy, EditionMode::Dealer, hooks) &&
                 newCodePlugFromTemplate(WorkingCopy, 0x0520, EditionMode::Dealer, hooks);
    }
    setMessageTable(inForce);
    ASSERT_TRUE(loaded);
    DocumentCopy.copyFrom(WorkingCopy);
    recomputeRestrictionMask();
}

// Esc in a window just opened over the templates does what a click on
// Cancel does: the window closes, with the same messages (none), and the
// code plug is as it was.
inline void expectEscapeCancels(const char* mainWindowName, const CommandEntry& entry) {
    SCOPED_TRACE(entry.windowName);
    MainWindowBench bench;
    ASSERT_TRUE(bench.open(mainWindowName, prepareTemplateCodePlug));
    RecordingPresenter& presenter = bench.presenter;
    ui::HeadlessScreen& screen = bench.screen;
    MainWindow& main = *bench.main;
    const std::vector<std::uint8_t> before(std::begin(WorkingCopy.image()->bytes), std::end(WorkingCopy.image()->bytes));
    struct Outcome {
        bool closed;
        std::vector<std::string> messages;
    };
    auto close = [&](bool byEscape) {
        auto opened = std::make_unique<EditWindow>(main, entry.commandId);
        main.add(std::move(opened));
        screen.settle();
        presenter.boxes.clear();
        if (byEscape)
            screen.press(ui::Key::escape);
        else
            screen.click("BTN_CANCEL");
        screen.settle();
        Outcome outcome{commandTable().findCommandById(entry.commandId).openWindow == nullptr, {}};
        for (const RecordedBox& box : presenter.boxes) outcome.messages.push_back(box.text);
        main.closeChildWindows();
        return outcome;
    };
    const Outcome cancel = close(false);
    const Outcome escape = close(true);
    EXPECT_TRUE(cancel.closed) << (cancel.messages.empty() ? "" : cancel.messages.front());
    EXPECT_EQ(escape.closed, cancel.closed);
    EXPECT_EQ(escape.messages, cancel.messages);
    const std::vector<std::uint8_t> after(std::begin(WorkingCopy.image()->bytes), std::end(WorkingCopy.image()->bytes));
    EXPECT_EQ(before, after) << "Esc changed the working copy";
}

}  // namespace edit_windows
