// Copies of entities with all their linked data.

#include <cstring>

#include "kernel/expansion/transform.h"

namespace {

// Duplicates an entity record onto a layer together with its linked lists and, on request, its
// attributes. CopyToLayer first adds the bare record with all list ends set to nil, so that the
// copy never points into the source's lists, then copies each list under the new entity's own
// address and writes the finished record back. If a later step fails, the new entity is deleted
// again. CopyInto chooses and checks the layer for the variants that work on the installed store.
bool CopyToLayer(IEntityStore& target, const TEntRec& e, TEntRec& buf, const TLglAddr& layer, bool copyAttrs,
                 bool openXref) {
  buf = e;
  int n;
  const TOwnedList* lists = EntOwnedLists(e.kind, n);  // attributes aside
  for (int i = 0; i < n; ++i) {
    SetNil(EntListFirst(buf, lists[i]));
    SetNil(EntListLast(buf, lists[i]));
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
    // The list ends copied so far exist only in buf, so they are written to the stored record
    // before it is deleted.
    target.EntUpdate(buf);
    target.EntDelete(buf);
    return false;
  };
  TEntRec src = e;
  for (int i = 0; i < n; ++i) {
    if (IsNil(EntListFirst(src, lists[i]))) continue;
    TLglAddr f, l;
    if (!target.CopyList(lists[i].list, e.file, EntListFirst(src, lists[i]), EntListLast(src, lists[i]), buf.own,
                         f, l))
      return rollback();
    EntListFirst(buf, lists[i]) = f;
    EntListLast(buf, lists[i]) = l;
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
  // The hatch value is kept only when attributes really came along; otherwise it is cleared.
  buf.hatched = (copyAttrs && !IsNil(buf.firstAtr)) ? e.hatched : 0;
  buf.last = 0;  // not the end of a group
  if (!target.EntUpdate(buf)) {
    target.EntDelete(buf);
    return false;
  }
  if (openXref && buf.kind == VXEntXref) {
    // The handle came over with the source's record, so it is cleared before the copy opens its
    // own file.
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
  // The layer is read again because the copy was added to it after the first read; putting back
  // the earlier record could undo that change.
  if (s->GetLyr(at, l)) s->PutLyr(l);
  return true;
}

}  // namespace

bool EntCopyToLayer(IEntityStore& target, const TEntRec& e, TEntRec& buffer, const TLglAddr& layer) {
  return CopyToLayer(target, e, buffer, layer, true, true);
}

// Unlike EntCopyToLayer, this leaves the file of a copied xref unopened.
bool EntCopyToLayerOpt(IEntityStore& target, const TEntRec& e, TEntRec& buffer, const TLglAddr& layer,
                       uint8_t copyAttrs) {
  return CopyToLayer(target, e, buffer, layer, copyAttrs != 0, false);
}

bool EntCopy(const TEntRec& e, TEntRec& buffer, uint8_t toCurrent) { return CopyInto(e, buffer, toCurrent, true, true); }

bool EntCopyOpt(const TEntRec& e, TEntRec& buffer, uint8_t toCurrent, uint8_t copyAttrs) {
  return CopyInto(e, buffer, toCurrent, copyAttrs != 0, false);
}
