#pragma once
// What the expansion needs of the rest of the program, as one port: reading
// records of an open drawing file (symbol definitions, entities, attributes,
// holes, layers of reference drawings), the display list's pick identifiers,
// the hidden-line scene, the hatch and label routines and the shading cut of
// polygons with holes. The drawing database and the display code install
// their implementation with ExpandPortSet; until then the drawing database's
// port (dbports.h) reads the open files and answers the rest as absent.
//
// Also here: the few global switches the dispatchers read (the exclude set,
// the shading flag and options, the display-list switch, the explode-output
// mode), kept in one record.

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/database/records.h"
#include "libs/vxformat/attribute.h"
#include "libs/vxformat/layer.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/polykern/include/polykern.h"

// An open drawing file: the page file an entity record was read from. The
// records carry it (TEntRec::file); reads of the entities of a symbol
// definition go to the instance's file, those of a reference drawing to the
// file the drawing database opened for it (XrefFile).
using TDwgHandle = TPageFile*;

// The parts of a symbol definition the expansion reads.
struct TSymDefInfo {
  TLglAddr firstEnt;
  TVec3 min, max;
};

class IExpandPort {
 public:
  virtual ~IExpandPort() = default;

  // ---- Records of open files ----
  virtual bool SymGetFrom(TDwgHandle file, const TLglAddr& def, TSymDefInfo& out) = 0;
  virtual bool EntGetFrom(TDwgHandle file, const TLglAddr& at, TEntRec& out) = 0;
  virtual bool AtrGetFrom(TDwgHandle file, const TLglAddr& at, TAtrData& out) = 0;
  // A hole record (kind 28) of a polygon's or slab's hole chain.
  virtual bool HoleGetFrom(TDwgHandle file, const TLglAddr& at, TEntRec& out) = 0;
  // Layers of a reference drawing: the first, then along the next links.
  virtual bool LyrFirstFrom(TDwgHandle file, TLglAddr& first) = 0;
  virtual bool GetLyrFrom(TDwgHandle file, const TLglAddr& at, TLyrData& out) = 0;
  // The open file of a reference-drawing instance (kind 12) whose handle is
  // positive; nullptr when that drawing is not open.
  virtual TPageFile* XrefFile(const TEntRec& instance) = 0;
  // The instance lists the layer in an "XREF-LAYER" attribute.
  virtual bool XrefHasLayerAtr(const TEntRec& instance, const char name[8]) = 0;
  // Highlight settings of reference drawings (on, colour, spacing, line type).
  virtual void XrefGetHilite(uint8_t& on, int16_t& color, float& spacing, int16_t& linetype) = 0;

  // ---- Display list ----
  virtual void DplSetClip(bool on) = 0;  // "SETCLIPRECT" / "RESETCLIPRECT"
  virtual void DplStart() = 0;
  virtual void DplStop() = 0;
  virtual void DplSetPickId(const TLglAddr& id) = 0;
  virtual void DplDelPickId(const TLglAddr& id) = 0;

  // ---- Hatches, attribute labels ----
  virtual bool EntHatchFound(const TEntRec& e) = 0;     // EntGetHatch found the hatch attribute
  virtual bool EntHatchBoundary(const TEntRec& e) = 0;  // false when the hatch hides the boundary
  virtual void EntExpandHatch(TDrawOpts& o, const TEntRec& e, int16_t value, uint8_t flag,
                              const TMat4& m, TExpLineProc line, TExpPointProc point) = 0;
  // The attribute as a text entity (kind 7) to expand; false when it has none.
  virtual bool AtrToTextEnt(const TEntRec& owner, const TAtrData& a, TEntRec& text) = 0;
  // True when the polyline's label settings draw this attribute in TrueType.
  virtual bool AtrPlineTtLabel(const TEntRec& pline, const TAtrData& a) = 0;
  virtual void AtrExpandTtLabel(const TAtrData& a, TDrawOpts& o, const TEntRec& e, int16_t value,
                                const TMat4& m, TExpLineProc line, TExpPointProc point) = 0;

  // ---- Hidden-line scene ----
  virtual void HidBeginFaces(const TEntRec& e) = 0;
  virtual void HidEndFaces() = 0;
  virtual void HidResetFaces() = 0;
  virtual void HidBeginEdges(const TEntRec& e) = 0;
  virtual void HidEndEdges() = 0;

  // ---- Shading ----
  // Cuts the polygon-kernel polygon into pieces of at most maxCorners and
  // hands each to the procedure as a face of the source's pen, without
  // normals (TriangulateToFaces over the kernel's triangulation).
  virtual void TriangulateToFaces(TDrawOpts& o, TPolygonProc proc, PkPolygon* handle, int maxCorners,
                                  const TEntRec& src, const TMat4& m) = 0;

  // ---- User break ----
  virtual int16_t CheckUserBreak() = 0;  // 1 interrupt, -1 other break keys, 0 none
  // Drawing-database error report (error 100: an instance could not be re-read).
  virtual void ReportDbError(int16_t code) = 0;
};

// A port that does nothing: reads fail, no display list, no break.
class TNullExpandPort : public IExpandPort {
 public:
  bool SymGetFrom(TDwgHandle, const TLglAddr&, TSymDefInfo&) override { return false; }
  bool EntGetFrom(TDwgHandle, const TLglAddr&, TEntRec&) override { return false; }
  bool AtrGetFrom(TDwgHandle, const TLglAddr&, TAtrData&) override { return false; }
  bool HoleGetFrom(TDwgHandle, const TLglAddr&, TEntRec&) override { return false; }
  bool LyrFirstFrom(TDwgHandle, TLglAddr&) override { return false; }
  bool GetLyrFrom(TDwgHandle, const TLglAddr&, TLyrData&) override { return false; }
  TPageFile* XrefFile(const TEntRec&) override { return nullptr; }
  bool XrefHasLayerAtr(const TEntRec&, const char[8]) override { return false; }
  void XrefGetHilite(uint8_t& on, int16_t& c, float& s, int16_t& l) override { on = 0; c = 0; s = 0; l = 0; }
  void DplSetClip(bool) override {}
  void DplStart() override {}
  void DplStop() override {}
  void DplSetPickId(const TLglAddr&) override {}
  void DplDelPickId(const TLglAddr&) override {}
  bool EntHatchFound(const TEntRec&) override { return false; }
  bool EntHatchBoundary(const TEntRec&) override { return true; }
  void EntExpandHatch(TDrawOpts&, const TEntRec&, int16_t, uint8_t, const TMat4&, TExpLineProc,
                      TExpPointProc) override {}
  bool AtrToTextEnt(const TEntRec&, const TAtrData&, TEntRec&) override { return false; }
  bool AtrPlineTtLabel(const TEntRec&, const TAtrData&) override { return false; }
  void AtrExpandTtLabel(const TAtrData&, TDrawOpts&, const TEntRec&, int16_t, const TMat4&,
                        TExpLineProc, TExpPointProc) override {}
  void HidBeginFaces(const TEntRec&) override {}
  void HidEndFaces() override {}
  void HidResetFaces() override {}
  void HidBeginEdges(const TEntRec&) override {}
  void HidEndEdges() override {}
  void TriangulateToFaces(TDrawOpts&, TPolygonProc, PkPolygon*, int, const TEntRec&, const TMat4&) override {}
  int16_t CheckUserBreak() override { return 0; }
  void ReportDbError(int16_t) override {}
};

// Installs the port (nullptr: the drawing database, dbports.h); gives the one in use.
void ExpandPortSet(IExpandPort* port);
IExpandPort& ExpandPort();

// The global switches the dispatchers read.
struct TExpandSwitches {
  int16_t excludeSet;        // > 0: members of that selection set skip their kind routine
  uint8_t shading;           // set by the shaded renderer while it runs
  uint8_t viewShadeOption;   // view setting: cull faces turned away
  uint8_t kernelShadeOption; // kernel setting: silhouette variants
  int16_t dplSwitch;         // 2: the display list records
  int16_t explodeOutput;     // drawing setting; 2 draws symbol texts in the stroke font
  uint8_t readableText;      // drawing setting: mirrored texts are turned to stay readable
  int16_t bandJustify;       // view setting: 1 left, 3 right, else centred (auxiliary bands)
  int16_t arcDivision;       // view setting: steps per full turn of auxiliary arcs
  uint8_t closedArc;         // view setting: auxiliary arcs are closed
  uint8_t circlesAsFaces;    // view setting: hidden-line circles and arcs are filled faces
  uint8_t ellipsesAsFaces;   // view setting: the same for ellipses
  float swingAngle;          // drawing setting: the swing angle of shell-construction elements
};
TExpandSwitches& ExpandSwitches();

// Sets the exclude-set word to 0.
void ExpandExcludeSetClear();
// Sets the display list's pick identifier to the nil pair (0xFFFF, 0xFFFF).
void DplClearPickId();
