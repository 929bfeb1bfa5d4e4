#pragma once
// The element's detail symbols: the current layer's entities saved as a
// symbol file, and a symbol file loaded exploded into the current layer.
#include <cstdint>
#include <string>

#include "kernel/database/entscan.h"

namespace sketch {

// The editor's symbol definition from the entities of a scan: no undo
// step, wall dimensions and entities carrying "$Teiler" left out (the
// sources stay). False when a definition of that name is used by symbol
// instances of the drawing, or when nothing is left to take.
bool SymbolFromScan(TSymRec& sym, const TEntScan& scan, const TVec3& ref, const std::string& name);

// The symbol file of a name: a name without folder lies in folder; ".SM6"
// is added when the name has no extension.
std::string EditorSymbolPath(const std::string& name, const std::string& folder);
// delatrs: 1 the mirror tags are taken off first, 2 the insertion point is
// the layer's lowest corner (else the origin). An empty layer writes
// nothing. 0 when written or nothing to write, else the writer's error.
int16_t EditorSymbolSave(int16_t delatrs, const std::string& path);
// 0 when the file was read and placed, else 1 with nothing changed.
int16_t EditorSymbolLoad(const std::string& path, bool draw);

// Empties the current layer and deletes the drawing's definitions named as
// the symbol file.
void EditorSymbolDelete(const std::string& path);
// Every entity of the current layer in colour 9 (the wall shown grey).
void CurrentLayerToGrey();

}  // namespace sketch
