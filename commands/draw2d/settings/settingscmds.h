#pragma once
// The settings menu (100) with the length units (101), the angle mode
// (102), the value-tables menu (103) and the drawing password (106). Every
// key takes effect at once on the drawing settings, which are stored with
// the drawing (kernel/database/dwgprefs.h).

#include <cstdint>

// The info message of a length unit kind (0 for a kind without one).
int16_t UnitKindInfoMsg(int16_t kind);
// The unit kind that function key n (1..10) of the unit menus selects.
int16_t UnitKindOfKey(int16_t n);
// Kinds whose decimals can be fixed.
bool MetricUnitKind(int16_t kind);
// The pan fraction from a typed per cent: 0 or less gives 0.2, above 100 gives 1.
float PanFractionFromPercent(float percent);
// The two text sizes (the text set and the dimension text set) follow the
// plot scale when on is set (v / 32 x S), or go back (v x 32 / S); S is the
// second factor of the drawing's current scale entry.
void ConvertTextSizesForPlotScale(bool on);

// Registers 100, 101, 102, 103 and 106, and answers "not available" for the
// commands they start whose units this build lacks.
void RegisterSettingsCommands();
