// The roof editor part of designhost, apart from the window sheet's part:
// the roof library's record and fitout's name some records alike.
#pragma once

#include <string>

#include "platform/sys/dynlib.h"

namespace roofhost {

// Binds the roof editor of the dialog library and the roof library's
// constructor, and makes the host's free-form roof (12 by 8 metres).
bool Load(plat::LibHandle dialogs);
// Opens the editor on the host's roof; "OK " or "Storno " and the roof's
// sides as the host then holds them.
std::string Edit(void* parent);
// Opens the roof variant dialog on the host's gable roof (12 by 8 metres);
// "Varianta OK " or "Varianta Storno " and its sides.
std::string EditVariant(void* parent);
// Opens the roof settings; "Nastavení OK" or "Storno" with the general
// slope and overhang the roof library then holds.
std::string Settings(void* parent);
// How many times the editor handed the roof back to the host.
int HandedOver();

}  // namespace roofhost
