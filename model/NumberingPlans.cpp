/*
 * Works out which unit, fleet and group numbers a code plug may hold and converts group numbers to
 * and from their stored byte. The limits are not fixed: the codecs take a NumberingPlan snapshot
 * of the dialling plan, digit flags and block sizes, and derive a range from it. A check first
 * tests the value by itself, then against stored neighbouring fields, so the outcome depends on
 * what the plug holds at that moment. ResultInvalid means the value cannot be used, while
 * ResultConflict means another field stands in its way, and that field is usually put on the
 * dependency list. Changing the plan or a digit flag works the other way round, by testing or
 * resetting the numbers that depend on it.
 */
#include "model/NumberingPlans.h"

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/LinkedFields.h"
#include "model/PersonalityTables.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kFleetLimitsFieldLine = 3348;  // fleet limits asked for a field that is no fleet number
constexpr int kFleetCheckFieldLine = 3291;  // a fleet check for a field that is no fleet number
constexpr int kGroupLimitsFieldLine = 3683;  // group limits asked for a field that is no group number
constexpr int kGroupCheckFieldLine = 3637;  // a group check for a field that is no group number

}  // namespace

namespace {
// A report of 0 makes a check silent, which is how the checks here probe a value without showing
// anything. The answer of reportValidation is dropped, so the caller gets back the result it
// passed in; code that needs the answer must call reportValidation itself.
ValidationResult reported(ValidationResult result, std::uint16_t report, FieldId id) {
    if (report) reportValidation(result, id);
    return result;
}

// These two are the outer bounds: the fleet codecs answer ResultInvalid beyond them whatever the
// plan, and treat a value inside them that breaks the plan as a conflict.
constexpr std::int32_t kLowestIdent = 1;
constexpr std::int32_t kHighestIdent = 8100;
constexpr std::int32_t kLowestFleet = 2001;
constexpr std::int32_t kHighestFleet = 6050;
constexpr std::int32_t kLowestBlockFleet = 20;
constexpr std::int32_t kHighestBlockFleet = 79;
// Set in the byte of an own group number when three-digit dialling is on, which leaves seven bits
// for the number. GroupNumberCodec stores its offset without this mark, so the two byte formats
// must not be mixed.
constexpr std::uint8_t kThreeDigitMark = 0x80;
// Stored and read back as 255 under either setting of the group digit flag, with no offset
// applied.
constexpr std::int32_t kUnusedGroup = 255;
}  // namespace

// The values are copied once, so a later write to the plug does not reach an existing object;
// build a new one after a field changes. The leading :: is needed because the member
// networkPresent hides the function of the same name here.
NumberingPlan::NumberingPlan(CodePlug& plug)
    : networkPresent(::networkPresent(plug)),
      plan(fieldValue(plug, NETWORK_DIALLING_PLAN)),
      indiv(fieldValue(plug, TWO_THREE_DIGIT_INDIV_DIAL)),
      group(fieldValue(plug, TWO_THREE_DIGIT_GROUP_DIAL)),
      l(fieldValue(plug, BLOCK_L_SIZE)),
      m(fieldValue(plug, BLOCK_M_SIZE)),
      s(fieldValue(plug, BLOCK_S_SIZE)) {}

// The tests run in order and a later one overrides an earlier one, so they must not be rearranged.
// With l, m and s all 10 the result is 38 in steps of 2; with l 0 and the others 10 it is 39 in
// steps of 1; with m 0 and s 10 it is 49; an s other than 10 gives 79 whatever the rest.
std::int32_t NumberingPlan::blockFleetMaximum(std::int32_t& step) const {
    std::int32_t maximum = kHighestBlockFleet;
    step = 1;
    if (l == 10) {
        maximum = 38;
        step = 2;
    }
    if (m != l) maximum = 39, step = 1;
    if (s != m) maximum = 49, step = 1;
    if (s != 10) maximum = 79, step = 1;
    return maximum;
}

// Follows the same last-match-wins scheme but ignores l and has no step, since group fleets are
// not bound to even numbers. With m and s both 10 the result is 39, with m 5 and s 10 it is 49,
// and with s 5 it is 79.
std::int32_t NumberingPlan::groupFleetMaximum() const {
    std::int32_t maximum = kHighestBlockFleet;
    if (m != 0) maximum = 39;
    if (s != m) maximum = 49;
    if (s != 10) maximum = 79;
    return maximum;
}

// Finds fleets that lie between the blocks. With s 5 and m 5 the gaps are 35..49 and 30..34, while
// s 10 gives 50..79. A size of 0 yields the empty range 20..19, so it excludes nothing.
bool NumberingPlan::inBlockGap(std::int32_t fleet) const {
    return (fleet >= 3 * s + 20 && fleet <= 6 * s + 19) || (fleet >= 2 * m + 20 && fleet <= 3 * m + 19);
}

// NETWORK_DIALLING_PLAN

ValidationResult DiallingPlanCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // The range test is run silently because the outcome is reported once, at the end. Without a
    // personality part there are no dependent numbers to test, so the range result is final.
    ValidationResult result = RangedCodec::checkValue(value, 0);
    CodePlug& plug = *owner();
    if (result != ResultValid || !personalityPresent(plug)) return reported(result, report, fieldId());
    // A failed test clears this flag instead of returning, so one pass can name all the fields
    // that the new plan would upset.
    bool holds = true;
    {
        // The dependent fields are tested as stored and take no candidate plan as an argument, so
        // the plan has to be on trial while they are asked. The enclosing braces end the trial
        // before the final report is made.
        TrialValue trial(*this, value);
        LinkedField ownUnit(plug, OWN_UNIT_NUMBER);
        // The own unit is named through reportedId because the number fields go by other ids under
        // the plain ident plan.
        if (!ownUnit.isValid(0)) {
            addError(ownUnit.reportedId(), report, -1, -1, &DependencyList);
            holds = false;
        }
        if (!LinkedField(plug, HIGHEST_UNIT_NUMB_IN_FLEET).isValid(0)) {
            holds = false;
            if (value != kBlockPlan)
                for (FieldId id : {LOWEST_CALLABLE_UNIT_NUMB, HIGHEST_CALLABLE_UNIT_NUMB, HIGHEST_UNIT_NUMB_IN_FLEET})
                    noteField(plug, id, report);
        }
        if (!LinkedField(plug, HIGHEST_GROUP_NUMBER).isValid(0)) {
            holds = false;
            if (value != kBlockPlan) noteField(plug, HIGHEST_GROUP_NUMBER, report);
        }
        CollectingPause pause;
        if (!personalityTables(plug).ownGroupNumbers.isColumnValid(2, 0)) {
            addError(OWN_GROUP_GROUP, report, -1, -1, &DependencyList);
            holds = false;
        }
    }
    return reported(holds ? ResultValid : ResultConflict, report, fieldId());
}

// TWO_THREE_DIGIT_INDIV_DIAL and TWO_THREE_DIGIT_GROUP_DIAL

ValidationResult DigitDialFlagCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // A real change of the flag never comes back as ResultValid. With report 0 the caller gets
    // ResultResetDependents and nothing is altered; with report set, this check also resets the
    // dependent numbers, so it must not be used as a harmless query in that mode.
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result != ResultValid) return reported(result, report, fieldId());
    std::int32_t stored = 0;
    getValue(stored);
    // Keeping the stored flag needs no reset. Without this exit, confirming the present setting
    // would wipe the dependent numbers.
    if (value == stored) return reported(ResultValid, report, fieldId());

    CodePlug& plug = *owner();
    const bool individual = fieldId() == TWO_THREE_DIGIT_INDIV_DIAL;
    if (report) {
        if (individual) {
            for (FieldId id : {OWN_UNIT_NUMBER, HIGHEST_UNIT_NUMB_IN_FLEET, LOWEST_CALLABLE_UNIT_NUMB,
                               HIGHEST_CALLABLE_UNIT_NUMB})
                noteField(plug, id, report);
        } else {
            for (FieldId id : {HIGHEST_GROUP_NUMBER, OWN_GROUP_GROUP, LOWEST_CALLABLE_GRP_NOT_27,
                               HIGHEST_CALLABLE_GRP_NOT_27, SHORTFORM_DIALLING})
                addError(id, report, -1, -1, &DependencyList);
        }
        addError(FIVE_DIGIT_LOOKUP, report, -1, -1, &DependencyList);
        // The affected fields are listed before this call so that they go with the question. A
        // false answer turns the change down, and ResultInvalid is returned with the dependents
        // untouched.
        if (!reportValidation(ResultResetDependents, fieldId())) return ResultInvalid;
        // The defaults are written with the new flag on trial because the limits and the stored
        // form of these numbers follow it: a unit range that starts at 20 with the flag at 0
        // starts at 200 otherwise, and a group number is encoded through the flag.
        TrialValue trial(*this, value);
        resetDependents();
    }
    return ResultResetDependents;
}

// Expects the new flag value to be in force already, as checkValue arranges. The individual flag
// resets unit numbers, the other flag resets group numbers, and the first column of the five digit
// lookup is reset for both because its entries depend on either.
void DigitDialFlagCodec::resetDependents() {
    CodePlug& plug = *owner();
    PersonalityTables& tables = personalityTables(plug);
    if (fieldId() == TWO_THREE_DIGIT_INDIV_DIAL) {
        for (FieldId id : {OWN_UNIT_NUMBER, LOWEST_CALLABLE_UNIT_NUMB, HIGHEST_CALLABLE_UNIT_NUMB,
                           HIGHEST_UNIT_NUMB_IN_FLEET})
            LinkedField(plug, id).setDefault();
    } else {
        LinkedField(plug, HIGHEST_GROUP_NUMBER).setDefault();
        tables.ownGroupNumbers.setColumnDefaults(2);
        tables.shortformDialling.setColumnDefaults(2);
    }
    tables.fiveDigitLookup.setColumnDefaults(0);
}

// FleetNumberCodec

FleetNumberCodec::FleetNumberCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t mask)
    : WordBitsCodec(owner, offset, id, 1, 65535, 1, mask) {}

// Gives the range set by the plan alone, before neighbouring fields narrow it. The order of the
// branches matters: the lowest callable group number takes the full ident range under every plan,
// and the own fleet number is settled before the digit flag is looked at, since that flag shapes
// unit numbers only.
void FleetNumberCodec::baseLimits(const NumberingPlan& numbering, std::int32_t& min, std::int32_t& max,
                                  std::int32_t& step) {
    step = 1;
    if (!numbering.networkPresent || numbering.plan == kPlainIdentPlan || id_ == LOWEST_CALLABLE_GROUP_NUMB) {
        min = kLowestIdent;
        max = kHighestIdent;
    } else if (id_ == OWN_FLEET_INDIVIDUAL_NUMBER && numbering.plan != kBlockPlan) {
        min = kLowestFleet;
        max = kHighestFleet;
    } else if (numbering.plan == kBlockPlan) {
        if (id_ == OWN_FLEET_INDIVIDUAL_NUMBER) {
            min = kLowestBlockFleet;
            max = numbering.blockFleetMaximum(step);
        } else if (id_ == OWN_UNIT_NUMBER) {
            // The smaller the fleet number, the more units it may have, and the last matching test
            // wins. With l 2, m 5 and s 10, fleet 22 passes all three tests and gets 899, fleet 24
            // stops at 553 and fleet 40 at 435; a fleet that passes none keeps 317.
            const std::int32_t fleet = fieldValue(*owner(), OWN_FLEET_INDIVIDUAL_NUMBER);
            min = 200;
            max = 317;
            if (fleet <= 3 * numbering.s + 19) max = 435;
            if (fleet <= 2 * numbering.m + 19) max = 553;
            if (fleet <= 2 * numbering.l + 18) max = 899;
        } else {
            min = 200;
            max = 899;
        }
    } else {
        // Plan 0 ends the units at 79 (799); plans 1 and 2 at 89 (899).
        const bool planZero = numbering.plan == 0;
        if (numbering.indiv == 0) {
            min = 20;
            max = planZero ? 79 : 89;
        } else {
            min = 200;
            max = planZero ? 799 : 899;
        }
    }
}

// Sorts a value into three outcomes: outside 1..8100 is invalid, inside the plan's range is valid,
// and anything else is a conflict with a setting that could be changed.
ValidationResult FleetNumberCodec::baseCheck(const NumberingPlan& numbering, std::int32_t value,
                                             std::uint16_t report) {
    ValidationResult result;
    std::int32_t min = 0, max = 0, step = 1;
    baseLimits(numbering, min, max, step);
    if (value < kLowestIdent || value > kHighestIdent) {
        result = ResultInvalid;
    } else if (value >= min && value <= max) {
        result = ResultValid;
    } else {
        result = ResultConflict;
        // Chooses which setting to name. With two-digit units, 450 can only fit after the digit
        // flag changes, so the flag is named; 85 under plan 0 breaks the limit of 79 but would fit
        // plan 1 or 2, so the plan is named.
        const bool flagBound = numbering.indiv == 0 ? value > 89 : value < 200;
        addError(flagBound ? TWO_THREE_DIGIT_INDIV_DIAL : NETWORK_DIALLING_PLAN, report, -1, -1,
                 &DependencyList);
    }
    // Only a failure is shown here; a pass is reported once, by the final check.
    return result == ResultValid ? result : reported(result, report, fieldId());
}

// Narrows the base range by the stored neighbours, which form a chain: lowest callable unit,
// highest callable unit, highest unit in fleet and, under the plain ident plan, lowest callable
// group and own fleet group number. Moving one field therefore shifts the limits offered for the
// next.
std::int32_t FleetNumberCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                         std::uint16_t) {
    CodePlug& plug = *owner();
    const NumberingPlan numbering(plug);
    baseLimits(numbering, min, max, step);
    const bool plainIdent = numbering.plan == kPlainIdentPlan && numbering.networkPresent;
    switch (id_) {
    case HIGHEST_CALLABLE_UNIT_NUMB:
        min = fieldValue(plug, LOWEST_CALLABLE_UNIT_NUMB);
        max = fieldValue(plug, HIGHEST_UNIT_NUMB_IN_FLEET);
        break;
    case HIGHEST_UNIT_NUMB_IN_FLEET:
        if (numbering.plan == kBlockPlan) break;
        min = fieldValue(plug, HIGHEST_CALLABLE_UNIT_NUMB);
        if (plainIdent) max = fieldValue(plug, LOWEST_CALLABLE_GROUP_NUMB) - 1;
        break;
    case LOWEST_CALLABLE_GROUP_NUMB:
        // Units and groups share one range of idents under this plan and may not overlap, hence
        // the 1 added here and subtracted for the highest unit: if that is 500, groups start at
        // 501.
        if (plainIdent) min = fieldValue(plug, HIGHEST_UNIT_NUMB_IN_FLEET) + 1;
        max = fieldValue(plug, OWN_FLEET_GROUP_NUMBER);
        break;
    case LOWEST_CALLABLE_UNIT_NUMB: max = fieldValue(plug, HIGHEST_CALLABLE_UNIT_NUMB); break;
    case OWN_FLEET_INDIVIDUAL_NUMBER:
    case OWN_UNIT_NUMBER: break;
    default: fatalError("c_cp_dep", kFleetLimitsFieldLine);
    }
    return step;
}

// Applies the same chain as getLimits, but as separate tests, so that a failure can name the
// neighbour responsible. A change to one of the two functions usually needs its counterpart in the
// other.
ValidationResult FleetNumberCodec::checkValue(std::int32_t value, std::uint16_t report) {
    CodePlug& plug = *owner();
    const NumberingPlan numbering(plug);
    const ValidationResult base = baseCheck(numbering, value, report);
    if (base != ResultValid) return base;
    const bool plainIdent = numbering.plan == kPlainIdentPlan && numbering.networkPresent;
    ValidationResult result = ResultValid;
    // Takes part in the result by reference: it notes the neighbour and downgrades the outcome, so
    // a case can call it more than once and have both neighbours noted.
    auto conflict = [&](FieldId other) {
        noteField(plug, other, report);
        result = ResultConflict;
    };
    switch (id_) {
    case HIGHEST_CALLABLE_UNIT_NUMB:
        if (value < fieldValue(plug, LOWEST_CALLABLE_UNIT_NUMB))
            conflict(LOWEST_CALLABLE_UNIT_NUMB);
        else if (numbering.plan != kBlockPlan && value > fieldValue(plug, HIGHEST_UNIT_NUMB_IN_FLEET))
            conflict(HIGHEST_UNIT_NUMB_IN_FLEET);
        break;
    case HIGHEST_UNIT_NUMB_IN_FLEET:
        if (numbering.plan == kBlockPlan) break;
        if (value < fieldValue(plug, HIGHEST_CALLABLE_UNIT_NUMB))
            conflict(HIGHEST_CALLABLE_UNIT_NUMB);
        else if (plainIdent && value >= fieldValue(plug, LOWEST_CALLABLE_GROUP_NUMB))
            conflict(LOWEST_CALLABLE_GROUP_NUMB);
        break;
    case LOWEST_CALLABLE_GROUP_NUMB:
        if (!plainIdent) break;
        // Equality fails too, because the highest unit and the lowest group would then be the same
        // ident. The two tests are independent, so a value can be in conflict with both ends at
        // once.
        if (value <= fieldValue(plug, HIGHEST_UNIT_NUMB_IN_FLEET)) conflict(HIGHEST_UNIT_NUMB_IN_FLEET);
        if (value > fieldValue(plug, OWN_FLEET_GROUP_NUMBER)) conflict(OWN_FLEET_GROUP_NUMBER);
        break;
    case LOWEST_CALLABLE_UNIT_NUMB:
        if (value > fieldValue(plug, HIGHEST_CALLABLE_UNIT_NUMB)) conflict(HIGHEST_CALLABLE_UNIT_NUMB);
        break;
    case OWN_FLEET_INDIVIDUAL_NUMBER:
        // The fleet block rule: fleets the block sizes leave unused, and odd
        // fleets within the large blocks.
        if (numbering.plan == kBlockPlan &&
            (numbering.inBlockGap(value) || (value < 2 * numbering.l + 20 && value % 2 == 1))) {
            // With l 10 the odd rule covers fleets below 40, so 25 is refused and 26 passes, which
            // matches the step of 2 in blockFleetMaximum. The large block size is the field named
            // for either cause.
            addError(BLOCK_L_SIZE, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
        break;
    case OWN_UNIT_NUMBER: break;  // the unit maximum of plan 4 is already a base limit
    default: fatalError("c_cp_dep", kFleetCheckFieldLine);
    }
    return reported(result, report, fieldId());
}

// Under the plain ident plan the same stored number is shown as a different field. The switches in
// this class test id_ rather than this result, otherwise their cases would stop matching once that
// plan is chosen. Without an owner there is no plan to read, so id_ is returned.
FieldId FleetNumberCodec::fieldId() const {
    if (!owner_ || fieldValue(*owner_, NETWORK_DIALLING_PLAN) != kPlainIdentPlan) return id_;
    switch (id_) {
    case HIGHEST_CALLABLE_UNIT_NUMB: return HIGHEST_CALLABLE_INDIV_NUMB;
    case HIGHEST_UNIT_NUMB_IN_FLEET: return HIGHEST_UNIT_NUMB_FLEET_27;
    case LOWEST_CALLABLE_UNIT_NUMB: return LOWEST_CALLABLE_INDIV_NUMB;
    case OWN_FLEET_INDIVIDUAL_NUMBER: return MPT1327_OWN_IDENT;
    default: return id_;
    }
}

// GroupNumberCodec

GroupNumberCodec::GroupNumberCodec(CodePlug* owner, std::uint16_t offset, FieldId id)
    : ByteBitsCodec(owner, offset, id, 1, 255, 1, 0xFF) {}

// The subtraction is done in 64 bits so that a very low value cannot overflow before the range
// test. The flag is passed in, which lets the caller test against the setting it has already read.
bool GroupNumberCodec::fitsByte(std::int32_t value, std::int32_t group) {
    const std::int64_t stored = group == 1 ? std::int64_t{value} - kThreeDigitGroupBase : value;
    return stored >= 0 && stored <= 0xFF;
}

// The number depends on the flag as well as the byte, so changing the flag alters what an
// untouched byte means. If the bits cannot be read, the caller's variable keeps its old content.
void GroupNumberCodec::getValue(std::int32_t& value) {
    std::uint32_t stored = 0;
    if (!readBits(stored)) return;
    const bool threeDigit = fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL) == 1;
    value = static_cast<std::int32_t>(stored) + (threeDigit ? kThreeDigitGroupBase : 0);
}

void GroupNumberCodec::setValue(std::int32_t value) {
    const std::int32_t group = fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL);
    // A number that does not fit is dropped and the byte stays as it was; writing it anyway would
    // store a different, truncated number.
    if (!fitsByte(value, group)) return;
    writeBits(static_cast<std::uint32_t>(group == 1 ? value - kThreeDigitGroupBase : value));
}

// Writes the raw byte 0, bypassing the offset, so with the three-digit flag on the field then
// reads as kThreeDigitGroupBase.
void GroupNumberCodec::clear() { writeBits(0); }

void GroupNumberCodec::baseLimits(const NumberingPlan& numbering, std::int32_t& min, std::int32_t& max,
                                  std::int32_t& step) {
    step = 1;
    if (!numbering.networkPresent) {
        min = 0;
        max = 65535;
    } else if (numbering.plan == kPlainIdentPlan) {
        min = kLowestIdent;
        max = kHighestIdent;
    } else if (numbering.plan == kBlockPlan) {
        min = 900;
        max = 999;
    } else if (numbering.group == 1) {
        min = 900;
        max = numbering.plan == 0 ? 999 : 998;
    } else {
        min = 90;
        max = 99;
    }
}

// The tests go from hard to soft. With the flag at 0, 950 is invalid because it exceeds a byte;
// 120 fits but is neither a two-digit nor a three-digit group, so it is invalid once a network
// part is present. Under plan 1 with the flag at 1, a 999 that the byte can hold is only a
// conflict, as the limit there is 998.
ValidationResult GroupNumberCodec::baseCheck(const NumberingPlan& numbering, std::int32_t value,
                                             std::uint16_t report) {
    ValidationResult result;
    std::int32_t min = 0, max = 0, step = 1;
    baseLimits(numbering, min, max, step);
    if (!fitsByte(value, numbering.group)) {
        result = ResultInvalid;
    } else if (!numbering.networkPresent) {
        result = ResultValid;
    } else if (!((value >= 90 && value <= 99) || (value >= 900 && value <= 999))) {
        result = ResultInvalid;
    } else if (value >= min && value <= max) {
        result = ResultValid;
    } else {
        // A number the byte holds under the flag only breaks the plan's limits.
        result = ResultConflict;
        if (numbering.plan != kPlainIdentPlan) addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
    }
    // Without a network part the base result is the final one.
    if (result == ResultValid && numbering.networkPresent) return result;
    return reported(result, report, fieldId());
}

// The chain here is lowest callable, highest callable, highest group number, each bounded by the
// stored value of its neighbour.
std::int32_t GroupNumberCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                         std::uint16_t) {
    CodePlug& plug = *owner();
    const NumberingPlan numbering(plug);
    baseLimits(numbering, min, max, step);
    switch (id_) {
    case LOWEST_CALLABLE_GRP_NOT_27: max = fieldValue(plug, HIGHEST_CALLABLE_GRP_NOT_27); break;
    case HIGHEST_CALLABLE_GRP_NOT_27:
        min = fieldValue(plug, LOWEST_CALLABLE_GRP_NOT_27);
        // Under the block plan the highest group number does not cap the callable groups, so the
        // fixed top of 999 is used; checkValue leaves out the same comparison.
        max = numbering.plan == kBlockPlan ? 999 : fieldValue(plug, HIGHEST_GROUP_NUMBER);
        break;
    case HIGHEST_GROUP_NUMBER:
        if (numbering.plan == kPlainIdentPlan || numbering.plan == kBlockPlan) break;
        min = fieldValue(plug, HIGHEST_CALLABLE_GRP_NOT_27);
        break;
    default: fatalError("c_cp_dep", kGroupLimitsFieldLine);
    }
    return step;
}

ValidationResult GroupNumberCodec::checkValue(std::int32_t value, std::uint16_t report) {
    CodePlug& plug = *owner();
    const NumberingPlan numbering(plug);
    const ValidationResult base = baseCheck(numbering, value, report);
    // Without a network part the neighbour rules do not apply, and baseCheck has already reported
    // the outcome, so going on would report it twice.
    if (base != ResultValid || !numbering.networkPresent) return base;
    ValidationResult result = ResultValid;
    auto conflict = [&](FieldId other) {
        addError(other, report, -1, -1, &DependencyList);
        result = ResultConflict;
    };
    switch (id_) {
    case HIGHEST_CALLABLE_GRP_NOT_27:
        if (value < fieldValue(plug, LOWEST_CALLABLE_GRP_NOT_27))
            conflict(LOWEST_CALLABLE_GRP_NOT_27);
        else if (numbering.plan != kBlockPlan && value > fieldValue(plug, HIGHEST_GROUP_NUMBER))
            conflict(HIGHEST_GROUP_NUMBER);
        break;
    case HIGHEST_GROUP_NUMBER:
        if (numbering.plan == kPlainIdentPlan || numbering.plan == kBlockPlan) break;
        if (value < fieldValue(plug, HIGHEST_CALLABLE_GRP_NOT_27)) conflict(HIGHEST_CALLABLE_GRP_NOT_27);
        break;
    case LOWEST_CALLABLE_GRP_NOT_27:
        if (value > fieldValue(plug, HIGHEST_CALLABLE_GRP_NOT_27)) conflict(HIGHEST_CALLABLE_GRP_NOT_27);
        break;
    default: fatalError("c_cp_dep", kGroupCheckFieldLine);
    }
    return reported(result, report, fieldId());
}

// OWN_FLEET_GROUP_NUMBER

OwnFleetGroupNumberCodec::OwnFleetGroupNumberCodec(CodePlug* owner, std::uint16_t offset, std::uint16_t mask)
    : TwoRangeWordCodec(owner, offset, OWN_FLEET_GROUP_NUMBER, kLowestFleet, kHighestFleet, kLowestIdent,
                        kHighestIdent, 1, mask) {}

// Under the plain ident plan this field is the upper end of the callable groups, so its minimum is
// the stored lowest group instead of a fleet bound.
std::int32_t OwnFleetGroupNumberCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                                 std::uint16_t) {
    CodePlug& plug = *owner();
    const NumberingPlan numbering(plug);
    step = 1;
    if (!numbering.networkPresent) {
        min = kLowestIdent;
        max = kHighestIdent;
    } else if (numbering.plan == kPlainIdentPlan) {
        min = fieldValue(plug, LOWEST_CALLABLE_GROUP_NUMB);
        max = kHighestIdent;
    } else if (numbering.plan == kBlockPlan) {
        min = kLowestBlockFleet;
        max = numbering.groupFleetMaximum();
    } else {
        min = kLowestFleet;
        max = kHighestFleet;
    }
    return step;
}

ValidationResult OwnFleetGroupNumberCodec::checkValue(std::int32_t value, std::uint16_t report) {
    CodePlug& plug = *owner();
    ValidationResult result = ResultValid;
    if (value < kLowestIdent || value > kHighestIdent) return reported(ResultInvalid, report, fieldId());
    const NumberingPlan numbering(plug);
    if (!numbering.networkPresent) return reported(ResultValid, report, fieldId());
    if (numbering.plan == kPlainIdentPlan) {
        if (value < fieldValue(plug, LOWEST_CALLABLE_GROUP_NUMB)) {
            addError(LOWEST_CALLABLE_GROUP_NUMB, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    } else {
        // The fixed top of 79 suffices because the gaps remove the rest. With m and s both 10,
        // 40..49 and 50..79 are gaps, which leaves 20..39, the same top that groupFleetMaximum
        // offers in getLimits.
        const bool outside = numbering.plan == kBlockPlan
                                 ? value < kLowestBlockFleet || value > kHighestBlockFleet || numbering.inBlockGap(value)
                                 : value < kLowestFleet || value > kHighestFleet;
        if (outside) {
            addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    }
    return reported(result, report, fieldId());
}

FieldId OwnFleetGroupNumberCodec::fieldId() const {
    if (owner_ && fieldValue(*owner_, NETWORK_DIALLING_PLAN) == kPlainIdentPlan) return HIGHEST_CALLABLE_GROUP_NUMB;
    return id_;
}

// The columns of OWN_GROUP_NUMBERS

OwnGroupFleetCodec::OwnGroupFleetCodec(CodePlug* owner, std::uint16_t offset)
    : TwoRangeWordCodec(owner, offset, OWN_GROUP_FLEET, kLowestFleet, kHighestFleet, kLowestIdent, kHighestIdent,
                        1, 0xFFFF) {}

// Hands the dialling plan to addError on each call, not just on a failure, since these limits come
// from the plan alone. It does not look at whether a network part is present.
std::int32_t OwnGroupFleetCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                           std::uint16_t report) {
    const NumberingPlan numbering(*owner());
    addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
    step = 1;
    if (numbering.plan == kPlainIdentPlan) {
        min = kLowestIdent;
        max = kHighestIdent;
    } else if (numbering.plan == kBlockPlan) {
        min = kLowestBlockFleet;
        max = numbering.groupFleetMaximum();
    } else {
        min = kLowestFleet;
        max = kHighestFleet;
    }
    return step;
}

FieldId OwnGroupFleetCodec::fieldId() const {
    if (owner_ && fieldValue(*owner_, NETWORK_DIALLING_PLAN) == kPlainIdentPlan) return OWN_GROUP_GROUP27;
    return id_;
}

OwnGroupGroupCodec::OwnGroupGroupCodec(CodePlug* owner, std::uint16_t offset)
    : ThreeRangeByteCodec(owner, offset, OWN_GROUP_GROUP, 90, 99, 900, 998, 900, 999, 1, 0xFF) {}

// Three-digit numbers have only seven bits, so they reach from the base to the base plus 127,
// while the unused value is accepted first and regardless of the flag.
bool OwnGroupGroupCodec::fitsByte(std::int32_t value, std::int32_t group) {
    if (value == kUnusedGroup) return true;
    if (group == 1) return value >= kThreeDigitGroupBase && value <= kThreeDigitGroupBase + 0x7F;
    return value >= 0 && value <= 0xFF;
}

void OwnGroupGroupCodec::getValue(std::int32_t& value) {
    std::uint32_t stored = 0;
    if (!readBits(stored)) return;
    // Must be tested before the mask is applied: 0xFF with its top bit removed would read as the
    // base plus 127 instead of as unused.
    if (stored == kUnusedGroup)
        value = kUnusedGroup;
    else if (fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL) == 1)
        value = static_cast<std::int32_t>(stored & 0x7F) + kThreeDigitGroupBase;
    else
        value = static_cast<std::int32_t>(stored);
}

void OwnGroupGroupCodec::setValue(std::int32_t value) {
    // Stands for an emptied cell and has to be caught before fitsByte, which refuses negative
    // numbers and would leave the old byte in place.
    if (value == -1) {
        writeBits(0);
        return;
    }
    const std::int32_t group = fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL);
    if (!fitsByte(value, group)) return;
    // With the flag on, the base plus 5 is stored as 5 with the mark added, 0x85, and getValue
    // strips the mark again. The unused value skips this step so that it stays 255.
    if (group == 1 && value != kUnusedGroup)
        writeBits(static_cast<std::uint32_t>(value - kThreeDigitGroupBase) | kThreeDigitMark);
    else
        writeBits(static_cast<std::uint32_t>(value));
}

void OwnGroupGroupCodec::clear() { writeBits(0); }

std::int32_t OwnGroupGroupCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                           std::uint16_t) {
    const NumberingPlan numbering(*owner());
    step = step_;
    // The plan counts only while a network part is present; otherwise the digit flag alone decides
    // between 90..99 and 900..999.
    if (numbering.networkPresent && (numbering.plan == kPlainIdentPlan || numbering.plan == kBlockPlan)) {
        min = 900;
        max = 999;
    } else if (numbering.group == 1) {
        min = 900;
        max = (numbering.networkPresent && numbering.plan != 0) ? 998 : 999;
    } else {
        min = 90;
        max = 99;
    }
    return step;
}

ValidationResult OwnGroupGroupCodec::checkValue(std::int32_t value, std::uint16_t report) {
    const std::int32_t group = fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL);
    // The byte test comes first so that a number which cannot be stored under the current flag is
    // invalid, not a conflict with the plan. The inner check runs silently because the result is
    // reported below.
    ValidationResult result =
        fitsByte(value, group) ? ThreeRangeByteCodec::checkValue(value, 0) : ResultInvalid;
    // A group the byte holds under the flag that still breaks the limits is
    // out of the plan's limits.
    if (result == ResultConflict) addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
    return reported(result, report, fieldId());
}
