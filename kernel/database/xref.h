#pragma once
// Reference drawings: entities of kind 12 name another drawing file (their
// 63-character name) that is shown inside this one. The database keeps a
// table of the reference drawings it has open; an instance's handle (its
// record's sym.handle, kept in memory only) is its slot + 1, 0 when the
// drawing is not open. Several instances of one file share its slot.
//
// A name is taken as written; "\" counts as "/". A relative name is found
// in the given folder, else beside the open drawing, else as it stands.
// Reference drawings are opened for reading only: nothing is written back.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int kXrefSlots = 64;
constexpr int16_t kXrefInsertKey = 8133;  // escape code that starts the insertion

// Opens the drawing the instance refers to and sets its handle; with report
// set a missing drawing is reported (ReportXrefMissing). False when it cannot
// be found or is not a drawing.
bool XrefOpenFile(TEntRec& e, PCStr folder, bool report);
// Detaches the instance: its handle becomes 0; the file is closed when no
// other instance holds it.
void XrefCloseFile(TEntRec& e);
// The open file of an instance (by handle, else by name); nil when not open.
TPageFile* XrefFile(const TEntRec& e);
// Opens the referenced drawings of every instance of the open drawing;
// false when one is missing (the missing names are reported when asked).
bool XrefOpenAll(bool report = false);
// Reopens every open reference drawing from its file. A drawing that cannot
// be reopened stays as it was loaded with keep, and is closed without.
// Gives the number of drawings that could not be reopened.
int XrefReloadAll(bool keep);
// Closes every reference drawing (when the drawing is closed).
void XrefCloseAll();
// Open reference drawings.
int XrefOpenCount();

// Highlight settings of an instance from its attributes "XREF-HILITE",
// "XREF-COLOR", "XREF-LTYPE" and "XREF-SPACING"; all off (0) when
// "XREF-HILITE" is missing or 0.
void XrefGetHilite(const TEntRec& e, uint8_t& on, int16_t& color, float& spacing,
                   int16_t& linetype);
// True when the instance has an "XREF-LAYER" attribute whose value, upper-
// cased, trimmed and cut at 8 characters, equals the layer name (the same).
bool XrefHasLayerAtr(const TEntRec& e, PCStr layerName);

// The error box of missing reference drawings (names one a line).
void ReportXrefMissing(PCStr names);
// Puts escape code 8133 into the input gate.
void PostXrefInsert();
