#pragma once
// The table of every code plug field by name. It joins the names of the
// windows' controls ("WFI_" and the field name), the codecs of the two code
// plugs and the messages that name a field. A field id is an index into it;
// 229 means no field. Besides the named records it holds up to 20 records
// made at run time for the tuning windows, and the not-found record that
// every failed look-up returns. The controls bound to the fields are the
// shell's (shell/forms/FieldBindings.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandValues.h"
#include "model/FieldId.h"
#include "model/LayoutVersion.h"

class CodePlug;
class CommandTable;
struct CommandEntry;
class FieldCodec;

enum class FieldKind : std::uint16_t {
    None = 0,          // the empty and not-found records
    Integer = 1,
    DigitString = 2,   // a table column
    Frequency = 3,
    CheckBox = 4,
    RadioGroup = 5,
    OptionList = 6,
    MinSec = 7,        // minutes and seconds
    BinaryByte = 8,
    HexByte = 9,
    Table = 10,
    Ident = 11,        // computed MPT1327 ident or prefix
    Duration = 12,     // scaled duration
    TuningValue = 13,
    TuningWindow = 14,  // run-time records only
    Text = 15,
};

// Bits of FieldRecord::flags. The edition, model-property and layout bits
// carry the values of the RestrictionMask's high word (model/LayoutVersion.h).
namespace fieldflag {
inline constexpr std::uint16_t enablesLinked = 0x0001;  // link holds the id of the field it enables
inline constexpr std::uint16_t tableColumn = 0x0100;    // link holds the column index in its table

// Read-only whenever the mask carries the bit.
inline constexpr std::uint16_t readOnlyDealer = kRestrictDealerEditions;
inline constexpr std::uint16_t readOnlyCustomer = kRestrictCustomerEdition;
inline constexpr std::uint16_t readOnlyNetwork = kRestrictNetworkEdition;
inline constexpr std::uint16_t readOnlySinglePower = kRestrictSinglePowerModel;
inline constexpr std::uint16_t readOnlyLayout0 = kRestrictLayout0;
inline constexpr std::uint16_t readOnlyLayout1 = kRestrictLayout1;
inline constexpr std::uint16_t readOnlyLayout2 = kRestrictLayout2;
inline constexpr std::uint16_t readOnlyLayout4 = kRestrictLayout4;
inline constexpr std::uint16_t readOnlyBits = readOnlyDealer | readOnlyCustomer | readOnlyNetwork |
                                              readOnlySinglePower | readOnlyLayout0 | readOnlyLayout1 |
                                              readOnlyLayout2 | readOnlyLayout4;

// The field needs at least one of the model properties it names.
inline constexpr std::uint16_t needsFlagA = kRestrictFlagA;
inline constexpr std::uint16_t needsNoFlagA = kRestrictNoFlagA;
inline constexpr std::uint16_t needsFlagC = kRestrictFlagC;
inline constexpr std::uint16_t needsFlagB = kRestrictFlagB;
inline constexpr std::uint16_t modelPropertyBits = needsFlagA | needsNoFlagA | needsFlagC | needsFlagB;

static_assert(readOnlyBits == 0xE07C && modelPropertyBits == 0x1E00);
static_assert((readOnlyBits & modelPropertyBits) == 0 && ((readOnlyBits | modelPropertyBits) & (enablesLinked | tableColumn)) == 0,
              "every flag bit has one meaning");
}  // namespace fieldflag

// Which field handler a record names. The handlers live with the windows;
// the shell installs them by id (FieldBindings::installHandler).
enum class FieldHandlerId : std::uint16_t {
    None,
    CallTimerEnables,
    DtmfEnables,
    BinHexTwins,
    OwnIdentChange,
    BackgroundHunt,
    AlarmEnables,
    HelpCallEnable,
    AcousticFeedback,
    DiallingPlan,
    FollowRxTalkgroup,
    OwnGroupNumbers,
    PreferentialNdd,
    AccessAuth,
    ShortformSpace,
};

struct FieldRecord {
    const char* name = "";  // the control name without "WFI_"
    FieldKind kind = FieldKind::None;
    std::string caption;    // filled by the caption harvest; empty until then
    std::uint16_t windowCommandId = 0;  // the command whose window shows the field; 0 when none
    FieldCodec* workingCodec = nullptr;   // in WorkingCopy; none for columns and IC_DEFAULT_DATA
    FieldCodec* documentCodec = nullptr;  // the same codec in DocumentCopy
    std::uint32_t fieldId = NO_FIELD;     // the record's index, or 32000.. for run-time records
    std::uint16_t linkOrColumn = 0;
    std::uint16_t flags = 0;
    FieldHandlerId handlerId = FieldHandlerId::None;

    bool isColumn() const { return (flags & fieldflag::tableColumn) != 0; }
    bool enablesLinkedField() const { return (flags & fieldflag::enablesLinked) != 0; }
};

// The pairs (table field, column field) of the code plug's tables.
struct ColumnLink {
    std::uint32_t table;
    std::uint32_t column;
};
extern const ColumnLink kColumnLinkTable[31];  // ends in {0, 0}

// One control of a window read from the data file, as the caption harvest
// sees it.
struct CaptionControl {
    std::string name;
    std::string text;        // the control's own text
    std::string parentText;  // the text of the object the control lies in (its group, or the window)
    bool isPrompt = false;
};

// A window read from the data file: its title and its controls in window
// order, through up to two levels of groups.
struct CaptionWindow {
    std::string title;
    std::vector<CaptionControl> controls;

    // The control of this name, or null.
    const CaptionControl* find(std::string_view name) const;
};

// Reads windows from the data file for the caption harvest; the UI layer
// implements it over its storage.
class CaptionSource {
public:
    virtual ~CaptionSource() = default;
    // Fills window from the data file's window of this name; false when it
    // cannot be loaded (a storage error), window then being left unused.
    virtual bool loadWindow(const char* windowName, CaptionWindow& window) = 0;
};

class FieldTable {
public:
    static constexpr std::uint16_t kStaticRecords = 231;  // 229 named, then two empty
    static constexpr std::uint16_t kMaxRuntimeRecords = kRuntimeFieldCount;
    // The window of the counters, whose captions take their group's text.
    static constexpr std::uint16_t kCountersCommand = command_id::Counters;

    // The named records from the built-in table, the rest empty; no codecs.
    FieldTable();
    FieldTable(const FieldTable&) = delete;
    FieldTable& operator=(const FieldTable&) = delete;

    // "WFI_" and a field name: that field's record; any other name (null
    // included) gives the not-found record.
    FieldRecord& findFieldRecord(const char* controlName);
    // 0..230 the static records, 32000..32019 the run-time records, any
    // other id the not-found record.
    FieldRecord& fieldRecordById(std::int32_t id);
    // The not-found record is reset on every failed look-up, so nothing a
    // caller stored in it survives.
    bool isNotFound(const FieldRecord& record) const { return &record == &notFound_; }

    // Binds every record's working and document codec through the parts of
    // the two code plugs (a field whose part is missing gets none).
    void bindCodecs(const CodePlug& working, const CodePlug& document);

    // Collects the captions and window command ids of the fields and the
    // window titles of the command table from the data file. More than 20
    // tuning windows end the program.
    void harvestCaptions(CommandTable& commands, CaptionSource& source);

    std::uint16_t runtimeCount() const { return runtimeCount_; }

private:
    void clearCaptions();
    using HeldFields = std::array<bool, kStaticRecords>;
    void harvestEditWindow(const CommandEntry& entry, const CaptionWindow& window, HeldFields& held);
    void addTuningWindow(const CommandEntry& entry, const CaptionWindow& window);
    void harvestNamedWindow(const CaptionWindow& window, const HeldFields& held);
    void resetNotFound();

    std::array<FieldRecord, kStaticRecords> records_;
    std::array<FieldRecord, kMaxRuntimeRecords> runtime_;
    FieldRecord notFound_;
    std::uint16_t runtimeCount_ = 0;
};

// Whether the field may be edited under this restriction mask.
bool isFieldApplicable(const FieldRecord& record, std::uint32_t mask);

// The program's table, its codecs bound to WorkingCopy and DocumentCopy
// (whose parts it attaches when that has not happened yet).
FieldTable& fieldTable();

// The operations on the program's table.
FieldRecord& findFieldRecord(const char* controlName);
FieldRecord& fieldRecordById(std::int32_t id);
// Through the edition's command table.
void harvestCaptions(CaptionSource& source);

