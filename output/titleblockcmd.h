#pragma once
// The title block of the drawing's sheet (command 1162, Soubor > Razítko
// výkresu): the dialog library's title block dialog on the drawing's data
// (its file name, the current zone as the floor, the plot scale, the
// project number and employee of the drawing's project fields), then the
// block placed with its lower right corner at a point the user gives, as the
// drawing's own lines and texts on the layer "RAZITKO" at the plot scale
// (a block unit is a millimetre of the sheet). The block's stored form and
// its place go with its first entity, so the command opens the title block
// the drawing holds again and, on OK, puts the changed block in its place
// as one undo step. Storno leaves the drawing as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/database/records.h"

// The title block a drawing holds: its stored form, its lower right corner
// and the drawing units per block unit it was placed with.
struct TTitleBlockStored {
  std::vector<uint8_t> block;
  TVec3 corner{};
  float unitsPerMm = 0;
  std::vector<TEntRec> members;  // every entity of the block, the holder first
};
// Finds the drawing's title block; false when it has none (or its stored
// form cannot be read: members then still lists its entities).
bool TitleBlockFind(TTitleBlockStored& out);

// The dialog step: runs the dialog on the title block handle; 1 on OK. The
// default is the library's dialog; tests put their own.
using TTitleBlockDialogProc = int32_t (*)(void* handle);
void SetTitleBlockDialogProc(TTitleBlockDialogProc proc);  // nullptr: the library's
// The dialog library's file (default: libdesigndlg.so beside the program).
void SetTitleBlockLibrary(const std::string& path);

// The library's entries the command uses; null when it cannot be loaded.
struct TTitleBlockLib {
  int32_t (*erzeuge)(void**) = nullptr;
  int32_t (*vernichte)(void**) = nullptr;
  int32_t (*einlesen)(void**, const void*, int32_t) = nullptr;
  int32_t (*speichere)(void*, void*, int32_t) = nullptr;
  int32_t (*groesse)(void*, int32_t*, int32_t*, int32_t*) = nullptr;
  int32_t (*angaben)(void*, const void*, const void*, const void*, const char*, const char*, const char*) = nullptr;
  int32_t (*dialog)(void*, int32_t*, void*, void*) = nullptr;
  int32_t (*exportiere)(void*, void*, const void*) = nullptr;
};
const TTitleBlockLib* TitleBlockLib();

// The block of a handle put into the drawing with its lower right corner
// at `corner` (old members deleted first), as one undo step; false (the
// drawing unchanged) when it cannot be stored.
bool TitleBlockPlace(void* handle, const TVec3& corner, float unitsPerMm, std::vector<TEntRec> old);

// Registers command 1162 with the dispatcher.
void RegisterTitleBlockCommand();
