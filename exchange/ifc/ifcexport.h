#pragma once
// The building model of the open drawing as an IFC 4 file (reference view):
// project, site, building, one storey per zone (the zone's construction
// layer "CON" gives its level and height), the zone's walls with their axis,
// their extruded plan outline (a curved wall's band in short chords) and
// their material layers, the openings that void them with the windows and
// doors that fill them (a frame for a body, a type per catalogue item with
// its property sets), the ceilings of the zone (closed polylines of kind 2)
// as slabs and the rooms of its room layer ("ROM") as spaces with their
// name, net floor area and volume; the roof faces of a zone (plane polygons
// marked by the roof modelling) as one roof of roof slabs, and each roof the
// roof command placed as a roof of its slabs and parts; each stair (the
// stair command's by its number, else one group of slabs of the stair
// layer) as a stair aggregating its flight. The run shows its progress and
// stops at the break key.
//
// Lengths in metres. Global ids come from the drawing's name, the layer and
// the entity's CADID (its address where it has none), so a second export of
// the same drawing gives the same ids. What the file cannot hold is counted
// and named in the closing line, nothing is left out in silence.

#include <string>

struct TIfcExportCounts {
  int storeys = 0, walls = 0, openings = 0, windows = 0, doors = 0, slabs = 0, spaces = 0;
  int roofs = 0, roofFaces = 0;  // one roof per zone over its roof faces
  int stairsOut = 0;             // stairs written
  int roofParts = 0;             // timber and other parts of the placed roofs
  int types = 0;                 // door and window types (one per catalogue item)
  bool stopped = false;          // the break key or the cancel stopped the run: nothing written
  // Left out, each with its reason.
  int arcWalls = 0;       // curved walls
  int shortWalls = 0;     // walls of no length or no thickness
  int wideOpenings = 0;   // openings that reach beyond their wall
  int badOutlines = 0;    // ceilings and rooms whose outline cannot be read
  int stairs = 0;         // stairs left out (glTF; IFC: a stair with no readable slab)
  int Omitted() const { return arcWalls + shortWalls + wideOpenings + badOutlines + stairs; }
};

// Writes the file (a platform text name) through a new file moved over the
// old one; false when there is no open drawing, the file cannot be written
// or the run was stopped (counts.stopped; the old file stays in each case).
bool IfcExportRun(const std::string& fileName, TIfcExportCounts& counts);
// The same with the file's header naming it `shownName` (a platform text,
// its folder left out): a caller that writes a scratch file first names the
// file it becomes.
bool IfcExportRunNamed(const std::string& fileName, TIfcExportCounts& counts, const std::string& shownName);

// The closing line of a run (drawing code page): what was written and what
// was left out, with the counts in Czech plural forms.
std::string IfcClosingLine(const std::string& shownName, const TIfcExportCounts& counts);

// Message numbers of the export.
constexpr int16_t kMsgIfcWritten = 9803;    // " je zapsán: "
constexpr int16_t kMsgIfcOmitted = 9804;    // "Vynecháno: "
constexpr int16_t kMsgIfcNotWritten = 9805; // the file cannot be written
constexpr int16_t kMsgIfcNoDrawing = 9806;  // no open drawing
constexpr int16_t kMsgIfcStopped = 9848;    // stopped by the break key or the cancel
