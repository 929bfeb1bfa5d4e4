#pragma once
// The roof over an outline the user draws: the window "Výpočet střechy"
// takes the outline's corners by mouse on a 1 m grid, has libroofgenx.so
// (loaded by name) compute the roof over it and draws the roof's plan
// symbol: the covering's outline and the lining's line at 1 m.
#include <string>

namespace roofplanhost {

// Binds the roof library's entries; false when the library or one of them
// is missing.
bool Load();
// Opens the window over `parent` until it is closed; the text of its last
// state.
std::string Compute(void* parent);

}  // namespace roofplanhost
