#pragma once
// The state the base library keeps for the whole run, and the one way to
// put it back as it is at start (tests call it between cases). Program-wide
// state is named in PascalCase and declared in the header of its service;
// state private to one file has a g prefix and is reached through functions.
//
// Here: LastError (base/Messages.h) and the busy count. The message
// presenter, the message table and the fatal-error handler are installed
// and removed by their owners and are left alone.

void resetBaseState();
