#pragma once
// The DXF export run: writes the open drawing through the writer library
// (bindings/dxfoutdll.h) into a DXF file of version R12, R13, R14 or 2000:
// bind and open the writer, the assignment form, header, layers, symbol
// pass, entity walk with progress and the break key, save (the writer
// writes a temporary file and renames it), the shape file, unbind. Command
// 3020, which asks for the layer names the writer cannot take first, is
// commands/exchange/exportcmds.h.
//
// The run reports through the prompt and info lines and the progress form;
// the writer's error text, when it left one, is shown at the end.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/base/cmdnumbers.h"
#include "libs/dwgdxfw/include/dwgdxfw.h"
#include "libs/vxformat/lgladdr.h"

// ---- The layer list ---------------------------------------------------------------------

// Kind 1 only the layers that are on, kind 2 every layer.
TExportLayerEntry* BuildExportLayerList(int16_t kind);
void FreeExportLayerList(TExportLayerEntry*& head);
// The layer list a run without the command (DxfExportRun called by itself)
// built, freed once the file is written.
void DxfExportLayersFree();
bool LayerInExportList(const TLglAddr& layer);
// The names $, -, 0..9, A..Z, _, a..z (an empty name too).
bool ExportNameValid(const std::string& name);
// A name the version's layer table carries: from R13 on any printable
// character but < > / \ " : ; ? * | = ` (at most 79 here), R12 the
// characters above (at most 31).
bool ExportNameValidFor(const std::string& name, int16_t version);
// From position on: the first entry with a name the version cannot carry
// (its name copied), or nullptr.
TExportLayerEntry* FindInvalidLayerName(TExportLayerEntry* position, std::string& name, int16_t version = 12);
// Renames the entries whose names the version cannot carry ("_" for a
// character it cannot carry, cut to its length, "_2" ... against a name
// taken); the renamings of the export in progress, the drawing's name first.
void ExportFitLayerNames(TExportLayerEntry* head, int16_t version);
std::vector<std::pair<std::string, std::string>> ExportLayersRenamed();
// The info line after an export that renamed layers for its version.
constexpr int16_t kMsgLayersRenamed = 7880;
// The list of the run in progress (the assignment form shows and rebuilds it).
TExportLayerEntry*& ExportLayerList();
// Builds the name index after the list changed.
void ExportLayerListIndex();
// A fresh list of every layer for an export of the version, its names
// fitted to it (ExportFitLayerNames) with the renamings of before forgotten.
void ExportLayerListStart(int16_t version);

// ---- The run -----------------------------------------------------------------------------

// The export scale of the drawing's measurement system (internal units per
// output unit) and the info message that names the output unit.
float ExportScaleOf(int16_t system, int16_t* infoMsg = nullptr);
void BuildExportHeader(TExportHeader& h);
int32_t ExportEntityTotal(int16_t scanKind);
bool ExportSymbolPass();
bool ExportEntityWalk(int16_t scanKind);

// The run without the command frame (the facility and viewer exports use
// it too, without the assignment form): true when the file was saved.
bool DxfExportRun(const std::string& outputName, int16_t version, bool assignForm = true);
// True for a name ending in ".dwg" in any case.
bool IsDwgName(const std::string& name);

// Called after a file was saved (the office link's notice); never after a
// cancelled or failed run.
using TExportSavedHook = void (*)(const std::string& drawingFile, const std::string& outputName);
void SetExportSavedHook(TExportSavedHook hook);
