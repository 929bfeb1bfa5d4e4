#pragma once
// The shapes of the building model's elements as the model writers (IFC,
// glTF) take them from the drawing: plan outlines of walls and openings,
// clean loops, roof faces, the tests of what a writer can express, the
// layer a drawing entity lies on, and the whole-file write. Lengths in
// drawing units.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/base/measures.h"
#include "kernel/database/records.h"

constexpr int16_t kRoomOutline = 1, kCeilingOutline = 2;  // polyline kinds
constexpr int16_t kRoofFaceWord = 5135;  // user word 0 of a roof's covering faces
// Below this a length counts as none (about 0.8 mm).
constexpr float kTinyUnits = 1.0f;
// An opening's void reaches this far past both wall faces, so that it cuts
// the wall through whatever the rounding.
constexpr float kVoidMargin = 10.0f;

// A plan loop without repeated points, counter-clockwise; false when fewer
// than three points are left or it encloses nothing.
bool CleanLoop(std::vector<TVec3>& pts);
// The plan rectangle of a wall system between across offsets -half and +half.
std::vector<TVec3> WaCoPlanBox(const TWaCo& w, float half);
// The wall's outline as the plan shows it (corners cut at its joints), or
// its plain rectangle when the outline does not come out whole; empty when
// neither encloses anything.
std::vector<TVec3> WallPlanOutline(const TEntRec& w);
// The plan band of a wall system (straight or curved) between across
// offsets -half and +half and along-positions from and to: the left side
// forwards, the right side back; an arc in steps of at most kArcStepDeg.
constexpr double kArcStepDeg = 5.0;
std::vector<TVec3> WaCoBand(const TWaCo& w, float half, float from, float to);
// The axis of a wall system from its back end to its front end (an arc in
// the same steps as its band).
std::vector<TVec3> WaCoAxisPoints(const TWaCo& w);
// A wall of some length, thickness and height; a curved one also with a
// radius beyond its half thickness.
bool WallHasBody(const TEntRec& w);
// What fills an opening: kinds 1 and 2 are doors (one and two leaves),
// kind 3 a window; portals and niches are openings alone.
inline bool OpeningIsDoor(const TEntRec& o) { return o.wopen.Kind == 1 || o.wopen.Kind == 2; }
inline bool OpeningIsWindow(const TEntRec& o) { return o.wopen.Kind == 3; }
// The frame of a door or window as the model shows it (drawing units).
constexpr float kFrameWidth = 60.0f / kMmPerUnit;  // 60 mm face width
constexpr float kFrameDepth = 80.0f / kMmPerUnit;  // 80 mm deep, or the wall's thickness when thinner
// A frame's place in plan: the opening's back end on the wall's axis, the
// unit vector along the opening and the unit normal across the wall (with
// along x normal pointing up); a curved wall gives its chord.
struct TFramePlace {
  TVec3 origin;
  double along[2], across[2];
  double width, depth;  // drawing units
};
bool OpeningFramePlace(const TEntRec& wall, const TEntRec& o, TFramePlace& place);
// The frame's face outline in its own plane (x along, y up from the sill),
// drawing units: a window's ring (outer loop, inner loop), a door's three
// sides (outer loop alone, no inner).
void FrameOutline(const TEntRec& o, double width, std::vector<TVec3>& outer, std::vector<TVec3>& inner);

// The catalogue item an opening is linked to: its table and key, and the
// fields of its record that it has (drawing code page); false when the
// opening has no link.
struct TCatalogueItem {
  std::string table, key;                    // OEM
  std::vector<std::pair<std::string, std::string>> texts;  // field name, value
  bool hasWidth = false, hasHeight = false;
  double width = 0, height = 0;              // m
};
bool OpeningCatalogueItem(const TEntRec& o, TCatalogueItem& item);

// Marks of the elements the building commands place: each entity of a
// placed stair or roof carries the element's number in user word 1 and one
// of these in user word 2; a roof's entity its stage (1 covering) in user word 3.
constexpr int16_t kPlacedStairTag = 0x5354, kPlacedRoofTag = 0x5244;
// The part of a placed stair a slab belongs to, from the word the stair
// command writes in its "@SCHDIL" attribute: the steps and the stringers
// are the flight's, then the landing and the railing; kNone for a slab
// without the word (a stair placed before the parts were recorded).
enum class TStairPartKind { kNone, kFlight, kLanding, kRailing };
TStairPartKind StairPartOf(const TEntRec& e);
// The solid of a slab, a plane polygon with its face B (the point of its
// first corner there) as a polygon and its thickness vector in drawing
// units; a polygon entity, or a slab whose face B lies on face A, is a face.
bool SlabShape(const TEntRec& e, std::vector<TVec3>& pts, TVec3& thickness);

// The opening lies within its wall's range and heights and has a size.
bool OpeningFitsWall(const TEntRec& w, const TEntRec& o);
// The points of a roof face (a plane polygon, slab kind), repeated points
// dropped; false when it encloses nothing or holds a wild value.
bool RoofFacePoints(const TEntRec& e, std::vector<TVec3>& pts);

// "3 stěny, 1 strop" (drawing code page): each count with the form of its
// message triple (one, few, many) in Czech plural forms; with all unset the
// counts of 0 are left out.
std::string PluralList(std::initializer_list<std::pair<int, int16_t>> items, bool all);

struct TLayerInfo {
  std::string name, zone, group;  // OEM, trimmed
};
using TLayerCache = std::map<std::pair<uint16_t, uint16_t>, TLayerInfo>;
TLayerInfo LayerInfoOf(const TLglAddr& at, TLayerCache& cache);

// The entities of the open drawing's layers (for the progress bar).
int32_t DrawingEntityCount();

// Writes the text as the file's whole content through a new file moved
// over the old one (a platform text name); false leaves the old file.
bool WriteFileWhole(const std::string& target, const std::string& text);
