// Entity records: the library's record (VXEntRec) over the format core's
// entity codec, its defaults, the reader, the writer and the chunk field
// accessors.
//
// The kind parts of VXEntRec carry the codec's field names, so one copy
// routine per kind serves both directions; texts are converted apart
// (zero-terminated here, short strings or blank-padded fields in the codec).
#include <cstring>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/settings.h"

namespace drawdir {

namespace {

// The angle of a full turn in radians; the defaults for arcs, ellipses and solids below run from 0
// to this value.
constexpr float k2Pi = 6.2831850f;
// Lengths are in internal units of 1/32 inch. A metre is 39.37 inches, so 39.37 * 32 = 1259.84;
// the two constants after it are a quarter (314.96) and a tenth (125.984, kept as 125.98) of that.
constexpr float kMetre = 1259.84f;
constexpr float kQuarter = 314.96f;
constexpr float kTenth = 125.98f;
// The default point for most kinds: x is 0, y and z are one metre. It also serves as the default
// for some vectors, such as the mark's mrkvec and the polygon's thick.
constexpr TVec3 kFirstPoint{0.0f, kMetre, kMetre};
// The second default point: x 1, and y and z 0.
constexpr TVec3 kSecondPoint{1.0f, 0.0f, 0.0f};

// Copies a fixed array element by element, so the two sides may have different element types. N is
// deduced from both arguments, so arrays of different lengths do not compile instead of being cut
// short.
template <class D, class S, size_t N>
void Arr(D (&d)[N], const S (&s)[N]) {
  for (size_t i = 0; i < N; ++i) d[i] = s[i];
}

// The field copiers rely on the enclosing function calling its target d and its source s. F2 and
// F4 expand to several statements, so they must not be the unbraced body of an if or a loop.
#define F(x) d.x = s.x
#define F2(a, b) F(a); F(b)
#define F4(a, b, c, e) F2(a, b); F2(c, e)

// Copies the fields common to all kinds. The codec's mark is not among them: EntToData leaves it 0
// and EntPackInto sets it afterwards.
template <class D, class S>
void Header(D& d, const S& s) {
  F4(kind, color, linetype, width);
  F4(attr, visLvl, factor, ovrshut);
  F4(last, hatched, own, next);
  F4(prev, layer, user0, user1);
  F4(user2, user3, ss, firstAtr);
  F4(lastAtr, index, WallIndex, lastWallIndex);
}
// In these routines D and S are deduced separately, so the same list of fields serves packing and
// unpacking. A field missing from a list is 0 on the far side, because EntToData and EntFromData
// clear the target first; a new field therefore has to be added here to survive a round trip.
template <class D, class S> void Line(D& d, const S& s) { F2(pt1, pt2); }
template <class D, class S> void Circle(D& d, const S& s) { F4(Center, Radius, base, hite); F(CCW); }
template <class D, class S> void Arc(D& d, const S& s) {
  F4(Center, Radius, base, hite);
  F2(CCW, Startang);
  F(Endang);
}
// The whole control array is copied whatever num says, so a wrong count cannot make this loop run
// past the array. The count is checked later, by the codec.
template <class D, class S> void Curve(D& d, const S& s) { F4(ordr, num, base, hite); Arr(d.control, s.control); }
template <class D, class S> void Mark(D& d, const S& s) { F4(mrkpnt, mrkvec, mrktyp, mrksiz); }
template <class D, class S> void Ellipse(D& d, const S& s) { F4(cent, rads, ang1, ang2); F2(ang3, base); F(hite); }
template <class D, class S> void Text(D& d, const S& s) {
  F4(start, txtsiz, ang, slant);
  F4(aspect, base, hite, fontNum);
  F(WinFontNum);
}
template <class D, class S> void Dim(D& d, const S& s) {
  F4(dmpt1, dmpt2, dmpt3, dmtxtpt);
  F4(dmexo1, dmexo2, dmexe, dmdli);
  F4(dmang, dmdis, dmovr, dmfudge);
  F4(dmtxtsz, dmarrsz, arratio, dmangl);
  F4(dmaspt, dmtang, base, hite);
  F4(dmslnt, dminc, dmtm, dmlpts);
  F4(dmtxtwt, dmtic, dmtype, dmldr);
  F4(dmtih, dmtoh, dmse1, dmse2);
  F4(dmman, dmassoc, dmtad, frstpt);
  F4(nolftmk, nortmk, ticwgt, dinstd);
  F4(txtoff, dmtolp, dmtolm, dmtol);
  F4(dmlim, txtclr, ticclr, WinFont);
  Arr(d.dmldrpt, s.dmldrpt);
}
// As with the curves, all of poly and isln is copied, not just the first npnts entries.
template <class D, class S> void Poly(D& d, const S& s) {
  F4(npnts, thick, slab, convex);
  F2(firstHole, lastHole);
  Arr(d.poly, s.poly);
  Arr(d.isln, s.isln);
}
template <class D, class S> void Contour(D& d, const S& s) {
  F4(ctang1, ctang2, cnpnt, cmode);
  F2(cdivs, cstiff);
  Arr(d.cknot, s.cknot);
}
template <class D, class S> void Surf(D& d, const S& s) { F2(sdiv, tdiv); Arr(d.bez, s.bez); }
template <class D, class S> void Box(D& d, const S& s) { F4(spnt1, spnt2, spnt3, spnt4); }
template <class D, class S> void Pline(D& d, const S& s) {
  F4(firstVert, lastVert, pclos, Voids);
  F4(Cover, base, hite, Typ);
  F2(firstHole, lastHole);
  F(WinFontFlag);
}
template <class D, class S> void Rev(D& d, const S& s) {
  F4(bang, eang, modmat, division1);
  F4(division2, firstVert, lastVert, typ);
}
template <class D, class S> void Wall(D& d, const S& s) { F4(Bound, firstChild, lastChild, FloorOffset); F(ExCenter); }
template <class D, class S> void WallOpen(D& d, const S& s) { F4(Bound, Kind, Depth, wall); F(FloorOffset); }
template <class D, class S> void WallJunc(D& d, const S& s) { F4(Bound, Kind, Surf, Index); F(wall); }
template <class D, class S> void WallRoof(D& d, const S& s) {
  F4(Bound, plane1, plane2, plane3);
  F2(plane4, Index);
}
template <class D, class S> void WallDim(D& d, const S& s) {
  F4(Bound, Typ, MidType, ExtDIN);
  F4(InnerType, PartsType, OuterType, ExtType);
  F4(DelimType, TextType, WallAlign, ManText);
  F4(WidthColor, HeightColor, DelimColor, BRHColor);
  F4(RecessColor, Orientation, Normal, ManPos);
  F4(InnerDist, PartsDist, OuterDist, ExtDist);
  F4(ExtExtend, TextSize, TextRatio, TextSlant);
  F4(TextWeight, TextOffset, Overshut, DelimSize);
  F4(ArrowFactor, ManAngle, firstPart, lastPart);
  F4(firstInner, lastInner, WallIndex, Size);
  F4(ExtensionGap, UnusedMiddleExt, UnusedOuterExt, UnusedOffsetMid);
  F2(UnusedOffsetOut, UnusedManData);
  F(WinFont);
}

template <class D, class S> void Ar3(D& d, const S& s) { F4(modmat, division, rad, bang); F2(eang, clos); }
template <class D, class S> void Cyl(D& d, const S& s) { F4(modmat, division, rad, len); F2(bang, eang); F(clos); }
template <class D, class S> void Con(D& d, const S& s) { F4(modmat, division, rad, cent); F2(bang, eang); F(clos); }
template <class D, class S> void Tor(D& d, const S& s) {
  F4(modmat, division1, division2, rad1);
  F4(rad2, bang1, bang2, eang1);
  F2(eang2, clos);
}
template <class D, class S> void Dom(D& d, const S& s) {
  F4(modmat, division1, division2, rad);
  F4(bang1, bang2, eang1, eang2);
  F(clos);
}
template <class D, class S> void Trn(D& d, const S& s) {
  F4(modmat, division, cent, rad1);
  F4(rad2, bang, eang, clos);
}

#undef F
#undef F2
#undef F4

// The kind parts whose names differ: the codec keeps the circle in its arc
// part, the solids in one part, the reference drawing in the symbol part.
#define PART(Name, lib, core) DRAWDIR_TWO_NAMES(Name, VXEntRec, lib, TEntData, core)
// Convert calls each of these with its target and its source in turn, so every name has to accept
// a VXEntRec as well as a TEntData and give the part that the kind uses on that side.
PART(CrcOf, crc, arc)
PART(ArcOf, arc, arc)
PART(TxtOf, txt, text)
PART(Ar3Of, ar3, sol)
PART(CylOf, cyl, sol)
PART(ConOf, con, sol)
PART(TorOf, tor, sol)
PART(DomOf, dom, sol)
PART(TrnOf, trn, sol)
PART(XrefOf, xref, sym)
PART(XrefName, xref.name, sym.symname)
#undef PART

// The property record's fields under the names of each side.
void Prop(TEntPropPart& d, const VXEntPrpPart& s) {
  // The property record is written out once per direction, because its members have different
  // names on the two sides and the field macros need equal names. A change to one overload needs
  // the mirrored change in the other.
  Arr(d.table, s.table);
  d.ent_num = s.num;
  std::memcpy(d.material, s.slots, sizeof d.material);
  // One copy fills several neighbouring members, starting at dim and running on to the end of
  // room. It depends on their order in TEntPropPart and on there being no gaps between them.
  std::memcpy(&d.dim, s.field, 10);  // dim, direc, block, level, zone, room
  d.prop_strt = s.strt;
  d.prop_ang = s.ang;
  d.prop_size = s.size;
  std::memcpy(d.prop_str, s.str, sizeof d.prop_str);
}
// The way back, from the codec's part to the library's. The byte copies take their size from the
// target, so material and slots, and likewise prop_str and str, have to be of equal size.
void Prop(VXEntPrpPart& d, const TEntPropPart& s) {
  Arr(d.table, s.table);
  d.num = s.ent_num;
  std::memcpy(d.slots, s.material, sizeof d.slots);
  std::memcpy(d.field, &s.dim, 10);
  d.strt = s.prop_strt;
  d.ang = s.prop_ang;
  d.size = s.prop_size;
  std::memcpy(d.str, s.prop_str, sizeof d.str);
}
// Guards the two 10-byte copies above: if a member is added between dim and room, or padding
// appears, the span is no longer 10 and the build stops.
static_assert(offsetof(TEntPropPart, room) + 2 - offsetof(TEntPropPart, dim) == 10);

// One record into the other, in either direction.
template <class D, class S>
void Convert(D& d, const S& s) {
  // The common fields go first and for every kind. The switch then looks at the source's kind,
  // since on entry the target holds only zeros; a kind without a case passes on its common fields
  // and leaves the kind part 0.
  Header(d, s);
  switch (s.kind) {
    case VXEntLin: case VXEntLn3: case VXEntAuxLine: Line(d.lin, s.lin); break;
    case VXEntCrc: Circle(CrcOf(d), CrcOf(s)); break;
    case VXEntArc: Arc(ArcOf(d), ArcOf(s)); break;
    case VXEntBez: case VXEntBsp: Curve(d.bez, s.bez); break;
    case VXEntMrk: Mark(d.mrk, s.mrk); break;
    case VXEntEll: Ellipse(d.ell, s.ell); break;
    case VXEntTxt:
      // The text's packed flag is not copied in either direction. It is therefore 0 after VXEntGet
      // and becomes 1 only when VXEntAdd, VXEntAddNoLyr or an update has packed the record.
      Text(TxtOf(d), TxtOf(s));
      Str(TxtOf(d).txt, TxtOf(s).txt);
      Str(TxtOf(d).font, TxtOf(s).font);
      break;
    case VXEntDim:
      Dim(d.dim, s.dim);
      Str(d.dim.dmfont, s.dim.dmfont);
      break;
    case VXEntSym:
      Str(d.sym.symname, s.sym.symname);
      d.sym.symdef = s.sym.symdef;
      d.sym.modmat = s.sym.modmat;
      break;
    case VXEntXref:
      Str(XrefName(d), XrefName(s));
      XrefOf(d).handle = XrefOf(s).handle;
      XrefOf(d).modmat = XrefOf(s).modmat;
      break;
    case VXEntAr3: Ar3(Ar3Of(d), Ar3Of(s)); break;
    case VXEntCyl: Cyl(CylOf(d), CylOf(s)); break;
    case VXEntCon: Con(ConOf(d), ConOf(s)); break;
    case VXEntTor: Tor(TorOf(d), TorOf(s)); break;
    case VXEntDom: Dom(DomOf(d), DomOf(s)); break;
    case VXEntTrn: Trn(TrnOf(d), TrnOf(s)); break;
    case VXEntPly: case VXEntSlb: case VXEntVod: Poly(d.ply, s.ply); break;
    case VXEntPrp: Prop(d.prp, s.prp); break;
    case VXEntCnt: Contour(d.cnt, s.cnt); break;
    case VXEntSrf: Surf(d.srf, s.srf); break;
    case VXEntBlk: Box(d.blk, s.blk); break;
    case VXEntPln: Pline(d.pln, s.pln); break;
    case VXEntRev: Rev(d.rev, s.rev); break;
    case VXEntWall: Wall(d.wall, s.wall); break;
    case VXEntWallOpen: WallOpen(d.wopen, s.wopen); break;
    case VXEntWallJunc:
      WallJunc(d.junc, s.junc);
      Str(d.junc.LyrNm, s.junc.LyrNm);
      break;
    case VXEntWallDim: {
      auto& w = d.wdim;
      const auto& v = s.wdim;
      WallDim(w, v);
      Str(w.Font, v.Font);
      Str(w.BRHString, v.BRHString);
      Str(w.VertRecStr, v.VertRecStr);
      Str(w.HorzRecStr, v.HorzRecStr);
      Str(w.NormRecStr, v.NormRecStr);
      Str(w.VoidRecStr, v.VoidRecStr);
      Str(w.LowRecStr, v.LowRecStr);
      Str(w.HighRecStr, v.HighRecStr);
      Str(w.CeilRecStr, v.CeilRecStr);
      Str(w.FlorRecStr, v.FlorRecStr);
      Str(w.WallLyr, v.WallLyr);
      break;
    }
    case VXEntWallRoof:
      WallRoof(d.roof, s.roof);
      Str(d.roof.LyrNm, s.roof.LyrNm);
      break;
    case VXEntDimLink:
      Str(d.dlink.LyrNm, s.dlink.LyrNm);
      d.dlink.Index = s.dlink.Index;
      break;
    default: break;
  }
}

}  // namespace

// Clearing first gives definite bytes to whatever Convert does not set: the mark, the rest of the
// kind part and the tails of short texts.
void EntToData(const VXEntRec& r, TEntData& d) {
  std::memset(&d, 0, sizeof d);
  Convert(d, r);
}

// The reverse of EntToData. Everything the caller had in r is lost, so VXEntGet calls it only once
// it has decided to hand over the result.
void EntFromData(const TEntData& d, VXEntRec& r) {
  std::memset(&r, 0, sizeof r);
  Convert(r, d);
  if (r.kind == VXEntXref) r.xref.handle = 0;  // the stored value is not taken
}

// Reads the stored entity at a: its chunks and addresses (count in n) and
// the record. False for a nil address, a chain that cannot be read, a kind
// outside 1..37, or (error 39) stored counts beyond the record.
bool EntRead(TLglAddr a, int32_t file, TChunk* c, TLglAddr* at, int& n, TEntData& d,
             const char* routine) {
  // n is not touched on this path, so callers set it to 0 beforehand and can take 0 to mean that
  // nothing was read.
  if (IsNilExact(a)) return false;
  n = ReadChain(a, kMaxRecordChunks, c, at, file, routine);
  if (n == 0) return false;
  TEntCodecResult res = EntUnpack(c, n, d);
  // The address is set even if unpacking failed, and n stays above 0. That lets VXEntGet tell a
  // record that could not be read from one that was read but not understood.
  d.own = a;
  if (res == kEntOk) return true;
  // An unknown kind returns false without reporting an error; the other failures of the codec are
  // reported as 39.
  if (res != kEntBadKind) Fatal(39, routine, file);
  return false;
}

// Packs the record; false (error 41) when its counts go beyond the record.
bool EntPackInto(const VXEntRec& r, TChunk* c, int& n, uint8_t mark, int32_t file, const char* routine) {
  // Goes through a local TEntData, so the caller's record is not changed. New records pass 0 as
  // mark, while Update passes the stored mark so that rewriting a record keeps it.
  TEntData d;
  EntToData(r, d);
  d.mark = mark;
  n = EntChunkCount(d);
  // The order of the tests matters: the chunk count is checked against the buffer first, and
  // EntPack runs only when it fits.
  if (n < 1 || n > kMaxRecordChunks || EntPack(d, c, kMaxRecordChunks) != kEntOk) {
    Fatal(41, routine, file);
    return false;
  }
  return true;
}

}  // namespace drawdir

using namespace drawdir;

namespace {

// ce receives pointers to the first and last address in the open file's header, not copies.
// Assigning through them, as WriteBlocks does, changes the header in the open-file table at once.
bool CurrentChain(int32_t file, ChainEnds& ce) { return HeaderChain(file, Chain::Entities, ce); }

// Writes c[0..n-1] as a new chain; with link the record joins the current
// chain of the file: its first chunk is written with its links already set,
// then the old last record takes it as its next. Nil on failure, nothing
// left allocated.
TLglAddr WriteBlocks(TChunk* c, int n, bool link, int32_t file, const char* routine) {
  // The chain's end is looked up before anything is written, so a file without a current chain
  // fails without having allocated a chunk.
  ChainEnds ce{};
  if (link && !CurrentChain(file, ce)) return kNilAddr;
  bool wasEmpty = link && IsNilExact(*ce.last);
  if (link) {
    // In a record's first chunk, word 1 is the address of the next record and word 2 that of the
    // previous one. The new record becomes the last, so its next is nil and its previous is the
    // old last, or nil in an empty chain.
    ChunkPutAddr(c[0], 1, kNilAddr);
    ChunkPutAddr(c[0], 2, wasEmpty ? kNilAddr : *ce.last);
  }
  TLglAddr at[kMaxRecordChunks];
  TLglAddr a = WriteNewChain(c, n, file, routine, at);
  // Without link the new chain stands alone: the links packed into it stay as they are, and no
  // header, count or neighbouring record is touched.
  if (IsNilExact(a) || !link) return a;
  if (wasEmpty) {
    *ce.first = a;
  } else if (!SetChunkWord(*ce.last, 1, a, file)) {
    // The old last record could not be made to point to the new one, so the new chunks are given
    // back. The header has not been changed yet, and the existing chain stays as it was.
    FreeChain(at, n, file);
    return kNilAddr;
  }
  *ce.last = a;
  // The counts change only after the links are in place. A symbol file counts in its header, a
  // drawing in its current layer; both are in memory here, and for a drawing VXCloseVx3 writes the
  // layer back.
  if (ce.file->kind == kKindSymbol) ++ce.file->header.sym.numEnt;
  if (ce.file->kind == kKindDrawing) {
    VXLyrRec& l = ce.file->header.dwg.curLayer;
    // With an empty chain the count restarts at 1, whatever cnt held before; otherwise it goes up
    // by one.
    l.cnt = wasEmpty ? 1 : l.cnt + 1;
  }
  return a;
}

// Rewrites the record over its stored chain (grown or shortened as needed).
VXBool Update(VXEntRec* rec, int32_t file, bool keepLinks, const char* routine) {
  // The stored record is read first because three things are needed from it: the addresses of its
  // chunks, its links and its mark. A record whose own is nil, one never added, fails at that
  // read.
  if (!rec) return 0;
  TChunk old[kMaxRecordChunks];
  TLglAddr at[kMaxRecordChunks];
  int have = 0;
  TEntData stored;
  if (!EntRead(rec->own, file, old, at, have, stored, routine)) return 0;
  // With keepLinks the links on file win over those in rec. A caller may have read the record
  // before a neighbour was added or removed, and writing its old links back would break the chain.
  // Without it, rec's own links are written, which is how a chain is relinked on purpose.
  if (keepLinks) {
    rec->next = stored.next;
    rec->prev = stored.prev;
  }
  TChunk* c = EntryBuffer();
  int n = 0;
  if (!EntPackInto(*rec, c, n, stored.mark, file, routine)) return 0;
  if (rec->kind == VXEntTxt) rec->txt.packed = 1;
  return RewriteChain(at, have, c, n, file, routine) ? 1 : 0;
}

// Sets the fields shared by all kinds and nothing of the kind part. VXEntInit calls it first, so a
// kind may override a value afterwards.
void InitCommon(VXEntRec& r, int32_t kind) {
  SetNil(r.own);
  SetNil(r.next);
  SetNil(r.prev);
  SetNil(r.firstAtr);
  SetNil(r.lastAtr);
  SetNil(r.layer);
  // Only the low byte of the kind is kept, so 258 becomes 2. The switch in VXEntInit works on this
  // stored value, not on the argument.
  r.kind = kind & 255;
  r.color = 8;
  r.linetype = 1;
  r.width = 1;
  r.ovrshut = 0.0f;
  r.factor = kQuarter;
  r.attr = 0;
  r.visLvl = 0;
  r.last = 1;
  r.index = 0;
  r.WallIndex = 0;
  r.lastWallIndex = 0;
  r.hatched = 0;
  r.ss = r.user0 = r.user1 = r.user2 = r.user3 = 0;
}

// Elements 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so the result is the identity
// whether the matrix is stored by rows or by columns.
void Unit(TMat4& m) {
  std::memset(&m, 0, sizeof m);
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
}

// Used for a new dimension and again by VXDimInit when the drawing's settings cannot be read. The
// two ways differ: here dmtype starts at 2 and most points at the default point, while a dimension
// made from the settings starts with dmtype 0 and all points at the origin.
void DimDefaults(VXEntDimPart& d) {
  d.dmpt1 = d.dmpt3 = d.dmtxtpt = kFirstPoint;
  d.dmpt2 = kSecondPoint;
  d.dmexo1 = d.dmexo2 = d.dmexe = d.dmdli = d.dmang = d.dmdis = d.dmovr = d.dmfudge = 0.0f;
  d.dmtxtsz = kTenth;
  d.dmarrsz = 0.0f;
  d.arratio = 1.0f;
  d.dmangl = 0.0f;
  d.dmaspt = 1.0f;
  d.dmtang = d.base = d.hite = d.dmslnt = 0.0f;
  d.dminc = d.dmlpts = d.dmtxtwt = d.dmtic = 0;
  d.dmtype = 2;
  d.dmldr = d.dmtih = 0;
  d.dmtoh = d.dmse1 = d.dmse2 = d.dmman = 0;
  d.dmassoc = 1;
  d.dmtad = 0;
  d.frstpt = TVec3{0, 0, 0};
  d.nolftmk = d.nortmk = 0;
  d.ticwgt = 1;
  d.dinstd = 0;
  d.txtoff = 0.0f;
  std::strcpy(d.dmfont, "ROMAN");
  for (TVec3& p : d.dmldrpt) p = TVec3{0, 0, 0};
  d.dmtolp = 0.0f;
  d.dmtol = d.dmlim = 0;
  d.txtclr = d.ticclr = 7;
  d.WinFont = 0;
}

// Fills the wall dimension's part only; its colour 14 is set by VXEntInit, in the common part.
void WallDimDefaults(VXEntWallDimPart& w) {
  WaCoInitDefault(w.Bound);
  w.Typ = w.MidType = w.ExtDIN = w.InnerType = w.PartsType = w.OuterType = 1;
  w.ExtType = w.DelimType = 0;
  w.TextType = w.WallAlign = w.ManText = 1;
  w.WidthColor = w.HeightColor = 15;
  w.DelimColor = 13;
  w.BRHColor = 10;
  w.RecessColor = 15;
  w.Orientation = 0;
  w.Normal = TVec3{1, 1, 1};
  w.ManPos = kFirstPoint;
  w.InnerDist = w.PartsDist = w.OuterDist = 4.0f;
  w.ExtDist = w.ExtExtend = w.TextSize = w.TextRatio = w.TextSlant = w.TextWeight = w.TextOffset = 1.0f;
  // Takes the value given to TextSize on the line above, so it has to come after it.
  w.Overshut = w.TextSize;
  w.DelimSize = 0.7f;
  w.ArrowFactor = 2.0f;
  w.ManAngle = 0.0f;
  SetNil(w.firstPart);
  SetNil(w.lastPart);
  SetNil(w.firstInner);
  SetNil(w.lastInner);
  std::strcpy(w.Font, "roman");
  std::strcpy(w.BRHString, "BRH ");
  std::strcpy(w.VertRecStr, "SWS ");
  std::strcpy(w.HorzRecStr, "HWS ");
  std::strcpy(w.NormRecStr, "WA ");
  std::strcpy(w.VoidRecStr, "WD ");
  std::strcpy(w.LowRecStr, "UK ");
  std::strcpy(w.HighRecStr, "OK ");
  std::strcpy(w.CeilRecStr, "UKD ");
  std::strcpy(w.FlorRecStr, "UEF. RFB ");
  // The blank layer name is eight spaces, not an empty string; the roof and the dimension link
  // start with the same one.
  std::strcpy(w.WallLyr, "        ");
  w.WallIndex = 0;
  w.Size = w.ExtensionGap = w.UnusedMiddleExt = w.UnusedOuterExt = w.UnusedOffsetMid =
      w.UnusedOffsetOut = w.UnusedManData = 0.0f;
  w.WinFont = 0;
}

// Offset in the record form of the first settings block of the field that
// lies at a byte offset of the block on file; -1 when none starts there.
int Block1RecordOffset(int blockOffset) {
  // Walks the field table with two positions: file counts bytes in the block on file, padding
  // included, and rec counts bytes in the record form, which has no padding. If a table held two
  // 2-byte fields, four bytes of padding and then a float, block offset 8 would give record offset
  // 4.
  const TFieldTable& t = kSettingsBlock1;
  int file = 0, rec = 0;
  for (int i = 0; i < t.count; ++i) {
    const TFieldRun& r = t.runs[i];
    // A run may name its own place in the block. That moves the file position only, because the
    // record form has no gaps; a run without one follows on from the run before.
    if (r.at != kNoOffset) file = r.at;
    int size = FieldTypeSize(r.type);
    for (int k = 0; k < r.count; ++k) {
      // Only the first byte of a field matches. An offset inside a field, inside padding or beyond
      // the table ends in -1.
      if (file == blockOffset) return r.type == TFieldType::Pad ? -1 : rec;
      file += size;
      if (r.type != TFieldType::Pad) rec += size;
    }
  }
  return -1;
}

// Finds a setting by its block offset. Where the table has no field there, the result points to
// zero bytes, so the caller reads 0 or 0.0 instead of failing; the 16 bytes are enough for the 1,
// 2 and 4 byte values read through it here.
const uint8_t* At1(const VXVoxtVar1& v, int blockOffset) {
  static const uint8_t zero[16] = {0};
  int o = Block1RecordOffset(blockOffset);
  return o < 0 ? zero : v.bytes + o;
}

}  // namespace

extern "C" {

// Sets only the members named below and does not clear the record, so other bytes of the kind part
// keep what they held. A caller that needs every byte defined has to clear the record first.
VXBool VXEntInit(VXEntRec* rec, int32_t kind) {
  if (!rec) return 0;
  VXEntRec& r = *rec;
  InitCommon(r, kind);
  switch (r.kind) {
    case VXEntLin: case VXEntLn3: case VXEntAuxLine:
      r.lin.pt1 = kFirstPoint;
      r.lin.pt2 = kSecondPoint;
      return 1;
    case VXEntCrc:
      // The values go in by position, here and for the arc and the ellipse. Reordering the members
      // of those structs would put them in the wrong fields, possibly without a message from the
      // compiler.
      r.crc = VXEntCrcPart{{0, 0, 0}, kMetre, 0, 0, 1};
      return 1;
    case VXEntArc:
      r.arc = VXEntArcPart{{0, 0, 0}, kMetre, 0, k2Pi, 0, 0, 1};
      return 1;
    case VXEntMrk:
      r.mrk.mrkpnt = r.mrk.mrkvec = kFirstPoint;
      r.mrk.mrktyp = r.mrk.mrksiz = 1;
      return 1;
    case VXEntEll:
      r.ell = VXEntEllPart{kFirstPoint, {kMetre, kMetre, 0}, 0, k2Pi, 0, 0, 0};
      return 1;
    case VXEntBez: case VXEntBsp:
      r.bez.num = 0;
      r.bez.base = r.bez.hite = 0;
      // Only the Bsp kind sets ordr; for a Bez it is left as it was.
      if (r.kind == VXEntBsp) r.bez.ordr = 0;
      return 1;
    case VXEntTxt:
      r.txt.start = kFirstPoint;
      r.txt.ang = 0;
      r.txt.txtsiz = kTenth;
      r.txt.slant = 0;
      r.txt.aspect = 1.0f;
      r.txt.txt[0] = 0;
      std::strcpy(r.txt.font, "ROMAN");
      r.txt.base = r.txt.hite = 0;
      r.txt.WinFontNum = 0;
      return 1;
    case VXEntDim: DimDefaults(r.dim); return 1;
    case VXEntSym:
      r.sym.symname[0] = 0;
      SetNil(r.sym.symdef);
      Unit(r.sym.modmat);
      return 1;
    case VXEntXref:
      r.xref.name[0] = 0;
      r.xref.handle = 0;
      Unit(r.xref.modmat);
      return 1;
    case VXEntAr3:
      r.ar3.rad = kMetre; r.ar3.bang = 0; r.ar3.eang = k2Pi; r.ar3.division = 24; r.ar3.clos = 0;
      Unit(r.ar3.modmat);
      return 1;
    case VXEntCyl:
      r.cyl.rad = kMetre; r.cyl.len = kMetre; r.cyl.bang = 0; r.cyl.eang = k2Pi;
      r.cyl.division = 24; r.cyl.clos = 0;
      Unit(r.cyl.modmat);
      return 1;
    case VXEntCon:
      r.con.rad = kMetre; r.con.bang = 0; r.con.eang = k2Pi; r.con.cent = TVec3{0, 0, kMetre};
      r.con.division = 24; r.con.clos = 0;
      Unit(r.con.modmat);
      return 1;
    case VXEntTor:
      r.tor.rad1 = kMetre; r.tor.rad2 = kTenth; r.tor.bang1 = r.tor.bang2 = 0;
      r.tor.eang1 = r.tor.eang2 = k2Pi; r.tor.division1 = r.tor.division2 = 24; r.tor.clos = 0;
      Unit(r.tor.modmat);
      return 1;
    case VXEntDom:
      r.dom.rad = kMetre; r.dom.bang1 = r.dom.bang2 = 0; r.dom.eang1 = r.dom.eang2 = k2Pi;
      // The dome is the one solid here that starts with clos 1; the others start with 0.
      r.dom.division1 = r.dom.division2 = 24; r.dom.clos = 1;
      Unit(r.dom.modmat);
      return 1;
    case VXEntTrn:
      r.trn.rad1 = r.trn.rad2 = kMetre; r.trn.bang = 0; r.trn.eang = k2Pi;
      r.trn.cent = TVec3{0, 0, kMetre}; r.trn.division = 24; r.trn.clos = 0;
      Unit(r.trn.modmat);
      return 1;
    case VXEntSrf:
      r.srf.sdiv = r.srf.tdiv = 12;
      for (TVec3& p : r.srf.bez) p = kFirstPoint;
      return 1;
    case VXEntBlk:
      r.blk.spnt1 = r.blk.spnt2 = r.blk.spnt3 = r.blk.spnt4 = kFirstPoint;
      return 1;
    case VXEntPly: case VXEntSlb: case VXEntVod:
      r.ply.npnts = 0;
      r.ply.convex = 0;
      // The three kinds share one part, and slab is the only member whose default depends on the
      // kind: 1 for VXEntSlb, 0 for the other two.
      r.ply.slab = r.kind == VXEntSlb ? 1 : 0;
      SetNil(r.ply.firstHole);
      SetNil(r.ply.lastHole);
      r.ply.thick = kFirstPoint;
      for (TVec3& p : r.ply.poly) p = kFirstPoint;
      // memset sets bytes, so this gives each entry the value 1 only as long as an entry is one
      // byte wide.
      std::memset(r.ply.isln, 1, sizeof r.ply.isln);
      return 1;
    case VXEntPrp:
      for (TLglAddr& a : r.prp.table) SetNil(a);
      r.prp.num = 0;
      std::memset(r.prp.field, 0, sizeof r.prp.field);
      std::memset(r.prp.slots, 0, sizeof r.prp.slots);
      r.prp.strt = TVec3{0, 0, 0};
      r.prp.ang = r.prp.size = 0;
      std::memset(r.prp.str, 0, sizeof r.prp.str);
      return 1;
    case VXEntCnt:
      r.cnt.cnpnt = r.cnt.cmode = r.cnt.cdivs = 0;
      r.cnt.cstiff = 1.0f;
      r.cnt.ctang1 = r.cnt.ctang2 = kFirstPoint;
      return 1;
    case VXEntRev:
      SetNil(r.rev.firstVert);
      SetNil(r.rev.lastVert);
      r.rev.bang = 0; r.rev.eang = k2Pi; r.rev.division1 = r.rev.division2 = 24; r.rev.typ = 0;
      Unit(r.rev.modmat);
      return 1;
    case VXEntPln:
      SetNil(r.pln.firstVert);
      SetNil(r.pln.lastVert);
      r.pln.pclos = r.pln.Voids = r.pln.Cover = 0;
      r.pln.Typ = 0;
      r.pln.WinFontFlag = 0;
      r.pln.base = r.pln.hite = 0;
      SetNil(r.pln.firstHole);
      SetNil(r.pln.lastHole);
      return 1;
    case VXEntWall:
      WaCoInitDefault(r.wall.Bound);
      SetNil(r.wall.firstChild);
      SetNil(r.wall.lastChild);
      r.wall.FloorOffset = r.wall.ExCenter = 0;
      return 1;
    case VXEntWallOpen:
      WaCoInitDefault(r.wopen.Bound);
      r.wopen.Kind = 0; r.wopen.Depth = 0; r.wopen.FloorOffset = 0;
      SetNil(r.wopen.wall);
      return 1;
    case VXEntWallJunc:
      WaCoInitDefault(r.junc.Bound);
      WaCoInitDefault(r.junc.Surf);
      r.junc.Kind = 0;
      std::memset(r.junc.LyrNm, 0, sizeof r.junc.LyrNm);
      r.junc.Index = 0;
      SetNil(r.junc.wall);
      return 1;
    case VXEntWallDim:
      // Replaces the colour 8 that InitCommon has just set, so it must come after that call.
      r.color = 14;
      WallDimDefaults(r.wdim);
      return 1;
    case VXEntWallRoof:
      WaCoInitDefault(r.roof.Bound);
      r.roof.plane1 = r.roof.plane2 = r.roof.plane3 = r.roof.plane4 = 0;
      std::strcpy(r.roof.LyrNm, "        ");
      r.roof.Index = 0;
      return 1;
    case VXEntDimLink:
      std::strcpy(r.dlink.LyrNm, "        ");
      r.dlink.Index = 0;
      return 1;
  }
  // Reached for a kind without a case. The common fields have been set by then, so the record is
  // changed even though the result is 0.
  return 0;
}

// Fills the dimension part from the style stored in the drawing. The record must already be of
// kind VXEntDim, and its common fields are left alone, so VXEntInit normally comes first.
VXBool VXDimInit(VXEntRec* rec, int32_t file) {
  if (!rec || rec->kind != VXEntDim) return 0;
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  VXEntDimPart& d = rec->dim;
  // Without the stored style the record keeps the defaults of a new dimension.
  if (!VXGetVx3VoxtVar(&v1, &v2, file)) {
    // Settings that cannot be read are not a failure to the caller: the record gets usable
    // defaults and the result is still 1.
    DimDefaults(d);
    return 1;
  }
  // The numbers passed to these three readers are byte offsets in the first settings block as it
  // lies on file. At1 turns them into places in v1, so they must not be used on v1.bytes directly.
  auto f = [&](int at) { return GetLeF32(At1(v1, at)); };
  auto i16 = [&](int at) { return GetLeI16(At1(v1, at)); };
  auto b = [&](int at) { return *At1(v1, at); };
  d.dmpt1 = d.dmpt2 = d.dmpt3 = d.dmtxtpt = d.frstpt = TVec3{0, 0, 0};
  for (TVec3& p : d.dmldrpt) p = TVec3{0, 0, 0};
  d.dmexo1 = f(22); d.dmexo2 = f(26); d.dmexe = f(30); d.dmdli = f(34);
  d.dmang = d.dmdis = 0;
  d.dmovr = f(104);
  d.dmfudge = 0;
  d.dmtxtsz = f(128);
  d.dmarrsz = f(10);
  d.arratio = f(138);
  d.dmangl = f(50);
  d.dmaspt = f(774);
  d.dmtang = d.base = d.hite = 0;
  d.dmslnt = f(770);
  d.dminc = 0;
  d.dmlpts = 0;
  d.dmtxtwt = i16(758);
  d.dmtic = i16(54);
  d.dmtype = 0;
  d.dmldr = 0;
  // The only one of these byte settings taken as signed: a stored 255 becomes -1 here, while the
  // others keep 0 to 255.
  d.dmtih = int8_t(b(4));
  d.dmtoh = b(5);
  d.dmse1 = b(2);
  d.dmse2 = b(3);
  d.dmman = 0;
  d.dmassoc = 1;
  d.dmtad = b(6);
  d.nolftmk = d.nortmk = 0;
  d.ticwgt = 1;
  d.dinstd = b(752);
  d.txtoff = f(754);
  unsigned char font[9];
  const uint8_t* fp = At1(v1, 884);
  // The stored name is a length byte followed by characters. The length is cut to 8 because font
  // holds the length byte and eight characters; a stored length of 20 gives 8.
  int fl = fp[0] > 8 ? 8 : fp[0];
  font[0] = uint8_t(fl);
  // The name's characters follow its length byte in the record form too.
  for (int i = 1; i <= fl; ++i) {
    // Each character is looked up by its own block offset. An offset the table does not know gives
    // a zero byte.
    const uint8_t* c = At1(v1, 884 + i);
    font[i] = *c;
  }
  // Turns the name with its length byte into the zero-terminated text that dmfont holds.
  LStrToC(d.dmfont, sizeof d.dmfont, font);
  d.dmtolp = f(38);
  d.dmtolm = f(42);
  d.dmtol = b(8);
  d.dmlim = b(984);
  // Colours outside 1 to 15 are replaced by 7, the colour DimDefaults uses as well: 15 stays, 0
  // and 16 become 7.
  int tc = i16(980), kc = i16(982);
  d.txtclr = int16_t(tc >= 1 && tc <= 15 ? tc : 7);
  d.ticclr = int16_t(kc >= 1 && kc <= 15 ? kc : 7);
  return 1;
}

void VXWaCoInit(TWaCo* w) {
  if (w) WaCoInitDefault(*w);
}

// The owner is only checked, not changed: a hole can belong to a polygon or a slab, but not to
// another hole. VXVoidAdd does the linking later.
VXBool VXVoidInit(const VXEntRec* owner, VXEntRec* hole) {
  if (!owner || !hole || (owner->kind != VXEntPly && owner->kind != VXEntSlb)) return 0;
  VXEntInit(hole, VXEntVod);
  return 1;
}

// Says which kinds may be added. The kinds 27, 29 and 30 lie within the range that EntRead takes
// but are refused by VXEntAdd and VXEntAddNoLyr.
VXBool VXValidShape(int32_t kind) {
  return kind >= 1 && kind <= 37 && kind != 27 && kind != 29 && kind != 30 ? 1 : 0;
}

VXBool VXValidAttrib(int32_t kind) { return kind >= 0 && kind <= 8 ? 1 : 0; }

// Starts a walk over the current chain: read the record with VXEntGet, then go on with VXEntNext
// until the address is nil. An empty chain and a file without one both give nil.
TLglAddr VXEntFirst(int32_t file) {
  ChainEnds ce{};
  return CurrentChain(file, ce) ? *ce.first : kNilAddr;
}

// Takes the link from the record in memory and does not read the file. If records were added or
// removed since it was read, VXEntGetLinks brings the links up to date first.
TLglAddr VXEntNext(const VXEntRec* rec) { return rec ? rec->next : kNilAddr; }

int32_t VXLglAddrEqual(TLglAddr a, TLglAddr b) { return LglAddrEqual(a, b) ? 1 : 0; }

VXBool VXEntGet(VXEntRec* rec, TLglAddr a, int32_t file) {
  if (!rec || IsNilExact(a)) return 0;
  TChunk c[kMaxRecordChunks];
  TLglAddr at[kMaxRecordChunks];
  int n = 0;
  TEntData d;
  bool ok = EntRead(a, file, c, at, n, d, "VXEntGet");
  // Nothing was read, so the caller's record stays as it was.
  if (n == 0) return 0;
  if (!ok && EntKindValid(d.kind)) return 0;  // a damaged kind part: the record stays as it was
  // This point is also reached for a record of unknown kind. The caller then gets the common
  // fields that were unpacked, among them the links, together with the result 0.
  EntFromData(d, *rec);
  rec->own = a;
  return ok ? 1 : 0;
}

VXBool VXEntGetLinks(VXEntRec* rec, int32_t file) {
  // Reads just the first chunk and refreshes next and prev; the rest of the record keeps the
  // caller's changes. On failure both links stay as they were.
  if (!rec || IsNilExact(rec->own)) return 0;
  TChunk c;
  if (!ChunkAddrValid(rec->own, file)) {
    Fatal(38, "VXEntGetLinks", file);
    return 0;
  }
  // A short read counts as a failure, so links are never taken from a partly filled chunk.
  if (VXBlockRead(rec->own, &c, kChunkSize, file) != kChunkSize) return 0;
  rec->next = ChunkGetAddr(c, 1);
  rec->prev = ChunkGetAddr(c, 2);
  return 1;
}

// Gives the number of chunks this one record takes when packed, not a number of entities. The
// record is converted to the codec's form only to be measured; nothing is written.
int32_t VXNumEnt(const VXEntRec* rec) {
  if (!rec) return 0;
  TEntData d;
  EntToData(*rec, d);
  return EntChunkCount(d);
}

// Writes the first count chunks of the shared entry buffer, which the caller must have filled
// beforehand. Unlike VXEntAdd it does not call VXIncrementEntCount.
TLglAddr VXWriteBlocks(int32_t count, VXBool linkToHeader, int32_t file) {
  return WriteBlocks(EntryBuffer(), count, linkToHeader != 0, file, "VXWriteBlocks");
}

// Adds the record at the end of the current chain. The symbol address and the layer are set before
// packing because both are part of the stored record, and own is set only once the record is on
// file.
TLglAddr VXEntAdd(VXEntRec* rec, int32_t file) {
  if (!rec || !VXValidShape(rec->kind)) return kNilAddr;
  if (rec->kind == VXEntSym) {
    // The symbol is looked up or added by name, and its address replaces whatever symdef held.
    // Without an address the entity is not written at all.
    TLglAddr s = VXSymAdd(rec->sym.symname, file);
    if (IsNilExact(s)) return kNilAddr;
    rec->sym.symdef = s;
  }
  OpenFile* e = FindFile(file);
  if (!e) return kNilAddr;
  if (e->kind == kKindDrawing) {
    VXLyrRec& l = e->header.dwg.curLayer;
    // Without a current layer the entity would be reachable from nowhere.
    if (IsNilExact(l.own)) return kNilAddr;
    rec->layer = l.own;
    // Keeps lastindex at least as high as any index added to this layer, so that VXSetIndex hands
    // out a number above it: with lastindex 9, adding index 12 makes it 12 and the next one 13.
    if (rec->index > l.lastindex) l.lastindex = rec->index;
  }
  TChunk* c = EntryBuffer();
  int n = 0;
  if (!EntPackInto(*rec, c, n, 0, file, "VXEntAdd")) return kNilAddr;
  if (rec->kind == VXEntTxt) rec->txt.packed = 1;
  TLglAddr a = WriteBlocks(c, n, true, file, "VXEntAdd");
  if (IsNilExact(a)) return kNilAddr;
  rec->own = a;
  VXIncrementEntCount(file);
  return a;
}

// Adds the record to a chain whose ends the caller keeps, such as the holes of a polygon, and not
// to the layer. No layer or entity count changes, and the caller must store the new first and last
// addresses itself.
TLglAddr VXEntAddNoLyr(VXEntRec* rec, TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!rec || !first || !last) return kNilAddr;
  SetNil(rec->own);
  if (!VXValidShape(rec->kind)) return rec->own;
  if (rec->kind == VXEntSym) rec->sym.symdef = VXSymAdd(rec->sym.symname, file);
  // The links are set before packing, so the new record is complete on file before the old last
  // record points to it.
  rec->prev = *last;
  SetNil(rec->next);
  SetNil(rec->layer);
  TChunk* c = EntryBuffer();
  int n = 0;
  if (!EntPackInto(*rec, c, n, 0, file, "VXEntAddNoLyr")) return kNilAddr;
  if (rec->kind == VXEntTxt) rec->txt.packed = 1;
  TLglAddr at[kMaxRecordChunks];
  TLglAddr a = WriteNewChain(c, n, file, "VXEntAddNoLyr", at);
  if (IsNilExact(a)) return kNilAddr;
  rec->own = a;
  if (IsNilExact(*first)) {
    *first = *last = a;
    // The first record of a chain is both its ends, and there is no neighbour to relink.
    return a;
  }
  VXEntRec prev;
  if (!VXEntGet(&prev, *last, file)) {
    // From here on a failure gives back the new chunks and makes own nil again; first and last
    // have not been changed, so the caller's chain is still the old one.
    FreeChain(at, n, file);
    SetNil(rec->own);
    return kNilAddr;
  }
  prev.next = a;
  // This has to be VXEntUpdate1. VXEntUpdate would put back the next address stored on file, which
  // is nil for the last record, and the new record would be lost to the chain.
  if (!VXEntUpdate1(&prev, file)) {
    FreeChain(at, n, file);
    SetNil(rec->own);
    return kNilAddr;
  }
  *last = a;
  return a;
}

// The usual way to store a changed record: the links on file are kept and also copied into rec.
// VXEntUpdate1 writes the links that rec holds and is meant for callers that change the chain.
VXBool VXEntUpdate(VXEntRec* rec, int32_t file) { return Update(rec, file, true, "VXEntUpdate"); }
VXBool VXEntUpdate1(VXEntRec* rec, int32_t file) { return Update(rec, file, false, "VXEntUpdate1"); }

// Gives the record the next free index of the layer and stores both: a lastindex of 4 becomes 5,
// and so does the record's index.
VXBool VXSetIndex(VXEntRec* rec, TLglAddr layer, int32_t file) {
  if (!rec || !FileOfKind(file, kKindDrawing)) return 0;
  VXLyrRec l;
  if (!VXGetLyr(layer, &l, file)) return 0;
  ++l.lastindex;
  // The layer is written before the entity. If the entity then fails, the number is skipped, which
  // does no harm; the other order could hand out the same number twice.
  if (!VXPutLyr(&l, file)) return 0;
  rec->index = l.lastindex;
  return VXEntUpdate(rec, file);
}

VXBool VXVoidAdd(VXEntRec* owner, VXEntRec* hole, int32_t file) {
  if (!owner || !hole) return 0;
  // The owner is read again from file, so changes the caller has not stored are dropped. In return
  // its hole addresses and links are current before the hole is added.
  if (!VXEntGet(owner, owner->own, file)) return 0;
  if (IsNilExact(VXEntAddNoLyr(hole, &owner->ply.firstHole, &owner->ply.lastHole, file))) return 0;
  // VXEntAddNoLyr changed firstHole and lastHole in memory only; this stores them. The owner's
  // links were read just above, so writing them back unchanged keeps its chain.
  return VXEntUpdate1(owner, file);
}

// ---- Chunk fields ---------------------------------------------------------------

#define P8(p) (static_cast<const uint8_t*>(p))
#define W8(p) (static_cast<uint8_t*>(p))
// These accessors read and write little-endian values at a place in a chunk; the caller keeps the
// index within its buffer. Here i counts 2-byte steps, so i = 3 is bytes 6 and 7.
int16_t VXGetEntryShort(const void* p, int32_t i) { return GetLeI16(P8(p) + 2 * i); }
void VXPutEntryShort(void* p, int32_t i, int16_t v) { PutLeI16(W8(p) + 2 * i, v); }
// The Char forms are signed and the Byte forms unsigned: a stored 200 reads as -56 here and as 200
// through VXGetEntryByte.
int8_t VXGetEntryChar(const void* p, int32_t i) { return int8_t(P8(p)[i]); }
uint8_t VXGetEntryByte(const void* p, int32_t i) { return P8(p)[i]; }
void VXPutEntryChar(void* p, int32_t i, int8_t v) { W8(p)[i] = uint8_t(v); }
void VXPutEntryByte(void* p, int32_t i, uint8_t v) { W8(p)[i] = v; }
// In the SW forms w counts 4-byte words, so w = 1 is bytes 4 to 7, where a record's first chunk
// holds its next address.
TLglAddr VXGetEntrySWLglAddr(const void* p, int32_t w) { return GetLeAddr(P8(p) + 4 * w); }
void VXPutEntrySWLglAddr(void* p, int32_t w, TLglAddr v) { PutLeAddr(W8(p) + 4 * w, v); }
int32_t VXGetEntrySWLongInt(const void* p, int32_t w) { return GetLeI32(P8(p) + 4 * w); }
void VXPutEntrySWLongInt(void* p, int32_t w, int32_t v) { PutLeI32(W8(p) + 4 * w, v); }
float VXGetEntrySWReal(const void* p, int32_t w) { return GetLeF32(P8(p) + 4 * w); }
void VXPutEntrySWReal(void* p, int32_t w, float v) { PutLeF32(W8(p) + 4 * w, v); }
// w picks the word and s the 2-byte half within it: w = 3, s = 1 is byte 12 + 2 = 14.
int16_t VXGetEntrySWShort(const void* p, int32_t w, int32_t s) { return GetLeI16(P8(p) + 4 * w + 2 * s); }
void VXPutEntrySWShort(void* p, int32_t w, int32_t s, int16_t v) { PutLeI16(W8(p) + 4 * w + 2 * s, v); }
// In the byte forms s counts single bytes from the start of the word, so w = 3, s = 2 is byte 14
// as well.
uint8_t VXGetEntrySWByte(const void* p, int32_t w, int32_t s) { return P8(p)[4 * w + s]; }
int8_t VXGetEntrySWChar(const void* p, int32_t w, int32_t s) { return int8_t(P8(p)[4 * w + s]); }
void VXPutEntrySWByte(void* p, int32_t w, int32_t s, uint8_t v) { W8(p)[4 * w + s] = v; }
void VXPutEntrySWChar(void* p, int32_t w, int32_t s, int8_t v) { W8(p)[4 * w + s] = uint8_t(v); }
#undef P8
#undef W8

}  // extern "C"
