#pragma once
// The drawing-options record (TDrawOpts) that every expansion of an entity
// reads and updates, and the procedure types the expansion and the wall
// tracer hand their geometry to. The initialisers and pen helpers are in
// kernel/expansion/drawopts.h.

#include <cstdint>

#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"
#include "libs/vxformat/vec3.h"

struct TDrawOpts {
  // ---- Output (read by the drawing callbacks) ----
  void* sink;             // plot job, nearest-distance record or a collector of the caller
  int16_t viewKind;       // 0 plan, 1 parallel, 2 oblique, 3 perspective, 5..8 elevations
  int16_t entMatrixSwitch;
  uint16_t colourSet[16];
  int16_t zRangeFlags;
  uint8_t weightSwitch, overshootSwitch, linetypeSwitch, clipSwitch;
  uint8_t colourFilter, plotSink, highlight, driverMarks;
  float curveDivisor;
  float pixelX, pixelY;   // drawing length of one pixel (x), stroke distance (y)
  float nearDist;
  TVec3 winMin, winMax;
  TVec3 clipMin, clipMax;
  TMat4 projection;
  float viewDistance;     // viewing distance of the perspective view
  float markerSize;       // the kernel's marker size (apex marks of cones)

  // ---- Expansion ----
  int16_t symDepth;       // symbol nesting depth
  int16_t matNesting;     // matrix nesting count
  int16_t nestLimit;      // symbols are expanded while the depth stays at or below it
  float symBoxPixels;     // symbols smaller than this many pixels are drawn as their box (0 none)
  uint8_t alwaysBox;
  uint8_t contents;       // symbol contents; also the stepped rim points of cones
  uint8_t symEntities;
  uint8_t specialPoints;  // centre and axis points of cones and truncated cones
  uint8_t arcEndPoints;
  uint8_t steppedPoints;
  uint8_t useFixedDiv;
  int16_t fixedDiv, fixedDiv2, minTubeDiv;
  uint8_t insertionPoint; // the insertion point of each symbol instance
  uint8_t attributes;     // visible attributes after the entity
  uint8_t showHatches;    // hatch lines; lines with attr 1 drawn only when on
  uint8_t noHatch;
  uint8_t pollBreak;
  int16_t breakResult;    // non-zero stops every instance loop
  uint8_t insideXref;
  uint8_t hiliteOn;       // the reference drawing's highlight overrides
  int16_t hiliteColor, hiliteLinetype;
  float hiliteSpacing;
  uint8_t hiddenLine;     // bracket the faces with the hidden-line scene's calls
  uint8_t slabVertexMarks; // slabs also hand every vertex to the point procedure
  uint8_t bezierNet;       // Bezier surfaces also draw the lines of their control net
  uint8_t bezierPoints;    // Bezier surfaces also mark their control points
  uint8_t surfaceOff;      // Bezier surfaces leave out their own lines (net or points alone)
  uint8_t planSimplify;   // in plan, tori and domes draw only their upper half
  uint8_t ceilingMarks;   // in plan, a ceiling also draws the diagonal that marks its field
  uint8_t noRecording;    // no display-list pick identifiers for these entities
  uint8_t fixedPen;       // the pen below replaces the entity's pen
  TLineAttr pen;
  uint16_t wallDisplay;   // the view's wall display flags
  uint16_t wallFaces;     // faces a wall's polygons leave out (wallpolygons.h)

  // ---- Texts and dimensions ----
  uint8_t textBoxes;      // texts are drawn as their boxes
  float textBoxPixels;    // texts lower than this many pixels are drawn as their boxes (0 never)
  float lineSpacing;      // factor on the up axis of a line feed (character 10)
  uint8_t segmentLines;   // text strokes go to DrawLineSeg instead of the caller's line procedure
  uint8_t dimPoints;      // the measured points of dimensions go to the point procedure
  uint8_t dimLines;       // the lines and texts of dimensions are drawn
};

// ---- Procedures the expansion calls --------------------------------------------

// Line procedure of EntExpand: one segment in entity coordinates under m.
using TExpLineProc = void (*)(TDrawOpts& o, const TVec3& from, const TVec3& to, int16_t value,
                              const TLineAttr& pen, const TMat4& m);
// Point procedure of EntExpand: one marked point (marker kind: the point
// entity's style, 2 for a symbol's insertion point).
using TExpPointProc = void (*)(TDrawOpts& o, const TVec3& p, int16_t marker, int16_t value,
                               const TLineAttr& pen, const TMat4& m);
// Point procedure of EntExpandPoints.
using TPointsProc = void (*)(TDrawOpts& o, const TVec3& p, const TMat4& m, int16_t value);
// Polygon procedure of EntExpandPolygons: one face, edge chain or hole in the
// layout of the polygon kind (14); normals is meaningful only with withNormals.
// The record's point count is its number of edges: a face, hole or closed
// chain holds as many points, an open edge chain (user0 0, user1 1) one more.
using TPolygonProc = void (*)(TDrawOpts& o, const TEntRec& face, const TEntRec& normals,
                              uint8_t withNormals, const TMat4& m);

// True for an open edge chain of the polygon procedure.
inline bool PolyIsOpenChain(const TEntRec& f) { return f.user0 == 0 && f.user1 == 1; }

// The points a polygon record of the polygon procedure holds (0 to 36).
inline int PolyRecordPoints(const TEntRec& f) {
  const int n = f.ply.npnts < 0 ? 0 : f.ply.npnts + (PolyIsOpenChain(f) && f.ply.npnts > 0 ? 1 : 0);
  return n > kPolyMaxPoints ? kPolyMaxPoints : n;
}
