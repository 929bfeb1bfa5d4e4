#pragma once
// The station journal: one line per event of the work on drawings (saved,
// closed, opened), for the office's records of who worked on what and how
// long.
//
// File: path-table entry 11 + the station name + ".jnl", appended to, never
// rewritten. Line form (fields separated by one TAB, the line ended by CR LF):
//   date and time   "YYYY-MM-DD HH:MM:SS", local time
//   user            the user name of the station configuration
//   text            the entry's text (TABs and control characters become blanks)
//   drawing         the current drawing's file name, empty without a drawing
//   run seconds     seconds since the time-of-day mark (MarkTimeOfDay)
//   step seconds    seconds since the previous entry of this run
// Each line is written with one write, so a crash leaves whole lines or a
// cut last line, never mixed ones.

#include <cstdint>
#include <ctime>
#include <string>

#include "kernel/base/shortstr.h"

// Takes the time-of-day reference the journal's counters run from.
void MarkTimeOfDay();
// Seconds since the time-of-day mark (0 before MarkTimeOfDay).
int32_t JournalRunSeconds();
// Moves the time-of-day mark and the previous entry's time forward, so that
// a pause (the information dialog) drops out of the processing time.
void ProcessingTimeShift(int32_t seconds);
// The journal file of the station; empty when no station name is set.
std::string JournalFileName();
// Appends an entry when a station name is set; false when it cannot be
// written (nothing else changes then).
bool JournalAddEntry(PCStr text);
// The line an entry at time `now` gets (without the line end).
std::string JournalLine(PCStr text, std::time_t now);
// A clock for tests (nil: the system's).
using TJournalClock = std::time_t (*)();
void JournalSetClock(TJournalClock clock);
