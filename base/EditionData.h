#pragma once
// The constants that make a program one edition or the other. They are only
// declared here; each edition library (editions/kestrel, editions/osprey)
// defines them, and each program links exactly one of those libraries.

#include <cstdint>

// The edition switch read throughout the program. Only Dealer and Network
// ship; the other two are radio editions the code still knows about: Radio
// mostly follows Dealer, CustomerRadio has menu rules of its own.
enum class EditionMode : std::uint16_t {
    Radio = 0,
    Dealer = 1,
    Network = 2,
    CustomerRadio = 3,
};

// False for a mode word outside 0..3, which callers treat as an internal error.
constexpr bool isKnownEditionMode(EditionMode mode) {
    return static_cast<std::uint16_t>(mode) <= static_cast<std::uint16_t>(EditionMode::CustomerRadio);
}

// Modes 0 and 1: the editions that read, write and tune radios.
constexpr bool isDealerFamily(EditionMode mode) {
    return mode == EditionMode::Radio || mode == EditionMode::Dealer;
}

struct EditionBlock {
    std::uint16_t commandCount;     // records of the command table, the end record included
    EditionMode editionMode;
    std::uint32_t restrictionMask;  // start value of RestrictionMask until the first menu update
    const char* MainWindowName;     // window the main window is built from
    const char* DefaultFilterButton;  // filter button made current when a file window opens
    const char* KitNumber;          // shown on the about window
};

// Defined by the edition library the program links.
extern const EditionBlock editionBlock;
