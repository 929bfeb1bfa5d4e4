#pragma once
// The export's own settings beside the shared assignment settings
// (dxfsettings.h): the codes the export dialog and form set and the run
// reads, and the preparation of one run's assignments (PrepareExport).

#include <cstdint>

#include "exchange/dxfsettings.h"

// The output version (12, 13, 14 or 2000), coordinate rounding (-1 none,
// 0..6 decimals, +10 half units) and angle rounding (-1 none, 0..3).
extern int16_t DxfOutVersionCode;
extern int16_t DxfOutKoordExact;
extern int16_t DxfOutGradExact;
// 1 every layer is written, 0 only the layers that are switched on.
extern uint8_t DxfOutAllLayers;

// The assignments of the run in progress, as the form shows them.
TExportAssignRows& ExportAssignRows();

// Collects the used line types and fonts, fills the assignment rows from
// the assignment file (handing its segment and style definitions to the
// writer) and, with show set, shows the export assignment form; false when
// the user cancelled it. The rows as they then stand become the run's
// assignments (ApplyAssignments).
bool PrepareExport(bool show);
// Fills the rows again from the assignment file now in use (the form's
// load and stop-using buttons), for the styles the run collected.
void RefillExportRows();
// The form (installed by the forms; nullptr: none): true for OK.
using TExportFormHook = bool (*)();
void SetExportFormHook(TExportFormHook hook);
// The assignments from the rows: LineTypeAssigns and FontAssigns rebuilt,
// each font row's style and font handed to the writer.
void ApplyAssignments();
