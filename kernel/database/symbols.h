#pragma once
// Symbol definitions, symbol files and layer files, and copies of entities
// with everything they own between open files.
//
// A symbol definition (six chunks, libs/vxformat/symbol.h) is in its file's
// symbol list (a drawing: heads in page 0, kept in the drawing state; a
// symbol file: heads in its file header). Its body is a list of entities
// linked through next and previous, not on any layer (their layer field is
// nil). Symbol instances (kind 11) name their definition by address in the
// same file; names are compared without regard to case on 63 characters.
//
// Symbol files and layer files (libs/vxformat/filehdr.h) are page files
// written with version 600. A symbol file holds one definition's body as its
// entity list and the nested definitions it uses as its symbol list; a layer
// file holds a layer's entities and the definitions they use.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int16_t kDbErrSymGet = 38;  // a checked symbol read failed

// ---- Definitions ---------------------------------------------------------------

TLglAddr SymFirst();
inline TLglAddr SymNext(const TSymRec& s) { return s.next; }
bool SymGet(TSymRec& rec, const TLglAddr& at);
bool SymGetFrom(TPageFile* file, TSymRec& rec, const TLglAddr& at);
bool SymGetChecked(TSymRec& rec, const TLglAddr& at);
bool SymUpdate(const TSymRec& rec);
bool SameName63(PCStr a, PCStr b);
// The first definition of the list from `first` with the name; nil when none.
TLglAddr SymFindFrom(TPageFile* file, const TLglAddr& first, PCStr name);

// The long name of a definition stored under a short name (one holding
// "~"): its attributes "longname1" to "longname3" joined; false when it has
// none.
bool SymLongName(const TSymRec& sym, PStr text, int cap);
// The definition of the name in the current drawing, long names included.
bool SymFindFromLong(PCStr name, TSymRec& out);

// A new, empty definition with the name at the end of the current
// drawing's symbol list; false when storage runs out or the name is taken.
bool SymAppend(PCStr name, TSymRec& rec);
// Appends a copy of an entity record (with what it owns, from its file) to
// the definition's body; counts it and widens the extents by min/max.
bool SymAddEnt(TSymRec& sym, const TEntRec& e, const TVec3& min, const TVec3& max);
// The definition's body entities, in order (at most `cap`); -1 when damaged.
int SymBodyCount(TPageFile* file, const TSymRec& sym);
// Deletes a definition: its body, its attributes, its place in the list.
bool SymDelete(TSymRec& rec);
// Puts a deleted definition back from its storage image (entimage.h) at
// its own addresses: every chunk must be free; it is linked between the
// neighbours its record names (the list's ends when they are nil) and
// counted. False, with nothing changed, when a chunk is taken or a
// neighbour is no record in use.
bool SymImageRestore(TPageFile* file, const struct TEntImage& img);
// Clears the referenced flag of every definition of the current drawing.
void SymClearReferences();

// ---- Copies between files -------------------------------------------------------------

// Copies an entity of an open file with its attributes and dependent
// storage into the current drawing at the end of a layer's list; kind-11
// instances get the definition of the same name in the drawing (copied from
// the source file when the drawing has none).
bool EntCopyToLayer(TPageFile* src, const TEntRec& e, TEntRec& out, int16_t options,
                    const TLglAddr& layer);

// ---- Symbol files -------------------------------------------------------------------------

// Writes a definition of the current drawing into a new symbol file: 0, -3
// when the file cannot be created, -4 when writing fails.
int16_t SymWriteFile(PCStr path, const TSymRec& sym);
// Loads the definition of a symbol file into the current drawing under a
// name (its file name without folder and extension, upper-cased, when the
// name is empty); a definition of that name is replaced. False when the file
// cannot be read or storage runs out.
bool SymReadFile(PCStr path, PCStr name, TSymRec& out);

// ---- Layer files ---------------------------------------------------------------------------

// Writes a layer's entities into a new layer file: 0, -99 for a layer with
// a working-space attribute, -3 when the file cannot be created, -4 when
// writing fails.
int16_t LyrSaveFile(const TLglAddr& layer, PCStr path);
// Loads a layer file's entities onto a layer: 0, 2 when the file cannot be
// opened, -5 when it is no layer file, -3 when storage runs out.
int16_t LyrLoadFile(PCStr path, const TLglAddr& layer);
// Appends copies of the layer file's own attributes (those of the layer it
// was saved from) to a layer's list: 0, 2, -5 or -3 as LyrLoadFile.
int16_t LyrLoadFileAttrs(PCStr path, const TLglAddr& layer);
