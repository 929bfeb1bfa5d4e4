#pragma once
// The building model of the drawing to and from QBF exchange files: the
// export walks the floors (zone layers of group "CON"), their straight walls
// with windows and doors, columns and the floor slabs of the zone's "FLO"
// layer, and hands each record to the writer library (libxchgwrite.so); the
// import lets the reader library (libqbfparsr.so) call back with the file's
// records and builds walls, openings, lines, texts, slabs and columns on the
// floors' zone layers. Both libraries are bound for the length of one run.
//
// Lengths: the drawing's 1/32 inch times 0.79375 gives the file's
// millimetres; on import the header's length unit gives the factor.

#include <cstdint>
#include <string>

#include "design/exchange/xchgwrite/include/qbf_records.h"
#include "kernel/base/shortstr.h"

constexpr int16_t kMsgQbfNoReader = 6602;       // the reader library cannot be loaded
constexpr int16_t kMsgQbfZoneTemplate = 6607;   // zone name template of a floor
constexpr int16_t kMsgQbfWallId = 6611;         // wall attribute: wall, second and floor number
constexpr int16_t kMsgQbfHingeAttr = 6612;      // element attribute name of the hinge code
constexpr int16_t kMsgQbfHingeKind = 6613;      // its value kind
constexpr int16_t kMsgQbfHingeKind2 = 6614;     // the other value kind read on import
constexpr int16_t kMsgQbfWallThickCode = 6615;  // wall attribute: the thickness code
constexpr int16_t kMsgQbfWallCodeField = 6618;  // field of the wall's catalogue record
constexpr int16_t kMsgQbfWallCodes = 6619;      // the codes 10, 20, 21 at positions 1, 3, 5
constexpr int16_t kMsgQbfColumn = 6622;
constexpr int16_t kMsgQbfColumnOverflow = 6624;  // a column had too many points
constexpr int16_t kMsgQbfRoof = 6625;
constexpr int16_t kMsgQbfSurface = 6626;
constexpr int16_t kMsgQbfEdge = 6627;
constexpr int16_t kMsgQbfOpening = 6628;
constexpr int16_t kMsgQbfFilledLayer = 6632;     // layer marker of the import

// Internal units to millimetres.
constexpr double kQbfMm = 0.79375;
// Outlines of more points are left out.
constexpr int kQbfMaxPoints = 100;

// ---- Export -------------------------------------------------------------------------

// Writes the drawing's building model into the file (a platform text). After
// the run an overflow code of 100 shows message 6624. The result is the run's
// overflow code (0, 100 or 200), or -1 when the writer could not be loaded or
// the file not opened.
int QbfExport(PCStr fileName);
int QbfExportRun(PCStr fileName);

// The hinge code written for an opening's hinge flags (door: kind 3).
int32_t QbfHingeCodeOf(int hingeFlags, bool door);
// The element code of an opening kind: 200 kinds 1, 2; 100 kind 3; 500 kinds 4 to 6; else 0.
int32_t QbfElementCodeOf(int kind);

// ---- Import -------------------------------------------------------------------------

// Reads the file into the drawing; with join set, the walls of the layers the
// import filled are joined at their ends. False when the reader could not be
// loaded (message 6602) or the file not opened.
bool QbfImport(PCStr fileName, int cap, bool join);

// The zone name of a floor: message 6607 with the first number in
// characters 1, 2 and the second in 3, 4 (one digit in 2 or 4 for 1 to 9),
// cut to 8 characters.
std::string QbfZoneName(int32_t first, int32_t second);
// The size of one internal unit in the file's length unit (1 for an unknown code).
double QbfLengthFactor(int32_t unit);
// An angle of the file's angle unit in radians.
double QbfAngleRadians(double a, int32_t unit);
// The opening kind of an element code; 0 for a refused code.
int QbfOpeningKindOf(int32_t code);
// The hinge flags of an imported opening from its hinge code (door: kind 3).
int QbfHingeFlagsOf(int32_t code, bool door);

// The import's counts of the last run: records turned into entities and
// records refused.
struct TQbfImportCounts {
  int walls = 0, openings = 0, lines = 0, texts = 0, slabs = 0, columns = 0;
  int refused = 0;
};
const TQbfImportCounts& QbfLastImportCounts();

// The hole cut of an imported slab's openings: cuts the candidate into the
// host as a hole (deleting the candidate), counting it; false when it is not
// cut. Set by the commands that host the import (commands/exchange); while
// none is set, the openings stay slabs of their own.
struct TEntRec;
using TQbfHoleCut = bool (*)(TEntRec& host, TEntRec& candidate, int16_t& count);
void SetQbfHoleCut(TQbfHoleCut cut);
