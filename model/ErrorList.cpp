/*
 * Shows the outcome of field checks in message boxes, either at once for a single result or by
 * walking a list of failing fields collected earlier. A single result goes through
 * reportValidation, which picks a message, names the fields held in DependencyList and then
 * empties it. A collected list goes through reportErrorList, which either builds one box per field
 * or re-runs each check so that it calls reportValidation itself. The re-run walk talks to
 * reportValidation through two globals: MoreItemsFollow goes in, LastReportAnswer comes back.
 * Field names come from the installed lookup and message texts from the language file; both may be
 * absent, which leaves the names or texts empty.
 */
#include "model/ErrorList.h"

#include <initializer_list>
#include <new>
#include <string_view>

#include "base/CommandTable.h"
#include "base/Messages.h"
#include "model/FieldCodec.h"
#include "model/FieldId.h"
#include "model/FieldTable.h"

std::uint16_t MoreItemsFollow = 0;
std::uint16_t LastReportAnswer = kAnswerOk;

// The collecting switch is not reset here, so a list switched off stays off after it is emptied.
void ErrorList::clear() {
    items_.clear();
    position_ = 0;
}

// The pointer leads into the vector, so an append or a clear makes it unusable.
const ErrorItem* ErrorList::first() {
    position_ = 0;
    return items_.empty() ? nullptr : &items_[0];
}

const ErrorItem* ErrorList::next() {
    // Adding 1 to the position, rather than taking 1 from the size, keeps an empty list from
    // wrapping below zero: 0 + 1 >= 0 ends the walk at once.
    if (position_ + 1 >= items_.size()) return nullptr;
    ++position_;
    return &items_[position_];
}

bool ErrorList::append(const ErrorItem& item) {
    try {
        // If growing the vector fails, push_back leaves the items as they were, so the list stays
        // usable after a false answer.
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// isCollecting is not consulted here; a caller that honours the switch has to ask for it before
// calling.
void addError(std::uint16_t fieldId, std::uint16_t report, std::int32_t row, std::int32_t column,
              ErrorList* list) {
    if (!list || !report || fieldId == NO_FIELD) return;
    list->append({fieldId, row, column});
}

namespace {

ReportedFieldLookup gFieldLookup = nullptr;

// Message numbers of the reports.
constexpr int kMessageOutOfRange = 27;
constexpr int kMessageOffRaster = 28;
constexpr int kMessageNotice = 29;
constexpr int kMessageDuplicate = 30;
constexpr int kMessageConflict = 31;
constexpr int kMessageResetQuestion = 32;
constexpr int kMessageResetTail = 33;
constexpr int kMessageFieldsConcerned = 34;
constexpr int kMessageMoreFollow = 121;
constexpr int kMessageStoreFull = 123;
constexpr int kMessageStoreGap = 124;
constexpr int kMessageTableConflict = 133;
constexpr int kMessageTableOutOfRange = 134;

// A missing language file and an unknown number both give an empty text, so callers can join the
// pieces without testing them.
std::string messageText(int number) {
    const MessageTable* table = messageTable();
    if (!table) return {};
    return table->text(number).value_or("");
}

// Fills the %s conversions of a message text with the arguments in order
// (flags, width and precision honoured); "%%" gives '%'. Any other '%'
// sequence stays as it is, so a message text can never read arguments it was
// not given, and an argument is never itself taken as a format.
std::string fillPlaceholders(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string out;
    const std::string_view* next = arguments.begin();
    std::size_t at = 0;
    while (at < format.size()) {
        char c = format[at];
        if (c != '%') {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '%') {
            out += '%';
            at += 2;
            continue;
        }
        std::size_t scan = at + 1;
        bool leftJustify = false;
        // Of these flags only '-' has an effect; the others are skipped so that the conversion is
        // still recognised.
        while (scan < format.size() && std::string_view("-+ #0").find(format[scan]) != std::string_view::npos) {
            leftJustify = leftJustify || format[scan] == '-';
            ++scan;
        }
        std::size_t width = 0;
        // The bound lets at most four digits through. In "%12345s" the scan stops at 1234, finds
        // '5' instead of 's', and the sequence is shown as written.
        while (scan < format.size() && format[scan] >= '0' && format[scan] <= '9' && width < 1000)
            width = width * 10 + static_cast<std::size_t>(format[scan++] - '0');
        std::size_t precision = std::string_view::npos;
        // A point without digits means precision 0 and so an empty argument, while no point at all
        // leaves npos, which cuts nothing.
        if (scan < format.size() && format[scan] == '.') {
            precision = 0;
            ++scan;
            while (scan < format.size() && format[scan] >= '0' && format[scan] <= '9' && precision < 1000)
                precision = precision * 10 + static_cast<std::size_t>(format[scan++] - '0');
        }
        if (scan >= format.size() || format[scan] != 's') {
            out += c;  // not a text conversion: shown as written
            ++at;
            continue;
        }
        std::string_view argument;
        // When the arguments run out, the conversion is filled with an empty text, still padded to
        // its width.
        if (next != arguments.end()) argument = *next++;
        argument = argument.substr(0, precision);
        // The comparison comes first because the subtraction is unsigned. For "%-5.3s" and
        // "abcdef" the argument is cut to "abc", then two spaces follow it.
        std::string padding(width > argument.size() ? width - argument.size() : 0, ' ');
        if (leftJustify)
            out.append(argument).append(padding);
        else
            out.append(padding).append(argument);
        at = scan + 1;
    }
    return out;
}

// One box of the error system; records the answer of every report box.
bool showReportBox(const std::string& text, bool question) {
    bool affirmative = false;
    if (!messageTable()) {
        // Without a language file every question takes its negative path.
        if (MessagePresenter* presenter = messagePresenter()) presenter->showBox("", kNoLanguageText, false);
    } else if (MessagePresenter* presenter = messagePresenter()) {
        affirmative = presenter->showBox("", text, question);
    }
    // A plain box has no choice to record, so it counts as OK whenever a language file is loaded,
    // even with no presenter. Without a language file it counts as Cancel, which also ends a walk
    // over several items.
    if (!question) affirmative = messageTable() != nullptr;
    LastReportAnswer = affirmative ? kAnswerOk : kAnswerCancel;
    return affirmative;
}

// Builds one report text; running out of memory is fatal at the given line.
template <typename Build>
std::string buildReportText(int fatalLine, Build build) {
    // The text is built inside the callback so that its joins are covered by this try. Nothing is
    // returned after fatalError, so that call must not come back.
    try {
        return build();
    } catch (const std::bad_alloc&) {
        fatalError("c_depend", fatalLine);
    }
}

}  // namespace

// Passing null makes every field unknown again.
void setReportedFieldLookup(ReportedFieldLookup lookup) { gFieldLookup = lookup; }

ReportedField reportedField(std::uint16_t fieldId) {
    if (!gFieldLookup) return {};
    return gFieldLookup(fieldId);
}

ReportedField fieldTableReportedField(std::uint16_t fieldId) {
    const FieldRecord& record = fieldRecordById(fieldId);
    return ReportedField{record.caption, record.windowCommandId, static_cast<std::uint16_t>(record.kind),
                         record.workingCodec};
}

std::string formatErrorItem(std::uint16_t fieldId) {
    ReportedField field = reportedField(fieldId);
    std::string title;
    // Command id 0 leaves the title empty, and the test below then falls back to the caption
    // alone. An unknown field therefore gives just a line break.
    if (field.windowCommandId != 0) title = commandTable().findCommandById(field.windowCommandId).windowTitle;
    bool captionOnly = field.caption.find('-') != std::string::npos || field.kind == kTableFieldKind ||
                       title.empty();
    std::string text = captionOnly ? field.caption : title + " - " + field.caption;
    text += '\n';
    return text;
}

// Each item text already ends in a line break, so no separator is added; an empty list gives an
// empty text.
std::string joinErrorItems(const ErrorList& list) {
    std::string text;
    for (const ErrorItem& item : list.items()) text += formatErrorItem(item.fieldId);
    return text;
}

int reportValidation(int result, std::uint16_t fieldId) {
    // The flag is taken and cleared before the result is looked at, so it serves this one call
    // even when a valid result shows nothing.
    bool more = MoreItemsFollow != 0;
    MoreItemsFollow = 0;
    std::string moreText = more ? "\n" + messageText(kMessageMoreFollow) : std::string();
    int answer = 1;

    switch (result) {
    case ResultInvalid:
    case ResultDuplicate: {
        ReportedField field = reportedField(fieldId);
        // A duplicate keeps its own message for tables too; the kind of field matters only for
        // ResultInvalid.
        int format = result == ResultDuplicate ? kMessageDuplicate
                     : field.kind == kTableFieldKind ? kMessageTableOutOfRange
                                                     : kMessageOutOfRange;
        std::string text = buildReportText(result == ResultDuplicate ? 463 : 418, [&] {
            return fillPlaceholders(messageText(format), {field.caption}) + moreText;
        });
        // With more items to come the box becomes a question, which gives the user a way to cancel
        // the rest of the walk.
        showReportBox(text, more);
        break;
    }
    case ResultOffRaster:
        // This and the next three cases use fixed messages: they name no field and do not carry
        // the hint that more items follow.
        askMessage(kMessageOffRaster, 0);
        break;
    case ResultValidWithNotice:
        askMessage(kMessageNotice, 0);
        break;
    case ResultStoreFull:
        askMessage(kMessageStoreFull, 0);
        break;
    case ResultStoreGap:
        askMessage(kMessageStoreGap, 0);
        break;
    case ResultConflict: {
        ReportedField field = reportedField(fieldId);
        int format = field.kind == kTableFieldKind ? kMessageTableConflict : kMessageConflict;
        std::string text = buildReportText(490, [&] {
            std::string fields = joinErrorItems(DependencyList);
            // The arguments fill the message's conversions strictly in this order, so a message
            // text has to follow it; arguments beyond its last conversion are ignored.
            return fillPlaceholders(messageText(format), {field.caption, "\n", "\n\n", fields, ""}) + moreText;
        });
        showReportBox(text, more);
        break;
    }
    case ResultResetDependents: {
        std::string text = messageText(kMessageResetQuestion) + "\n\n" + joinErrorItems(DependencyList) + "\n" +
                           messageText(kMessageResetTail) + "\n";
        // This is the one path that answers 0. Without a language file or a presenter the question
        // counts as cancelled, so the caller gets 0 there too.
        if (!showReportBox(text, true)) answer = 0;
        break;
    }
    case ResultInvalidWithList: {
        std::string text =
            messageText(kMessageFieldsConcerned) + "\n\n" + joinErrorItems(DependencyList) + moreText;
        showReportBox(text, more);
        break;
    }
    default:  // valid, or nothing to show
        break;
    }
    // Emptied for every result, valid ones included, so that fields collected for this check are
    // not named in the next report. It has to come after the texts above are built from the list.
    DependencyList.clear();
    return answer;
}

namespace {

// With three items the first two boxes are questions and the third is a plain box. Cancel on
// either question ends the walk.
void reportEachField(ErrorList& list) {
    std::string heading = messageText(kMessageFieldsConcerned);
    std::string moreText = messageText(kMessageMoreFollow);
    const std::vector<ErrorItem>& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        bool more = i + 1 < items.size();
        std::string text = heading + "\n\n" + formatErrorItem(items[i].fieldId);
        if (more) text += "\n" + moreText;
        if (!showReportBox(text, more) || !more) break;
    }
}

void reportByCheck(ErrorList& list) {
    // The walk stops on a Cancel given during this walk, not on an answer
    // left over from an earlier report.
    LastReportAnswer = kAnswerOk;
    // Indexes, not iterators: a re-run check may report into this very list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Copied, because the check below may change the list and move or destroy the stored item.
        ErrorItem item = list.items()[i];
        ReportedField field = reportedField(item.fieldId);
        // A field without a record kind or working codec is passed over without a box. Row -1
        // marks a plain field and selects isValid; any other row goes to isValidAt.
        if (field.kind != 0 && field.workingCodec) {
            // Set before the check, since the reportValidation inside it reads the flag. The size
            // is read afresh for each item because the list may have changed.
            MoreItemsFollow = i + 1 < list.size() ? 1 : 0;
            if (item.row == -1)
                field.workingCodec->isValid(1);
            else
                field.workingCodec->isValidAt(item.row, item.column, 1);
        }
        if (LastReportAnswer == kAnswerCancel) break;
    }
    // A check that shows nothing, such as ChecksumCodec::isValid, leaves the flag set. If the
    // remaining items are then skipped, it would carry over into an unrelated report.
    MoreItemsFollow = 0;
}

}  // namespace

// A mode other than the two tested here, kReportSilently among them, shows nothing but still
// empties the list. A cancelled walk also drops the items not yet shown.
void reportErrorList(int mode, ErrorList* list) {
    if (!list) return;
    if (mode == kReportEachField)
        reportEachField(*list);
    else if (mode == kReportByCheck)
        reportByCheck(*list);
    list->clear();
}
