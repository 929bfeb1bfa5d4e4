#pragma once
// The built-in default wall symbol: a wall piece 1000 units long and 300
// deep (its outline), written as a symbol file where a jamb's wall folder
// has no wall symbol, so the 2D editor always shows the jamb in a wall.

#include <string>

namespace catalogue {

// Writes the symbol file (through a scratch definition of the open drawing,
// removed again); false without an open drawing or when writing fails.
bool WriteDefaultWallSymbolFile(const std::string& path);

}  // namespace catalogue
