#pragma once
// Debug switches and the debug log.
//
// 64 switches (0..63) come from the registry value "QX-CTRL" of the
// program's key: every character of code c >= 64 turns on switch c - 64
// ("@" switch 0, "A" 1, "L" 12). Switch 12 raises the log size limit.
//
// The log has three generations QXLOG1.TMP (written), QXLOG2.TMP and
// QXLOG3.TMP in the user's own log folder, so no other user can read or
// plant them. Each run starts without logs; generation 1 is rotated once it
// exceeds 40,000 bytes (400,000 while switch 12 is on). No file stays open
// between calls, and a log that cannot be written loses its text silently.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

constexpr int32_t kDbgLogLimit = 40000;
constexpr int32_t kDbgLogLimitLarge = 400000;
constexpr int kDbgSwitchLargeLog = 12;

// Where the switches' text comes from: the program's registry value
// "QX-CTRL" unless replaced (the start-up or a test sets another source).
// False when there is no such value.
using TDbgFlagsSource = bool (*)(std::string& text);
void SetDbgFlagsSource(TDbgFlagsSource source);
// The default source: HKEY_LOCAL_MACHINE\SOFTWARE\VELMAR, value "QX-CTRL".
bool DbgRegistryFlags(std::string& text);

// The log folder to remember at the next DbgInit (empty: the user's log
// folder) and a fresh start of the run's debug state, for the start-up and
// for tests.
void DbgReset(const std::string& folder = {});

// Once per run: remembers the log folder, deletes the three generations and
// loads the switches.
void DbgInit();
// Clears all switches, then sets them from the source.
void DbgFlagsLoad();
// DbgInit, then switch n; false for n outside 0..63.
bool DbgFlag(int n);
// The name of log generation n (1..3).
void DbgLogFileName(int n, PStr out, int cap = 255);
// 3 is deleted, 2 becomes 3 and 1 becomes 2 (each when it exists).
void DbgLogRotate();
// Appends the characters to generation 1 as they are.
void DbgLogWrite(PCStr text);
void DbgLogWrite(std::string_view text);
// Appends the text cut to 253 characters, then CR LF.
void DbgLogLine(PCStr text);
void DbgLogLine(std::string_view text);
// "name                          = " then the step, then "->good   " or
// "->failed" and CR LF; the step's result.
using TDbgStepFn = bool (*)();
bool DbgRunStep(std::string_view name, TDbgStepFn step);
// One line: the name padded to 30, "= ", the value.
void DbgLogValue(std::string_view name, std::string_view value);
// One line: the name, "= ", the decimal integer.
void DbgLogInt(std::string_view name, int32_t value);
// One line describing a key conversion:
//   T: (a, Key_x41 "A" 65) ->r      (five blanks for codes below 32 or above 255)
void DbgLogKey(std::string_view text, int32_t number, int32_t key, int32_t result);
void DbgLogMenuLevel();
void DbgNoOp();
