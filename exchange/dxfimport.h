#pragma once
// The DXF/DWG import run: one file into the open drawing through the reader
// library, as one undo step. The run loads the reader, shows the assignment
// form filled from the file, creates the file's layers, reads paper space
// and model space entity by entity with the progress form (stopped by its
// cancel button or the break key) and zooms to the file's extents.
//
// Nothing is lost in silence: a record the drawing refuses (full at its
// 4,096 pages) ends the run, and the info line names how many were kept; a
// file the reader could read only up to a fault (cut before EOF, a number
// it cannot read, a value out of range) is named with its line in a
// question whether to keep the part read, and the closing line says so.
//
// Reached by command 573 (pushed with a file name, commands/exchange/
// importcmds.h) and by DwgImportFile (the file menu's import entry).

#include <cstdint>
#include <string>

#include "kernel/base/cmdnumbers.h"

constexpr int16_t kMsgImportUndo = 3627;
// The closing line's count of characters the drawing's code page lacks.
constexpr int16_t kMsgImportSubstitutes = 7650;

// Called with the file after an import that ran to its end (the office
// link hears of it); set by the import command's registration.
using TDxfImportDoneHook = void (*)(const std::string& file);
void SetDxfImportDoneHook(TDxfImportDoneHook hook);

// Runs the import with the settings word 64 (when the drawing's import
// settings have bit 64) plus 128 when flag is set.
void DwgImportFile(const std::string& file, bool flag);
// Info line, one undo step around DwgImportRun; always false.
bool DwgImportStart(const std::string& file, int16_t settings);
// The import itself; false when it did not run to its end.
bool DwgImportRun(const std::string& file);
// The unit factor (internal units per file unit) from DXFIN_UNIT, stored
// and handed to the reader when it is loaded.
// An empty DXFIN_UNIT stands for the unit the open file names.
float DwgImportUnitFactor();
float DwgImportUnitFactorOf(const std::string& unit);
float DwgImportCurrentUnitFactor();
// The unit a file's header names, as a unit text of DXFIN_UNIT: $INSUNITS,
// else (unitless or absent) $MEASUREMENT (0 inches, 1 millimetres), else
// millimetres with `named` false. -1 stands for a variable not in the header.
std::string DxfFileUnitOf(int32_t insUnits, int32_t measurement, bool& named);
// The open file's unit (millimetres outside a run).
std::string DwgImportFileUnit();

// 0 go on, -1 stop: creates or updates the drawing layers of the file.
int16_t ImportLayersCreate();
void ImportLayersSwitchOff();
// Shows the window (message 294 when it has no extent).
void ZoomToImportExtents(float minX, float minY, float maxX, float maxY);

// Statistics of the last run for the caller and tests: records read, those
// converted whole, whether the run was stopped (by the user, or because the
// drawing refused a record: storeFailed).
struct TDwgImportStats {
  int32_t entities = 0;
  int32_t kept = 0;
  bool stopped = false;
  bool storeFailed = false;
  // Characters of the file's texts that the drawing's code page lacks.
  int32_t substitutes = 0;
};
const TDwgImportStats& DwgImportLastStats();
