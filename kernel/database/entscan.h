#pragma once
// Entity scans: walks over the entities of a drawing (one layer, the layers
// that are on, all layers, an entity chain, or a numbered selection set),
// with filters on kind, mark, usable layers, entities appended during the
// walk, attribute name, a plan window and a plan polygon. Picks find the
// entity nearest to a point among those a scan admits.
//
// A scan record is a plain value: copying it copies the walk and its polygon
// (the scan keeps its own copy of the polygon, up to 36 points). A walk
// changes the record, so a caller that walks twice starts each pass from a
// fresh copy.
//
// Kinds: 0 one layer, 1 every layer that is on, 2 every layer, 3 an entity
// chain from a first entity (along the next links; a single entity or a
// group end it early), 4 the members of a selection set.
//
// ScanFirst and ScanNext give entity addresses, nil at the end; ScanNext
// continues after the record of the entity last given (its next link), so
// the caller may change or delete that entity between the calls, provided
// it read the record before.

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"

enum : int16_t {
  kScanLayer = 0,
  kScanLayersOn = 1,
  kScanAllLayers = 2,
  kScanChain = 3,
  kScanSelSet = 4,
};

constexpr int kScanPolyMax = 36;
constexpr int kScanAtrNameLen = 12;

struct TEntScan {
  TPageFile* file;       // the drawing walked
  int16_t kind;          // kScan*
  TLglAddr layer;        // kind 0: the layer; kinds 1, 2: the layer being walked
  TLglAddr start;        // kind 3: the first entity of the chain
  int16_t selSet;        // kind 4: the set number 0..15
  TLglAddr setBlock;     // kind 4: block and slot (1..7) of the member last given
  int16_t setSlot;
  TLglAddr stopAt;       // skip-appended: the layer's last entity when the walk entered it
  uint8_t typeFilter;    // only the kinds in `types`
  uint8_t types[5];      // bit k of byte k div 8: kind k (1..37)
  uint8_t skipMarked;    // pass over entities with the mark bit
  uint8_t skipAppended;  // stop on each layer at its last entity of the moment the walk entered it
  uint8_t usableOnly;    // kinds 1, 2: only layers that may be worked on
  uint8_t single;        // kind 3: only the first entity
  uint8_t group;         // kind 3: end after the entity that ends its group
  uint8_t window;        // only entities inside winMin..winMax (plan)
  uint8_t polygon;       // only entities inside the polygon
  uint8_t crossing;      // window and polygon also take entities that cross the area
  uint8_t atrFilter;     // only entities with an attribute named atrName
  uint8_t started;       // ScanFirst has run
  TVec3 winMin, winMax;
  unsigned char atrName[kScanAtrNameLen + 1];  // short string
  int16_t polyCount;
  TVec3 polyMin, polyMax;  // the polygon's plan extents
  TVec3 poly[kScanPolyMax];
};

// ---- Setting up ----------------------------------------------------------------------

// The current drawing, kind 0 on its current layer, no filters.
void ScanInit(TEntScan& scan);
// ScanInit; then, when the drawing's layer-search switch is on, every layer
// that is on, usable layers only.
void ScanInitDefault(TEntScan& scan);
// Kind 0 also takes the current layer of the drawing settings.
void ScanSetKind(TEntScan& scan, int16_t kind);
// A scan of one layer of a file, no filters (the primitive under ScanInit).
void ScanInitFile(TEntScan& scan, TPageFile* file, const TLglAddr& layer);
// Kind 0 on the current layer; 1 every layer that is on; 2 every layer.
// Kind 0 takes the layer given (the current one by ScanInit's callers).
void ScanSetKindFile(TEntScan& scan, int16_t kind, const TLglAddr& currentLayer);
void ScanSetLayer(TEntScan& scan, const TLglAddr& layer);
void ScanSetSelection(TEntScan& scan, int16_t set);
// The members of selection set n, read before anything changes them (work
// that deletes or rewrites members walks this list, not the set).
std::vector<TLglAddr> SelSetMemberList(int16_t n);
void ScanSetChain(TEntScan& scan, const TLglAddr& first);
// Exactly one given entity.
void ScanSetEntity(TEntScan& scan, const TLglAddr& ent);
// The group of the entity: from the group's first entity to the one that
// ends the group (reads the chain backwards from the entity).
void ScanSetGroup(TEntScan& scan, const TEntRec& ent);
// The chain of a wall's parts (openings, junctions); nil start when the
// record is no wall.
void ScanSetWallParts(TEntScan& scan, const TEntRec& wall);
// Plan window from two corners (minimum and maximum taken from them).
void ScanSetWindow(TEntScan& scan, const TVec3& c1, const TVec3& c2);
// A copy of the polygon (at most 36 points; more are cut) and its extents;
// fewer than 3 points switch the polygon filter off.
void ScanSetPolygon(TEntScan& scan, const TVec3* pts, int16_t count);
void ScanSetCrossing(TEntScan& scan);
void ScanSetAtrName(TEntScan& scan, PCStr name);
// Adds a kind 1..37 to the kind filter and switches it on; other codes are ignored.
void ScanAddType(TEntScan& scan, int16_t kind);
void ScanSkipMarked(TEntScan& scan);
void ScanSkipAppended(TEntScan& scan);
void ScanUsableLayersOnly(TEntScan& scan);

// ---- Walking -------------------------------------------------------------------------

TLglAddr ScanFirst(TEntScan& scan);
TLglAddr ScanNext(const TEntRec& ent, TEntScan& scan);

// ---- Picking ---------------------------------------------------------------------------

// The plan distance squared from a point to an entity: the installed pick
// distance (ScanSetPickDistance), else its outline; a large value (1e30)
// for kinds without plan geometry.
float EntDistSq2D(const TVec3& p, const TEntRec& e);

// Pick results of the primitives.
enum : int16_t {
  kPickOk = 0,
  kPickNone = 1,      // the scan admits no entity (message 1057)
  kPickTooFar = 2,    // the nearest lies beyond the aperture (message 101)
  kPickNoOther = 3,   // no further entity at that place (message 6567)
};
constexpr int16_t kMsgPickNone = 1057;
constexpr int16_t kMsgPickTooFar = 101;
constexpr int16_t kMsgPickNoOther = 6567;

// The entity nearest to the point among those the scan admits, accepted
// within `limit` (a drawing length; 0 or less: no limit). Ties keep the first
// in walk order.
int16_t EntPickWithin(TEntRec& ent, const TVec3& point, TEntScan& scan, float limit);
// The same, cycling: with `last` nil it is EntPickWithin; otherwise the
// entity after `last` in walk order among those at the same (nearest)
// distance, wrapping round to the first of them. `last` takes the pick.
int16_t EntPickAfterWithin(TEntRec& ent, const TVec3& point, TEntScan& scan, TLglAddr& last,
                           float limit);
// The entity nearest to the point among those the scan admits, within the
// drawing's pick aperture. Where entities lie at one distance the first in
// walk order is taken. With `messages` a failed pick is reported on the info
// line (message 1057 nothing there, 101 beyond the aperture). `second` is
// kept for callers that pass the pick option; it changes nothing here.
bool EntPick(TEntRec& ent, const TVec3& point, TEntScan& scan, bool messages, bool second);
// As EntPick; repeated picks at one place cycle through the entities at the
// nearest distance (`last` in/out: the entity picked before, nil at first).
// Message 6567 when there is no other. `layerFlag` is kept for callers.
bool EntPickAfter(TEntRec& ent, const TVec3& point, TEntScan& scan, TLglAddr& last, bool messages,
                  uint8_t layerFlag);
// The aperture limit: aperture pixels times the current view's pixel size
// (PixelSize; when it is not set a pixel counts as one drawing unit); 0 for
// an aperture of 0 (no limit).
float PickApertureLength(int16_t aperture);

// ---- Reading ------------------------------------------------------------------------------

// Reads the entity at an address of the file (its chain of chunks); false for
// a nil or invalid address, a chunk not in use or a kind outside 1..37.
bool ScanReadEnt(TPageFile* file, const TLglAddr& at, TEntRec& e);

// The window and polygon filters' test of one entity (the scan's window,
// polygon and crossing fields). The geometry core installs the selection
// tests of the entity expansion; nullptr gives back the plan outlines of
// entgeom.h, the default.
using TScanAreaTest = bool (*)(const TEntScan& scan, TEntRec& e);
void ScanSetAreaTest(TScanAreaTest test);
// The picks' distance of one entity (squared, in the plan of the view):
// false leaves the entity to the plan outlines of entgeom.h. The geometry
// core installs the selection tests' nearest expanded segment; nullptr
// gives back the outlines alone, the default.
using TScanPickDistance = bool (*)(const TVec3& p, const TEntRec& e, float& distSq);
void ScanSetPickDistance(TScanPickDistance test);
// The first layer of a drawing file (page 0), nil when it has none.
TLglAddr ScanFirstLayer(TPageFile* file);
bool ScanReadLayer(TPageFile* file, const TLglAddr& at, TLyrRec& l);
// The layer's name alone (8 bytes, blank-padded), read where ScanReadLayer
// would read the record: false where it gives false.
bool ScanReadLayerName(TPageFile* file, const TLglAddr& at, char* name8);
