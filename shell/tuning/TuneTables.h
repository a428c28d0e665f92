#pragma once
// The fixed tables of the tuning windows: one row per window (which softpot
// it edits, how it is shown, which stage callback sends its extra radio
// commands) and the field rows that the windows' control names end in (a
// point's high or low byte, the coarse value, a softpot of its own). The
// run-time part of a field (its softpot and its controls) lives in each
// window's own entries, never in these tables.

#include <cstdint>
#include <memory>
#include <string_view>

class Softpot;
struct TuneFieldEntry;

namespace ui {
class Object;
class ScrollBar;
}  // namespace ui

enum class TuneStage : int {
    Opened = 0,
    Removed = 1,
    TransmitOn = 2,
    TransmitOff = 3,
    Program = 4,
    PointSelected = 5,
};

// 1 to go on, 0 to stop; entry is the window's current entry (may be null).
using TuneStageCallback = int (*)(TuneStage stage, TuneFieldEntry* entry);

enum class TuneSoftpotKind : std::int16_t { None = 0, Points = 2, Value = 3, Curve = 4 };

struct TuneWindowDescriptor {
    std::uint16_t commandId;  // 0 in the end record
    std::int16_t softpotId;
    std::int16_t modeParameter;  // for points softpots; the others always use 2
    TuneSoftpotKind kind;
    std::int16_t valueSize;
    std::int32_t scale;  // a real field shows value / scale
    TuneStageCallback stage;
};

extern const TuneWindowDescriptor TuneWindowTable[];

// The row of a command, or the end record (command 0) when it has none.
const TuneWindowDescriptor& findTuneDescriptor(int commandId);

enum class TuneFieldKind : std::int16_t {
    None = 0,
    WindowSoftpot = 1,  // a point value of the window's softpot
    Dtmf = 5,           // softpot 14 of its own
    Mpt = 6,            // softpot 5 of its own
    ReferenceOscillator = 7,  // softpot 11 of its own
};

struct TuneFieldRow {
    const char* name;
    TuneFieldKind kind;
    std::int16_t point;  // 0..6
    std::int16_t byte;   // 1 high, 0 low
};

// Sorted by name (byte order), ending in the default record (kind 0).
extern const TuneFieldRow TuneFieldTable[];

// A control name of at least 9 characters that begins with "WFI_" or "WFP_"
// is looked up by what follows its first 8 ("WFI_SLD_FP1L" finds FP1L);
// every other name gives the default record.
const TuneFieldRow& findTuneField(std::string_view controlName);
bool isDefaultTuneField(const TuneFieldRow& row);

// The softpot id of a field of its own (kinds 5, 6, 7); -1 for the others.
int ownSoftpotId(TuneFieldKind kind);

// One field row as a window uses it while it is open: the softpot it edits
// (the window's, or one of its own that it owns) and its two controls.
struct TuneFieldEntry {
    const TuneFieldRow* row = nullptr;
    Softpot* softpot = nullptr;
    std::unique_ptr<Softpot> ownSoftpot;
    ui::ScrollBar* slider = nullptr;
    ui::Object* numeric = nullptr;  // an integer or a real field

    int point() const { return row->point; }
    int byte() const { return row->byte; }
    TuneFieldKind kind() const { return row->kind; }
    bool isCoarse() const;
};

// The stage callbacks of the table.
int rfPowerStage(TuneStage stage, TuneFieldEntry* entry);
int modulationStage(TuneStage stage, TuneFieldEntry* entry);
int vcoStage(TuneStage stage, TuneFieldEntry* entry);
int defaultTuneStage(TuneStage stage, TuneFieldEntry* entry);
