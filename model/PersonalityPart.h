#pragma once
// The personality part of a code plug: image bytes 400..953, how the radio
// behaves for its user. It holds the identity and options records, the four
// personality tables (own group numbers, five-digit look-up, conventional
// personalities, short-form dialling) and the personality checksum byte 953,
// validates them against the radio model and the network settings, copies
// itself between code plugs and converts the conventional channels'
// frequencies between their channel words and Hz.

#include <cstdint>

#include "model/CodePlug.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "model/PersonalityRecords.h"
#include "model/PersonalityTables.h"

class PersonalityPart : public CodePlugPart {
public:
    // How the part finds the model record of a model code (the model table
    // unless a test supplies its own models).
    using ModelLookup = const ModelRecord& (*)(std::uint16_t code);

    // The owner must be given: the tables register themselves for it.
    explicit PersonalityPart(CodePlug* owner, ModelLookup lookup = findModelByCode);

    // The checksum byte 953.
    void refresh() override;
    // 0 at once, nothing listed and the valid word cleared, for a model code
    // without a model record. Otherwise refreshes, then validates both
    // records with the model's flag A as the variant, OWN_GROUP_NUMBERS and
    // CONVENTIONAL_PERSONALITIES (each failing cell of a used row listed, or
    // the conventional table as a whole when its count breaks the
    // conventional mode or the model), SHORTFORM_DIALLING (as a whole) and
    // the checksum. FIVE_DIGIT_LOOKUP is not validated. The valid word
    // otherwise stays.
    int validate(ErrorList* list) override;
    // The same look-up, refresh, then the records' states, every used cell
    // of OWN_GROUP_NUMBERS and CONVENTIONAL_PERSONALITIES, the short-form
    // table and the checksum, folded.
    ValidationResult state() override;
    // The present and valid words and the stored bits of bytes 400..952 of
    // the source's personality part (every table row, used or not, and the
    // digit store as one block), then the cached frequencies, then refresh.
    // A part of another kind copies nothing.
    void copyFrom(const CodePlugPart& source) override;
    // The cached conventional frequencies into their channel words, then refresh.
    void encode() override;
    // The channel words of the conventional personalities into their cached frequencies.
    void decode() override;

    // The codec that the field table binds to a field of this part: a
    // record member, or the table itself for a table field; null for a
    // field this part does not hold (table columns included).
    FieldCodec* findCodec(FieldId id);

    // The model record of this code plug's MODEL_NUMBER_IDENTIFIER.
    const ModelRecord& model();

    IdentityRecord& identity() { return identity_; }
    OptionsRecord& options() { return options_; }
    PersonalityTables& tables() { return tables_; }
    OwnGroupNumbersTable& ownGroupNumbers() { return tables_.ownGroupNumbers; }
    FiveDigitLookupTable& fiveDigitLookup() { return tables_.fiveDigitLookup; }
    ConventionalPersonalitiesTable& conventionalPersonalities() { return tables_.conventionalPersonalities; }
    ShortformDiallingTable& shortformDialling() { return tables_.shortformDialling; }
    FiveDigitCountCodec& fiveDigitCount() { return tables_.fiveDigitCount; }
    ChecksumCodec& checksum() { return checksum_; }

private:
    // Whether the conventional personalities' count itself is wrong, so the
    // table is listed as a whole.
    bool conventionalCountBroken(const ModelRecord& model);

    // The tables come first: the records share their row counts.
    PersonalityTables tables_;
    IdentityRecord identity_;
    OptionsRecord options_;
    ChecksumCodec checksum_;  // byte 953 over 400..952
    ModelLookup lookup_;
};

// The personality part of a code plug, when its part is one.
PersonalityPart* findPersonalityPart(const CodePlug& plug);
