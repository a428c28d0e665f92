/*
 * Turns stored descriptions into live objects. A class id, or the class name when the id is 0,
 * leads to a factory in a map that starts with the framework's classes and that registerClass can
 * change. build makes the object, gives it its common attributes, lets it load its own properties
 * and then builds the children in the same way. The second table maps names to functions; build
 * looks them up as it goes, so a name has to be registered before an object that uses it is built.
 * Both tables are single instances made on first use.
 */
#include "ui/ObjectTable.h"

#include "ui/Buttons.h"
#include "ui/Lists.h"
#include "ui/Menus.h"
#include "ui/NumberFields.h"
#include "ui/ScrollBar.h"
#include "ui/Table.h"
#include "ui/TextFields.h"
#include "ui/Window.h"
#include "ui/storage/ClassTable.h"

namespace ui {

namespace {

template <typename T>
std::unique_ptr<Object> make() {
    return std::make_unique<T>();
}

struct StandardClass {
    const char* name;
    ObjectFactory factory;
};

// Every framework class a storage file may hold, by the name its class
// record carries.
constexpr StandardClass kStandardClasses[] = {
    {"UIW_WINDOW", make<Window>},
    {"UIW_PROMPT", make<Prompt>},
    {"UIW_STRING", make<StringField>},
    {"UIW_TEXT", make<TextField>},
    {"UIW_BUTTON", make<Button>},
    {"UIW_CHECK_BOX", make<CheckBox>},
    {"UIW_RADIO_BUTTON", make<RadioButton>},
    {"UIW_GROUP", make<Group>},
    {"UIW_INTEGER", make<IntegerField>},
    {"UIW_REAL", make<RealField>},
    {"UIW_TIME", make<TimeField>},
    {"UIW_SPIN_CONTROL", make<SpinControl>},
    {"UIW_VT_LIST", make<VtList>},
    {"UIW_COMBO_BOX", make<ComboBox>},
    {"UIW_PULL_DOWN_MENU", make<PullDownMenu>},
    {"UIW_PULL_DOWN_ITEM", make<PullDownItem>},
    {"UIW_POP_UP_MENU", make<PopUpMenu>},
    {"UIW_POP_UP_ITEM", make<PopUpItem>},
    {"UIW_TABLE_RECORD", make<TableRecord>},
    {"UIW_TABLE_HEADER", make<TableHeader>},
    {"UIW_TABLE", make<Table>},
    {"UIW_SCROLL_BAR", make<ScrollBar>},
};

}  // namespace

// The id leads to a class record, and the record's name to an entry of the list above. A class
// that has a record but no entry there gives null too.
ObjectFactory ObjectTable::standardFactory(int classId) {
    const ClassRecord* record = findClassById(classId);
    if (record == nullptr) return nullptr;
    for (const StandardClass& entry : kStandardClasses) {
        if (std::string_view(entry.name) == record->name) return entry.factory;
    }
    return nullptr;
}

ObjectTable::ObjectTable() {
    for (const ClassRecord& record : kClassTable) {
        // An id without a standard factory gets no entry, so the map holds no null factories.
        if (ObjectFactory factory = standardFactory(record.id)) factories_[record.id] = factory;
    }
}

// A null factory removes the entry. Handing back the null answered for a formerly empty id
// therefore restores the earlier state exactly.
ObjectFactory ObjectTable::registerClass(int classId, ObjectFactory factory) {
    ObjectFactory previous = this->factory(classId);
    if (factory == nullptr) {
        factories_.erase(classId);
    } else {
        factories_[classId] = factory;
    }
    return previous;
}

ObjectFactory ObjectTable::factory(int classId) const {
    auto found = factories_.find(classId);
    return found == factories_.end() ? nullptr : found->second;
}

// complete is set to false on failure but not to true here, so the caller sets it to true before
// the outermost call. One flag serves the whole recursion.
std::unique_ptr<Object> ObjectTable::build(const ObjectDescription& description, bool& complete) const {
    int classId = description.classId;
    // Id 0 means the class is given by name. An unknown name leaves the id at 0, which finds a
    // factory just when one was registered under 0.
    if (classId == 0) {
        if (const ClassRecord* record = findClassByName(description.className)) classId = record->id;
    }
    ObjectFactory make = factory(classId);
    if (make == nullptr) {
        complete = false;
        return nullptr;
    }
    std::unique_ptr<Object> object = make();
    // A window takes the whole description itself, so the steps below, the child loop included,
    // are skipped. It is returned even when its build reports a failure.
    if (auto* window = dynamic_cast<Window*>(object.get())) {
        if (!window->build(description)) complete = false;
        return object;
    }
    object->setName(description.name);
    object->setNumber(description.number);
    object->setRegion(Rect{description.x, description.y, description.width, description.height});
    object->setFlags(description.flags);
    object->setCaption(description.text);
    object->setHelpContext(description.property("help"));
    const UserFunctionTable& functions = userFunctionTable();
    if (description.hasProperty("function")) {
        // A name that is not registered sets a null function and leaves complete as it is.
        object->setUserFunction(functions.function(description.property("function")));
    }
    // load runs after the common attributes are set and before any child is added.
    object->load(description);
    if (description.hasProperty("compare")) {
        CompareFunction compare = functions.compare(description.property("compare"));
        if (auto* list = dynamic_cast<VtList*>(object.get())) list->setCompare(compare);
        if (auto* combo = dynamic_cast<ComboBox*>(object.get())) combo->setCompare(compare);
    }
    for (const ObjectDescription& child : description.children) {
        // A child that cannot be built is left out with all its own children; the siblings after
        // it are still built and keep their order.
        if (std::unique_ptr<Object> built = build(child, complete)) object->add(std::move(built));
    }
    return object;
}

ObjectTable& objectTable() {
    static ObjectTable table;
    return table;
}

// Registering a name again replaces the function for later lookups.
void UserFunctionTable::registerFunction(const std::string& name, UserFunction function) { functions_[name] = function; }

void UserFunctionTable::registerCompare(const std::string& name, CompareFunction function) { compares_[name] = function; }

UserFunction UserFunctionTable::function(const std::string& name) const {
    auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : found->second;
}

CompareFunction UserFunctionTable::compare(const std::string& name) const {
    auto found = compares_.find(name);
    return found == compares_.end() ? nullptr : found->second;
}

void UserFunctionTable::clear() {
    functions_.clear();
    compares_.clear();
}

UserFunctionTable& userFunctionTable() {
    static UserFunctionTable table;
    return table;
}

}  // namespace ui
