#pragma once
// The open drawing as the transforms, copies, extents and auxiliary routines
// of this module use it: an abstract entity store that the drawing database
// implements and installs with EntStoreSet.
//
// Contracts the routines here rely on:
//   - EntAdd and EntAddFrom add the record as a new entity at the end of the
//     layer's list and fill its own address (and file);
//   - EntDelete removes an entity with everything linked to it (hole,
//     vertex, inner-loop, profile, part and chain lists, attributes);
//   - CopyList copies one linked list from a source file into the store and
//     adds nothing when it fails;
//   - every call answers false when the record cannot be read or stored.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/entkinds.h"  // TEntList, the linked lists an entity may own
#include "kernel/database/records.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "libs/vxformat/vertex.h"

class IEntityStore {
 public:
  virtual ~IEntityStore() = default;

  // ---- Layers ----
  virtual bool GetLyr(const TLglAddr& at, TLyrRec& out) = 0;
  virtual bool PutLyr(const TLyrRec& l) = 0;
  virtual TLglAddr FirstLayer() = 0;
  virtual TLglAddr CurrentLayer() = 0;
  // Locked layers and layers owned by another station are not usable.
  virtual bool LyrIsUsable(const TLyrRec& l) = 0;
  // Ends the layer's last entity group (the next additions start a new one).
  virtual void LyrEndLastGroup(const TLglAddr& layer) = 0;

  // ---- Entities ----
  virtual bool EntGet(const TLglAddr& at, TEntRec& out) = 0;
  virtual bool EntUpdate(TEntRec& e) = 0;
  // Adds with the pen on the layer of the current drawing.
  virtual bool EntAdd(TEntRec& e, const TLineAttr& pen, const TLglAddr& layer) = 0;
  // Adds a copy of a record of any open file on a layer of this drawing,
  // keeping the record's pen.
  virtual bool EntAddFrom(TEntRec& e, const TLglAddr& layer) = 0;
  virtual bool EntDelete(TEntRec& e) = 0;
  // The box of an entity; the default takes it from the expanded geometry.
  virtual bool EntExtent(const TEntRec& e, TVec3& min, TVec3& max);

  // ---- Linked records ----
  virtual bool HoleGet(const TLglAddr& at, TEntRec& out) = 0;
  virtual bool HolePut(TEntRec& h) = 0;
  virtual bool VertGet(const TLglAddr& at, TVertexData& out) = 0;
  virtual bool VertPut(const TVertexData& v) = 0;
  virtual bool AtrGet(const TLglAddr& at, TAtrRec& out) = 0;
  virtual bool AtrUpdate(const TAtrRec& a) = 0;
  // Copies a list of the source file into this drawing for the owner.
  virtual bool CopyList(TEntList list, TPageFile* from, const TLglAddr& first, const TLglAddr& last,
                        const TLglAddr& owner, TLglAddr& outFirst, TLglAddr& outLast) = 0;
  // Opens the referenced drawing of a copied reference-drawing instance.
  virtual bool XrefOpenFile(TEntRec& e) = 0;

  // ---- Texts, hatches ----
  // The width of a text entity along its base line (font metrics).
  virtual float TextWidth(const TEntRec& text) = 0;
  virtual void EntTransformHatch(TEntRec& e, const TMat4& m) = 0;

  // ---- Settings ----
  virtual TLineAttr CurrentPen() = 0;

  // ---- Output ----
  virtual void DrawEnt(TEntRec& e, int16_t value, uint8_t flag) = 0;
  virtual void SelSetAdd(TEntRec& e, int16_t set) = 0;
  virtual void ReportAddFailed() = 0;
  // Message n (InfoMsg) and message-file text n + 5000 (ShowInfoMsg) in the
  // info panel.
  virtual void InfoMsg(int16_t n) = 0;
  virtual void ShowInfoMsg(int16_t n) = 0;
  virtual void SetGaugeUsedColour(bool) {}
  // Widens the box by the corners of the attached pictures when pictures are
  // shown (first flag rule of DwgExtents).
  virtual void PicturesWidenExtents(bool& first, TVec3& min, TVec3& max) {
    if (IPicturePort* p = PicturePort()) p->WidenExtents(first, min, max);
  }
  // The reference frame (three points) of picture slot 1..4; false when the
  // slot has none.
  virtual bool PictureSlotFrame(int16_t slot, TVec3 frame[3]) {
    (void)slot;
    (void)frame;
    return false;
  }
  // The definition of a symbol by name; false when there is none.
  virtual bool SymLookup(PCStr name, TLglAddr& def) {
    (void)name;
    (void)def;
    return false;
  }
  // Hands a polygon to the picture solver; false when there is none.
  virtual bool GmSetPolygon(const TVec3* pts, int count) {
    (void)pts;
    (void)count;
    return false;
  }
};

// Installs the store (nullptr: the drawing database, dbports.h); the one in use.
void EntStoreSet(IEntityStore* store);
IEntityStore* EntStore();

// The box of the geometry EntExpand hands out for the entity (its lines and
// marked points) under the unit matrix; false when it gives none.
bool EntExtentExpanded(const TEntRec& e, TVec3& min, TVec3& max);
