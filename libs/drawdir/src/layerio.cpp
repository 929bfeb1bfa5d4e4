// Layer records: the library's record (VXLyrRec) over the format core's
// layer codec, read from and written to their five chunks.
#include <cstring>

#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/layer.h"

namespace drawdir {

namespace {

// Clearing d first gives a fixed zero to whatever the assignments below leave out. The casts to
// int16_t mean that num, color, lyrCount, onoff and group must lie within -32768..32767 to come
// back unchanged.
void ToData(const VXLyrRec& r, TLyrData& d) {
  std::memset(&d, 0, sizeof d);
  d.own = r.own;
  d.next = r.next;
  d.prev = r.prev;
  d.firstAtr = r.firstAtr;
  d.lastAtr = r.lastAtr;
  d.owneratr = r.owneratr;
  d.lyrByte = uint8_t(r.lyrByte);
  d.num = int16_t(r.num);
  d.cnt = r.cnt;
  d.Visible = r.Visible;
  d.color = int16_t(r.color);
  std::memcpy(d.name, r.name, sizeof d.name);
  d.firstEnt = r.firstEnt;
  d.lastEnt = r.lastEnt;
  // The library keeps only x and y of the grid origin and the divisions.
  d.gridorg = TVec3{r.gridorg.x, r.gridorg.y, 0.0f};
  d.showdivs = r.showdivs;
  d.shw1divs = r.shw1divs;
  d.snapdivs = r.snapdivs;
  d.snapgrid = r.snapgrid;
  d.lyrFlagB = r.lyrFlagB;
  d.lyrFlagC = r.lyrFlagC;
  d.lyrCount = int16_t(r.lyrCount);
  d.lyrReal = r.lyrReal;
  d.onoff = int16_t(r.onoff);
  d.group = int16_t(r.group);
  d.min = r.min;
  d.max = r.max;
  d.refpnt = r.refpnt;
  d.lastindex = r.lastindex;
}

void FromData(const TLyrData& d, VXLyrRec& r) {
  // The defaults go in first because only x and y of the three divisions are copied below: their z
  // stays at LayerInit's value, and ToData later writes that z out. own stays nil here for
  // LayerRead to fill in.
  LayerInit(r, "");
  r.next = d.next;
  r.prev = d.prev;
  r.firstAtr = d.firstAtr;
  r.lastAtr = d.lastAtr;
  r.owneratr = d.owneratr;
  r.lyrByte = d.lyrByte;
  r.num = d.num;
  r.cnt = d.cnt;
  r.Visible = uint8_t(d.Visible);
  r.color = d.color;
  std::memcpy(r.name, d.name, sizeof r.name);
  r.firstEnt = d.firstEnt;
  r.lastEnt = d.lastEnt;
  r.gridorg.x = d.gridorg.x;
  r.gridorg.y = d.gridorg.y;
  r.showdivs.x = d.showdivs.x;
  r.showdivs.y = d.showdivs.y;
  r.shw1divs.x = d.shw1divs.x;
  r.shw1divs.y = d.shw1divs.y;
  r.snapdivs.x = d.snapdivs.x;
  r.snapdivs.y = d.snapdivs.y;
  r.snapgrid = uint8_t(d.snapgrid);
  r.lyrFlagB = uint8_t(d.lyrFlagB);
  r.lyrFlagC = uint8_t(d.lyrFlagC);
  r.lyrCount = d.lyrCount;
  r.lyrReal = d.lyrReal;
  r.onoff = d.onoff;
  r.group = d.group;
  r.min = d.min;
  r.max = d.max;
  r.refpnt = d.refpnt;
  r.lastindex = d.lastindex;
}

}  // namespace

void LayerInit(VXLyrRec& r, const char* name) {
  // Must come before the SetNil calls, which it would otherwise wipe out.
  std::memset(&r, 0, sizeof r);
  SetNil(r.own);
  SetNil(r.next);
  SetNil(r.prev);
  SetNil(r.firstAtr);
  SetNil(r.lastAtr);
  SetNil(r.firstEnt);
  SetNil(r.lastEnt);
  r.Visible = 1;
  r.color = 1;
  const char* n = name ? name : "";
  // At most 8 characters are looked at, so a longer name is cut ("BASEMENT1" becomes "BASEMENT")
  // and a null name gives blanks.
  PutBlankPadded(reinterpret_cast<uint8_t*>(r.name), 8, n, int(strnlen(n, 8)));
  r.showdivs = TVec3{1259.8425f, 1259.8425f, 1259.8425f};
  r.shw1divs = TVec3{6299.2124f, 6299.2124f, 6299.2124f};
  r.snapdivs = TVec3{12.598425f, 12.598425f, 12.598425f};
  r.snapgrid = r.lyrFlagB = r.lyrFlagC = 1;
  r.lyrCount = 5;
  r.onoff = 1;
}

// r is changed only after the whole chain was read. A nil address fails without an error report, a
// broken chain with one under the API routine's name.
bool LayerRead(TLglAddr a, VXLyrRec& r, int32_t file) {
  TChunk c[kLyrChunks];
  if (IsNilExact(a) || !ReadChunkChain(a, kLyrChunks, c, nullptr, file, "VXGetLyr")) return false;
  TLyrData d;
  LyrUnpack(c, d);
  FromData(d, r);
  // The address just read from counts, not the own stored in the record, since LayerWriteInPlace
  // finds the chunks through it.
  r.own = a;
  return true;
}

bool LayerWriteInPlace(const VXLyrRec& r, int32_t file) {
  TChunk old[kLyrChunks], c[kLyrChunks];
  TLglAddr at[kLyrChunks];
  // The old chain is walked before anything is written, to collect each chunk's address and link.
  if (IsNilExact(r.own) || !ReadChunkChain(r.own, kLyrChunks, old, at, file, "VXPutLyr"))
    return false;
  TLyrData d;
  ToData(r, d);
  LyrPack(d, c);
  for (int i = 0; i < kLyrChunks; ++i) {
    // The packed chunk takes over the link on file, so the chain keeps its order and stays
    // readable.
    c[i].link = old[i].link;
    if (VXBlockWrite(at[i], &c[i], kChunkSize, file) != kChunkSize) return false;
  }
  return true;
}

}  // namespace drawdir
