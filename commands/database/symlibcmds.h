#pragma once
// Library symbols of the symbol menu: 421 shows the name of a symbol picked
// on the library page or in the drawing; 424 reads symbols again from their
// symbol files, the one of a page cell or those of every instance in the
// drawing, redrawing what they change; 417 edits the values of a symbol's
// attributes, fifteen to a key page, and writes the symbol to its file; 423
// gives a page symbol a new body of entities selected in the drawing, writes
// it to its symbol file and redraws the cell and the instances.

#include <cstdint>

#include "kernel/base/shortstr.h"

// Draws (mode 1) or erases (mode 0) every instance of the named symbol on
// the layers that are on, stopping at a user break.
void SymRedrawInstances(PCStr name, int16_t mode);
// Draws or erases every symbol instance on the layers that are on.
void SymDrawAllInstances(int16_t mode);

// The key page of a symbol's attributes from index `first` ("SYMVERSION"
// left out): their names on slots 1 to 15, the page keys 16 and 17 when
// there is a page before or after, the exit key.
struct TSymRec;
void SymAttrKeys(const TSymRec& sym, int16_t first, bool& hasNext, bool& hasPrev);

// True when the named symbol exists and an instance of it is among the
// entities of the scan, directly or inside a nested symbol.
struct TEntScan;
bool SymUsedInScan(PCStr name, const TEntScan& scan);

int16_t CmdSymRedefine(uint8_t mode, void* state, void* arg);
int16_t CmdSymAttrEdit(uint8_t mode, void* state, void* arg);
int16_t CmdSymShowName(uint8_t mode, void* state, void* arg);
int16_t CmdSymReload(uint8_t mode, void* state, void* arg);
void RegisterSymbolLibraryCommands();
