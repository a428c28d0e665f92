/*
 * Presents sixteen four-byte short-form entries and the packed dial strings as a table of three
 * columns, and converts between stored bytes and shown text. Column 0 goes through a digit store
 * built over the image on each call, column 1 through a flag codec, and column 2 is put together
 * from the prefix, ident and unit codecs. Typed addresses are split according to the dialling
 * plan, range checked and only then stored. Validation reads the stored cells back and sends them
 * through the same checks that typed text gets. Flag and address are coupled, because an entry
 * without an address is stored in one of two forms chosen by its flag.
 */
#include "model/ShortformDiallingTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "model/LinkedFields.h"
#include "model/ModelTable.h"
#include "model/NumberingPlans.h"
#include "model/PersonalityTables.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kEntryOutOfRangeLine = 1070;  // an entry outside the sixteen
constexpr int kTextRowOutOfRangeLine = 1080;  // a text asked of a row outside the table
constexpr int kTextColumnLine = 1081;  // a text asked of column 1, which holds a value
constexpr int kValueRowOutOfRangeLine = 1068;  // a value asked of a row outside the table
constexpr int kValueColumnLine = 1069;  // a value asked of a text column
constexpr int kSetValueColumnLine = 1157;  // a value stored into a text column
constexpr int kCheckValueColumnLine = 1401;  // a value checked for a text column
constexpr int kDefaultsColumnLine = 1240;  // defaults asked for a column other than 2
constexpr int kPackedLengthIndexLine = 1365;  // the packed length of a row outside the table

}  // namespace

namespace {
// Stored prefixes 0..127 are shown as 200..327 outside the plain ident plan.
constexpr std::int32_t kPrefixShownBase = 200;
// The erased values have each bit of their field set; the prefix stops at 127 because bit 7 of its
// byte belongs to the flag.
constexpr std::int32_t kErasedPrefix = 127;
constexpr std::int32_t kErasedIdent = 0xFFFF;
constexpr std::int32_t kErasedUnit = 0xFF;
// Bit 7 tells a stored three-digit number from a two-digit one.
constexpr std::uint8_t kThreeDigitMark = 0x80;
// More digits than any address part can hold.
constexpr std::size_t kMaxPartDigits = 5;

// Hands the result back unchanged, so callers can report and return in one expression. A report of
// 0 keeps the check silent, which inner checks use so that a problem is not shown twice.
ValidationResult reported(ValidationResult result, std::uint16_t report, FieldId id) {
    if (report) reportValidation(result, id);
    return result;
}

// An empty text passes, so callers that need at least one digit must test for that themselves. The
// cast matters because isdigit is undefined for negative char values.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The length limit keeps the sum at 99999 or less, so it cannot overflow. On failure the value is
// left as it was.
bool readNumber(std::string_view digits, std::int32_t& value) {
    if (digits.empty() || digits.size() > kMaxPartDigits || !allDigits(digits)) return false;
    value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return true;
}
}  // namespace

// The entry codecs

ShortformPrefixCodec::ShortformPrefixCodec(CodePlug* owner, std::uint16_t offset, FieldId id)
    : TwoRangeByteCodec(owner, offset, id, 200, 327, 0, 127, 1, 0x7F) {}

// Leaves the value untouched when the bits cannot be read, so callers preset it. A stored 5 reads
// as 205, or as 5 in the plain ident plan.
void ShortformPrefixCodec::getValue(std::int32_t& value) {
    std::uint32_t stored = 0;
    if (!readBits(stored)) return;
    const bool plainIdent = fieldValue(*owner(), NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
    value = static_cast<std::int32_t>(stored) + (plainIdent ? 0 : kPrefixShownBase);
}

// Takes the shown and the stored form alike without looking at the plan: 205 and 5 both store 5.
// That lets the empty-entry code pass 127 or 0 directly under any plan.
void ShortformPrefixCodec::setValue(std::int32_t value) {
    writeBits(static_cast<std::uint32_t>(value >= kPrefixShownBase ? value - kPrefixShownBase : value));
}

// The shown range must follow the same plan test as getValue, or a stored prefix would fail its
// own check. The plan is noted as the field these limits depend on.
std::int32_t ShortformPrefixCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                             std::uint16_t report) {
    const bool plainIdent = fieldValue(*owner(), NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
    min = plainIdent ? 0 : 200;
    max = plainIdent ? 127 : 327;
    step = 1;
    addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
    return step;
}

ShortformIdentCodec::ShortformIdentCodec(CodePlug* owner, std::uint16_t offset, FieldId id)
    : TwoRangeWordCodec(owner, offset, id, 2001, 6050, 1, 8100, 1, 0xFFFF) {}

std::int32_t ShortformIdentCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                            std::uint16_t report) {
    CodePlug& plug = *owner();
    const NumberingPlan numbering(plug);
    step = 1;
    if (numbering.plan == kPlainIdentPlan) {
        // Idents up to the fleet's highest unit number are excluded: with a highest unit of 50 the
        // lowest ident accepted here is 51.
        min = fieldValue(plug, HIGHEST_UNIT_NUMB_IN_FLEET) + 1;
        max = 8100;
        noteField(plug, HIGHEST_UNIT_NUMB_IN_FLEET, report);
        return step;
    }
    if (numbering.plan == kBlockPlan) {
        min = 20;
        // The upper limit shrinks in two steps: 79 when s is not 10, 49 when s is 10 but m is not,
        // and 39 when both are 10.
        max = numbering.s != 10 ? 79 : numbering.m != 10 ? 49 : 39;
    } else {
        min = 2001;
        max = 6050;
    }
    addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
    return step;
}

ShortformUnitCodec::ShortformUnitCodec(CodePlug* owner, std::uint16_t offset, FieldId id)
    : ThreeRangeByteCodec(owner, offset, id, 90, 99, 900, 998, 900, 999, 1, 0xFF) {}

// 0 and 0xFF mark empty entries and must be tested before bit 7, else 0xFF would read as 127 + 900
// = 1027. A stored 0x85 reads as 5 + 900 = 905, and a stored 95 stays 95.
void ShortformUnitCodec::getValue(std::int32_t& value) {
    std::uint32_t stored = 0;
    if (!readBits(stored)) return;
    if (stored == 0 || stored == 0xFF || !(stored & kThreeDigitMark))
        value = static_cast<std::int32_t>(stored);
    else
        value = static_cast<std::int32_t>(stored & 0x7F) + kThreeDigitGroupBase;
}

// 905 becomes 5 with bit 7 set, 0x85. The highest number, 999, gives 0xE3, so no three-digit
// number can collide with the erased 0xFF. Any other value leaves the old byte in place.
void ShortformUnitCodec::setValue(std::int32_t value) {
    if (value == 0 || value == 0xFF || (value >= 90 && value <= 99))
        writeBits(static_cast<std::uint32_t>(value));
    else if (value >= 900 && value <= 999)
        writeBits(static_cast<std::uint32_t>(value - kThreeDigitGroupBase) | kThreeDigitMark);
}

std::int32_t ShortformUnitCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                           std::uint16_t) {
    CodePlug& plug = *owner();
    step = 1;
    if (fieldValue(plug, TWO_THREE_DIGIT_GROUP_DIAL) == 0) {
        min = 90;
        max = 99;
    } else {
        min = 900;
        // With a network present 999 is kept out of the range, while 998 remains usable.
        max = networkPresent(plug) ? 998 : 999;
    }
    return step;
}

// The base check runs silently so that the conflict can first be tied to the field that causes it.
// A three-digit number under three-digit dialling has the right length, so 999 refused for the
// network names the dialling plan; a number of the wrong length names the digit setting.
ValidationResult ShortformUnitCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = ThreeRangeByteCodec::checkValue(value, 0);
    if (result == ResultConflict) {
        const bool threeDigit = fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL) == 1;
        addError(threeDigit && value >= 900 && value <= 999 ? NETWORK_DIALLING_PLAN : TWO_THREE_DIGIT_GROUP_DIAL,
                 report, -1, -1, &DependencyList);
    }
    return reported(result, report, fieldId());
}

// The table

ShortformDiallingTable::ShortformDiallingTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstEntryByte, SHORTFORM_DIALLING, ShortFormDigitStore::kStrings, 3) {
    // Entry e starts at 664 + 4 * e, so entry 2 is at 672 and entry 15 ends at 727. Flag (mask
    // 0x80) and prefix (mask 0x7F) share the first byte, the ident takes the next two and the unit
    // the last.
    for (int e = 0; e < kEntries; ++e) {
        const auto at = static_cast<std::uint16_t>(kFirstEntryByte + 4 * e);
        auto flag = std::make_unique<ByteBitsCodec>(owner, at, SHORTFORM_DIALLING, 0, 1, -1, 0x80);
        // The plain pointer has to be taken before the move, which empties the unique_ptr. From
        // then on the table element owns the flag codec and the entry only refers to it.
        entries_[e].flag = flag.get();
        setElement(e, 1, std::move(flag));
        entries_[e].prefix = std::make_unique<ShortformPrefixCodec>(owner, at, SHORTFORM_DIALLING);
        entries_[e].ident = std::make_unique<ShortformIdentCodec>(owner, at + 1, SHORTFORM_DIALLING);
        entries_[e].unit = std::make_unique<ShortformUnitCodec>(owner, at + 3, SHORTFORM_DIALLING);
    }
}

// Needs an owner with an image, since both are dereferenced without a test.
ShortFormDigitStore ShortformDiallingTable::store() { return ShortFormDigitStore(*owner()->image()); }

std::string ShortformDiallingTable::digitString(std::int32_t index) {
    if (!owner() || !owner()->image()) return {};
    return store().text(index);
}

// Joins the stored parts into the text that parseAddress can split again. Prefix 205, ident 2001
// and unit 95 give "205200195"; in the block plan 205, 25 and 95 give "2052595"; in the plain
// ident plan 5 and 123 give "0050123", without a unit.
std::string ShortformDiallingTable::addressText(std::int32_t entry) {
    if (entry < 0 || entry >= kEntries) return {};
    const Entry& codecs = entries_[entry];
    std::int32_t prefix = 0, ident = 0, unit = 0;
    codecs.prefix->getValue(prefix);
    codecs.ident->getValue(ident);
    codecs.unit->getValue(unit);
    // Each empty form is tested with both prefix readings, as the codec adds 200 in some plans:
    // 127 or 327 when erased, 0 or 200 when zeroed. The unit plays no part in the decision.
    const bool erased = (prefix == 127 || prefix == 327) && ident == kErasedIdent;
    const bool empty = (prefix == 0 || prefix == 200) && ident == 0;
    if (erased || empty) return {};
    char text[40];
    const std::int32_t plan = fieldValue(*owner(), NETWORK_DIALLING_PLAN);
    if (plan == kBlockPlan)
        std::snprintf(text, sizeof text, "%03d%02d%d", prefix, ident, unit);
    else if (plan == kPlainIdentPlan)
        std::snprintf(text, sizeof text, "%03d%04d", prefix, ident);
    else
        std::snprintf(text, sizeof text, "%03d%04d%d", prefix, ident, unit);
    return text;
}

// The references point at codecs this table owns, so they must not outlive it.
ShortformDiallingTable::EntryCodecs ShortformDiallingTable::entryCodecs(std::int32_t entry) {
    if (entry < 0 || entry >= kEntries) fatalError("c_cp_tbl", kEntryOutOfRangeLine);
    const Entry& codecs = entries_[entry];
    return {*codecs.flag, *codecs.prefix, *codecs.ident, *codecs.unit};
}

// The text returned points into one buffer of this table, which the next call overwrites; a caller
// that needs two cells at once must copy the first.
void ShortformDiallingTable::getTextAt(std::int32_t row, std::int32_t column, const char*& text) {
    if (row < 0 || row >= rows()) fatalError("c_cp_tbl", kTextRowOutOfRangeLine);
    if (column != 0 && column != 2) fatalError("c_cp_tbl", kTextColumnLine);
    const std::string value = column == 0 ? digitString(row) : addressText(row);
    // Longer texts are cut to 33 characters, leaving room for the closing zero.
    const std::size_t length = std::min(value.size(), sizeof text_ - 1);
    std::memcpy(text_, value.data(), length);
    text_[length] = '\0';
    text = text_;
}

void ShortformDiallingTable::getValueAt(std::int32_t& value, std::int32_t row, std::int32_t column) {
    if (row < 0 || row >= rows()) fatalError("c_cp_tbl", kValueRowOutOfRangeLine);
    if (column != 1) fatalError("c_cp_tbl", kValueColumnLine);
    // The row past the sixteen entries has a dial string but no flag, so there the caller's value
    // stays as it was.
    if (row < kEntries) entries_[row].flag->getValue(value);
}

void ShortformDiallingTable::setValueAt(std::int32_t value, std::int32_t row, std::int32_t column) {
    if (column != 1) fatalError("c_cp_tbl", kSetValueColumnLine);
    if (row < 0 || row >= kEntries) return;
    // The flag is stored first because storeEmptyAddress reads it back to choose the empty form.
    entries_[row].flag->setValue(value);
    // An empty entry takes the stored form that matches its flag.
    if (addressText(row).empty()) storeEmptyAddress(row);
}

// Flag 0 goes with the erased values and flag 1 with zeros. addressText reads both as empty, so
// the difference shows only in the stored bytes.
void ShortformDiallingTable::storeEmptyAddress(std::int32_t entry) {
    const Entry& codecs = entries_[entry];
    std::int32_t flag = 0;
    codecs.flag->getValue(flag);
    if (flag == 0) {
        codecs.prefix->setValue(kErasedPrefix);
        codecs.ident->setValue(kErasedIdent);
        codecs.unit->setValue(kErasedUnit);
    } else {
        codecs.prefix->setValue(0);
        codecs.ident->setValue(0);
        codecs.unit->setValue(0);
    }
}

// Works from the length of the text, as the parts have no separators. In the block plan "2052595"
// splits into 205, 25 and 95, "2595" takes the own prefix, and "95" takes the own fleet as well. A
// false return can leave the address partly filled, so it must not be used then.
bool ShortformDiallingTable::parseAddress(std::string_view text, Address& address) {
    if (!allDigits(text)) return false;
    CodePlug& plug = *owner();
    const std::int32_t plan = fieldValue(plug, NETWORK_DIALLING_PLAN);
    std::string_view rest = text;
    // The first three digits are the prefix when the text is long enough to
    // hold one, else the own prefix counts.
    auto takePrefix = [&](bool inText) {
        address.prefixInText = inText;
        if (!inText) {
            address.prefix = fieldValue(plug, OWN_PREFIX);
            return true;
        }
        rest.remove_prefix(3);
        return readNumber(text.substr(0, 3), address.prefix);
    };
    if (plan == kPlainIdentPlan) {
        // Prefix and ident; the stored unit stays.
        address.hasUnit = false;
        // Only a text of exactly seven digits carries a prefix here. Any other length is read
        // whole as the ident, so "123" means ident 123 under the own prefix, and six digits fail
        // in readNumber.
        if (!takePrefix(text.size() == 7)) return false;
        address.identInText = true;
        return readNumber(rest, address.ident);
    }
    const bool block = plan == kBlockPlan;
    // Nine digits are three of prefix, four of fleet and at least two of unit. The block plan
    // starts at six, so that "205905" gives prefix 205, the own fleet and group 905.
    if (!takePrefix(text.size() >= (block ? 6u : 9u))) return false;
    const std::size_t fleetDigits = block ? 2 : 4;
    // A fleet is taken only if at least two digits remain for the unit: 2 + 2 in the block plan, 4
    // + 2 otherwise. A shorter rest is the unit alone.
    if (rest.size() >= (block ? 4u : 6u)) {
        address.identInText = true;
        if (!readNumber(rest.substr(0, fleetDigits), address.ident)) return false;
        rest.remove_prefix(fleetDigits);
    } else {
        address.ident = fieldValue(plug, OWN_FLEET_GROUP_NUMBER);
    }
    address.unitInText = true;
    return readNumber(rest, address.unit);
}

// Only ResultInvalid rejects a part. A conflict with other fields passes, so such an address can
// be stored and is left to validation to report. Parts filled in from the own numbers are not
// checked.
bool ShortformDiallingTable::addressPartsInRange(const Entry& entry, const Address& address) {
    if (address.prefixInText && entry.prefix->checkValue(address.prefix, 0) == ResultInvalid) return false;
    if (address.identInText && entry.ident->checkValue(address.ident, 0) == ResultInvalid) return false;
    if (address.unitInText && entry.unit->checkValue(address.unit, 0) == ResultInvalid) return false;
    return true;
}

void ShortformDiallingTable::setTextAt(const char* text, std::int32_t row, std::int32_t column) {
    // Unusable calls are ignored here, whereas getTextAt ends in a fatal error for a bad row or
    // column.
    if (!text || row < 0 || row >= rows() || !owner() || !owner()->image()) return;
    if (column == 0) {
        store().replace(row, text);
        return;
    }
    if (column != 2 || row >= kEntries) return;
    const std::string_view address = text;
    if (address.empty()) {
        // The flag stays as it is and decides which empty form is written.
        storeEmptyAddress(row);
        return;
    }
    // Nothing is stored unless every part the text gives lies in its codec's range.
    Address parsed;
    const Entry& codecs = entries_[row];
    if (!parseAddress(address, parsed) || !addressPartsInRange(codecs, parsed)) return;
    codecs.prefix->setValue(parsed.prefix);
    codecs.ident->setValue(parsed.ident);
    if (parsed.hasUnit) codecs.unit->setValue(parsed.unit);
}

ValidationResult ShortformDiallingTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                                      std::uint16_t report) {
    if (column != 1) fatalError("c_cp_tbl", kCheckValueColumnLine);
    if (row < 0 || row >= kEntries) return ResultInvalid;
    // The codec checks silently, so the user sees a single report under the table's own field.
    return reported(entries_[row].flag->checkValue(value, 0), report, SHORTFORM_DIALLING);
}

// Tests run from the text itself, through options that claim the row and gaps between strings, to
// the space left. The first objection decides the result.
ValidationResult ShortformDiallingTable::checkDigits(std::string_view text, std::int32_t row,
                                                     std::uint16_t report) {
    CodePlug& plug = *owner();
    // String 0 is reported under the field it serves: the help call when that is enabled, else the
    // base call string.
    auto shownAs = [&]() {
        if (row != 0) return SHORTFORM_DIALLING;
        return fieldValue(plug, HELP_CALL_ENABLE) == 1 ? HELP_CALL_ID : BASE_CALL_STR;
    };
    ValidationResult result = ResultValid;
    const ModelRecord& model = modelOf(plug);
    if (row < 0 || row >= rows() || !plug.image() || text.size() > static_cast<std::size_t>(ShortFormDigitStore::kMaxDigits) ||
        !ShortFormDigitStore::isDialText(text) || !isKnownModel(model))
        return reported(ResultInvalid, report, shownAs());

    // The stored strings, read once for the gap and space tests.
    const auto strings = store().readStrings();
    auto storedText = [&](std::int32_t index) -> const std::string& { return strings[static_cast<std::size_t>(index)].text; };
    const std::int32_t personalities = personalityTables(plug).conventionalPersonalities.rowCount();
    // With flagA set, rows 1 to 3 can each be claimed by another option and gaps are not tested;
    // an empty text passes this step.
    if (model.flagA) {
        // The options that take over a dial string on these models.
        if (!text.empty()) {
            if (row == 1 && personalities >= 1) {
                addError(CONVENTIONAL_PERSONALITIES, report, -1, -1, &DependencyList);
                result = ResultConflict;
            } else if (row == 2 && model.flagC && fieldValue(plug, CALL_IN_ABSENCE_ENABLE) != 0) {
                addError(CALL_IN_ABSENCE_ENABLE, report, -1, -1, &DependencyList);
                result = ResultConflict;
            } else if (row == 3 && fieldValue(plug, EXTERNAL_ALARM_ENABLE) != 0) {
                addError(EXTERNAL_ALARM_ENABLE, report, -1, -1, &DependencyList);
                result = ResultConflict;
            }
        }
    } else if (text.empty()) {
        // The strings run without gaps from string 0.
        if (row < rows() - 1 && !storedText(row + 1).empty()) result = ResultStoreGap;
    } else if (row > 0) {
        // Each conventional personality claims one row from the end of the table: with 17 rows and
        // 3 personalities, rows 14 to 16 conflict. Row 0 is exempt.
        if (row >= rows() - personalities) {
            addError(CONVENTIONAL_PERSONALITIES, report, -1, -1, &DependencyList);
            result = ResultConflict;
        } else if (storedText(row - 1).empty()) {
            result = ResultStoreGap;
        }
    }
    // Space is tested last, and by packed size rather than by the number of digits.
    if (result == ResultValid && ShortFormDigitStore::packedSize(text.size()) > ShortFormDigitStore::freeBytesFor(strings, row))
        result = ResultStoreFull;
    // The report goes out before the store results are folded into ResultInvalid, so the user
    // still learns whether the store was full or had a gap.
    reported(result, report, shownAs());
    return result == ResultStoreFull || result == ResultStoreGap ? ResultInvalid : result;
}

// An empty text is valid for any row, since it stands for an unused entry. Otherwise the parts are
// checked from left to right and the first result other than ResultValid is returned.
ValidationResult ShortformDiallingTable::checkAddress(std::string_view text, std::int32_t row,
                                                      std::uint16_t report) {
    if (text.empty()) return ResultValid;
    if (row < 0 || row >= kEntries) return ResultInvalid;
    Address parsed;
    if (!parseAddress(text, parsed)) return reported(ResultInvalid, report, SHORTFORM_DIALLING);
    const Entry& codecs = entries_[row];
    CodePlug& plug = *owner();
    // Without a network only the plain ranges count, and conflicts with other fields are accepted.
    if (!networkPresent(plug))
        return addressPartsInRange(codecs, parsed) ? ResultValid : reported(ResultInvalid, report, SHORTFORM_DIALLING);

    const std::int32_t plan = fieldValue(plug, NETWORK_DIALLING_PLAN);
    ValidationResult result = ResultValid;
    if (parsed.prefixInText) result = codecs.prefix->checkValue(parsed.prefix, report);
    if (result != ResultValid) return result;
    // In this plan the ident is always part of the text and there is no unit to check.
    if (plan == kPlainIdentPlan) return codecs.ident->checkValue(parsed.ident, report);
    if (plan == kBlockPlan) {
        // Fleet and group are checked as a pair; a short text gives the
        // group alone, checked by the unit's own range.
        if (parsed.identInText) return codecs.ident->checkPair(parsed.ident, parsed.unit, report);
        return codecs.unit->checkValue(parsed.unit, report);
    }
    if (parsed.identInText) result = codecs.ident->checkValue(parsed.ident, report);
    if (result != ResultValid) return result;
    return codecs.unit->checkValue(parsed.unit, report);
}

// A column without text gives ResultInvalid here instead of a fatal error.
ValidationResult ShortformDiallingTable::checkTextAt(const char* text, std::int32_t row, std::int32_t column,
                                                     std::uint16_t report) {
    if (!text || !owner()) return ResultInvalid;
    if (column == 0) return checkDigits(text, row, report);
    if (column == 2) return checkAddress(text, row, report);
    return ResultInvalid;
}

// Returns 1 or 0 for a stored cell by passing its content to the check used for new input, so
// stored and typed values obey the same rules.
int ShortformDiallingTable::cellValid(std::int32_t row, std::int32_t column, std::uint16_t report) {
    if (!owner() || !owner()->image() || row < 0 || row >= rows()) return 0;
    if (column == 0) {
        const auto strings = store().readStrings();
        const auto& stored = strings[static_cast<std::size_t>(row)];
        // A string without its end code or with codes that are not dialled
        // is damaged whatever its characters say.
        return stored.intact && checkDigits(stored.text, row, report) == ResultValid;
    }
    if (row >= kEntries) return 0;
    if (column == 1) {
        std::int32_t flag = 0;
        entries_[row].flag->getValue(flag);
        return checkValueAt(flag, row, 1, report) == ResultValid;
    }
    // The stored parts are joined to text and split again, so an empty entry counts as valid in
    // either of its forms.
    if (column == 2) return checkAddress(addressText(row), row, report) == ResultValid;
    return 0;
}

int ShortformDiallingTable::isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) {
    return cellValid(row, column, report);
}

// The loop goes on after a bad cell so that each one gets its report. Column 0 has one row more
// than the entries.
int ShortformDiallingTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    const std::int32_t cells = column == 0 ? rows() : kEntries;
    int valid = 1;
    for (std::int32_t row = 0; row < cells; ++row)
        if (!cellValid(row, column, report)) valid = 0;
    return valid;
}

// Visits each column even after a failure, then adds one result for the table as a whole to the
// reports of its cells.
int ShortformDiallingTable::isValid(std::uint16_t report) {
    int valid = 1;
    for (std::int32_t column = 0; column < columns(); ++column)
        if (!isColumnValid(column, report)) valid = 0;
    return reported(valid ? ResultValid : ResultInvalid, report, SHORTFORM_DIALLING) == ResultValid ? 1 : 0;
}

// Although asked for column 2, this clears the flags too, because the erased values belong with
// flag 0. It covers the sixteen entries whatever rowCount says.
void ShortformDiallingTable::setColumnDefaults(std::int32_t column) {
    if (column != 2) fatalError("c_cp_tbl", kDefaultsColumnLine);
    for (const Entry& entry : entries_) {
        entry.flag->setValue(0);
        entry.prefix->setValue(kErasedPrefix);
        entry.ident->setValue(kErasedIdent);
        entry.unit->setValue(kErasedUnit);
    }
}

// The number of rows follows from the model, so a requested count has no effect.
void ShortformDiallingTable::setRowCount(std::int32_t) {}

// Counts usable entries, not dial strings: five with flagA set and flagC clear, otherwise sixteen.
// The cell checks go by rows() and kEntries instead.
std::int32_t ShortformDiallingTable::rowCount() {
    const ModelRecord& model = modelOf(*owner());
    // A model code outside the model table keeps all sixteen entries.
    return model.flagA && !model.flagC ? kEntriesWithModelLimit : kEntries;
}

// An index outside the table is fatal, and an image must be present.
std::uint16_t ShortformDiallingTable::packedLength(std::int32_t index) {
    if (index < 0 || index >= rows()) fatalError("c_cp_tbl", kPackedLengthIndexLine);
    return store().packedLength(index);
}

int ShortformDiallingTable::digitSpaceUsedPercent() { return store().spaceUsedPercent(); }
