// Copies of entities with all their linked data.

#include <cstring>

#include "kernel/expansion/transform.h"

namespace {

// One linked list of a record: its field pair and the list's kind.
struct TListRef {
  TEntList list;
  TLglAddr* first;
  TLglAddr* last;
};

// The linked lists a kind owns (attributes aside), as field pairs of the record.
int ListsOf(TEntRec& e, TListRef out[3]) {
  switch (e.kind) {
    case VXEntPly:
    case VXEntSlb:
      out[0] = {TEntList::Holes, &e.ply.firstHole, &e.ply.lastHole};
      return 1;
    case VXEntPln:
      out[0] = {TEntList::Vertices, &e.pln.firstVert, &e.pln.lastVert};
      out[1] = {TEntList::InnerLoops, &e.pln.firstHole, &e.pln.lastHole};
      return 2;
    case VXEntRev:
      out[0] = {TEntList::Profile, &e.rev.firstVert, &e.rev.lastVert};
      return 1;
    case VXEntWall:
      out[0] = {TEntList::WallParts, &e.wall.firstChild, &e.wall.lastChild};
      return 1;
    case VXEntWallDim:
      out[0] = {TEntList::WallDimParts, &e.wdim.firstPart, &e.wdim.lastPart};
      out[1] = {TEntList::WallDimInner, &e.wdim.firstInner, &e.wdim.lastInner};
      return 2;
    default:
      return 0;
  }
}

bool CopyToLayer(IEntityStore& target, const TEntRec& e, TEntRec& buf, const TLglAddr& layer, bool copyAttrs,
                 bool openXref) {
  buf = e;
  TListRef lists[3];
  const int n = ListsOf(buf, lists);
  for (int i = 0; i < n; ++i) {
    SetNil(*lists[i].first);
    SetNil(*lists[i].last);
  }
  if (buf.kind == VXEntWallDim) {
    std::memset(buf.wdim.WallLyr, ' ', sizeof buf.wdim.WallLyr);
    buf.wdim.WallIndex = 0;
  }
  SetNil(buf.firstAtr);
  SetNil(buf.lastAtr);
  if (!target.EntAddFrom(buf, layer)) return false;

  // The linked lists of the source, copied and hung on the new entity. A
  // failure takes the new entity away again with what was copied so far.
  auto rollback = [&]() {
    target.EntUpdate(buf);
    target.EntDelete(buf);
    return false;
  };
  TEntRec src = e;
  TListRef from[3];
  ListsOf(src, from);
  for (int i = 0; i < n; ++i) {
    if (IsNil(*from[i].first)) continue;
    TLglAddr f, l;
    if (!target.CopyList(from[i].list, e.file, *from[i].first, *from[i].last, buf.own, f, l)) return rollback();
    *lists[i].first = f;
    *lists[i].last = l;
  }
  if (copyAttrs && !IsNil(e.firstAtr)) {
    TLglAddr f, l;
    if (!target.CopyList(TEntList::Attributes, e.file, e.firstAtr, e.lastAtr, buf.own, f, l)) return rollback();
    buf.firstAtr = f;
    buf.lastAtr = l;
  }
  // Header values the add does not take over.
  buf.color = e.color;
  buf.user0 = e.user0;
  buf.user1 = e.user1;
  buf.user2 = e.user2;
  buf.user3 = e.user3;
  buf.WallIndex = e.WallIndex;
  buf.lastWallIndex = e.lastWallIndex;
  buf.hatched = (copyAttrs && !IsNil(buf.firstAtr)) ? e.hatched : 0;
  buf.last = 0;  // not the end of a group
  if (!target.EntUpdate(buf)) {
    target.EntDelete(buf);
    return false;
  }
  if (openXref && buf.kind == VXEntXref) {
    buf.sym.handle = 0;
    target.XrefOpenFile(buf);
  }
  return true;
}

bool CopyInto(const TEntRec& e, TEntRec& buf, uint8_t toCurrent, bool copyAttrs, bool openXref) {
  IEntityStore* s = EntStore();
  if (!s) return false;
  const TLglAddr at = toCurrent ? s->CurrentLayer() : e.layer;
  TLyrRec l;
  if (!s->GetLyr(at, l) || !s->LyrIsUsable(l)) return false;
  if (!CopyToLayer(*s, e, buf, at, copyAttrs, openXref)) return false;
  if (s->GetLyr(at, l)) s->PutLyr(l);
  return true;
}

}  // namespace

bool EntCopyToLayer(IEntityStore& target, const TEntRec& e, TEntRec& buffer, const TLglAddr& layer) {
  return CopyToLayer(target, e, buffer, layer, true, true);
}

bool EntCopyToLayerOpt(IEntityStore& target, const TEntRec& e, TEntRec& buffer, const TLglAddr& layer,
                       uint8_t copyAttrs) {
  return CopyToLayer(target, e, buffer, layer, copyAttrs != 0, false);
}

bool EntCopy(const TEntRec& e, TEntRec& buffer, uint8_t toCurrent) { return CopyInto(e, buffer, toCurrent, true, true); }

bool EntCopyOpt(const TEntRec& e, TEntRec& buffer, uint8_t toCurrent, uint8_t copyAttrs) {
  return CopyInto(e, buffer, toCurrent, copyAttrs != 0, false);
}
