#pragma once
// The symbols of wall openings: the part symbol (the plan or elevation block
// of a door or window), the plan symbol whose lines and reveal profile detail
// the opening in the wall, and the upright part polygon of the 3D wall.
//
// An opening names its symbols through its database link (chosen by the
// opening's kind: doors and passages, windows); the link field holds a
// symbol path relative to the symbol folder. A path that would leave that
// folder (a full path, a drive, a ".." step) names no symbol. Symbols are
// taken from the drawing when it has one of that name, else loaded from the
// library.
//
// Symbol coordinates: x along the opening from its hinge end, y across the
// wall (or upwards for upright symbols), z up.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "kernel/geometry/waco.h"

struct TWallLines;

// Message numbers of the link names and the link fields of the symbols.
constexpr int16_t kMsgLinkDoors = 2738;       // part link of kinds 1 and 2
constexpr int16_t kMsgLinkWindows = 2737;     // part link of kind 3
constexpr int16_t kMsgLinkDoorPlans = 2749;   // plan link of kinds 1 and 2
constexpr int16_t kMsgLinkWindowPlans = 2748; // plan link of kind 3
constexpr int16_t kMsgLinkWalls = 2396;       // a wall's link (its construction symbol)
constexpr int16_t kMsgLinkLayeredPolylines = 6018;  // a polyline of Typ 3 (its layered build-up)

// Replaces the path's last folder by the name (cut to 8): A\B\C becomes
// A\N\C; with a single "\" the name goes in front of it, without any in front
// of the whole path. An empty name leaves the path unchanged.
void PathReplaceFolder(PStr path, int cap, PCStr name);
// True when a symbol path from a link field stays inside the symbol folder:
// not empty, relative, without a drive and without a ".." step.
bool SymbolPathInFolder(PCStr path);

// The construction symbol of a wall (field 5912 of its link), its last
// folder replaced by the folder; false leaves sym untouched.
bool WallLayerSymbol(const TEntRec& wall, PCStr folder, TSymRec& sym);
// The name (field 6298, trailing blanks removed) and thickness (field 6297)
// of the record linked to a wall (link 2396) or to a layered polyline (Typ 3,
// link 6018); false for other entities, an unreadable field or an empty name.
bool WallSymbolInfo(const TEntRec& e, PStr text, int cap, float& real);
// WallSymbolInfo and, for a wall, the direction of its axis at its middle
// (radians); 0 for other entities.
bool WallSymbolAndAngle(const TEntRec& e, PStr text, int cap, float& real, float& angle);
// The plan symbol of an opening (folder PlanFolder3 or PlanFolder12 of the
// record), found in the drawing or loaded; false leaves sym untouched.
bool OpeningPlanSymbol(const TEntRec& opening, const TWallLines& r, TSymRec& sym);
// A symbol instance of the part symbol (folder PartFolder3 / PartFolder12),
// scaled evenly to the opening's chord, mirrored across and placed at the
// hinge corner of the line at the opening's depth.
bool OpeningPartSymbol(const TEntRec& opening, const TWallLines& r, TEntRec& inst);
// A symbol instance of the part symbol standing upright in the opening,
// fitted to its chord and height.
bool WallPartSymbol(const TEntRec& opening, TEntRec& inst);
// The first polygon of the upright part symbol in the opening's wall-local
// coordinates; false when the symbol has none.
bool WallPartSymbolPolygon(const TEntRec& opening, TEntRec& polygon);

// The opening's system moved sideways to the line at its depth from the
// hinge face, with width 0.
void PartAxisSystem(const TEntRec& opening, TWaCo& S);
// The chord of W moved sideways to x measured from its hinge face.
float PartChordAt(const TWaCo& W, float x);
// The factors that fit symbol extents min..max to W: along (W's length, or
// its chord when chord is set) and height (Hite - Base); 1 for a size not
// above 2.
void SymbolFitScale(const TWaCo& W, const TVec3& min, const TVec3& max, float& along, float& height,
                    bool chord);
// A marker whose vector's x is exactly 2 carries a pen: colour and line type
// from its y (colour x 100 + line type), the factor from its z.
void MarkerPen(TEntRec& e);
// Places a symbol entity by a matrix; the entity keeps its layer address.
void EntTransformWallPart(TEntRec& e, const TMat4& m);

// A polygon of the polyline's vertex points (at most 36, arcs by their
// chords, z 0; past 36 the last point is the last vertex's); the closing edge
// is visible only for a closed polyline; the pen and a hatch are passed on.
void PlineToPolygon36(const TEntRec& pline, TEntRec& polygon);

// The last entity of the chain from first that is an unhatched polygon or an
// unhatched open polyline; nil when there is none.
TLglAddr SymbolLastProfile(TPageFile* file, const TLglAddr& first);
// The reveal profile of a polygon or polyline as an open chain (a polygon
// record) from its lowest to its highest point; false for fewer than 2
// points or another kind.
bool ProfileFromEntity(TPageFile* file, const TLglAddr& at, TEntRec& polygon);
// Orients the polygon (points 1..n-1 reversed when it runs counter-clockwise)
// and finds its lowest and highest points (within 1 in y a smaller x wins);
// indexes count from 1.
void ProfileEnds(TEntRec& polygon, TVec3& low, TVec3& high, int& lowIndex, int& highIndex);
// Index i (from 1) brought cyclically into 1..n.
int CycIndex(int i, int n);
