// Views of a drawing: the library's record (VXViewRec) over the format
// core's view codec, the view chain in the drawing header, and the views'
// layer lists in blocks of six addresses.
#include <cstring>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/view.h"

namespace drawdir {
namespace {

// Turns views between VXViewRec and their chunks, links them into a chain whose ends and count
// stand in the drawing header, and follows each view's blocks of layer addresses. Reading goes
// through ReadFixed, ViewUnpack and FromData; writing goes through ToData and ViewPack, then
// RewriteFixed for a stored view or WriteNewChain for a new one. VXViewAddLyrList rewrites the
// view itself, so the view must already be in the file.
void Unit(TMat4& m) {
  std::memset(&m, 0, sizeof m);
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}

// Fields by their place on file: chunk 1 bytes 14, 15, 24, 26, 27 hold
// viewFlagA, viewValue, viewFlagC, viewFlagD and viewFlagE; chunk 2 word 4
// viewReal and word 7 lyrFirst; chunk 3 viewVecA and viewVecB; chunk 4
// viewVecD, then viewVecC.
void ToData(const VXViewRec& r, TViewData& d) {
  std::memset(&d, 0, sizeof d);
  d.own = r.own;
  d.next = r.next;
  d.prev = r.prev;
  d.kind = int16_t(r.kind);
  d.clipFlag = r.viewFlagA;
  d.zoomLevel = uint8_t(r.viewValue);
  CToLStr(d.name, 8, r.name);
  d.flag1 = r.viewFlagC;
  d.flag2 = r.viewFlagD;
  d.flag3 = r.viewFlagE;
  d.panX = r.panX;
  d.panY = r.panY;
  d.storedZoom = r.zoom;
  d.viewDist = r.viewReal;
  d.lyrFirstBlock = r.lyrFirstBlock;
  d.lyrLastBlock = r.lyrLastBlock;
  d.curLayer = r.lyrFirst;
  d.clipMin = r.viewVecA;
  d.clipMax = r.viewVecB;
  d.eye = r.viewVecD;
  d.target = r.viewVecC;
  d.M1 = r.matrix1;
  d.M2 = r.matrix2;
}

void FromData(const TViewData& d, VXViewRec& r) {
  // Supplies what is not copied below: viewRef becomes nil, matrix3 and matrix4 become unit
  // matrices.
  VXViewInit(&r, "");
  r.own = d.own;
  r.next = d.next;
  r.prev = d.prev;
  r.kind = d.kind;
  r.viewFlagA = d.clipFlag;
  r.viewValue = d.zoomLevel;
  // The 8 stored characters, blanks kept.
  int n = d.name[0] < 8 ? d.name[0] : 8;
  // Byte 0 of the stored name is its length, the text starts at byte 1. A stored TOP gives n = 3
  // and reads back as TOP and five blanks; a length above 8 is cut to 8.
  std::memset(r.name, ' ', 8);
  std::memcpy(r.name, d.name + 1, size_t(n));
  r.name[8] = 0;
  r.viewFlagC = d.flag1;
  r.viewFlagD = d.flag2;
  r.viewFlagE = d.flag3;
  r.panX = d.panX;
  r.panY = d.panY;
  r.zoom = d.storedZoom;
  r.viewReal = d.viewDist;
  r.lyrFirstBlock = d.lyrFirstBlock;
  r.lyrLastBlock = d.lyrLastBlock;
  r.lyrFirst = d.curLayer;
  r.viewVecA = d.clipMin;
  r.viewVecB = d.clipMax;
  r.viewVecD = d.eye;
  r.viewVecC = d.target;
  r.matrix1 = d.M1;
  r.matrix2 = d.M2;
}

// Hands out a pointer into the open file's own header, so what VXViewAdd assigns through it
// changes that header directly. The result is null when the handle is not an open drawing and
// Fatal returns.
VXVx3Info* Header(int32_t file, const char* routine) {
  OpenFile* e = FileOfKind(file, kKindDrawing);
  if (!e) Fatal(11, routine, file);
  return e ? &e->header.dwg : nullptr;
}

bool ReadBlock(TLglAddr a, TViewLyrBlock& b, int32_t file, const char* routine) {
  TChunk c;
  if (!ChunkAddrValid(a, file)) {
    Fatal(38, routine, file);
    return false;
  }
  if (VXBlockRead(a, &c, kChunkSize, file) != kChunkSize) return false;
  ViewLyrBlockUnpack(c, b);
  return true;
}

bool WriteBlock(TLglAddr a, const TViewLyrBlock& b, int32_t file) {
  TChunk c;
  ViewLyrBlockPack(b, c);
  return VXBlockWrite(a, &c, kChunkSize, file) == kChunkSize;
}

void FreeNodes(VXViewLyrNode*& head) {
  while (head) {
    VXViewLyrNode* next = head->next;
    VXFree(head);
    head = next;
  }
}

// Nil marks a free slot: readers pass over it and VXViewAddLyrList looks for the first one.
void EmptyBlock(TViewLyrBlock& b, TLglAddr prev) {
  SetNil(b.next);
  b.prev = prev;
  for (TLglAddr& a : b.lyr) SetNil(a);
}

}  // namespace
}  // namespace drawdir

using namespace drawdir;

extern "C" {

void VXViewInit(VXViewRec* v, const char* name) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  SetNil(v->viewRef);
  SetNil(v->own);
  SetNil(v->next);
  SetNil(v->prev);
  Unit(v->matrix1);
  Unit(v->matrix2);
  Unit(v->matrix3);
  Unit(v->matrix4);
  const char* n = name ? name : "";
  // At most 8 characters are taken: PERSPECTIVE becomes PERSPECT. Unlike in FromData, a shorter
  // name is not padded.
  size_t len = strnlen(n, 8);
  std::memcpy(v->name, n, len);
  v->name[len] = 0;
  v->zoom = 1.0f;
  v->viewValue = 1;
  v->viewVecD = TVec3{1, 1, 1};
  SetNil(v->lyrFirstBlock);
  SetNil(v->lyrLastBlock);
  SetNil(v->lyrFirst);
}

VXBool VXViewGet(VXViewRec* v, TLglAddr at, int32_t file) {
  if (!v || IsNilExact(at)) return 0;
  TChunk c[kViewChunks];
  if (!ReadFixed(at, kViewChunks, c, file, "VXViewGet")) return 0;
  TViewData d;
  ViewUnpack(c, d);
  // The address read from replaces the unpacked own, so a later VXViewUpdate goes back to the same
  // place.
  d.own = at;
  FromData(d, *v);
  return 1;
}

VXBool VXViewUpdate(VXViewRec* v, int32_t file) {
  if (!v) return 0;
  TViewData d;
  ToData(*v, d);
  TChunk* c = EntryBuffer();
  ViewPack(d, c);
  // The links go out as the record holds them, so a copy read before its successor was added
  // carries an outdated next.
  return RewriteFixed(v->own, c, kViewChunks, file, "VXViewUpdate") ? 1 : 0;
}

VXBool VXViewAdd(VXViewRec* v, int32_t file) {
  VXVx3Info* h = Header(file, "VXViewAdd");
  if (!v || !h) return 0;
  bool empty = IsNilExact(h->firstView);
  VXViewRec r = *v;
  if (!empty) {
    r.prev = h->lastView;
    SetNil(r.next);
  }
  TViewData d;
  ToData(r, d);
  TChunk* c = EntryBuffer();
  ViewPack(d, c);
  TLglAddr at[kViewChunks];
  // The new view is written whole before anything points to it; at keeps its chunk addresses so
  // that a failed link can give them back.
  TLglAddr own = WriteNewChain(c, kViewChunks, file, "VXViewAdd", at);
  if (IsNilExact(own)) return 0;
  r.own = own;
  if (empty) {
    h->firstView = h->lastView = own;
    h->viewCount = 1;
  } else {
    VXViewRec last;
    if (!VXViewGet(&last, h->lastView, file)) {
      FreeChain(at, kViewChunks, file);
      return 0;
    }
    last.next = own;
    if (!VXViewUpdate(&last, file)) {
      FreeChain(at, kViewChunks, file);
      return 0;
    }
    // The header moves only after the old last view is rewritten, and *v after that, so a failure
    // above leaves both as they were.
    h->lastView = own;
    ++h->viewCount;
  }
  *v = r;
  return 1;
}

TLglAddr VXViewFirst(int32_t file) {
  VXVx3Info* h = Header(file, "VXViewFirst");
  return h ? h->firstView : kNilAddr;
}

TLglAddr VXViewLast(int32_t file) {
  VXVx3Info* h = Header(file, "VXViewLast");
  return h ? h->lastView : kNilAddr;
}

int32_t VXNumViews(int32_t file) {
  VXVx3Info* h = Header(file, "VXNumViews");
  return h ? h->viewCount : -1;
}

// Counts addresses, not blocks: two blocks with 6 and 2 used slots give 8. A loop or an unreadable
// block ends the count with what was found so far; -1 means no view or no open drawing.
int32_t VXViewNumLyrs(const VXViewRec* v, int32_t file) {
  if (!v || !FileOfKind(file, kKindDrawing)) return -1;
  int32_t n = 0;
  Walk walk(file, "VXViewNumLyrs");
  for (TLglAddr at = v->lyrFirstBlock; !IsNilExact(at);) {
    TViewLyrBlock b;
    if (!walk.Step() || !ReadBlock(at, b, file, "VXViewNumLyrs")) break;
    for (const TLglAddr& a : b.lyr)
      if (!IsNilExact(a)) ++n;
    at = b.next;
  }
  return n;
}

// The caller owns the nodes, each from VXAlloc. A loop or a failed allocation frees the list and
// gives 0, while an unreadable block leaves the nodes made so far, with their count.
int32_t VXViewGetLyrList(const VXViewRec* v, VXViewLyrNode** head, int32_t file) {
  if (!head) return 0;
  *head = nullptr;
  if (!v || !FileOfKind(file, kKindDrawing)) return 0;
  VXViewLyrNode* tail = nullptr;
  int32_t n = 0;
  Walk walk(file, "VXViewGetLyrList");
  for (TLglAddr at = v->lyrFirstBlock; !IsNilExact(at);) {
    TViewLyrBlock b;
    bool looped = !walk.Step();
    if (looped || !ReadBlock(at, b, file, "VXViewGetLyrList")) {
      if (looped) FreeNodes(*head);
      return looped ? 0 : n;
    }
    for (const TLglAddr& a : b.lyr) {
      if (IsNilExact(a)) continue;
      auto* node = static_cast<VXViewLyrNode*>(VXAlloc(sizeof(VXViewLyrNode)));
      if (!node) {
        // No half list: what was made is given back.
        Fatal(29, "VXViewGetLyrList", file);
        FreeNodes(*head);
        return 0;
      }
      node->lyrAddr = a;
      node->next = nullptr;
      (tail ? tail->next : *head) = node;
      tail = node;
      ++n;
    }
    at = b.next;
  }
  return n;
}

void VXViewFirstLyr(VXLyrRec* l, const VXViewRec* v, int32_t file) {
  if (!l) return;
  TViewLyrBlock b;
  if (!v || !FileOfKind(file, kKindDrawing) || IsNilExact(v->lyrFirstBlock) ||
      !ReadBlock(v->lyrFirstBlock, b, file, "VXViewFirstLyr") || !VXGetLyr(b.lyr[0], l, file))
    SetNil(l->own);
}

// l is input and output: its own address is searched for, then the record is replaced by the
// following layer. The first match counts, so an address has to stand in the list once for a walk
// to move on.
void VXViewNextLyr(VXLyrRec* l, const VXViewRec* v, int32_t file) {
  if (!l) return;
  TLglAddr found = kNilAddr;
  bool hit = false;
  if (v && FileOfKind(file, kKindDrawing)) {
    Walk walk(file, "VXViewNextLyr");
    for (TLglAddr at = v->lyrFirstBlock; !hit && !IsNilExact(at);) {
      TViewLyrBlock b;
      if (!walk.Step() || !ReadBlock(at, b, file, "VXViewNextLyr")) break;
      for (int i = 0; i < kViewLyrSlots - 1 && !hit; ++i)
        if (LglAddrEqual(b.lyr[i], l->own)) {
          found = b.lyr[i + 1];
          hit = true;
        }
      // The last slot's successor is slot 0 of the next block, hence the second read. Without a
      // next block hit stays false and l->own becomes nil.
      if (!hit && !IsNilExact(b.next) && LglAddrEqual(b.lyr[kViewLyrSlots - 1], l->own)) {
        TViewLyrBlock n;
        if (ReadBlock(b.next, n, file, "VXViewNextLyr")) found = n.lyr[0];
        hit = true;
      }
      at = b.next;
    }
  }
  if (!hit || IsNilExact(found) || !VXGetLyr(found, l, file)) SetNil(l->own);
}

int32_t VXViewAddLyrList(VXViewRec* v, const VXViewLyrNode* list, int32_t file) {
  if (!v || !list || !FileOfKind(file, kKindDrawing)) return 0;
  v->lyrFirst = list->lyrAddr;
  TViewLyrBlock b;
  TLglAddr at;
  int slot = 0;
  if (IsNilExact(v->lyrFirstBlock)) {
    at = VXFindUnused(file);
    if (IsNilExact(at)) return 0;
    EmptyBlock(b, kNilAddr);
    v->lyrFirstBlock = v->lyrLastBlock = at;
  } else {
    // Starts at the recorded last block and moves on past full ones. A full block without
    // successor leaves slot at kViewLyrSlots, which makes the loop below add a block at once.
    at = v->lyrLastBlock;
    Walk walk(file, "VXViewAddLyrList");
    for (;;) {
      if (!walk.Step() || !ReadBlock(at, b, file, "VXViewAddLyrList")) return 0;
      slot = 0;
      while (slot < kViewLyrSlots && !IsNilExact(b.lyr[slot])) ++slot;
      if (slot < kViewLyrSlots) break;
      if (IsNilExact(b.next)) break;
      at = b.next;
    }
  }
  for (const VXViewLyrNode* n = list; n; n = n->next) {
    if (slot == kViewLyrSlots) {
      // The block is full: a successor takes the next addresses.
      TLglAddr nb = VXFindUnused(file);
      if (IsNilExact(nb)) break;
      // The link goes in before the full block is written, and the block is written before b is
      // reused. With 4 slots taken and 3 new addresses, slots 4 and 5 are filled and the third
      // address goes to slot 0 of the new block.
      b.next = nb;
      if (!WriteBlock(at, b, file)) break;
      EmptyBlock(b, at);
      at = nb;
      slot = 0;
    }
    b.lyr[slot++] = n->lyrAddr;
  }
  v->lyrLastBlock = at;
  WriteBlock(at, b, file);
  VXViewUpdate(v, file);
  return 0;
}

}  // extern "C"
