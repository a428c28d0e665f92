#pragma once
// Where checks end up. A check asked to report shows its result at once
// (reportValidation), naming the other fields it collected in the global
// DependencyList; a validation of whole parts collects every failing field in
// an ErrorList, which reportErrorList then walks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FieldCodec;

struct ErrorItem {
    std::uint16_t fieldId;
    std::int32_t row;     // -1 for a plain field
    std::int32_t column;  // -1 for a plain field
};

class ErrorList {
public:
    ErrorList() = default;

    void clear();
    // Checks that try a value on other fields switch collecting off meanwhile.
    void setCollecting(std::uint16_t value) { collecting_ = value; }
    std::uint16_t isCollecting() const { return collecting_; }

    // Walking: first() sets the position to the first item; next() moves it
    // on and answers null at the end (the position then stays).
    const ErrorItem* first();
    const ErrorItem* next();

    // Appends at the end; false when the item could not be allocated.
    bool append(const ErrorItem& item);

    const std::vector<ErrorItem>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    std::vector<ErrorItem> items_;
    std::size_t position_ = 0;
    std::uint16_t collecting_ = 1;
};

// The fields that made the last failing check fail; reportValidation shows
// and empties it.
extern ErrorList DependencyList;

// Set before each check that reportErrorList re-runs while more items follow;
// read and cleared by the next reportValidation.
extern std::uint16_t MoreItemsFollow;
// The answer of the last box reportValidation showed: 32 OK, 0 Cancel.
extern std::uint16_t LastReportAnswer;
inline constexpr std::uint16_t kAnswerOk = 32;
inline constexpr std::uint16_t kAnswerCancel = 0;

// Appends {field id, row, column} unless list is null, report is 0 or the
// field id is NO_FIELD.
void addError(std::uint16_t fieldId, std::uint16_t report, std::int32_t row, std::int32_t column,
              ErrorList* list);

// What the reports need to know of a field. The field table supplies it;
// until a lookup is installed every field is unknown (kind 0, no caption).
struct ReportedField {
    std::string caption;
    std::uint16_t windowCommandId = 0;  // the command whose window shows the field; 0 none
    std::uint16_t kind = 0;   // the FieldKind: 0 no field, 10 a table
    FieldCodec* workingCodec = nullptr;
};
inline constexpr std::uint16_t kTableFieldKind = 10;
using ReportedFieldLookup = ReportedField (*)(std::uint16_t fieldId);
void setReportedFieldLookup(ReportedFieldLookup lookup);
ReportedField reportedField(std::uint16_t fieldId);
// The lookup over the program's field table (model/FieldTable.h): caption,
// window command id, kind and working codec of the field's record. The
// program installs it at start-up; until then reports name no field.
ReportedField fieldTableReportedField(std::uint16_t fieldId);

// "<window title> - <caption>\n", the title being that of the command entry
// of the field's window; "<caption>\n" for a table, a caption holding '-' or
// an empty title.
std::string formatErrorItem(std::uint16_t fieldId);
// The formatErrorItem texts of every item in order.
std::string joinErrorItems(const ErrorList& list);

// Shows the message of one check result; 0 when the user cancels the reset
// question of result 6, else 1. Empties the DependencyList.
int reportValidation(int result, std::uint16_t fieldId);

inline constexpr int kReportEachField = 0;   // one box per failing field
inline constexpr int kReportSilently = 1;    // nothing shown
inline constexpr int kReportByCheck = 4;     // each failing check again, with its message
// Walks the list in the given mode, then empties it.
void reportErrorList(int mode, ErrorList* list);
