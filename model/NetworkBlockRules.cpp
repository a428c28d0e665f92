/*
 * Checks, limits and converts single fields whose allowed values hang on other fields, tables or
 * the radio model. Most checks run the inherited range check quietly, then test the dependencies,
 * note what stands in the way in DependencyList and report the final result once through reported.
 * Limits are read afresh from the other fields on each call, so a value on trial in the image
 * affects them at once. Rules that read other fields dereference owner(), so their codecs must
 * belong to a code plug.
 */
#include "model/NetworkBlockRules.h"

#include <algorithm>
#include <cmath>

#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"
#include "model/ModelTable.h"
#include "model/NetworkTables.h"
#include "model/PersonalityTables.h"
#include "model/ShortFormDigitStore.h"

namespace {
ValidationResult reported(ValidationResult result, std::uint16_t report, FieldId id) {
    if (report) reportValidation(result, id);
    return result;
}

// Asks a field without report; notes it when it fails.
bool fieldHolds(CodePlug& plug, FieldId id, std::uint16_t report) {
    LinkedField field(plug, id);
    if (field.isValid(0)) return true;
    addError(field.reportedId(), report, -1, -1, &DependencyList);
    return false;
}
}  // namespace

ValidationResult NetworkTypeCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // Asked with report 0 because this method reports the final result itself, after the dependent
    // fields have had their say.
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result != ResultValid) return reported(result, report, fieldId());
    CodePlug& plug = *owner();
    bool holds = true;
    {
        // The dependent fields read the network type from the image, so the proposed value must be
        // in place while they are asked. The enclosing block ends the trial before the result is
        // reported.
        TrialValue trial(*this, value);
        // fieldHolds stands on the left of && so that it runs for each field even after one has
        // failed; the other way round, the first failure would hide the rest from the list.
        for (FieldId id : {HOME_ZONE, NETWORK_OPERATOR_ID_H, LENGTH_OF_AREA, LENGTH_OF_ZONE})
            holds = fieldHolds(plug, id, report) && holds;
        {
            CollectingPause pause;
            if (!networkTables(plug).accessAuthorisation.isColumnValid(0, 0)) {
                addError(ACCESS_AUTH_IDENT, report, -1, -1, &DependencyList);
                holds = false;
            }
        }
        // The unit, fleet and group numbers count only when the personality part holds data;
        // without it the network fields alone decide.
        if (personalityPresent(plug))
            for (FieldId id : {OWN_UNIT_NUMBER, HIGHEST_UNIT_NUMB_IN_FLEET, LOWEST_CALLABLE_UNIT_NUMB,
                               HIGHEST_CALLABLE_UNIT_NUMB, OWN_FLEET_GROUP_NUMBER, HIGHEST_GROUP_NUMBER})
                holds = fieldHolds(plug, id, report) && holds;
    }
    return reported(holds ? ResultValid : ResultConflict, report, fieldId());
}

std::int32_t ChannelBoundCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                          std::uint16_t) {
    min = min_;
    max = max_;
    step = step_;
    // Only the side facing the other bound moves. With a lowest channel of 100 stored, the highest
    // channel gets 100 as its minimum and keeps its fixed maximum.
    if (fieldId() == LOWEST_CHANNEL_NUMBER)
        max = fieldValue(*owner(), HIGHEST_CHANNEL_NUMBER);
    else
        min = fieldValue(*owner(), LOWEST_CHANNEL_NUMBER);
    return step;
}

ValidationResult ChannelBoundCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // Outside the fixed range a value is invalid whatever the other bound holds. Inside it,
    // crossing the other bound is a conflict, which changing that other field can resolve: with
    // 100 as the lowest channel, a highest channel of 50 notes LOWEST_CHANNEL_NUMBER.
    if (value < min_ || value > max_) return reported(ResultInvalid, report, fieldId());
    std::int32_t low = min_, high = max_, step = step_;
    getLimits(low, high, step, report);
    ValidationResult result = ResultValid;
    if (value < low) {
        addError(LOWEST_CHANNEL_NUMBER, report, -1, -1, &DependencyList);
        result = ResultConflict;
    } else if (value > high) {
        addError(HIGHEST_CHANNEL_NUMBER, report, -1, -1, &DependencyList);
        result = ResultConflict;
    } else {
        // The control channel list is tried only with a value that respects both bounds, and needs
        // it in place because the channels are compared with the stored bounds.
        TrialValue trial(*this, value);
        CollectingPause pause;
        if (!networkTables(*owner()).controlChannelList.isColumnValid(0, 0)) {
            addError(CONTROL_CHANNEL_CONTROL, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    }
    return reported(result, report, fieldId());
}

ValidationResult HuntOptionCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // Fetched before the switch, so a code plug without network tables is a fatal error even for
    // value 0, which needs no table.
    NetworkTables& tables = networkTables(*owner());
    ValidationResult result = ResultInvalid;
    switch (value) {
    case 0: result = ResultValid; break;
    case 1:
        result = tables.controlChannelList.hasHomeChannel() ? ResultValid : ResultConflict;
        if (result != ResultValid) addError(CONTROL_CHANNEL_HOME, report, -1, -1, &DependencyList);
        break;
    case 2:
        result = tables.preferentialNdd.rowCount() >= 1 ? ResultValid : ResultConflict;
        if (result != ResultValid) addError(PREFERENTIAL_NDD, report, -1, -1, &DependencyList);
        break;
    default: break;
    }
    return reported(result, report, fieldId());
}

void InvertedBitCodec::getValue(std::int32_t& value) {
    std::int32_t stored = 0;
    ByteBitsCodec::getValue(stored);
    // Flips bit 0 only, so a stored 0 shows as 1 and a stored 1 as 0. setValue applies the same
    // flip, which makes the two undo each other.
    value = stored ^ 1;
}

void InvertedBitCodec::setValue(std::int32_t value) { ByteBitsCodec::setValue(value ^ 1); }

ValidationResult ConventionalModeInhibitCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = RangedCodec::checkValue(value, 0);
    CodePlug& plug = *owner();
    if (result == ResultValid && personalityPresent(plug)) {
        ConventionalPersonalitiesTable& table = personalityTables(plug).conventionalPersonalities;
        const std::int32_t count = table.rowCount();
        bool holds = true;
        // The count is tested along with row 0, since a matching first row would not rule out a
        // second personality. Values other than kConventionalModeFixed and 0 put no condition on
        // the table.
        if (value == kConventionalModeFixed) {
            std::int32_t receive = 0, transmit = 0;
            table.getValueAt(receive, 0, 0);
            table.getValueAt(transmit, 0, 1);
            holds = count == 1 && receive == kConventionalFixedFrequency && transmit == kConventionalFixedFrequency;
        } else if (value == 0) {
            holds = count == 0;
        }
        if (!holds) {
            addError(CONVENTIONAL_PERSONALITIES, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    }
    return reported(result, report, fieldId());
}

std::int32_t BlockSizeCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                       std::uint16_t) {
    min = min_;
    max = max_;
    step = step_;
    CodePlug& plug = *owner();
    // Without network data there are no neighbouring sizes to go by, so the fixed limits stand.
    // With L, M and S at 2, 4 and 6, L may go up to 4, M from 2 to 6, and S from 4 upwards.
    if (!networkPresent(plug)) return step;
    switch (fieldId()) {
    case BLOCK_L_SIZE: max = fieldValue(plug, BLOCK_M_SIZE); break;
    case BLOCK_M_SIZE:
        min = fieldValue(plug, BLOCK_L_SIZE);
        max = fieldValue(plug, BLOCK_S_SIZE);
        break;
    default: min = fieldValue(plug, BLOCK_M_SIZE); break;
    }
    return step;
}

ValidationResult ModelCodeCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // The range test must come before the cast: 0x1042C would be cut to 0x042C and could pass as
    // that model. Code 0 fails too, because its look-up ends at the default record.
    const bool known = value >= 0 && value <= 0xFFFF && isKnownModel(findModelByCode(static_cast<std::uint16_t>(value)));
    return reported(known ? ResultValid : ResultInvalid, report, fieldId());
}

ValidationResult CodePlugVersionCodec::checkValue(std::int32_t value, std::uint16_t) {
    return value >= 0 && value <= 2 ? ResultValid : ResultInvalid;
}

// The caller's value stays unchanged when the bits cannot be read. A stored 45 gives (2025 + 200)
// / 400 = 5 in whole-number division; the highest byte, 255, gives 163.
void PowerLevelCodec::getValue(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!readBits(raw)) return;
    // (raw * 0.05)^2 rounded half up, in whole numbers.
    value = static_cast<std::int32_t>((raw * raw + 200) / 400);
}

void PowerLevelCodec::setValue(std::int32_t value) {
    // A negative value counts as 0, which keeps the square root defined. Value 5 gives 44.72,
    // stored as 45, which reads back as 5. The cap stops larger values from overflowing the byte:
    // 164 would need 256 and is stored as 255.
    const double stored = std::floor(20.0 * std::sqrt(static_cast<double>(std::max(value, 0))) + 0.5);
    writeBits(static_cast<std::uint32_t>(std::min(stored, 255.0)));
}

std::int32_t LowPowerLevelCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                           std::uint16_t report) {
    min = min_;
    step = step_;
    max = fieldValue(*owner(), HIGH_POWER_LEVEL);
    // Asking for the limits has a side effect here: HIGH_POWER_LEVEL is noted with the caller's
    // report code whether or not a value has failed, as this method sees no value.
    addError(HIGH_POWER_LEVEL, report, -1, -1, &DependencyList);
    return step;
}

std::int32_t HighPowerLevelCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                            std::uint16_t) {
    min = fieldValue(*owner(), LOW_POWER_LEVEL);
    max = maximumPowerLevel(*owner());
    step = step_;
    return step;
}

ValidationResult HighPowerLevelCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result == ResultConflict) {
        std::int32_t low = min_, high = max_, step = step_;
        // The range check tells only that there is a conflict, so the limits are read again to
        // find the side. With limits 5 to 25, a value of 3 notes LOW_POWER_LEVEL and 30 notes
        // MODEL_NUMBER_IDENTIFIER, standing for the radio's maximum power.
        getLimits(low, high, step, 0);
        addError(value < low ? LOW_POWER_LEVEL : MODEL_NUMBER_IDENTIFIER, report, -1, -1, &DependencyList);
    }
    return reported(result, report, fieldId());
}

ValidationResult OacsuCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result == ResultValid) {
        // The ring field takes its maximum from the stored OACSU value, so the new one must be in
        // the image first: with a ring value of 1, trying 2 here lowers that maximum to 0 and
        // gives a conflict. The ring rule only reads this field and never checks it, so the two
        // checks cannot call each other without end.
        TrialValue trial(*this, value);
        if (!fieldHolds(*owner(), INDIVIDUAL_CALL_RING, report)) result = ResultConflict;
    }
    return reported(result, report, fieldId());
}

std::int32_t IndividualCallRingCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                                std::uint16_t) {
    min = min_;
    max = fieldValue(*owner(), OACSU_IMITATE_ENABLE) == 2 ? 0 : max_;
    step = step_;
    return step;
}

ValidationResult IndividualCallRingCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result == ResultConflict) addError(OACSU_IMITATE_ENABLE, report, -1, -1, &DependencyList);
    return reported(result, report, fieldId());
}

std::int32_t NetworkOperatorServicesCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                                     std::uint16_t) {
    CodePlug& plug = *owner();
    min = min_;
    // networkPresent is tested first, so the dialling plan is read only when there is network
    // data; otherwise the fixed maximum applies.
    max = (networkPresent(plug) && fieldValue(plug, NETWORK_DIALLING_PLAN) == 3) ? 0 : max_;
    step = step_;
    return step;
}

ValidationResult NetworkOperatorServicesCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result == ResultConflict) addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
    return reported(result, report, fieldId());
}

ValidationResult AlarmInterlockCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result = RangedCodec::checkValue(value, 0);
    // Switching the option off takes over no dial string, so 0 passes without a look at the model.
    if (result != ResultValid || value == 0) return reported(result, report, fieldId());
    CodePlug& plug = *owner();
    const ModelRecord& model = modelOf(plug);
    // An unknown model makes the option invalid, not conflicting, and nothing is noted in
    // DependencyList.
    if (!isKnownModel(model)) return reported(ResultInvalid, report, fieldId());
    // Call-in-absence takes dial string 2, the external alarm dial string 3.
    const bool callInAbsence = fieldId() == CALL_IN_ABSENCE_ENABLE;
    const bool applies = callInAbsence ? (model.flagA && model.flagC) : model.flagA;
    // One number serves as both the personality count to reach and the dial string to test. For
    // the external alarm, three personalities and a filled dial string 3 conflict, while two
    // personalities pass whatever the string holds.
    const std::int32_t personalities = callInAbsence ? 2 : 3;
    // The order matters: the image is tested before ShortFormDigitStore dereferences it, and the
    // table set, whose absence is fatal, is asked for only when the rule applies to the model.
    if (applies && plug.image() &&
        personalityTables(plug).conventionalPersonalities.rowCount() >= personalities &&
        !ShortFormDigitStore(*plug.image()).text(personalities).empty()) {
        addError(SHORTFORM_DIALLING, report, -1, -1, &DependencyList);
        result = ResultConflict;
    }
    return reported(result, report, fieldId());
}
