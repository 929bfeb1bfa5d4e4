#pragma once
// The construction commands: offset copies (551), division and golden-section
// points (553), the intersection point of two lines (554), auxiliary lines
// (598) and the construction menu (560) that starts them; linking entities
// into a group (565); identify (533) and the drawing properties (564).
//
// Their settings are kept in the drawing's system block
//   "ID@64" version 1, 20 bytes (TConstructSettings below)
// A drawing without it reads the defaults.

#include <cstdint>

#include "kernel/database/idblocks.h"
#include "kernel/database/records.h"


struct TConstructSettings {
  float offsetDistance;  //  0: distance of offset copies (internal units)
  int16_t divisions;     //  4: parts of a division, 1 or more
  uint8_t golden;        //  6: the divide command marks the golden section
  uint8_t through;       //  7: offset copies pass through the picked point
  char layerFilter[8];   //  8: the layer list's name filter (blank-padded)
  uint8_t layerFilterOn; // 16: the filter is in force
  uint8_t spare[3];      // 17
};
static_assert(sizeof(TConstructSettings) == 20);

TConstructSettings ConstructSettingsGet();
bool ConstructSettingsPut(const TConstructSettings& s);

int16_t CmdOffset(uint8_t mode, void* state, void* arg);            // 551
int16_t CmdDividePoints(uint8_t mode, void* state, void* arg);      // 553
int16_t CmdIntersectPoint(uint8_t mode, void* state, void* arg);    // 554
int16_t CmdConstructionMenu(uint8_t mode, void* state, void* arg);  // 560
int16_t CmdAuxLines(uint8_t mode, void* state, void* arg);          // 598
int16_t CmdLinkGroup(uint8_t mode, void* state, void* arg);         // 565
int16_t CmdIdentify(uint8_t mode, void* state, void* arg);          // 533
int16_t CmdPropertiesDialog(uint8_t mode, void* state, void* arg);  // 564

// Registers the commands above (beside the trim family), the drawing of
// auxiliary lines and their rubber-band previews.
void RegisterConstructCommands();

// The layer's last entity ends its group; the change is noted for undo.
void EndGroupNoted(const TLglAddr& layer);

// ---- Point markers ------------------------------------------------------------------
// A marker at p (a point of the working view's plane in views of kind 1 and
// elevations) on the current layer with the current pen, drawn and noted
// for undo; false when the layer refused it.
bool AddMarker(const TVec3& p);
// Markers along start .. start + (dx, dy): the inner division points (or the
// golden section point), with `ends` also both ends; one group of their own.
void DivideLine(const TVec3& start, float dx, float dy, bool golden, bool ends);
// Markers on the circle about the centre from the start angle towards the
// end angle in the drawing's division count of steps, with `withEnd` also at
// the end angle; refused with `golden` (message 1888).
void DivideArc(const TVec3& centre, bool withEnd, bool golden, float radius, float endAngle, float startAngle);

// ---- Offsets ----------------------------------------------------------------------------
// +1 when p lies on or outside the ellipse, -1 inside; inside, `refuse` is
// set when the distance reaches both radii.
int16_t EllipseSide(const TEntRec& ellipse, const TVec3& p, bool& refuse, float distance);

// ---- Auxiliary lines ----------------------------------------------------------------------
// The layer auxiliary lines go to (nil: the current layer); checked before
// every use: switched on when it still exists, forgotten otherwise.
TLglAddr& AuxLayer();
void AuxLayerCheck();
// Auxiliary lines drawn across the working window, and the previews of drag
// modes 111 (through a point and the cursor) and 112 (parallel through the cursor).
void AuxLineDisplayInstall();
