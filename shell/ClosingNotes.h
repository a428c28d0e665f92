#pragma once
// Lines for standard error that must wait until the terminal is given back
// (a language file that failed, a serial port that would not open): the
// program collects them while it runs and prints them after it ends.

#include <cstdio>
#include <string>
#include <vector>

// Adds one line (without the program's name); the same line is kept once.
void addClosingNote(std::string line);
const std::vector<std::string>& closingNotes();
void clearClosingNotes();

// Prints every note as "program: line" to stream and forgets them.
void printClosingNotes(const char* program, std::FILE* stream = stderr);
