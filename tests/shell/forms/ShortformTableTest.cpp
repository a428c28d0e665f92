// The short-form dialling table in its window: a talkgroup that the next
// dial string follows goes into both or neither, and a commit moves the
// seventeen dial strings as one unit without touching the bytes after them.

#include <gmock/gmock.h>

#include "model/ShortFormDigitStore.h"
#include "model/ShortformDiallingTable.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/TableController.h"
#include "tests/shell/forms/EditWindowFixture.h"
#include "ui/TextFields.h"

namespace forms_testing {
namespace {

constexpr const char* kLongNumber = "12345678901234567890123456789012";  // 32 digits, 17 bytes

class ShortformTableTest : public EditWindowFixture {
protected:
    ShortformDiallingTable& shortform(CodePlug& plug) {
        return dynamic_cast<ShortformDiallingTable&>(table(plug, SHORTFORM_DIALLING));
    }
    // Long strings in dial strings first..first + count - 1, the rest empty.
    static void fill(ShortformDiallingTable& store, int first, int count) {
        for (int row = 0; row < ShortFormDigitStore::kStrings; ++row) store.setTextAt("", row, 0);
        for (int row = first; row < first + count; ++row) store.setTextAt(kLongNumber, row, 0);
    }
};

TEST_F(ShortformTableTest, AMirroredTalkgroupIsRefusedWhenTheNextDialStringCannotHoldIt) {
    ShortformDiallingTable& store = shortform(WorkingCopy);
    fieldRecordById(FOLLOW_RX_TALKGROUP).workingCodec->setValue(1);
    // Strings 0..5 take 102 bytes, the eleven empty ones the other 11: full.
    fill(store, 0, 6);
    ASSERT_EQ(store.digitString(5), kLongNumber);
    ASSERT_EQ(ShortFormDigitStore(*WorkingCopy.image()).freeBytesFor(6), 1);

    // The cell of entry 5's talkgroup, as its window would show it.
    auto window = std::make_unique<ui::Window>("Short-form", ui::Rect{0, 0, 40, 6});
    auto& tableControl = static_cast<TableControl&>(window->add(std::make_unique<TableControl>()));
    tableControl.setName("WFI_SHORTFORM_DIALLING");
    auto& row = tableControl.add(std::make_unique<ui::TableRecord>());
    auto& cell = static_cast<ui::StringField&>(row.add(std::make_unique<ui::StringField>()));
    cell.setName("WFI_TALKGROUP");
    screen.show(std::move(window));
    FieldRecord& record = fieldRecordById(SHORTFORM_DIALLING);
    boundControl(record) = &tableControl;
    TableController controller(record);
    boundController(record) = &controller;
    EXPECT_EQ(controller.emptyTalkgroupText(), "(none)");
    tableControl.setRecordCount(store.rowCount());
    tableControl.setCurrentRecord(5);

    const std::string talkgroupBefore = store.addressText(5);
    // A talkgroup the entry itself takes (two-digit groups in this plan).
    ASSERT_EQ(store.checkTextAt("99", 5, 2, 0), ResultValid);
    cell.restoreEditState({"99", 2, true});
    controller.event(cell, ui::Event(ui::event::select), 0, record);
    EXPECT_EQ(store.addressText(5), talkgroupBefore);
    EXPECT_EQ(store.digitString(6), "");
    EXPECT_FALSE(presenter.boxes.empty());

    boundControl(record) = nullptr;
    boundController(record) = nullptr;
}

TEST_F(ShortformTableTest, ACommitMovesTheSeventeenStringsAsOneUnit) {
    // The document holds long strings late in the store, the working copy
    // early: copied string by string, the first long one would find no room.
    fill(shortform(DocumentCopy), 10, 6);
    fill(shortform(WorkingCopy), 1, 6);
    CodePlugImage& document = *DocumentCopy.image();
    const std::uint8_t afterStore = document[ShortFormDigitStore::kLastByte + 1];
    document[ShortFormDigitStore::kLastByte + 1] = static_cast<std::uint8_t>(afterStore ^ 0x5A);
    const std::uint8_t marked = document[ShortFormDigitStore::kLastByte + 1];

    FieldRecord& record = fieldRecordById(SHORTFORM_DIALLING);
    TableController controller(record);
    controller.copy(kToDocument, record);
    for (int index = 0; index < ShortFormDigitStore::kStrings; ++index)
        EXPECT_EQ(shortform(DocumentCopy).digitString(index), shortform(WorkingCopy).digitString(index)) << index;
    for (int entry = 0; entry < ShortformDiallingTable::kEntries; ++entry)
        EXPECT_EQ(shortform(DocumentCopy).addressText(entry), shortform(WorkingCopy).addressText(entry)) << entry;
    EXPECT_EQ(document[ShortFormDigitStore::kLastByte + 1], marked);
}

}  // namespace
}  // namespace forms_testing
