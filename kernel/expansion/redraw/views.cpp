// Saved views, their layer lists and the working-view slots (views.h).

#include "kernel/expansion/redraw/views.h"

#include <cctype>
#include <cstring>
#include <numbers>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/recio.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/view.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// Keeps views as chunk records in the drawing file, linked by next and prev, each with its own
// chain of layer blocks, and moves them to and from the one working view. A change of view
// normally saves the working view into the slot of its kind before another record is loaded, so
// each slot keeps its last pan and zoom. List functions change the caller's first and last
// addresses by reference. The two limits below bound the walks, so a chain linked in a circle
// cannot hang them.
constexpr int kMaxViews = 65536;
constexpr int kMaxLyrBlocks = 65536;

// Store sites, set as the trace code before each store operation.
enum : int16_t {
  kSiteLyrInit = 801, kSiteLyrWrite = 802, kSiteLyrRead = 803, kSiteLyrAdd = 804, kSiteLyrRemove = 805,
  kSiteLyrRemoveNext = 77, kSiteLyrRelease = 806, kSiteNth = 807, kSiteRead = 808, kSiteWrite = 809,
  kSiteAdd = 810, kSiteDelete = 811, kSiteInsert = 812, kSiteFromWorking = 813, kSiteMustExist = 820,
};
// Database errors.
enum : int16_t { kErrLyrLast = 58, kErrLyrFirstSide = 59, kErrLyrLastSide = 60, kErrViewMissing = 61 };

void Trace(int16_t site) {
  if (KernelGlobals) KernelGlobals->DbTraceCode = site;
}

// The factor handed to both the packing and the unpacking of a record, so the two must agree.
// Missing settings or a value that is not positive count as 1.
float Correction() {
  const float k = KernelSettings ? KernelSettings->ScaleCorrect : 0.0f;
  return k > 0 ? k : 1.0f;
}

// A record is written back to the file it came from, even if another drawing has become current;
// only a record without a file uses the current one.
TPageFile* File(const TViewRec& v) { return v.file ? v.file : CurDwgFile(); }

// Sets own and file only on success; after a failure v still holds its earlier address.
bool Allocate(TViewRec& v, int16_t site) {
  Trace(site);
  TPageFile* f = CurDwgFile();
  TLglAddr head;
  SetNil(head);
  if (!f || !BlockChainAlloc(f, head, kViewChunks, true)) return false;
  v.own = head;
  v.file = f;
  return true;
}

bool Write(TViewRec& v) {
  Trace(kSiteWrite);
  if (IsNil(v.own)) return false;
  TChunk c[kViewChunks];
  ViewRecPack(v, Correction(), c);
  return RecChainWrite(File(v), v.own, c, kViewChunks);
}

// Reads (and writes back) one layer-list block.
bool LyrBlockGet(TPageFile* f, const TLglAddr& at, TViewLyrBlock& b) {
  Trace(kSiteLyrRead);
  const TChunk* c = IsNil(at) ? nullptr : BlockPtr(f, at, false);
  if (!c) return false;
  ViewLyrBlockUnpack(*c, b);
  return true;
}
bool LyrBlockPut(TPageFile* f, const TLglAddr& at, const TViewLyrBlock& b) {
  Trace(kSiteLyrWrite);
  TChunk* c = BlockPtr(f, at, true);
  if (!c) return false;
  ViewLyrBlockPack(b, *c);
  return true;
}

// A nil address and an unreadable record both count as "no neighbour", so list code treats either
// as the end of the list.
bool Readable(const TLglAddr& at, TViewRec& v) { return !IsNil(at) && ViewGet(v, at); }

// The addresses of the layers of the drawing.
std::vector<TLglAddr> Layers() {
  std::vector<TLglAddr> out;
  TPageFile* f = CurDwgFile();
  if (!f) return out;
  TLyrRec l;
  for (TLglAddr at = LyrFirst(f); !IsNil(at) && out.size() < 65536 && GetLyr(at, l); at = l.next) out.push_back(at);
  return out;
}

}  // namespace

// ---- Records and lists -----------------------------------------------------------------

bool ViewGet(TViewRec& v, const TLglAddr& at) {
  // Copied because the caller may pass a field of v itself, such as its next address, and
  // unpacking overwrites v.
  const TLglAddr a = at;
  Trace(kSiteRead);
  TPageFile* f = CurDwgFile();
  if (IsNil(a) || !f) return false;
  // One chunk more than a view needs, so that a chain that is too long gives a different count and
  // is refused like one that is too short.
  TChunk c[kViewChunks + 1];
  if (RecChainRead(f, a, c, kViewChunks + 1) != kViewChunks) return false;
  ViewRecUnpack(c, Correction(), a, f, v);
  return true;
}

bool ViewGetChecked(TViewRec& v, const TLglAddr& at) {
  if (ViewGet(v, at)) return true;
  Trace(kSiteMustExist);
  ReportDbError(kErrViewMissing);
  return false;
}

bool ViewUpdate(TViewRec& v) {
  // Reports success without writing, so callers need no special case for elevations, which are
  // rebuilt from the parallel view.
  if (v.kind >= 5 && v.kind <= 8) return true;
  // Cuts or pads to exactly 8 characters: a name "PLAN" of length 4 becomes "PLAN" and four
  // blanks, with length 8.
  const int n = v.name[0] > 8 ? 8 : v.name[0];
  for (int i = n + 1; i <= 8; ++i) v.name[i] = ' ';
  v.name[0] = 8;
  return Write(v);
}

bool ViewNameCheck(PCStr name, PStr message, int cap) {
  // View names are drawing texts (OEM).
  std::string s = plat::OemUpper(plat::TrimTextRight(StrView(name)));
  int16_t msg = 0;
  if (s.size() >= 9) {
    msg = kMsgViewNameLong;
  } else if (s.empty()) {
    msg = kMsgViewNameEmpty;
  } else {
    for (unsigned char c : s) {
      const bool ok = c == '!' || (c >= '#' && c <= '*') || c == '-' || (c >= '0' && c <= '9') ||
                      (c >= '?' && c <= 'Z') || (c >= '^' && c <= '{') || c >= '}';
      if (!ok) {
        msg = kMsgViewNameChar;
        break;
      }
    }
  }
  if (msg == 0) return true;
  if (message) GetMsgText(msg, message, cap);
  return false;
}

bool ViewAdd(TViewRec& v, TLglAddr& first, TLglAddr& last) {
  Str255 msg;
  if (!ViewNameCheck(v.name, msg, Str255::cap)) {
    ShowInfoText(msg);
    return false;
  }
  if (!Allocate(v, kSiteAdd)) {
    ReportAddFailed();
    return false;
  }
  // The old last view must point to the new one before last moves on; in an empty list nothing is
  // readable here and the new view becomes first as well.
  TViewRec old;
  if (Readable(last, old)) {
    old.next = v.own;
    ViewUpdate(old);
  }
  if (IsNil(first)) first = v.own;
  SetNil(v.next);
  v.prev = last;
  // Cleared before the capture, which begins by releasing the list v names. If v was copied from
  // another view, that view's blocks would be freed otherwise. The capture in turn precedes
  // ViewUpdate, so that the new block addresses get into the stored record.
  SetNil(v.lyrFirstBlock);
  SetNil(v.lyrLastBlock);
  ViewLyrListCapture(v);
  ViewUpdate(v);
  last = v.own;
  return true;
}

// Joins the two neighbours, then frees the record. Deleting B from A, B, C sets A.next to C and
// C.prev to A; a missing neighbour moves first or last instead. With releaseLayers false the layer
// blocks stay allocated and v keeps their addresses.
bool ViewDelete(TViewRec& v, TLglAddr& first, TLglAddr& last, bool releaseLayers) {
  Trace(kSiteDelete);
  if (releaseLayers) ViewLyrListRelease(v);
  TViewRec n;
  if (Readable(v.prev, n)) {
    n.next = v.next;
    ViewUpdate(n);
  } else {
    first = v.next;
  }
  if (Readable(v.next, n)) {
    n.prev = v.prev;
    ViewUpdate(n);
  } else {
    last = v.prev;
  }
  TLglAddr head = v.own;
  BlockChainFreeN(File(v), head, kViewChunks);
  SetNil(v.own);
  return true;
}

bool ViewInsertBefore(TViewRec& v, const TLglAddr& at, TLglAddr& first) {
  TViewRec after;
  // The target is read before anything is allocated, so a bad address leaves the list and the file
  // unchanged. The new view always has a successor, which is why the list's last address is not
  // needed.
  if (!ViewGet(after, at)) return false;
  if (!Allocate(v, kSiteInsert)) return false;
  TViewRec before;
  v.next = after.own;
  if (Readable(after.prev, before)) {
    v.prev = before.own;
    before.next = v.own;
    ViewUpdate(before);
  } else {
    SetNil(v.prev);
    first = v.own;
  }
  after.prev = v.own;
  ViewUpdate(after);
  return ViewUpdate(v);
}

bool ViewCreateFromWorking(TViewRec& v) {
  // ViewFromWorking leaves name, links and layer list alone, so they need their starting values
  // from here.
  ViewInit(v);
  if (!Allocate(v, kSiteFromWorking)) return false;
  ViewFromWorking(v);
  return ViewUpdate(v);
}

bool ViewFindByName(PCStr name, TViewRec& v) {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  const int n = name[0] > 8 ? 8 : name[0];
  TLglAddr at = d->firstView;
  TViewRec r;
  for (int i = 0; i < kMaxViews && Readable(at, r); ++i) {
    // Length and characters must both match. ViewUpdate stores names with length 8, so pass the
    // name padded with blanks; characters after the eighth are ignored. v is filled only on a
    // match.
    if (r.name[0] == n && std::memcmp(r.name + 1, name + 1, size_t(n)) == 0) {
      v = r;
      return true;
    }
    at = r.next;
  }
  return false;
}

bool ViewGetNth(int16_t n, TViewRec& v) {
  TOpenDrawing* d = Dwg();
  if (!d || n < 1) return false;
  Trace(kSiteNth);
  TLglAddr at = d->firstView;
  // v serves as the reading buffer and is overwritten on the way, so after a false result it may
  // hold some other view of the list.
  for (int i = 1; i < kMaxViews && Readable(at, v); ++i) {
    if (i == n) return true;
    at = v.next;
  }
  return false;
}

// ---- Layer lists -------------------------------------------------------------------------

int ViewLyrListGet(const TViewRec& v, TLglAddr* out, int cap) {
  TPageFile* f = File(v);
  TViewLyrBlock b;
  int n = 0;
  TLglAddr at = v.lyrFirstBlock;
  for (int i = 0; i < kMaxLyrBlocks && LyrBlockGet(f, at, b); ++i, at = b.next)
    for (const TLglAddr& l : b.lyr)
      if (!IsNil(l) && n < cap) out[n++] = l;
  return n;
}

// Takes the first empty place, so a layer added after a removal can come before older ones.
// Duplicates are not checked. A new block changes the block addresses in v only; the caller has to
// write the record with ViewUpdate.
bool ViewLyrListAdd(TViewRec& v, const TLglAddr& layer) {
  Trace(kSiteLyrAdd);
  TPageFile* f = File(v);
  TViewLyrBlock b;
  TLglAddr at = v.lyrFirstBlock;
  for (int i = 0; i < kMaxLyrBlocks && LyrBlockGet(f, at, b); ++i, at = b.next)
    for (TLglAddr& l : b.lyr)
      if (IsNil(l)) {
        l = layer;
        return LyrBlockPut(f, at, b);
      }
  // No free place: a new block at the end.
  Trace(kSiteLyrInit);
  TLglAddr head;
  SetNil(head);
  if (!BlockChainAlloc(f, head, 1, true)) return false;
  TViewLyrBlock nb;
  SetNil(nb.next);
  nb.prev = v.lyrLastBlock;
  for (TLglAddr& l : nb.lyr) SetNil(l);
  nb.lyr[0] = layer;
  // The new block is written complete before any other block points to it, so a failed write
  // leaves the existing chain as it was.
  if (!LyrBlockPut(f, head, nb)) return false;
  if (!IsNil(v.lyrLastBlock)) {
    if (!LyrBlockGet(f, v.lyrLastBlock, b)) {
      ReportDbError(kErrLyrLast);
      return false;
    }
    b.next = head;
    LyrBlockPut(f, v.lyrLastBlock, b);
  } else {
    v.lyrFirstBlock = head;
  }
  v.lyrLastBlock = head;
  return true;
}

bool ViewLyrListRemove(TViewRec& v, const TLglAddr& layer) {
  Trace(kSiteLyrRemove);
  TPageFile* f = File(v);
  TViewLyrBlock b;
  TLglAddr at = v.lyrFirstBlock;
  for (int i = 0; i < kMaxLyrBlocks && LyrBlockGet(f, at, b); ++i, at = b.next) {
    bool found = false, empty = true;
    // One pass clears the first match and finds out whether any place is still used. A second
    // entry of the same layer stays and keeps the block from counting as empty.
    for (TLglAddr& l : b.lyr) {
      if (!found && LglAddrEqual(l, layer)) {
        SetNil(l);
        found = true;
      }
      if (!IsNil(l)) empty = false;
    }
    if (!found) continue;
    if (!empty) return LyrBlockPut(f, at, b);
    // The block is empty: unlink and free it.
    TViewLyrBlock o;
    if (IsNil(b.prev)) {
      // A block without a predecessor should be the one v names as first; a mismatch is reported,
      // but the unlinking goes on. The other end is handled the same way.
      if (!LglAddrEqual(v.lyrFirstBlock, at)) ReportDbError(kErrLyrFirstSide);
      v.lyrFirstBlock = b.next;
    } else if (LyrBlockGet(f, b.prev, o)) {
      o.next = b.next;
      LyrBlockPut(f, b.prev, o);
    }
    Trace(kSiteLyrRemoveNext);
    if (IsNil(b.next)) {
      if (!LglAddrEqual(v.lyrLastBlock, at)) ReportDbError(kErrLyrLastSide);
      v.lyrLastBlock = b.prev;
    } else if (LyrBlockGet(f, b.next, o)) {
      o.prev = b.prev;
      LyrBlockPut(f, b.next, o);
    }
    TLglAddr head = at;
    BlockChainFreeN(f, head, 1);
    return true;
  }
  return false;
}

void ViewLyrListRelease(TViewRec& v) {
  Trace(kSiteLyrRelease);
  TPageFile* f = File(v);
  TViewLyrBlock b;
  TLglAddr at = v.lyrFirstBlock;
  for (int i = 0; i < kMaxLyrBlocks && LyrBlockGet(f, at, b); ++i) {
    TLglAddr head = at;
    // The next address is taken from the copy in b before the block is freed, since the block may
    // not be read afterwards.
    at = b.next;
    BlockChainFreeN(f, head, 1);
  }
  SetNil(v.lyrFirstBlock);
  SetNil(v.lyrLastBlock);
}

bool ViewLyrListCapture(TViewRec& v) {
  // Starts from an empty list, so capturing again replaces the old list instead of adding to it. A
  // failed add ends the loop, but the current layer is still recorded.
  ViewLyrListRelease(v);
  bool ok = true;
  for (const TLglAddr& at : Layers())
    if (LyrIsOn(at) && !(ok = ViewLyrListAdd(v, at))) break;
  v.curLayer = DwgCurLayer();
  return ok;
}

void ViewApplyLayers(TViewRec& v) {
  const std::vector<TLglAddr> layers = Layers();
  // Everything goes off first, so a layer that is not in the list ends up off without a separate
  // comparison.
  for (const TLglAddr& at : layers) LyrSetOn(at, false, false);
  // The list is copied out, at most 4096 entries, because ViewLyrListRemove below can free blocks
  // while the loop is running.
  std::vector<TLglAddr> listed(4096);
  listed.resize(size_t(ViewLyrListGet(v, listed.data(), int(listed.size()))));
  for (const TLglAddr& l : listed) {
    bool exists = false;
    for (const TLglAddr& at : layers) exists = exists || LglAddrEqual(at, l);
    if (exists)
      LyrSetOn(l, true, false);
    else
      ViewLyrListRemove(v, l);
  }
  if (!IsNil(v.curLayer)) LyrSetCurrent(v.curLayer, false);
}

// ---- Working view and slots ----------------------------------------------------------------

int16_t CurrentViewKind() { return WorkingView().kind; }

namespace {
// The kind is held both in the working view and in the open drawing; change it here to keep them
// equal.
void SetCurrentKind(int16_t kind) {
  WorkingView().kind = kind;
  if (Dwg()) Dwg()->viewKind = kind;
}
}  // namespace

TLglAddr ViewSlotView(int16_t kind) {
  TOpenDrawing* d = Dwg();
  TLglAddr none;
  SetNil(none);
  if (!d || !d->open) return none;
  TLglAddr at = ViewSlotGet(d->viewSlot, kind);
  TViewRec v;
  if (!IsNil(at) && ViewGet(v, at)) return at;
  // First use: the slot gets a view of the working view, with the slot's kind.
  if (!ViewCreateFromWorking(v)) return none;
  // Elevations are stored as kind 1: asking for kind 6 makes a parallel record. With 6 left in
  // place, ViewUpdate would skip the write and the new slot would point to an unwritten record.
  v.kind = kind >= 5 && kind <= 8 ? 1 : kind;
  ViewUpdate(v);
  ViewSlotSet(d->viewSlot, kind, v.own);
  return v.own;
}

// Overwrites the working view without saving it; callers that want to keep it store it first.
bool ViewActivate(const TLglAddr& at) {
  TViewRec v;
  if (!ViewGetChecked(v, at)) return false;
  ViewToWorking(v);
  if (Dwg()) Dwg()->viewKind = v.kind;
  return true;
}

bool ViewStoreWorkingTo(const TLglAddr& at) {
  TViewRec v;
  // The record is read first so that its name, links and layer list survive; only the view data is
  // replaced.
  if (!ViewGet(v, at)) return false;
  ViewFromWorking(v);
  return ViewUpdate(v);
}

void ViewSaveWorking() {
  const int16_t kind = CurrentViewKind();
  // Elevations share the slot of the parallel view, so saving one would overwrite the view it is
  // built from.
  if (kind >= 5 && kind <= 8) return;
  ViewStoreWorkingTo(ViewSlotView(kind));
}

void ViewShowSaved() {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open) return;
  const int16_t kind = d->viewKind;
  if (kind < 0 || kind > 3) return;
  // Reads the slot directly, because ViewSlotView would fill an empty one with a new record of the
  // working view.
  const TLglAddr slot = ViewSlotGet(d->viewSlot, kind);
  if (!IsNil(slot)) ViewActivate(slot);
}

void ViewSwap(const TLglAddr& store, const TLglAddr& activate, bool redraw) {
  ViewStoreWorkingTo(store);
  ViewActivate(activate);
  if (redraw) Redraw();
}

bool ViewGetSlot(TViewRec& v, int16_t kind) {
  // Brings the slot up to date first; if the wanted kind is on screen, its record may be older
  // than the working view.
  ViewSaveWorking();
  return ViewGet(v, ViewSlotView(kind));
}

void ViewTakeZoom(TViewRec& v) {
  ViewSaveWorking();
  TViewRec plan;
  if (!ViewGet(plan, ViewSlotView(0))) return;
  v.panX = plan.panX;
  v.panY = plan.panY;
  v.zoomLevel = plan.zoomLevel;
  v.zoom = plan.zoom;
}

void ViewGetWorking(TViewRec& v) { ViewFromWorking(v); }

void ViewPutOrApply(TViewRec& v, int16_t kind, bool redraw) {
  ViewSaveWorking();
  // The kind argument chooses between screen and record, but ViewApply itself goes by v.kind.
  if (kind == CurrentViewKind())
    ViewApply(v, redraw);
  else
    ViewUpdate(v);
}

void ViewApply(TViewRec& v, bool redraw) {
  const int16_t k = v.kind;
  if (!((k >= 0 && k <= 3) || (k >= 5 && k <= 8))) return;
  // This save puts the outgoing view in the slot of its old kind, and the one after SetCurrentKind
  // puts the new view in slot k. Setting the kind earlier would store the outgoing view in the
  // wrong slot.
  ViewSaveWorking();
  ViewActivate(ViewSlotView(k));
  ViewToWorking(v);
  SetCurrentKind(k);
  ViewSaveWorking();
  if (Dwg()) ViewSlotSetFlag(Dwg()->viewSlotFlag, k, 0);
  if (redraw) Redraw();
}

void ViewApplyFull(TViewRec& v, bool applyLayers, bool redraw) {
  // Applied without a redraw, so that view and layers appear together in a single one.
  ViewApply(v, false);
  if (applyLayers) ViewApplyLayers(v);
  if (redraw) Redraw();
}

void ViewSwitchKind(int16_t kind, bool redraw) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  if (redraw) ViewSlotSetFlag(d->viewSlotFlag, kind, 0);
  const int16_t cur = CurrentViewKind();
  // An elevation is left without storing it, as its slot holds the parallel view.
  if (cur >= 5 && cur <= 8) {
    ViewActivate(ViewSlotView(kind));
    if (redraw) Redraw();
  } else {
    ViewSwap(ViewSlotView(cur), ViewSlotView(kind), redraw);
  }
  // Must follow the activation, which loads the parallel record's kind 1 for an elevation. With
  // the kind already at 5..8, the save inside ViewMakeElevation writes nothing and the parallel
  // record stays intact.
  SetCurrentKind(kind);
  if (kind >= 5 && kind <= 8) ViewMakeElevation(kind);
}

void ViewMakeElevation(int16_t kind) {
  if (kind < 5 || kind > 8) return;
  TViewRec v;
  if (!ViewGet(v, ViewSlotView(1))) return;
  v.kind = kind;
  const TVec3 T = v.target;
  static const float turns[4] = {-1.5707963f, 1.5707963f, 0.0f, std::numbers::pi_v<float>};
  TMat4 m;
  // Moving the target to the origin and back afterwards makes the turns pivot on the target. Kind
  // 6, for example, takes turns[1], a quarter turn about axis 2, before the common tilt about axis
  // 0.
  MatrixSetTrans(m, -T.x, -T.y, -T.z);
  if (turns[kind - 5] != 0) MatrixCatRotate(m, 2, turns[kind - 5]);
  MatrixCatRotate(m, 0, -1.5707963f);
  MatrixCatTrans(m, T.x, T.y, T.z);
  TLyrRec l;
  TVec3 L{0, 0, 0};
  if (GetCurrentLyr(l)) L = l.refpnt;
  TVec3 Lm;
  MatrixTransform(L, m, Lm);
  // Shifts the depth so that the current layer's reference point lands at 0: a transformed z of 3
  // gives a shift of -3.
  MatrixCatTrans(m, 0, 0, -Lm.z);
  TVec3 n;
  VectorNormalize(T, n);
  // Slides the target along n into the plane through L at right angles to n. With T = (0, 0, 5)
  // and L at the origin, k is 5 and the target becomes (0, 0, 0).
  const TVec3 d{T.x - L.x, T.y - L.y, T.z - L.z};
  const float k = VectorDot(d, n);
  v.target = TVec3{T.x - k * n.x, T.y - k * n.y, T.z - k * n.z};
  ViewSetMatrix(v, m);
  // The kind is tested before ViewApply changes it. A direct call from the parallel view redraws;
  // coming from ViewSwitchKind the kind is already the elevation's, so no redraw happens here.
  ViewApply(v, CurrentViewKind() == 1);
}

namespace {
TViewKindHook gViewKindHook = nullptr;
}  // namespace

void ViewKindHookSet(TViewKindHook hook) { gViewKindHook = hook; }

void SetViewKind(int16_t n) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  const int16_t cur = CurrentViewKind();
  if (n == 4) {
    if (cur == 2 || cur == 3) {
      ViewSwitchKind(d->viewKindBack, true);
    }
    return;
  }
  if (n == cur) return;
  // Kinds 2 and 3 are not remembered: going from plan to 2, then 3, and then asking for 4 returns
  // to plan.
  if (n == 0 || n == 1 || (n >= 5 && n <= 8)) d->viewKindBack = n;
  ViewSwitchKind(n, false);
  // The switch was made without a redraw so that the slot's flag can decide: a set flag holds the
  // redraw back.
  if (!ViewSlotFlag(d->viewSlotFlag, n)) Redraw();
  const int16_t now = CurrentViewKind();
  if (gViewKindHook && now != cur) gViewKindHook(cur, now);
}

void ViewActivateNth(int16_t n) {
  TViewRec v;
  if (!ViewGetNth(n, v)) {
    ShowInfoMsg(int16_t(kMsgViewMissing - kMsgOffset5000));
    SignalAlert(4);
    return;
  }
  Str255 text, part;
  GetMsgText(kMsgViewSetBefore, text, Str255::cap);
  StrFromView(part, Str255::cap, std::string_view(reinterpret_cast<const char*>(v.name + 1), v.name[0]));
  std::string s = StrStd(text) + StrStd(part);
  GetMsgText(kMsgViewSetAfter, part, Str255::cap);
  s += StrStd(part);
  // text is reused for the result only now, after its first part has been copied into s.
  StrFromView(text, Str255::cap, s);
  ShowInfoText(text);
  ViewApplyFull(v, DisplaySettings().viewsApplyLayers != 0, true);
}
