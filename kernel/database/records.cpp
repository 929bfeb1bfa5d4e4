// The drawing program's in-memory records over the format's codecs.
#include "kernel/database/records.h"

#include <cstring>

namespace {
void Unit(TMat4& m) {
  std::memset(&m, 0, sizeof m);
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}
}  // namespace

TEntCodecResult EntRecPack(const TEntRec& e, TChunk* chunks, int capacity) {
  return EntPack(e, chunks, capacity);
}

TEntCodecResult EntRecUnpack(const TChunk* chunks, int count, const TLglAddr& own, TPageFile* file,
                             TEntRec& e) {
  TEntCodecResult r = EntUnpack(chunks, count, e);
  // Set whatever the codec's result, so a filled own or file doesn't show that the entity was
  // taken; the caller must test r.
  e.own = own;
  e.file = file;
  return r;
}

bool AtrRecPack(const TAtrRec& a, TChunk* chunks, int capacity) { return AtrPack(a, chunks, capacity); }

bool AtrRecUnpack(const TChunk* chunks, int count, const TLglAddr& own, TPageFile* file, TAtrRec& a) {
  bool ok = AtrUnpack(chunks, count, a);
  a.own = own;
  a.file = file;
  return ok;
}

void LyrRecPack(const TLyrRec& l, TChunk* chunks) { LyrPack(l, chunks); }

void LyrRecUnpack(const TChunk* chunks, const TLglAddr& own, TPageFile* file, TLyrRec& l) {
  LyrUnpack(chunks, l);
  l.own = own;
  l.file = file;
}

void SymRecPack(const TSymRec& s, TChunk* chunks) { SymPack(s, chunks); }

void SymRecUnpack(const TChunk* chunks, const TLglAddr& own, TPageFile* file, TSymRec& s) {
  SymUnpack(chunks, s);
  s.own = own;
  s.file = file;
}

void ViewRecPack(const TViewRec& v, float k, TChunk* chunks) {
  // The view part is copied so that v stays untouched: its own storedZoom may be out of date, and
  // v.zoom is what counts. Zoom 3 with k = 0.25 is stored as 3 x 0.25 / 0.5 = 1.5.
  TViewData d = v;
  d.storedZoom = ViewZoomToStored(v.zoom, k);
  ViewPack(d, chunks);
}

void ViewRecUnpack(const TChunk* chunks, float k, const TLglAddr& own, TPageFile* file, TViewRec& v) {
  ViewUnpack(chunks, v);
  // Only bit 0 counts: a stored 3 reads as 1, a stored 2 as 0.
  v.clipFlag &= 1;
  v.flag1 &= 1;
  v.flag2 &= 1;
  v.flag3 &= 1;
  // Needs the storedZoom that ViewUnpack just filled; 1.5 with k = 0.25 gives 3 again.
  v.zoom = ViewZoomFromStored(v.storedZoom, k);
  // A reused record would otherwise keep the matrices of the view it held before.
  Unit(v.M3);
  Unit(v.M4);
  v.perspFlag = 0;
  v.own = own;
  v.file = file;
}
