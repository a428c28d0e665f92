#pragma once
// The edit window: the one class that shows every network and personality
// window of the command table (kinds 1 and 2), driven by the command's row,
// the window stored in the data file and the field table. It binds each
// field of the window to its controller, puts the program's spin fields in
// place, routes the fields' events, and on OK checks the window's fields and
// commits them from the working copy to the document copy; Cancel restores
// them from the document copy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/FormWindow.h"

class FieldController;
class MainWindow;
struct FieldRecord;

class EditWindow : public FormWindow {
public:
    // Builds the command's window from the data file and places it in the
    // main window's cascade; the opener adds it to the main window. A window
    // the data file cannot give is load-failed (message 11 shown).
    EditWindow(MainWindow& main, int commandId);
    ~EditWindow() override;

    int event(const ui::Event& event) override;
    // The edit windows' fields report through their controllers: nothing here.
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // Binds every field of the window to its record and a new controller,
    // which shows the stored value, and runs the field's handler once.
    void bindControllers();
    // direction kToDocument (OK) or kToWorking (Cancel): checks the fields
    // that take part and, when every one passes, copies them and asks the
    // main window to close this window.
    void commitWindow(int direction);
    void copyWindowFields(int direction);

    int commandId() const { return commandId_; }
    // 1 after a ModifiedEvent reached the window, until the next commit or revert.
    std::uint16_t modified() const { return modified_; }
    // The window's table field ("WFI_..."), empty when it has none.
    const std::string& tableFieldName() const { return tableFieldName_; }

    // The cascade position the next edit window takes (0..9).
    static int cascadePosition();
    static void resetCascade();

private:
    void makeReadOnly();
    void replaceSpinPlaceholders();
    void placeInCascade(const MainWindow& main);
    void makeFirstFieldCurrent();
    // Clears every binding that points at this window's controls or
    // controllers and frees the controllers; running it again does nothing.
    void unbindControllers();
    ui::Object* tableControl() const;
    // The records of the window's children that are fields of the table.
    template <typename Visit>
    void forEachBoundField(Visit visit);

    int commandId_;
    std::string tableFieldName_;
    std::uint16_t modified_ = 0;
    std::vector<std::unique_ptr<FieldController>> controllers_;
    std::vector<std::uint32_t> boundFieldIds_;
};

// Puts the program's table and scroll bar classes in place of the
// framework's, registers the user function "callback" and installs the
// field handlers. Called once before the first window is built.
void installFormClasses();
