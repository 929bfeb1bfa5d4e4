#pragma once
// Pieces the 3D view and construction commands share: a value on the info
// line and the step that names a view to save.

#include <cstdint>

#include "shell/callstubs.h"

// Message n, a separator and a length (as a distance) or an angle.
void ShowValueInfo(int16_t n, float value, bool angle);
// Shows the exit key and prompt 5436 and asks for a view name of at most 8
// characters in `name` (a short string).
int16_t AskViewName(unsigned char* name, TEditStringArgs& edit);
// The working view saved under the name when the editing was confirmed.
void SaveViewNamed(const unsigned char* name, const TEditStringArgs& edit);
