#pragma once
// Entities of the open drawing: reading, adding, updating, deleting, groups,
// marks, CADIDs, pens and the plausibility of stored coordinates.
//
// An entity is a chain of chunks (libs/vxformat/entity.h) in its layer's
// entity list, linked through its next and previous fields; the layer
// record holds the list's ends and its count. Entities may own storage of
// their own, freed with them:
//   every kind       its attribute list
//   14, 23           holes: kind-28 records linked through next
//   25               vertices (one chunk each, linked through next) and inner
//                    polylines (kind-25 records linked through next)
//   26               profile vertices
//   32               parts: openings and junctions linked through next
//   35               the parts chain and the inner chain (five-chunk records)
// Groups: consecutive entities of a layer; the flag word's bit 0 marks the
// last member. A new entity continues the open group of its layer until
// the group is ended (LyrEndLastGroup, EntEndGroup).
// Selection sets: bit N of an entity's ss word says it is a member of set N;
// the set's blocks hold its members' addresses (selsets.h).

#include <cstdint>

#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"

constexpr int16_t kDbErrUnlinkPrev = 27;  // the previous entity does not point at it
constexpr int16_t kDbErrUnlinkNext = 28;  // the next entity does not point back
constexpr int16_t kDbErrEntGet = 54;      // a checked read failed
constexpr int16_t kDbErrUpdateEx = 1000;  // EntUpdateEx failed

// ---- Plausible values -------------------------------------------------------------

// False for a value that cannot be a stored coordinate: not finite, or of a
// magnitude outside 1e-40 .. 1e40 (zero is plausible).
bool FloatSane(float v);
// Sets an implausible value to 0 and gives true; false when it was sane.
bool FloatRepair(float& v);
// 0 when implausible or not above 1e-6 in magnitude, else clamped to
// +-5.04e11.
float ClampCoord(float v);
bool PointSane(const TVec3& p);

// ---- Pens ------------------------------------------------------------------------------

void PenSetDefaults();
void EntGetProps(const TEntRec& e, TLineAttr& pen);
void EntSetProps(TEntRec& e, const TLineAttr& pen);

// ---- Reading ------------------------------------------------------------------------

// A fresh record of a kind: the current pen, nil addresses, the current
// base and height where the kind has them, the kind's defaults.
void EntInit(TEntRec& e, int16_t kind);
// Reads the entity at an address of the current drawing (of a given file):
// false for nil, an invalid address, a chunk not in use, a stored kind
// outside 1..37, a chain shorter than the kind needs or a damaged chain.
bool EntGet(TEntRec& e, const TLglAddr& at);
bool EntGetFrom(TEntRec& e, const TLglAddr& at, TPageFile* file);
// The same; reports database error 54 when it fails.
bool EntGetChecked(TEntRec& e, const TLglAddr& at);
// The common header only (chunks 1 and 2).
bool EntGetHeader(TEntRec& e, const TLglAddr& at);

// ---- Storing -------------------------------------------------------------------------------

// Appends the record to the layer's entity list with the pen: user words,
// ss, links and attribute list cleared, own address and file set. False
// when the layer cannot be read or used, or storage runs out. The entity
// joins the drawing's default selection set when one is set.
bool EntAdd(TEntRec& e, const TLineAttr& pen, const TLglAddr& layer);
// Told of each entity EntAdd has added (the 2D editor component reports the
// first one after its host armed the mirror step); nil: nobody listens. The
// hook may change the stored record and reload e.
using TEntAddedHook = void (*)(TEntRec& e);
void EntAddedHookSet(TEntAddedHook hook);
// The same into a given open file, keeping the record's pen.
bool EntAddFrom(TPageFile* file, TEntRec& e, const TLglAddr& layer);
// Writes the record into its chain (resized to the kind's chunk count).
bool EntPutTo(TEntRec& e);
// Writes a changed record back: implausible key coordinates (kinds 1, 2, 4,
// 5, 7, 8, 10, 31, 35) are reported and set to 0; a changed layer moves the
// entity; the chain is resized when the chunk count changed. The list links
// and the ss word are taken from storage. When the stored or the new layer
// is not usable the record is read back instead and the result is false.
bool EntUpdate(TEntRec& e);
// EntUpdate with an option: 1 keeps the stored layer, 2 and 3 as EntUpdate.
// Reports database error 1000 when it fails.
bool EntUpdateEx(TEntRec& e, int16_t option);
// Writes the record back without checks, moving it when its layer changed.
bool EntUpdateInPlace(TEntRec& e);

// Appends a stored entity that is in no list to the end of a layer's list
// (its file's layer); false when the layer cannot be read.
bool EntLinkToLayer(TEntRec& e, const TLglAddr& layer);

// ---- Deleting ---------------------------------------------------------------------------------

// Unlinks the entity from its layer (database errors 27, 28 on a broken
// list) and frees its storage.
bool EntDelete(TEntRec& e);
// Takes the entity out of its selection sets, frees its attributes and its
// dependent storage, unlinks it from its neighbours and frees its chunks.
bool EntFreeStorage(TEntRec& e);

// ---- Groups, marks, sets --------------------------------------------------------------------------

bool EntEndGroup(TEntRec& e);
bool EntSetGroupEndAt(TPageFile* file, const TLglAddr& at, bool flag);
TLglAddr EntStoredPrev(TPageFile* file, const TLglAddr& at);
bool EntGetGroupFirst(TEntRec& e);
// Moves the entity directly behind `after` (same layer) into its group.
bool EntAddToGroup(TEntRec& e, const TEntRec& after);
bool EntSetMark(TEntRec& e, bool on);
bool EntSetSelSetBit(TEntRec& e, int16_t n, bool on);
// Moves the entity to the end of another layer's list.
bool EntMoveToLayer(TEntRec& e, const TLglAddr& layer);

// ---- CADIDs --------------------------------------------------------------------------------

inline int32_t EntGetCadid(const TEntRec& e) { return e.index; }
bool EntAssignCadid(TEntRec& e);
bool EntClearCadid(TEntRec& e);
bool EntInheritCadid(TEntRec& e, const TEntRec& source);
bool EntFindByLayerCadid(TEntRec& e, const char* layerName8, int32_t cadid);
// The same by a walk of the layer's list, without the CADID index.
bool EntFindByLayerCadidWalk(TEntRec& e, const char* layerName8, int32_t cadid);
bool EntGetLayerCadid(TEntRec& e, char* layerName8, int32_t& cadid);

// What automation clients are told of entities: an entity received its
// CADID (code 131, from EntAssignCadid and EntInheritCadid) or is about to
// be deleted (132, from EntDelete, while it can still be read). The
// automation server sets the hook; nil: nobody listens.
using TEntEventHook = void (*)(int16_t code, const TEntRec& e);
void EntEventHookSet(TEntEventHook hook);
constexpr int16_t kEntEventCreated = 131;
constexpr int16_t kEntEventDeleted = 132;
constexpr int16_t kEntEventClicked = 133;
// Tells the hook that the entity is about to lose its CADID (code 132), or
// that it has one (131). An undo or redo step that puts an entity on another
// layer tells both: the CADID of the layer it leaves before, and the one it
// had on the layer it comes back to (kept in its image) afterwards.
void EntTellDeleted(const TEntRec& e);
void EntTellCreated(const TEntRec& e);

// ---- Elevations and point attributes ------------------------------------------------------

// The base and upper elevation of an entity by kind (arcs, curves, ellipses,
// texts, dimensions, polylines, wall kinds); false for kinds without them.
bool EntGetBase(const TEntRec& e, float& base);
bool EntGetHite(const TEntRec& e, float& hite);
bool EntSetBase(TEntRec& e, float base);
bool EntSetHite(TEntRec& e, float hite);

// The entity attribute named by message msg as three whole numbers (a point
// attribute); set creates it when missing and writes the entity back.
bool EntSetPointAtr(TEntRec& e, int16_t msg, int32_t x, int32_t y, int32_t z);
bool EntGetPointAtr(const TEntRec& e, int16_t msg, int32_t& x, int32_t& y, int32_t& z);
bool EntDeleteAtrByMsg(TEntRec& e, int16_t msg);
