// Message texts come from the language file: whatever they hold, the
// validation reports must neither crash nor read past what they were given.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/ErrorList.h"
#include "model/FieldId.h"
#include "tests/support/RecordingPresenter.h"

namespace {

std::string gCaption;

ReportedField lookUp(std::uint16_t) { return ReportedField{gCaption, 0, 1, nullptr}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is split at its first two 0x00 bytes: format text, caption, follow-up text.
    std::string parts[3];
    int part = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && part < 2)
            ++part;
        else
            parts[part] += static_cast<char>(data[i]);
    }
    NumberedMessageTable table;
    RecordingPresenter presenter;
    for (int number : {27, 30, 31, 32, 33, 34, 133, 134}) table.texts[number] = parts[0];
    table.texts[121] = parts[2];
    gCaption = parts[1];
    setReportedFieldLookup(&lookUp);
    for (int result = 0; result <= 10; ++result) {
        addError(TA, 1, -1, -1, &DependencyList);
        MoreItemsFollow = static_cast<std::uint16_t>(result & 1);
        reportValidation(result, TA);
    }
    setReportedFieldLookup(nullptr);
    return 0;
}
