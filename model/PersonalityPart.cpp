/*
 * Joins the personality tables, the two value records and the checksum of one code plug into a
 * single part that is validated, summarised, copied and converted as a whole. Records and tables
 * read and write the owner's image, so the checksum has to be renewed after their bytes change.
 * Conventional frequencies also live in a cache: encode moves them into the image before the
 * checksum is taken, and decode fills the cache from the image. validate and state first look up
 * the radio model, because its flags decide which checks apply.
 */
#include "model/PersonalityPart.h"

#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"

namespace {
// The records are copied on their own; the tables, the short-form entries
// and the digit store follow them up to the checksum byte.
constexpr std::uint16_t kTablesFirst = OptionsRecord::kEnd;
// The end is exclusive: the checksum byte is left out of the copied stretch and computed afresh by
// refresh.
constexpr std::uint16_t kTablesEnd = kPersonalityChecksum.checksumByte;
// Columns whose values are cached beside the image. An image copy does not carry the cache, so
// copyFrom copies these columns separately.
constexpr std::int32_t kFrequencyColumns[] = {0, 1};

// CONVENTIONAL_MODE_INHIBIT: 0 allows no conventional personality, 3 exactly one.
constexpr std::int32_t kConventionalModeOff = 0;
constexpr std::int32_t kConventionalModeSingle = 3;
}  // namespace

// A null lookup falls back to findModelByCode, so model() can call lookup_ without a check.
PersonalityPart::PersonalityPart(CodePlug* owner, ModelLookup lookup)
    : CodePlugPart(owner),
      tables_(*owner),
      identity_(owner, tables_),
      options_(owner, tables_),
      checksum_(owner, kPersonalityChecksum),
      lookup_(lookup ? lookup : findModelByCode) {
    setPartPresent(0, this);
    setValid(0);
}

const ModelRecord& PersonalityPart::model() {
    return lookup_(static_cast<std::uint16_t>(fieldValue(*owner(), MODEL_NUMBER_IDENTIFIER)));
}

void PersonalityPart::refresh() { checksum_.update(); }

// With mode 3, zero or two rows are wrong; with mode 0, a single row is already wrong. In other
// modes two rows fail only on a model with flagA set and flagC clear.
bool PersonalityPart::conventionalCountBroken(const ModelRecord& model) {
    const std::int32_t count = tables_.conventionalPersonalities.rowCount();
    const std::int32_t mode = fieldValue(*owner(), CONVENTIONAL_MODE_INHIBIT);
    return (count != 1 && mode == kConventionalModeSingle) || (count != 0 && mode == kConventionalModeOff) ||
           (count > 1 && model.flagA && !model.flagC);
}

int PersonalityPart::validate(ErrorList* list) {
    const ModelRecord& radio = model();
    if (!isKnownModel(radio)) {
        setValid(0);
        return 0;
    }
    refresh();
    // From here result is only ever cleared, and no failure returns early, so one call lists the
    // errors of all the parts checked.
    int result = identity_.validate(radio.flagA, list);
    if (!options_.validate(radio.flagA, list)) result = 0;

    if (!tables_.ownGroupNumbers.isValid(0)) {
        result = 0;
        tables_.ownGroupNumbers.listFailingCells(list);
    }
    ConventionalPersonalitiesTable& conventional = tables_.conventionalPersonalities;
    if (!conventional.isValid(0)) {
        result = 0;
        if (conventionalCountBroken(radio))
            addError(conventional.fieldId(), 1, -1, -1, list);
        else
            conventional.listFailingCells(list);
    }
    if (!tables_.shortformDialling.isValid(0)) {
        result = 0;
        addError(tables_.shortformDialling.fieldId(), 1, -1, -1, list);
    }
    if (!checksum_.isValid(0)) result = 0;
    return result;
}

ValidationResult PersonalityPart::state() {
    const ModelRecord& radio = model();
    if (!isKnownModel(radio)) {
        setValid(0);
        return ResultInvalid;
    }
    refresh();
    ResultFold fold;
    fold.add(identity_.state(radio.flagA));
    fold.add(options_.state(radio.flagA));
    tables_.ownGroupNumbers.foldUsedCells(fold);
    tables_.conventionalPersonalities.foldUsedCells(fold);
    fold.add(tables_.shortformDialling.isValid(0) ? ResultValid : ResultInvalid);
    fold.add(checksum_.isValid(0) ? ResultValid : ResultInvalid);
    return fold.state();
}

void PersonalityPart::copyFrom(const CodePlugPart& source) {
    auto* from = dynamic_cast<const PersonalityPart*>(&source);
    if (!from || from == this) return;
    setPartPresent(from->present(), this);
    setValid(from->valid());
    identity_.copyFrom(from->identity_);
    options_.copyFrom(from->options_);
    copyImageStretch(from->owner()->image(), owner()->image(), kTablesFirst, kTablesEnd);
    copyFrequencyColumns(tables_.conventionalPersonalities, from->tables_.conventionalPersonalities,
                         kFrequencyColumns);
    refresh();
}

void PersonalityPart::encode() {
    // The channel words lie inside the checksummed bytes, so they must be written before refresh.
    for (std::int32_t column : kFrequencyColumns) tables_.conventionalPersonalities.encodeColumn(column);
    refresh();
}

void PersonalityPart::decode() {
    for (std::int32_t column : kFrequencyColumns) tables_.conventionalPersonalities.decodeColumn(column);
}

FieldCodec* PersonalityPart::findCodec(FieldId id) {
    // Some descriptor rows carry NO_FIELD as their id, so it is refused before any search.
    if (id == NO_FIELD) return nullptr;
    if (FieldCodec* member = identity_.findMember(id)) return member;
    if (FieldCodec* member = options_.findMember(id)) return member;
    for (CodePlugTable* table : tables_.tables)
        if (table->fieldId() == id) return table;
    return nullptr;
}

PersonalityPart* findPersonalityPart(const CodePlug& plug) {
    return dynamic_cast<PersonalityPart*>(plug.personalityPart());
}
