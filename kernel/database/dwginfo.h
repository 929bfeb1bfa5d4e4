#pragma once
// What the drawing keeps about the work on it and a few settings services:
// the project fields and work times, the texts of the properties form, the
// time of day in ticks, the key tables, the defaults of the criteria and
// room settings blocks, and releasing the held work file for another
// program.
//
// Project block: the drawing's system attribute "ID@36", version 1, 37 bytes:
//    0  short string 8   project number      9  short string 7   employee
//   17  int16 hour rate  19  int16 department  21  int16 work phase
//   23  int16 service type
//   25  int32 print seconds   29  int32 hidden-line seconds
//   33  int32 designer seconds
// A drawing without the block has empty texts and zero numbers.
//
// Key tables: six tables of 40 16-bit values, the first 240 entries of the
// kernel's value table (TOpenDrawing::keyValues), each stored as a string
// attribute (kind 2) of the drawing's system list holding its 80 bytes
// little-endian, named like configuration keys 82..87 ("PENNUM1" ...
// "PENNUM6").

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/idblocks.h"

constexpr int kProjectBlockSize = 37;

struct TDwgProject {
  ShortStr<8> number;
  ShortStr<7> employee;
  int16_t hourRate, department, workPhase, serviceType;
  int32_t printSeconds, hiddenSeconds, designerSeconds;
};

// ---- Times --------------------------------------------------------------------------------

// The time of day as a tick count: milliseconds since midnight x 18 / 100
// (0 .. 15,551,999).
int32_t TimeTicks();
// Seconds as "HHH:MM:SS" (hours at least three digits); negative counts as 0.
void SecondsToHMS(PStr out, int cap, int32_t seconds);
// The drawing's print, hidden-line and designer time as "HHH:MM:SS".
void FormatHMS(PStr out, int cap);
void FormatHMS2(PStr out, int cap);
void FormatPauseHMS(PStr out, int cap);

// ---- Project fields -------------------------------------------------------------------------

// The project block of the open drawing; false (and the empty record) when
// the drawing has none.
bool DwgProjectGet(TDwgProject& p);
// Stores the block; false without an open drawing or when storage runs out.
bool DwgProjectPut(const TDwgProject& p);

// The project numbers, each clamped to 0..99.
int16_t GetHourRate();
int16_t GetDepartment();
int16_t GetWorkPhase();
int16_t GetServiceType();
// Store them (clamped to 0..99); false when the block cannot be stored.
bool SetHourRate(int16_t v);
bool SetDepartment(int16_t v);
bool SetWorkPhase(int16_t v);
bool SetServiceType(int16_t v);
// The project number (first 8 characters) and the employee (first 7).
bool SetUserName(PCStr text);
bool SetEmployee(PCStr text);

// The texts of the drawing properties form.
struct TDwgInfoTexts {
  Str255 number;     // project number
  Str255 employee;
  Str255 file;       // the drawing file with its folder
  Str255 size;       // the drawing file's size in kilobytes, message 7500 after it
  Str255 runTime;    // working time of the current run, "HHH:MM:SS"
  Str255 totalTime;  // designer time + the current run
};
void DwgInfoTexts(TDwgInfoTexts& t);

// ---- Key tables -------------------------------------------------------------------------------

// Reads the six tables into the value table (a missing table reads as
// zeros); true when all six were found.
bool GetKeyTableAtrs();
// Stores the six tables; false when one cannot be stored.
bool PutKeyTableAtrs();

// ---- Defaults of settings blocks ------------------------------------------------------------

// Selection criteria blocks 4 (42 bytes), 5 (78), 6 (78) and 8 (35): every
// switch off, colour range 16..255, width 1, spacing minimum and maximum
// the current pen's spacing, area kind 2, empty patterns, no kind flags.
void InitIdBlocks4to8(void* b4, void* b5, void* b6, void* b8);
// Room settings blocks 9 (76 bytes), 10 (74), 11 (74) and 18 (72): the
// switches on, boundary method 1, heights, slant, aspect and style name
// from the drawing's current text settings, templates messages 5959 and
// 5960, size step a twentieth of a metre, spacing factors 1.
void InitIdBlocks9to18(void* b9, void* b10, void* b11, void* b18);

// ---- The held work file ------------------------------------------------------------------------

// Writes the changed pages of the open drawing's work file and closes its
// handle, so another program can read the file; name is the work file's
// name (empty: the open drawing's). False when it is not the open
// drawing's work file, is already released or a page cannot be written.
bool DwgReleaseFile(PCStr name);
// Opens the released work file again; false for another name or when it
// cannot be opened.
bool DwgHoldFile(PCStr name);
