#pragma once
// The cost estimate command (1161): F1 the whole drawing or F2 only the
// layers that are on; the quantities of the building there (walls by
// construction layer, openings, ceilings, roofs, rooms, stairs) are handed
// to the program's cost estimate window, which shows the estimate dialog on
// them and saves and prints its report, and the menu comes back. Without
// walls and rooms the info line says so and names the command that makes
// them; the exit key ends the command.

#include <cstdint>

#include "commands/building/costs/buildingquantities.h"

// The program's cost estimate window: it runs on the quantities; the user
// interface installs it. Without one the command says that it is missing.
using TCostEstimateProc = void (*)(const TBuildingQuantities& quantities);
void SetCostEstimateProc(TCostEstimateProc proc);

// Registers command 1161 with the dispatcher.
void RegisterCostEstimateCommand();
