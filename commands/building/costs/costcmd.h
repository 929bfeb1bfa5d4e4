#pragma once
// The cost estimate command (1161): the quantities of the drawing's building
// (walls by construction layer, openings, ceilings, roofs, rooms, stairs)
// handed to the program's cost estimate window, which shows the estimate
// dialog on them and saves and prints its report. A drawing without walls
// and rooms says so and names the commands that make them.

#include <cstdint>

#include "commands/building/costs/buildingquantities.h"

// The program's cost estimate window: it runs on the quantities; the user
// interface installs it. Without one the command says that it is missing.
using TCostEstimateProc = void (*)(const TBuildingQuantities& quantities);
void SetCostEstimateProc(TCostEstimateProc proc);

// Registers command 1161 with the dispatcher.
void RegisterCostEstimateCommand();
