#pragma once
// The identify commands the identify pick (1119) hands an entity to: 1120
// for entities in general, 1121 for texts, 1122 for building elements; and
// 1126, the selection sets an entity belongs to. Each offers the entity's
// properties on the function keys, to be taken over as current settings.

#include <cstdint>
#include <string>

// Registers commands 1120, 1121, 1122, 1126 and the element data
// command 1127 with the dispatcher.
void RegisterIdentifyCommands();
// The object-update plug-in 1120 loads: empty for the program folder's.
void SetX3kUpdateLibrary(const std::string& path);
