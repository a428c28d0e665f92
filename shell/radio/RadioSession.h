#pragma once
// One exchange of service commands with the radio: the program's port on
// the service link and the busy pointer up for as long as the object lives.
// The link's port is given back as it was found, so that a tuning window that
// holds the link keeps it across an exchange of another window.

#include "radio/ServiceLink.h"

class RadioSession {
public:
    RadioSession();
    ~RadioSession();
    RadioSession(const RadioSession&) = delete;
    RadioSession& operator=(const RadioSession&) = delete;

    ServiceLink& link() { return GlobalServiceLink; }

private:
    BytePort* previousPort_;
};

// The busy pointer up for as long as the object lives, with the status line
// drawn at once so that it says so.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
