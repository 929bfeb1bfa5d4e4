#pragma once
// Replacing symbol instances (420: selected instances get another symbol,
// keeping their placement) and purging the symbol definitions no instance
// uses (422, its argument one byte: ask first and report the count).

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

int16_t CmdSymReplace(uint8_t mode, void* state, void* arg);
int16_t CmdSymPurge(uint8_t mode, void* state, void* arg);

// Gives the instance the symbol (name and definition) as a noted change,
// erased and drawn again.
void SymInstanceRename(TEntRec& e, const TSymRec& sym);
// The symbol instances of the scan named oldName (all: every instance not
// already of the symbol) get the symbol; names compare as SameName63. The
// count changed.
int SymReplaceInScan(TEntScan& scan, PCStr oldName, const TSymRec& sym, bool all);
// Deletes every definition no instance on any layer uses, directly or
// inside another definition, as one undo step; the count deleted. A
// definition the undo journal cannot take is kept and counted in `kept`.
int SymPurgeUnused(int* kept = nullptr);

void RegisterSymbolReplaceCommands();
