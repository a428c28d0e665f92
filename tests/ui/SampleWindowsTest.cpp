// The framework builds every window of the storage tests' sample file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/HeadlessScreen.h"
#include "ui/Lists.h"
#include "ui/Menus.h"
#include "ui/NumberFields.h"
#include "ui/Table.h"
#include "ui/TextFields.h"

using ::testing::HasSubstr;

namespace ui {
namespace {

#ifdef HERON_STORAGE_SAMPLE

class SampleWindowsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on the
    // sample storage being loaded.
    void SetUp() override { ASSERT_TRUE(screen.useStorage(HERON_STORAGE_SAMPLE)); }
    HeadlessScreen screen;
};

TEST_F(SampleWindowsTest, EveryStoredWindowIsBuiltWhole) {
    const StorageFile* storage = screen.application().defaultStorage();
    int windows = 0;
    // Each window is built straight from the storage and dropped again without being shown, so
    // this checks the reading of the stored entries and not their drawing.
    for (const StorageEntry* entry : storage->list("W_*")) {
        Window window(entry->name, storage);
        EXPECT_FALSE(window.storageError()) << entry->name;
        ++windows;
    }
    // Without a lower bound, a pattern that matched no entry would skip the loop and let the test
    // pass.
    EXPECT_GE(windows, 3);
}

TEST_F(SampleWindowsTest, FieldsHaveTheirStoredProperties) {
    Window* form = screen.open("W_SAMPLE_FORM");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findAs<StringField>("WFI_NAME")->maxLength(), 20u);
    EXPECT_TRUE(form->findAs<StringField>("WFI_PASSWORD")->isMasked());
    EXPECT_EQ(form->findAs<IntegerField>("WFI_COUNT")->value(), 12);
    EXPECT_EQ(form->findAs<RealField>("WFI_FREQUENCY")->rangeText(), "136.0..174.0");
    EXPECT_EQ(form->findAs<TimeField>("WFI_CLIM")->rangeText(), "0..780");
    EXPECT_NE(form->findAs<SpinControl>("WFI_STEPS"), nullptr);
    EXPECT_EQ(form->findAs<ComboBox>("WFI_LEVEL")->items().size(), 2u);
    auto* table = form->findAs<Table>("WFI_CHANNELS");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->recordCount(), 1);
    // The cells belong to the table's record, so they are looked up through record() and not by a
    // search from the form.
    EXPECT_NE(table->record()->find("TX_FREQUENCY"), nullptr);
    EXPECT_TRUE(table->record()->find("TX_FREQUENCY")->isViewOnly());
    EXPECT_THAT(form->find("WFI_NOTES")->text(), HasSubstr("An indented second line."));
    EXPECT_THAT(screen.text(), HasSubstr("Sample form"));
}

TEST_F(SampleWindowsTest, MainWindowMenuCarriesItsCommandValues) {
    Window* main = screen.open("W_SAMPLE_MAIN");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->menu(), nullptr);
    // The items are asked for by name from the window itself, so this also shows that its search
    // reaches into the menu.
    EXPECT_EQ(main->findAs<MenuItem>("WFM_OPEN")->value(), 20001);
    EXPECT_EQ(main->findAs<MenuItem>("WFM_CASCADE")->value(), 10009);
}

#endif

}  // namespace
}  // namespace ui
