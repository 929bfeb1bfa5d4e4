#pragma once
// Zone volumes: a zone (a closed polyline on a zone layer, with base and
// top heights) measured flat and under the roof faces of its zone's roof
// layer. Each piece of a roof face over the zone is stored as a polyline on
// the zone's volume layer with its heights and labels naming the face and
// the zone; the volumes and sloped areas of the pieces are summed.
//
// The plane of a face is z = a x + b y + c, given as (a, b, c), its heights
// measured from the zone's base level.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

struct TZoneParams {
  int32_t FaceId;      // identification number of the roof face at work
  uint8_t ClearLayer;  // empty the volume layer before the run
  float VolumeSum;     // summed volume of the pieces
  float AreaSum;       // summed sloped area of the pieces
  float AreaLimit;     // a piece whose sloped area reaches this is rejected
  TLglAddr Layer;      // the zone's volume layer
  float BaseLevel;     // zone base minus the base offset
  float TopLevel;      // zone top minus the top offset
  uint8_t SubtractMode;  // pieces of a hole: subtracted, merged into Prev
  TEntRec Prev;        // the previous stored piece
  uint8_t NoLabels;    // no face label and no sloped-area attribute
};

void ZoneParamsInit(TZoneParams& zp);

// Adds a real attribute named by the message text (cut to 12) and writes
// the piece back.
bool AtrAddRealMsg(TEntRec& piece, int16_t msg, float value);
// The string attributes of the zone label and of the face label: the
// drawing name, ":" and the text (cut to 80).
bool ZoneLabelAdd(TEntRec& piece, PCStr label);
bool ZoneFaceLabelAdd(TEntRec& piece, PCStr label);
// A layer's name (8 characters, trailing blanks off), ":" and a number.
void ZoneLabelText(const TLglAddr& layer, int32_t id, PStr out, int cap);

// Adds the piece to the volume layer with the current pen (a stored piece
// is moved there, its colour the pen's); false when it cannot be added.
bool ZonePartStore(TEntRec& piece, TZoneParams& zp);
// Heights, sums and attributes of a stored piece; false when its sloped
// area reaches AreaLimit (nothing summed).
bool ZonePartMeasure(TEntRec& piece, const float plane[3], TZoneParams& zp);
// |(base - hite) x signed area|; 0 when the piece cannot be read.
float ZonePartVolume(const TEntRec& piece);
// The previous piece's height from the difference of the two volumes and
// areas (when its area is not degenerate).
void ZonePrevSubtract(TEntRec& prev, const TEntRec& piece);
// Moves the piece's outline into a new inner polyline of the previous piece
// and deletes the piece.
bool ZonePartToInner(TEntRec& prev, TEntRec& piece);
// Measures the piece and, in subtract mode, merges it into Prev; false when
// the area limit rejects it (the caller deletes it).
bool ZonePartFinish(TEntRec& piece, const float plane[3], TZoneParams& zp);
// Store, labels and finishing of one piece; a piece the area limit rejects
// is deleted. False when it cannot be stored (nothing is left of it).
bool ZonePieceAdd(TEntRec& piece, const float plane[3], TZoneParams& zp, PCStr zoneLabel, PCStr faceLabel);

// Without roof mode: base - T <= hite - B; with it ZoneRoofCheck at the
// level base - T + B.
bool ZoneCheck(const TEntRec& zone, bool roofMode, bool vertexMode, float baseOffset, float topOffset);

// ---- Roof faces ---------------------------------------------------------------

// A closed straight polyline on the current layer from a polygon's or a
// slab's points (z 0; a point near its successor skipped); false (nothing
// left) with fewer than 3 vertices.
bool FaceToPline(const TEntRec& face, TEntRec& pl);
// A closed polyline on the current layer from an inner polyline.
bool PlineFromInner(const TEntRec& inner, TEntRec& pl);
void PolygonSetZ(TEntRec& poly, float z);
void PolygonCopyPoints(TEntRec& dst, const TEntRec& src);
// Clips the face by the plane z = h, keeping the part below or above; the
// clip result (PolygonClipByPlane), 10 when the face cannot be read.
int16_t PolygonClipBelow(TEntRec& poly, float h);
int16_t PolygonClipAbove(TEntRec& poly, float h);
// A slab whose thickness points down moves to its lower side.
void SlabLowerFace(TEntRec& slab);

// Cuts one face part by the zone's outline and stores the pieces; false
// when the face has no plane z = f(x, y).
bool ZoneFaceIntersect(const TEntRec& face, const TEntRec& zone, TZoneParams& zp);
// The same for every inner polyline (hole) of the zone.
void ZoneHolesIntersect(const TEntRec& face, const TEntRec& zone, TZoneParams& zp);
// One roof face split at the top level: below it sloped and labelled, above
// it flat at the top level and unlabelled.
void ZoneFaceSplit(TZoneParams& zp, const TEntRec& zone, const TEntRec& face);
void ZoneFace(TZoneParams& zp, const TEntRec& zone, const TEntRec& face);
// The volume layer of the current layer's zone (made when missing), emptied
// when asked and switched on; false outside a zone.
bool ZoneLayerPrepare(TZoneParams& zp);

// The info texts of a run starting and broken off.
void ZoneInfoStart();
void ZoneInfoAborted();

// The zone's plan area times its height, and its copy on the volume layer.
bool ZoneVolumeFlat(bool clear, const TEntRec& zone, float& volume, float& area, float baseOffset, float topOffset);
// The volume under the faces of the zone's roof layer; false when broken
// off, when no face was found or when the zone is no polyline.
bool ZoneVolumeRoof(bool clear, const TEntRec& zone, float& volume, float& area, float baseOffset, float topOffset);

// ---- Checking a zone against its roof ------------------------------------------

// Draws a highlighted marker (not stored) of a type and size 3.
void MarkerDrawAt(const TVec3& p, int16_t type);
// Marks the face points inside or on the zone's outline below level - t.
bool ZoneMarkFacePoints(const TEntRec& zone, const TEntRec& face, float level);
// Marks the zone vertices inside or on the face where its plane lies above
// level + t.
bool ZoneMarkZoneVertices(const TEntRec& zone, const TEntRec& face, float level);
// Every face of the zone's roof layer tested; true when nothing was marked.
bool ZoneRoofCheck(const TEntRec& zone, float level, bool vertexMode);
