#pragma once
// The object table maps stored class ids to the classes that are built for
// them; the program puts its own classes in place of framework ones (its
// table control as 3500, its scroll bar as 3501). The user-function table
// holds the functions stored objects name ("callback", "compare_find_field").

#include <map>
#include <memory>
#include <string>

#include "ui/Object.h"

namespace ui {

using ObjectFactory = std::unique_ptr<Object> (*)();

class ObjectTable {
public:
    ObjectTable();  // the framework's classes

    // Puts factory in place for classId; answers the one it replaces (null
    // when there was none), so that a caller can put it back.
    ObjectFactory registerClass(int classId, ObjectFactory factory);
    ObjectFactory factory(int classId) const;
    // The framework's own factory of a class id, null for unknown ids.
    static ObjectFactory standardFactory(int classId);

    // Builds an object with all its children from its description. Parts
    // that cannot be built (an unknown class) are left out and complete
    // becomes false.
    std::unique_ptr<Object> build(const ObjectDescription& description, bool& complete) const;

private:
    std::map<int, ObjectFactory> factories_;
};

// The table every window is built with.
ObjectTable& objectTable();

class UserFunctionTable {
public:
    void registerFunction(const std::string& name, UserFunction function);
    void registerCompare(const std::string& name, CompareFunction function);
    UserFunction function(const std::string& name) const;
    CompareFunction compare(const std::string& name) const;
    void clear();

private:
    std::map<std::string, UserFunction> functions_;
    std::map<std::string, CompareFunction> compares_;
};

UserFunctionTable& userFunctionTable();

}  // namespace ui
