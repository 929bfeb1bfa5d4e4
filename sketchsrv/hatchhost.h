#pragma once
// The host's hatch (10) and hatch-add (13) commands.
//
// Hatch: the host chooses one of the pattern file's names, the kernel hatch
// command's mode (F8 or F9 of its menu), a colour, an angle in degrees and a
// scale; the pattern, angle and scale go into the drawing's hatch values,
// the colour into the kernel command. The selection-mode word is 1 while
// the command runs and given back by the cancel.
//
// Hatch-add: the host names a layer that holds hatched entities; their
// distinct pattern names (first met first) are offered, and a border the
// user then draws as a polyline takes the hatch of the first entity with
// the chosen pattern ("hatchborder" marks it). The pen draws solid in
// colour 13 until the cancel gives the pen back.
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/database/records.h"
#include "libs/vxformat/hatchrec.h"

namespace sketch {

constexpr const char* kHatchBorderAttr = "hatchborder";
constexpr int16_t kHatchAddColour = 13;

void StartHatch(int16_t* select, int16_t* hatchType, int16_t* color, double* angle, double* factor);
void ChangeHatchSelection(int16_t select, int16_t hatchType, int16_t color, double angle, double factor);
void GetHatchProperties(int16_t* hatchType, int16_t* color, double* angle, double* factor);
void CancelHatch();
// The hatch colour of the host's command and of the kernel hatch command.
void SetHatchColour(int16_t colour);
// A hatch the identify command took over: while the host's hatch command
// is active its colour becomes the hatch colour.
void HatchIdentified(const THatch& h);

// 1 when the layer holds hatched entities (their keys typed), else 0.
int16_t StartHatchAdd(int16_t* select, int16_t* hType, const char* layerName);
void ChangeHatchAddSelection(int16_t select, int16_t hType);
// Name n of the layer's patterns (ANSI): 0, or 1 with str unchanged
// outside the list or outside the command.
int16_t HatchAddNameGet(int16_t n, std::string& str);
void GetHatchAddProperties(int16_t* hType);
void CancelHatchAdd();
// The pattern names of the hatch-add layer; empty outside the command.
const std::vector<std::string>& HatchAddNames();
// The polyline just stored while hatch-add is active becomes a border with
// the chosen pattern's hatch; false when the attributes could not be
// stored (the line then stays as drawn).
bool HatchBorderAdopt(TEntRec& e);

}  // namespace sketch
