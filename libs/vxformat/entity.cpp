// The entity codec: one descriptor per kind (its chunks, its field list and
// its runs, entfields.h) that drives packing, reading and the dump.
#include "libs/vxformat/entity.h"

#include <cstdio>
#include <cstring>

#include "libs/vxformat/entfields.h"
#include "libs/vxformat/entlayout.h"
#include "libs/vxformat/numtext.h"

namespace {

using entfields::kEntCopy;
using entfields::TCodec;
using entfields::TEntField;
using entfields::TEntRun;

// A field: chunk index, its layout struct and field (the offset), codec, the
// member of TEntData, codec argument.
#define M(member) uint16_t(offsetof(TEntData, member))
// Builds one list entry; ch counts from 0, so F(2, ...) lies in chunk 3 of the record. The
// member's spelling becomes the name shown by the dump, for example "lin.pt1". The codec argument
// is 0, which for XY means that z is not stored and reads as 0.
#define F(ch, L, f, codec, member) TEntField{ch, uint8_t(offsetof(L, f)), TCodec::codec, 0, M(member), 0, #member}
// The meaning of arg depends on the codec: a member offset for XY (the source of z) and Radius
// (the CCW byte), a greatest length for LStr, a byte count for Bytes, a bit number for Bit and
// BitAll.
#define FA(ch, L, f, codec, member, arg) \
  TEntField{ch, uint8_t(offsetof(L, f)), TCodec::codec, 0, M(member), uint16_t(arg), #member}
// A second place of a value that is read from its first.
#define FCOPY(ch, L, f, codec, member) \
  TEntField{ch, uint8_t(offsetof(L, f)), TCodec::codec, kEntCopy, M(member), 0, #member}
// A field at a plain byte offset (chunks without a layout struct of their own).
#define FB(ch, at, codec, member, arg) TEntField{ch, at, TCodec::codec, 0, M(member), uint16_t(arg), #member}

// The wall system of kinds 32..36: chunk 3, then Base and Hite opening chunk 4.
#define WACO_C3(w)                             \
  F(2, TEntWaCoC3, IsArc, U8, w.IsArc),        \
      F(2, TEntWaCoC3, Hinge, Low8, w.Hinge),  \
      F(2, TEntWaCoC3, Nx, F32, w.Nx),         \
      F(2, TEntWaCoC3, Ny, F32, w.Ny),         \
      F(2, TEntWaCoC3, Axis, F32, w.Axis),     \
      F(2, TEntWaCoC3, Width, F32, w.Width),   \
      F(2, TEntWaCoC3, Back, F32, w.Back),     \
      F(2, TEntWaCoC3, Front, F32, w.Front)
// The layout struct is a parameter because each of these kinds has its own chunk 4; Base and Hite
// are looked up in it by name, so a struct used here must have both.
#define WACO_C4(L, w) F(3, L, Base, F32, w.Base), F(3, L, Hite, F32, w.Hite)

// ---- The common header ---------------------------------------------------------------

constexpr TEntField kHeader[] = {
    F(0, TEntHdr1, next, Addr, next),
    F(0, TEntHdr1, prev, Addr, prev),
    F(0, TEntHdr1, kind, Low8, kind),
    F(0, TEntHdr1, color, Low8, color),
    F(0, TEntHdr1, linetype, Low8, linetype),
    F(0, TEntHdr1, width, Low8, width),
    F(0, TEntHdr1, attr, Low8, attr),
    F(0, TEntHdr1, visLvl, Low8, visLvl),
    F(0, TEntHdr1, WallIndex, I16, WallIndex),
    F(0, TEntHdr1, ovrshut, F32, ovrshut),
    F(0, TEntHdr1, factor, F32, factor),
    F(0, TEntHdr1, lastWallIndex, I16, lastWallIndex),
    TEntField{0, uint8_t(offsetof(TEntHdr1, flags)), TCodec::ConstI16, kEntCopy, 0, 0, "flags"},
    FA(0, TEntHdr1, flags, Bit, last, 0),
    FA(0, TEntHdr1, flags, Bit, mark, 1),
    FA(0, TEntHdr1, flags, BitAll, hatched, 2),
    F(1, TEntHdr2, layer, Addr, layer),
    F(1, TEntHdr2, user0, I16, user0),
    F(1, TEntHdr2, user1, I16, user1),
    F(1, TEntHdr2, user2, I16, user2),
    F(1, TEntHdr2, user3, I16, user3),
    F(1, TEntHdr2, ss, I16, ss),
    TEntField{1, uint8_t(offsetof(TEntHdr2, zero)), TCodec::ConstI16, kEntCopy, 0, 0, "zero"},
    F(1, TEntHdr2, firstAtr, Addr, firstAtr),
    F(1, TEntHdr2, lastAtr, Addr, lastAtr),
    F(1, TEntHdr2, index, I32, index),
};

// ---- Kind parts ------------------------------------------------------------------------

constexpr TEntField kLine[] = {
    F(2, TEntLineC3, pt1, Vec3, lin.pt1),
    F(2, TEntLineC3, pt2, Vec3, lin.pt2),
};
// Each coordinate is an entry of its own because the layout names them one by one, where Vec3
// would need the three floats of a point side by side.
constexpr TEntField kLine3[] = {  // 8, 31
    F(2, TEntLine3C3, x1, F32, lin.pt1.x), F(2, TEntLine3C3, y1, F32, lin.pt1.y),
    F(2, TEntLine3C3, x2, F32, lin.pt2.x), F(2, TEntLine3C3, y2, F32, lin.pt2.y),
    F(2, TEntLine3C3, z1, F32, lin.pt1.z), F(2, TEntLine3C3, z2, F32, lin.pt2.z),
};
// The base height stands before the centre because reading XY takes z from arc.base, which must be
// filled by then; Kind refuses another order at compile time. The direction travels in the sign of
// the radius: 2.5 with CCW 0 is stored as -2.5 and reads back as 2.5 with CCW 0. A radius of 0 has
// no usable sign and reads back with CCW 1.
constexpr TEntField kCircle[] = {
    F(2, TEntCircleC3, base, F32, arc.base),
    F(2, TEntCircleC3, hite, F32, arc.hite),
    FA(2, TEntCircleC3, cx, XY, arc.Center, M(arc.base)),
    FA(2, TEntCircleC3, radius, Radius, arc.Radius, M(arc.CCW)),
};
// Follows the circle's rules for the base height and the signed radius. The two angles are stored
// as the record holds them, without conversion.
constexpr TEntField kArc[] = {
    F(2, TEntArcC3, base, F32, arc.base),
    F(2, TEntArcC3, hite, F32, arc.hite),
    FA(2, TEntArcC3, cx, XY, arc.Center, M(arc.base)),
    F(2, TEntArcC3, startang, F32, arc.Startang),
    F(2, TEntArcC3, endang, F32, arc.Endang),
    FA(2, TEntArcC3, radius, Radius, arc.Radius, M(arc.CCW)),
};
constexpr TEntField kMark[] = {
    F(2, TEntMarkC3, mrkpnt, Vec3, mrk.mrkpnt),
    F(2, TEntMarkC3, mrkvec, Vec3, mrk.mrkvec),
    F(2, TEntMarkC3, mrktyp, I16, mrk.mrktyp),
    F(2, TEntMarkC3, mrksiz, I16, mrk.mrksiz),
};
// Unlike the circle, the centre and the radii name no source for z, so their z reads as 0 whatever
// ell.base holds. Two XY pairs and three angles take 16 + 12 = 28 bytes, the whole payload of
// chunk 3, which is why base and hite go to chunk 4.
constexpr TEntField kEllipse[] = {
    F(2, TEntEllipseC3, cx, XY, ell.cent),       F(2, TEntEllipseC3, rx, XY, ell.rads),
    F(2, TEntEllipseC3, ang1, F32, ell.ang1),    F(2, TEntEllipseC3, ang2, F32, ell.ang2),
    F(2, TEntEllipseC3, ang3, F32, ell.ang3),    F(3, TEntEllipseC4, base, F32, ell.base),
    F(3, TEntEllipseC4, hite, F32, ell.hite),
};
// Holds the part before the control points, which kCurvePoints adds. The base height has to be a
// field here because that run takes the z of its points from it. bez.ordr is not stored for this
// kind and reads back as 0 from the cleared record.
constexpr TEntField kBezier[] = {  // 3
    F(2, TEntCurveC3, num, I16, bez.num),
    F(2, TEntCurveC3, base, F32, bez.base),
    F(2, TEntCurveC3, hite, F32, bez.hite),
};
// Shares the layout and the point run of the Bezier curve and stores the order as well.
constexpr TEntField kBSpline[] = {  // 9
    F(2, TEntCurveC3, num, I16, bez.num),
    F(2, TEntCurveC3, ordr, I16, bez.ordr),
    F(2, TEntCurveC3, base, F32, bez.base),
    F(2, TEntCurveC3, hite, F32, bez.hite),
};
// Only the length byte of text.txt is a field, widened to an int16; the characters behind it are
// moved by kTextChars. The start point reads back with z 0, since it names no source for z
// although the base height is stored. The font name is cut to 8 characters and takes 9 bytes with
// its length byte.
constexpr TEntField kText[] = {
    F(2, TEntTextC3, x, XY, text.start),         F(2, TEntTextC3, ang, F32, text.ang),
    F(2, TEntTextC3, txtsiz, F32, text.txtsiz),  F(2, TEntTextC3, slant, F32, text.slant),
    F(2, TEntTextC3, len, LenI16, text.txt),     F(2, TEntTextC3, fontNum, I16, text.fontNum),
    F(2, TEntTextC3, aspect, F32, text.aspect),  FA(3, TEntTextC4, font, LStr, text.font, 8),
    F(3, TEntTextC4, base, F32, text.base),      F(3, TEntTextC4, hite, F32, text.hite),
    F(3, TEntTextC4, WinFontNum, U8, text.WinFontNum),
};
// Base comes first although it lies in chunk 7, because the points of chunks 3, 4 and 9 take their
// z from it. The other stored base heights are written from the same member and skipped on
// reading, so a file where they differ follows chunk 7. The Bit0I16 flags keep bit 0 alone: a byte
// of 0xFF is stored as 1, a byte of 2 as 0.
constexpr TEntField kDim[] = {
    F(6, TEntDimC7, base, F32, dim.base),  // the one place the base height is read from
    F(6, TEntDimC7, hite, F32, dim.hite),
    FA(2, TEntDimC3, pt1x, XY, dim.dmpt1, M(dim.base)),
    FA(2, TEntDimC3, pt2x, XY, dim.dmpt2, M(dim.base)),
    FCOPY(2, TEntDimC3, base1, F32, dim.base),
    FCOPY(2, TEntDimC3, base2, F32, dim.base),
    F(2, TEntDimC3, WinFont, U8, dim.WinFont),
    FA(3, TEntDimC4, pt3x, XY, dim.dmpt3, M(dim.base)),
    FA(3, TEntDimC4, txtx, XY, dim.dmtxtpt, M(dim.base)),
    FCOPY(3, TEntDimC4, base1, F32, dim.base),
    FCOPY(3, TEntDimC4, base2, F32, dim.base),
    F(4, TEntDimC5, dmexo1, F32, dim.dmexo1),
    F(4, TEntDimC5, dmexo2, F32, dim.dmexo2),
    F(4, TEntDimC5, dmexe, F32, dim.dmexe),
    F(4, TEntDimC5, dmdli, F32, dim.dmdli),
    F(4, TEntDimC5, dmang, F32, dim.dmang),
    F(4, TEntDimC5, dmdis, F32, dim.dmdis),
    F(4, TEntDimC5, dmtolp, F32, dim.dmtolp),
    F(5, TEntDimC6, dmovr, F32, dim.dmovr),
    F(5, TEntDimC6, dmfudge, F32, dim.dmfudge),
    F(5, TEntDimC6, dmtxtsz, F32, dim.dmtxtsz),
    F(5, TEntDimC6, dmarrsz, F32, dim.dmarrsz),
    F(5, TEntDimC6, arratio, F32, dim.arratio),
    F(5, TEntDimC6, dmangl, F32, dim.dmangl),
    F(5, TEntDimC6, dmtolm, F32, dim.dmtolm),
    F(6, TEntDimC7, dmaspt, F32, dim.dmaspt),
    F(6, TEntDimC7, dmtang, F32, dim.dmtang),
    F(6, TEntDimC7, dmslnt, F32, dim.dmslnt),
    F(6, TEntDimC7, dminc, I16, dim.dminc),
    F(6, TEntDimC7, dmtm, I16, dim.dmtm),
    F(6, TEntDimC7, dmtol, Bit0I16, dim.dmtol),
    F(6, TEntDimC7, dmlim, Bit0I16, dim.dmlim),
    F(7, TEntDimC8, dmlpts, I16, dim.dmlpts),
    F(7, TEntDimC8, dmtxtwt, I16, dim.dmtxtwt),
    F(7, TEntDimC8, dmtic, I16, dim.dmtic),
    F(7, TEntDimC8, dmtype, I16, dim.dmtype),
    F(7, TEntDimC8, dmldr, Bit0I16, dim.dmldr),
    F(7, TEntDimC8, dmtih, Bit0I16, dim.dmtih),
    F(7, TEntDimC8, dmtoh, Bit0I16, dim.dmtoh),
    F(7, TEntDimC8, dmse1, Bit0I16, dim.dmse1),
    F(7, TEntDimC8, dmse2, Bit0I16, dim.dmse2),
    F(7, TEntDimC8, dmman, Bit0I16, dim.dmman),
    F(7, TEntDimC8, dmassoc, Bit0I16, dim.dmassoc),
    F(7, TEntDimC8, dmtad, Bit0I16, dim.dmtad),
    FA(8, TEntDimC9, frstx, XY, dim.frstpt, M(dim.base)),
    F(8, TEntDimC9, nolftmk, Bit0I16, dim.nolftmk),
    F(8, TEntDimC9, nortmk, Bit0I16, dim.nortmk),
    F(8, TEntDimC9, ticwgt, I16, dim.ticwgt),
    F(8, TEntDimC9, dinstd, Bit0I16, dim.dinstd),
    F(8, TEntDimC9, txtoff, F32, dim.txtoff),
    F(8, TEntDimC9, txtclr, I16, dim.txtclr),
    F(8, TEntDimC9, ticclr, I16, dim.ticclr),
    FCOPY(8, TEntDimC9, base, F32, dim.base),
    FA(9, TEntDimC10, dmfont, LStr, dim.dmfont, 8),
};
// The name takes 64 bytes with its length byte, split 28 + 28 + 8, so it ends at byte 11 of chunk
// 5. The string run and the matrix start at the payload whatever byte offset is given; their 4
// only shows in the dump. The compile-time overlap check sees neither of them, so their chunks
// have to be kept free by hand.
constexpr TEntField kSymbol[] = {  // 11
    FB(2, 4, LStrRun, sym.symname, 63),  // chunks 3..5 from byte 4
    F(5, TEntSymC6, symdef, Addr, sym.symdef),
    FB(6, 4, Mat, sym.modmat, 0),  // chunks 7, 8
};
// Two entries share one place. The first writes the handle and is skipped on reading; the second
// writes nothing and sets the address to nil on reading. The dump goes the other way round to
// packing: it shows the address and leaves out the handle.
constexpr TEntField kXref[] = {  // 12: the handle in the address's place, read back 0
    FB(2, 4, LStrRun, sym.symname, 63),
    FCOPY(5, TEntSymC6, symdef, I32, sym.handle),
    F(5, TEntSymC6, symdef, Nil, sym.symdef),
    FB(6, 4, Mat, sym.modmat, 0),
};
// Low8 keeps just the low byte of the division count, so 300 would be stored as 44 and read back
// as 44; values up to 255 survive. The matrix takes chunks 4 and 5 and loses its fourth column,
// which reads as 0, 0, 0, 1.
constexpr TEntField kAr3[] = {
    F(2, TEntAr3C3, rad, F32, sol.rad),         F(2, TEntAr3C3, bang, F32, sol.bang),
    F(2, TEntAr3C3, eang, F32, sol.eang),       F(2, TEntAr3C3, division, Low8, sol.division),
    F(2, TEntAr3C3, clos, U8, sol.clos),        FB(3, 4, Mat, sol.modmat, 0),
};
constexpr TEntField kCylinder[] = {
    F(2, TEntCylC3, rad, F32, sol.rad),         F(2, TEntCylC3, len, F32, sol.len),
    F(2, TEntCylC3, bang, F32, sol.bang),       F(2, TEntCylC3, eang, F32, sol.eang),
    F(2, TEntCylC3, division, Low8, sol.division), F(2, TEntCylC3, clos, U8, sol.clos),
    FB(3, 4, Mat, sol.modmat, 0),
};
// The centre is a full Vec3 here, so no base height is needed to complete it. Chunk 3 uses 26 of
// its 28 payload bytes.
constexpr TEntField kCone[] = {
    F(2, TEntConC3, rad, F32, sol.rad),         F(2, TEntConC3, bang, F32, sol.bang),
    F(2, TEntConC3, eang, F32, sol.eang),       F(2, TEntConC3, cent, Vec3, sol.cent),
    F(2, TEntConC3, division, Low8, sol.division), F(2, TEntConC3, clos, U8, sol.clos),
    FB(3, 4, Mat, sol.modmat, 0),
};
// Six floats, two division bytes and the clos byte fill 27 of the 28 payload bytes of chunk 3; a
// further float would need another chunk and would move the matrix.
constexpr TEntField kTorus[] = {
    F(2, TEntTorC3, rad1, F32, sol.rad1),       F(2, TEntTorC3, rad2, F32, sol.rad2),
    F(2, TEntTorC3, bang1, F32, sol.bang1),     F(2, TEntTorC3, bang2, F32, sol.bang2),
    F(2, TEntTorC3, eang1, F32, sol.eang1),     F(2, TEntTorC3, eang2, F32, sol.eang2),
    F(2, TEntTorC3, division1, Low8, sol.division1), F(2, TEntTorC3, division2, Low8, sol.division2),
    F(2, TEntTorC3, clos, U8, sol.clos),        FB(3, 4, Mat, sol.modmat, 0),
};
constexpr TEntField kDome[] = {
    F(2, TEntDomC3, rad, F32, sol.rad),         F(2, TEntDomC3, bang1, F32, sol.bang1),
    F(2, TEntDomC3, bang2, F32, sol.bang2),     F(2, TEntDomC3, eang1, F32, sol.eang1),
    F(2, TEntDomC3, eang2, F32, sol.eang2),     F(2, TEntDomC3, division1, Low8, sol.division1),
    F(2, TEntDomC3, division2, Low8, sol.division2), F(2, TEntDomC3, clos, U8, sol.clos),
    FB(3, 4, Mat, sol.modmat, 0),
};
// Both points of the pair are written from sol.cent, and reading takes the first alone. The pair's
// flag bytes get no entry and stay 0 from the cleared chunk. The extra chunk pushes the matrix to
// chunks 5 and 6.
constexpr TEntField kTruncCone[] = {  // 24: the top centre twice as a point pair
    F(2, TEntTrnC3, rad1, F32, sol.rad1),       F(2, TEntTrnC3, rad2, F32, sol.rad2),
    F(2, TEntTrnC3, bang, F32, sol.bang),       F(2, TEntTrnC3, eang, F32, sol.eang),
    F(2, TEntTrnC3, division, Low8, sol.division), F(2, TEntTrnC3, clos, U8, sol.clos),
    F(3, TChunkPair, a, Vec3, sol.cent),        FCOPY(3, TChunkPair, b, Vec3, sol.cent),
    FB(4, 4, Mat, sol.modmat, 0),
};
// The kind number is a constant of the layout: it is written from the list, not from the record,
// and reading ignores it. The 16 control points follow through kSurfacePoints.
constexpr TEntField kSurface[] = {
    F(2, TEntSrfC3, sdiv, I16, srf.sdiv),
    F(2, TEntSrfC3, tdiv, I16, srf.tdiv),
    TEntField{2, uint8_t(offsetof(TEntSrfC3, kindNo)), TCodec::ConstI16, kEntCopy, 0, VXEntSrf, "kindNo"},
};
// Four corner points fill two point-pair chunks. The flag bytes of both pairs have no member here
// and go out as 0.
constexpr TEntField kSkewBox[] = {
    F(2, TChunkPair, a, Vec3, blk.spnt1), F(2, TChunkPair, b, Vec3, blk.spnt2),
    F(3, TChunkPair, a, Vec3, blk.spnt3), F(3, TChunkPair, b, Vec3, blk.spnt4),
};
// The byte npnts is used twice on reading: this list puts it into the record, and kPolyPoints
// reads the same byte again as the length of its vertex run. Moving it means changing both places.
constexpr TEntField kPoly[] = {  // 14, 23, 28
    F(2, TEntPolyC3, npnts, Low8, ply.npnts),   F(2, TEntPolyC3, convex, U8, ply.convex),
    F(2, TEntPolyC3, slab, U8, ply.slab),       F(2, TEntPolyC3, firstHole, Addr, ply.firstHole),
    F(2, TEntPolyC3, thick, Vec3, ply.thick),   F(2, TEntPolyC3, lastHole, Addr, ply.lastHole),
};
// The two tangents fill chunk 4, so the knots of kContourKnots start in chunk 5. The stored byte
// cnpnt also gives that run its length.
constexpr TEntField kContour[] = {
    F(2, TEntContourC3, cnpnt, Low8, cnt.cnpnt), F(2, TEntContourC3, cmode, Low8, cnt.cmode),
    F(2, TEntContourC3, cdivs, Low8, cnt.cdivs), F(2, TEntContourC3, cstiff, F32, cnt.cstiff),
    F(3, TChunkPair, a, Vec3, cnt.ctang1),       F(3, TChunkPair, b, Vec3, cnt.ctang2),
};
// Three flags share one byte. Each entry changes its own bit and keeps the others, which works
// because the chunk starts as zeros: pclos 1, Voids 0 and Cover 1 give 1 + 4 = 5. They read back
// as 0 or 1, so another nonzero value in the record becomes 1.
constexpr TEntField kPline[] = {
    F(2, TEntPlineC3, firstVert, Addr, pln.firstVert), F(2, TEntPlineC3, lastVert, Addr, pln.lastVert),
    FA(2, TEntPlineC3, flags, Bit, pln.pclos, 0),      FA(2, TEntPlineC3, flags, Bit, pln.Voids, 1),
    FA(2, TEntPlineC3, flags, Bit, pln.Cover, 2),      F(2, TEntPlineC3, Typ, Low8, pln.Typ),
    F(2, TEntPlineC3, WinFontFlag, U8, pln.WinFontFlag), F(2, TEntPlineC3, base, F32, pln.base),
    F(2, TEntPlineC3, hite, F32, pln.hite),            F(2, TEntPlineC3, firstHole, Addr, pln.firstHole),
    F(2, TEntPlineC3, lastHole, Addr, pln.lastHole),
};
// The vertices are not part of this record; it holds the addresses of the first and the last one.
// Chunk 3 takes the angles and divisions, and the matrix follows in chunks 4 and 5.
constexpr TEntField kRevolved[] = {
    F(2, TEntRevC3, firstVert, Addr, rev.firstVert), F(2, TEntRevC3, lastVert, Addr, rev.lastVert),
    F(2, TEntRevC3, bang, F32, rev.bang),            F(2, TEntRevC3, eang, F32, rev.eang),
    F(2, TEntRevC3, division1, Low8, rev.division1), F(2, TEntRevC3, division2, Low8, rev.division2),
    F(2, TEntRevC3, typ, Low8, rev.typ),             FB(3, 4, Mat, rev.modmat, 0),
};
// The fields of the wall system fill chunk 3 and open chunk 4; the wall's own values follow behind
// Base and Hite. The byte kindByte of chunk 3 gets no entry here and stays 0.
constexpr TEntField kWall[] = {
    WACO_C3(wall.Bound), WACO_C4(TEntWallC4, wall.Bound),
    F(3, TEntWallC4, firstChild, Addr, wall.firstChild), F(3, TEntWallC4, lastChild, Addr, wall.lastChild),
    F(3, TEntWallC4, FloorOffset, F32, wall.FloorOffset), F(3, TEntWallC4, ExCenter, F32, wall.ExCenter),
};
// Uses the byte kindByte, which the wall leaves 0, for the low byte of wopen.Kind; it lies in the
// shared chunk 3 layout, apart from what WACO_C3 writes.
constexpr TEntField kWallOpening[] = {
    WACO_C3(wopen.Bound), WACO_C4(TEntWallOpenC4, wopen.Bound),
    F(2, TEntWaCoC3, kindByte, Low8, wopen.Kind),
    F(3, TEntWallOpenC4, Depth, F32, wopen.Depth),
    F(3, TEntWallOpenC4, wall, Addr, wopen.wall),
    F(3, TEntWallOpenC4, FloorOffset, F32, wopen.FloorOffset),
};
// Surf is spread over two chunks, its Base and Hite in chunk 4 and the rest in chunk 5, and
// Surf.Width reads back as 0. LyrNm is padded: "AB" is stored as "AB" and six blanks, and reads
// back as those 8 characters, with the blanks and no closing zero byte.
constexpr TEntField kWallJunction[] = {  // the second system without its width
    WACO_C3(junc.Bound), WACO_C4(TEntWallJuncC4, junc.Bound),
    F(2, TEntWaCoC3, kindByte, Low8, junc.Kind),
    F(3, TEntWallJuncC4, LyrNm, Blank8, junc.LyrNm),
    F(3, TEntWallJuncC4, Index, I32, junc.Index),
    F(3, TEntWallJuncC4, SurfBase, F32, junc.Surf.Base),
    F(3, TEntWallJuncC4, SurfHite, F32, junc.Surf.Hite),
    F(4, TEntWallJuncC5, SurfIsArc, U8, junc.Surf.IsArc),
    F(4, TEntWallJuncC5, SurfHinge, Low8, junc.Surf.Hinge),
    F(4, TEntWallJuncC5, SurfNx, F32, junc.Surf.Nx),
    F(4, TEntWallJuncC5, SurfNy, F32, junc.Surf.Ny),
    F(4, TEntWallJuncC5, SurfAxis, F32, junc.Surf.Axis),
    F(4, TEntWallJuncC5, wall, Addr, junc.wall),
    F(4, TEntWallJuncC5, SurfBack, F32, junc.Surf.Back),
    F(4, TEntWallJuncC5, SurfFront, F32, junc.Surf.Front),
};
// The argument of each LStr is its greatest length, and a longer string is cut to it. Three
// strings of 7 take 24 bytes, so chunk 10 is full with WallIndex; chunk 11 is full as well with 8
// + 12 + 8 bytes. Normal and ManPos keep x and y, and their z reads as 0. The type words of chunk
// 4 are missing here because kWallDimTypes moves them.
constexpr TEntField kWallDim[] = {
    WACO_C3(wdim.Bound), WACO_C4(TEntWallDimC4, wdim.Bound),
    F(3, TEntWallDimC4, WinFont, U8, wdim.WinFont),
    F(4, TEntWallDimC5, nx, XY, wdim.Normal),
    F(4, TEntWallDimC5, mx, XY, wdim.ManPos),
    F(4, TEntWallDimC5, InnerDist, F32, wdim.InnerDist),
    F(4, TEntWallDimC5, PartsDist, F32, wdim.PartsDist),
    F(4, TEntWallDimC5, OuterDist, F32, wdim.OuterDist),
    F(5, TEntWallDimC6, ExtDist, F32, wdim.ExtDist),
    F(5, TEntWallDimC6, ExtExtend, F32, wdim.ExtExtend),
    F(5, TEntWallDimC6, TextSize, F32, wdim.TextSize),
    F(5, TEntWallDimC6, TextRatio, F32, wdim.TextRatio),
    F(5, TEntWallDimC6, TextSlant, F32, wdim.TextSlant),
    F(5, TEntWallDimC6, TextWeight, F32, wdim.TextWeight),
    F(5, TEntWallDimC6, TextOffset, F32, wdim.TextOffset),
    F(6, TEntWallDimC7, Overshut, F32, wdim.Overshut),
    F(6, TEntWallDimC7, DelimSize, F32, wdim.DelimSize),
    F(6, TEntWallDimC7, ArrowFactor, F32, wdim.ArrowFactor),
    F(6, TEntWallDimC7, ManAngle, F32, wdim.ManAngle),
    FA(6, TEntWallDimC7, Font, LStr, wdim.Font, 8),
    FA(7, TEntWallDimC8, BRHString, LStr, wdim.BRHString, 8),
    F(7, TEntWallDimC8, firstPart, Addr, wdim.firstPart),
    F(7, TEntWallDimC8, lastPart, Addr, wdim.lastPart),
    F(7, TEntWallDimC8, firstInner, Addr, wdim.firstInner),
    F(7, TEntWallDimC8, lastInner, Addr, wdim.lastInner),
    FA(8, TEntWallDimC9, VertRecStr, LStr, wdim.VertRecStr, 7),
    FA(8, TEntWallDimC9, HorzRecStr, LStr, wdim.HorzRecStr, 7),
    FA(8, TEntWallDimC9, NormRecStr, LStr, wdim.NormRecStr, 7),
    FA(9, TEntWallDimC10, VoidRecStr, LStr, wdim.VoidRecStr, 7),
    FA(9, TEntWallDimC10, LowRecStr, LStr, wdim.LowRecStr, 7),
    FA(9, TEntWallDimC10, HighRecStr, LStr, wdim.HighRecStr, 7),
    F(9, TEntWallDimC10, WallIndex, I32, wdim.WallIndex),
    FA(10, TEntWallDimC11, CeilRecStr, LStr, wdim.CeilRecStr, 7),
    FA(10, TEntWallDimC11, FlorRecStr, LStr, wdim.FlorRecStr, 11),
    F(10, TEntWallDimC11, WallLyr, Blank8, wdim.WallLyr),
    F(11, TEntWallDimC12, Size, F32, wdim.Size),
    F(11, TEntWallDimC12, ExtensionGap, F32, wdim.ExtensionGap),
    F(11, TEntWallDimC12, UnusedMiddleExt, F32, wdim.UnusedMiddleExt),
    F(11, TEntWallDimC12, UnusedOuterExt, F32, wdim.UnusedOuterExt),
    F(11, TEntWallDimC12, UnusedOffsetMid, F32, wdim.UnusedOffsetMid),
    F(11, TEntWallDimC12, UnusedOffsetOut, F32, wdim.UnusedOffsetOut),
    F(11, TEntWallDimC12, UnusedManData, F32, wdim.UnusedManData),
};
// Bound.Base and Bound.Hite are not stored and read back as 0. The four plane values, the name and
// the index fill the 28 bytes of chunk 4.
constexpr TEntField kWallRoof[] = {  // no Base and Hite
    WACO_C3(roof.Bound),
    F(3, TEntWallRoofC4, plane1, F32, roof.plane1), F(3, TEntWallRoofC4, plane2, F32, roof.plane2),
    F(3, TEntWallRoofC4, plane3, F32, roof.plane3), F(3, TEntWallRoofC4, plane4, F32, roof.plane4),
    F(3, TEntWallRoofC4, LyrNm, Blank8, roof.LyrNm), F(3, TEntWallRoofC4, Index, I32, roof.Index),
};
// Property: chunk 3 keeps the first byte of the material slots, chunks 9-11
// an 80-byte run of bytes 1..63 of the slots, the 10-character field again
// and zeros (chunk 11 word 7 prop_ang). The first byte, which the run starts
// behind, is kept in chunk 3 byte 4, a place other readers leave alone.
constexpr TEntField kProperty[] = {
    F(2, TEntPropC3, material0, U8, prp.material[0][0]),
    F(7, TEntPropC8, entry36, Addr, prp.table[35]),
    F(7, TEntPropC8, ent_num, I32Low16, prp.ent_num),
    FA(7, TEntPropC8, field10, Bytes, prp.dim, 10),  // dim, direc, block, level, zone, room
    F(7, TEntPropC8, x, Vec3, prp.prop_strt),
    FB(8, 4, BytesRun, prp.material[0][1], 63),
    TEntField{10, 4 + 63 - 2 * kChunkPayload, TCodec::Bytes, kEntCopy, M(prp.dim), 10, "prp.dim"},
    F(10, TEntPropC11, prop_ang, F32, prp.prop_ang),
    FA(11, TEntPropC12, prop_str, Bytes, prp.prop_str, 24),
    F(11, TEntPropC12, prop_size, F32, prp.prop_size),
};
// The name is blank-padded to 8 characters and reads back with its padding; the index follows as a
// full int32.
constexpr TEntField kDimLink[] = {
    F(2, TEntDimLinkC3, name, Blank8, dlink.LyrNm),
    F(2, TEntDimLinkC3, value, I32, dlink.Index),
};
// C++ allows no array of length zero, so a kind without fields gets one entry whose codec moves
// nothing and which the dump passes over.
constexpr TEntField kNoFields[] = {TEntField{0, 0, TCodec::None, kEntCopy, 0, 0, ""}};

// ---- Runs --------------------------------------------------------------------------------

constexpr TEntRun kNoRuns[] = {TEntRun{}};

// Describes a run whose length varies. The count is named twice: countChunk, countAt and
// countCodec tell where reading finds it, countMem and countMemCodec where packing takes it. Both
// must mean the same value as the kind's field list stores, since the run itself does not write
// its count.
constexpr TEntRun CountedRun(TCodec item, uint8_t chunk, uint8_t at, uint8_t perChunk, uint8_t step,
                             uint16_t mem, uint16_t memStep, uint8_t countChunk, uint8_t countAt,
                             TCodec countCodec, uint16_t countMem, TCodec countMemCodec, uint8_t max,
                             uint8_t minChunks, const char* name) {
  // Value initialisation sets the remaining members to zero, which means no flags, no condition,
  // no clamping and no z source; the helpers WithZ to Clamped turn these on.
  TEntRun r{};
  r.item = item, r.chunk = chunk, r.at = at, r.perChunk = perChunk, r.step = step;
  r.mem = mem, r.memStep = memStep;
  r.countChunk = countChunk, r.countAt = countAt, r.countCodec = countCodec;
  // With minChunks 1 an empty run still takes a chunk: three points a chunk give 1 for count 0 and
  // for count 3, and 2 for count 4. With minChunks 0 an empty run takes none, and two points a
  // chunk give 2 for count 3.
  r.countMem = countMem, r.countMemCodec = countMemCodec, r.max = max, r.minChunks = minChunks;
  r.name = name;
  return r;
}
// Describes a run of known length. No count is stored, and its chunks must already be part of the
// number given to Kind: the 16 surface points, two a chunk, are 8 of that kind's 11 chunks.
constexpr TEntRun FixedRun(TCodec item, uint8_t chunk, uint8_t at, uint8_t perChunk, uint8_t step,
                           uint16_t mem, uint16_t memStep, uint8_t count, const char* name) {
  TEntRun r{};
  r.item = item, r.chunk = chunk, r.at = at, r.perChunk = perChunk, r.step = step;
  r.mem = mem, r.memStep = memStep, r.fixed = count, r.name = name;
  return r;
}
// For XY items the argument is the member that supplies z. It must be in the kind's field list,
// because the fields are read before the runs; the compile-time order check looks at fields and
// does not cover this.
constexpr TEntRun WithZ(TEntRun r, uint16_t zMem) { return r.arg = zMem, r; }
// The flag bytes follow each other from this offset, one for each item of the chunk: polygon
// vertices 0 and 1 have theirs at bytes 28 and 29. The in-memory flags are also one byte each.
constexpr TEntRun WithFlags(TEntRun r, uint8_t at, uint16_t mem) { return r.flagAt = at, r.flagMem = mem, r; }
// With 5 items the run moves 6, so the second half of the last point pair is carried along. The
// member arrays need room for that extra slot.
constexpr TEntRun Even(TEntRun r) { return r.even = true, r; }
// Sets two things at once: a stored count above the maximum is cut on reading instead of refused,
// and the run exists only when bit 0 of condMem is set. Packing does not cut; a present run that
// is too long is refused there.
constexpr TEntRun Clamped(TEntRun r, uint16_t condMem) { return r.clamp = true, r.condMem = condMem, r; }

// Control points as x, y, three a chunk from chunk 4, z the base height.
constexpr TEntRun kCurvePoints[] = {
    WithZ(CountedRun(TCodec::XY, 3, 4, 3, 8, M(bez.control), sizeof(TVec3), 2,
                     offsetof(TEntCurveC3, num), TCodec::I16, M(bez.num), TCodec::I16, kCurveMaxPoints,
                     1, "bez.control"),
          M(bez.base))};
// Characters, 24 a chunk from chunk 5.
constexpr TEntRun kTextChars[] = {CountedRun(TCodec::U8, 4, 4, kTextCharsPerChunk, 1, M(text.txt[1]), 1, 2,
                                             offsetof(TEntTextC3, len), TCodec::I16, M(text.txt),
                                             TCodec::U8, 255, 1, "text.txt")};
// Leader points as x, y, two a chunk from chunk 11, only with a leader; a
// stored count beyond nine reads nine points.
constexpr TEntRun kDimLeader[] = {Clamped(
    WithZ(CountedRun(TCodec::XY, 10, 4, 2, 8, M(dim.dmldrpt), sizeof(TVec3), 7, offsetof(TEntDimC8, dmlpts),
                     TCodec::I16, M(dim.dmlpts), TCodec::I16, kDimMaxLeaderPoints, 1, "dim.dmldrpt"),
          M(dim.base)),
    M(dim.dmldr))};
// Bezier surface: 16 points, two a chunk from chunk 4.
constexpr TEntRun kSurfacePoints[] = {
    FixedRun(TCodec::Vec3, 3, 4, 2, 12, M(srf.bez), sizeof(TVec3), 16, "srf.bez")};
// Polygon vertices with their edge flags, two a chunk from chunk 4.
constexpr TEntRun kPolyPoints[] = {Even(WithFlags(
    CountedRun(TCodec::Vec3, 3, 4, 2, 12, M(ply.poly), sizeof(TVec3), 2, offsetof(TEntPolyC3, npnts),
               TCodec::U8, M(ply.npnts), TCodec::I16, kPolyMaxPoints, 0, "ply.poly"),
    offsetof(TChunkPair, flagA), M(ply.isln)))};
// Contour knots, two a chunk from chunk 5.
constexpr TEntRun kContourKnots[] = {
    Even(CountedRun(TCodec::Vec3, 4, 4, 2, 12, M(cnt.cknot), sizeof(TVec3), 2, offsetof(TEntContourC3, cnpnt),
                    TCodec::U8, M(cnt.cnpnt), TCodec::I16, kContourMaxKnots, 0, "cnt.cknot"))};
// The 17 type words of a wall dimension (Typ .. Orientation), a byte each.
constexpr TEntRun kWallDimTypes[] = {
    FixedRun(TCodec::Low8, 3, offsetof(TEntWallDimC4, types), 17, 1, M(wdim.Typ), 2, 17, "wdim.Typ")};
// The run walks through memory two bytes at a time from Typ, so the 17th word must lie 32 bytes
// behind it. A member added in between would shift the words that follow into the wrong stored
// bytes.
static_assert(offsetof(TEntWallDimPart, Orientation) - offsetof(TEntWallDimPart, Typ) == 16 * 2,
              "the 17 type words follow each other");
// Property table entries 8..36 (seven a chunk in chunks 4..7, the last in
// chunk 8 as a field); entries 1..7 are not stored and read as nil.
constexpr TEntRun kPropertyTable[] = {
    FixedRun(TCodec::Addr, 3, 4, 7, 4, M(prp.table[7]), sizeof(TLglAddr), 28, "prp.table"),
    FixedRun(TCodec::Nil, 0, 0, 7, 0, M(prp.table[0]), sizeof(TLglAddr), 7, "prp.table"),
};

// ---- Descriptors ------------------------------------------------------------------------

constexpr int kMaxRuns = 2;  // runs a kind has at most

using TPackProc = void (*)(const uint8_t* rec, TChunk* c);
using TUnpackProc = void (*)(uint8_t* rec, const TChunk* c);
using TRunsPackProc = void (*)(const uint8_t* rec, TChunk* c);
using TRunsUnpackProc = void (*)(uint8_t* rec, const TChunk* c, const int* counts);

// One row of the kind table. The function pointers are built from the same lists that fields and
// runs point to, so a list cannot be changed for one and not for the other. Packing asks
// countsFit, then chunkCount, then runs pack and packRuns; a null pointer means that the kind does
// not need the step. The lists are static constants and the row does not own them.
struct TKindDesc {
  const char* name;
  // Includes the two header chunks and the chunks of fixed runs.
  uint8_t chunks;  // fixed chunks (runs of a counted length add theirs)
  TPackProc pack;
  TUnpackProc unpack;
  // Walked by the dump; packing and reading use the compiled functions above.
  const TEntField* fields;
  int fieldCount;
  const TEntRun* runs;
  int runCount;
  TRunsPackProc packRuns;
  // counts has one entry for each run, in list order; the caller has checked them against the
  // arrays and the chain.
  TRunsUnpackProc unpackRuns;
  // Null for a kind without counted runs, whose size is then simply chunks.
  int (*chunkCount)(const uint8_t* rec, int fixed);
  bool (*countsFit)(const uint8_t* rec);
};

// Takes each length from the record, so the counts must have passed countsFit before; nothing here
// limits them.
template <const auto& Runs, size_t... I>
[[gnu::always_inline]] inline void PackEachRun(const uint8_t* rec, TChunk* c, std::index_sequence<I...>) {
  (entfields::PutRun(Runs[I], rec, c, entfields::RunCount(Runs[I], rec)), ...);
}
// The lengths come from the caller and not from the record, because a clamped run moves fewer
// items than its count member says: a stored leader count of 12 stays 12 in the record while nine
// points are read. A run that is absent has count 0 here and moves nothing.
template <const auto& Runs, size_t... I>
[[gnu::always_inline]] inline void UnpackEachRun(uint8_t* rec, const TChunk* c, const int* counts,
                                                 std::index_sequence<I...>) {
  (entfields::GetRun(Runs[I], rec, c, counts[I]), ...);
}
// The kind's chunks: its fixed part and the chunks of its counted runs.
template <const auto& Runs, size_t... I>
[[gnu::always_inline]] inline int CountEach(const uint8_t* rec, int fixed, std::index_sequence<I...>) {
  // Fixed and absent runs add 0. A text of 30 characters, 24 a chunk, takes 4 + 2 = 6 chunks, and
  // an empty one 4 + 1 = 5.
  return (fixed + ... +
          (entfields::RunPresent(Runs[I], rec) ? entfields::RunChunks(Runs[I], entfields::RunCount(Runs[I], rec))
                                               : 0));
}
// The counted runs' counts fit their arrays.
template <const auto& Runs, size_t... I>
[[gnu::always_inline]] inline bool FitEach(const uint8_t* rec, std::index_sequence<I...>) {
  // An absent run fits whatever its count member holds, since it is not packed. The lower bound
  // matters because some counts are signed int16 members.
  auto fits = [](const TEntRun& r, const uint8_t* m) {
    if (!entfields::RunPresent(r, m)) return true;
    int n = entfields::RunCount(r, m);
    return n >= 0 && n <= r.max;
  };
  return (true && ... && fits(Runs[I], rec));
}
// Gives CountEach the plain signature that the table's chunkCount pointer needs; the index
// sequence unrolls the list at compile time.
template <const auto& Runs>
int ChunkCountOf(const uint8_t* rec, int fixed) {
  return CountEach<Runs>(rec, fixed, std::make_index_sequence<std::size(Runs)>{});
}
// The form of FitEach whose address goes into the table as countsFit.
template <const auto& Runs>
bool CountsFitOf(const uint8_t* rec) {
  return FitEach<Runs>(rec, std::make_index_sequence<std::size(Runs)>{});
}

// The form of PackEachRun that the table stores as packRuns; the runs are packed in list order.
template <const auto& Runs>
void PackRuns(const uint8_t* rec, TChunk* c) {
  PackEachRun<Runs>(rec, c, std::make_index_sequence<std::size(Runs)>{});
}
// The form of UnpackEachRun that the table stores as unpackRuns; counts must have an entry for
// every run of the list.
template <const auto& Runs>
void UnpackRuns(uint8_t* rec, const TChunk* c, const int* counts) {
  UnpackEachRun<Runs>(rec, c, counts, std::make_index_sequence<std::size(Runs)>{});
}

// The placeholder entry of kNoRuns has item None and does not count. With counted set, fixed runs
// are passed over too: the surface list gives true without it and false with it, so that kind
// packs runs but has no chunkCount.
template <size_t N>
constexpr bool AnyRun(const TEntRun (&runs)[N], bool counted) {
  for (const TEntRun& r : runs)
    if (r.item != TCodec::None && (!counted || !r.fixed)) return true;
  return false;
}

// Joins a field list and a run list into a table row and checks the lists while compiling. The
// number of chunks is taken on trust from the caller: it has to cover the highest chunk that a
// field, a matrix, a string run or a fixed run touches.
template <const auto& Fields, const auto& Runs>
constexpr TKindDesc Kind(const char* name, uint8_t chunks) {
  static_assert(entfields::ZSourcesComeFirst(Fields), "a z source is read before the points that take it");
  // This covers codecs that have a size within one chunk. Matrices, byte and string runs and the
  // bit codecs count as 0 bytes there, and the entries of Runs are not looked at, so a clash with
  // one of those is not reported.
  static_assert(entfields::FieldsApart(Fields), "fields lie in their chunk and apart");
  // EntUnpack keeps its counts in arrays of kMaxRuns entries; a longer list would run past them.
  static_assert(std::size(Runs) <= kMaxRuns, "a kind has at most kMaxRuns runs");
  // Kinds without runs, or with fixed ones only, skip those steps.
  constexpr bool runs = AnyRun(Runs, false), counted = AnyRun(Runs, true);
  return TKindDesc{name,
                   chunks,
                   &entfields::PackFields<Fields>,
                   &entfields::UnpackFields<Fields>,
                   Fields,
                   int(std::size(Fields)),
                   Runs,
                   int(std::size(Runs)),
                   runs ? &PackRuns<Runs> : nullptr,
                   runs ? &UnpackRuns<Runs> : nullptr,
                   counted ? &ChunkCountOf<Runs> : nullptr,
                   counted ? &CountsFitOf<Runs> : nullptr};
}

// Kinds 1..37 (index 0 stands for every code outside, the header alone).
const TKindDesc kKinds[kEntKindLast + 1] = {
    Kind<kNoFields, kNoRuns>("", 2),
    Kind<kLine, kNoRuns>("line", 3),
    Kind<kCircle, kNoRuns>("circle", 3),
    Kind<kBezier, kCurvePoints>("Bezier curve", 3),
    Kind<kArc, kNoRuns>("arc", 3),
    Kind<kMark, kNoRuns>("marker", 3),
    Kind<kEllipse, kNoRuns>("ellipse", 4),
    Kind<kText, kTextChars>("text", 4),
    Kind<kLine3, kNoRuns>("3D line", 3),
    Kind<kBSpline, kCurvePoints>("B-spline", 3),
    Kind<kDim, kDimLeader>("dimension", 10),
    Kind<kSymbol, kNoRuns>("symbol", 8),
    Kind<kXref, kNoRuns>("reference drawing", 8),
    Kind<kAr3, kNoRuns>("3D arc", 5),
    Kind<kPoly, kPolyPoints>("polygon", 3),
    Kind<kProperty, kPropertyTable>("property", 12),
    Kind<kCylinder, kNoRuns>("cylinder", 5),
    Kind<kCone, kNoRuns>("cone", 5),
    Kind<kContour, kContourKnots>("contour", 4),
    Kind<kTorus, kNoRuns>("torus", 5),
    Kind<kDome, kNoRuns>("dome", 5),
    Kind<kSurface, kSurfacePoints>("Bezier surface", 11),
    Kind<kSkewBox, kNoRuns>("skew box", 4),
    Kind<kPoly, kPolyPoints>("slab", 3),
    Kind<kTruncCone, kNoRuns>("truncated cone", 6),
    Kind<kPline, kNoRuns>("polyline", 3),
    Kind<kRevolved, kNoRuns>("revolved solid", 5),
    Kind<kNoFields, kNoRuns>("extrusion", 2),
    Kind<kPoly, kPolyPoints>("void", 3),
    Kind<kNoFields, kNoRuns>("shell", 2),
    Kind<kNoFields, kNoRuns>("carcass", 6),
    Kind<kLine3, kNoRuns>("auxiliary line", 3),
    Kind<kWall, kNoRuns>("wall", 4),
    Kind<kWallOpening, kNoRuns>("wall opening", 4),
    Kind<kWallJunction, kNoRuns>("wall junction", 5),
    Kind<kWallDim, kWallDimTypes>("wall dimension", 12),
    Kind<kWallRoof, kNoRuns>("wall roof connection", 4),
    Kind<kDimLink, kNoRuns>("dimension link", 3),
};

// A kind outside the table gets row 0, with two chunks and no fields. Packing such a record thus
// writes the header and succeeds, whereas EntUnpack refuses the kind before it looks up a row.
const TKindDesc& DescOf(int kind) { return kKinds[EntKindValid(kind) ? kind : 0]; }

// The codec finds members by their offset from these bytes, as given by offsetof in the lists, and
// loads them with memcpy, so the offsets need no alignment.
const uint8_t* Bytes(const TEntData& e) { return reinterpret_cast<const uint8_t*>(&e); }
uint8_t* Bytes(TEntData& e) { return reinterpret_cast<uint8_t*>(&e); }

// Chunks of the kind's fixed part and of its counted runs of these lengths.
int ChunksFor(const TKindDesc& d, const int* counts, const bool* present) {
  // Works from counts passed in, where CountEach takes them from the record: while reading, the
  // size must be known before the runs are in the record, and a clamped count differs from the one
  // the record holds.
  int n = d.chunks;
  for (int i = 0; i < d.runCount; ++i) {
    const TEntRun& r = d.runs[i];
    // The chunks of a fixed run are already in d.chunks; adding them here would demand a chain
    // that is too long.
    if (r.item == TCodec::None || r.fixed || !present[i]) continue;
    n += entfields::RunChunks(r, counts[i]);
  }
  return n;
}

}  // namespace

// Relies on the counts in e as they are and does not check them against their limits; EntPack
// makes that check itself before it uses the number.
int EntChunkCount(const TEntData& e) {
  const TKindDesc& d = DescOf(e.kind);
  return d.chunkCount ? d.chunkCount(Bytes(e), d.chunks) : d.chunks;
}

// Rewrites the header of a record whose first two chunks may lie apart, so it works on a pair of
// copies. The copies start with the old content, not zeros: payload bytes that no header field
// covers are kept. The flag bits do not mix with old ones, because the list writes a zero word
// over them before it sets the bits.
void EntPackHeader(const TEntData& e, TChunk& c1, TChunk& c2) {
  TChunk two[2] = {c1, c2};
  entfields::PackFields<kHeader>(Bytes(e), two);
  // The payload alone is copied back, so the links of both chunks stay as they were.
  std::memcpy(c1.data, two[0].data, sizeof c1.data);
  std::memcpy(c2.data, two[1].data, sizeof c2.data);
}

// Fills the header members and leaves the rest of e untouched; there is no clearing and no check
// of the kind, as EntUnpack has.
void EntUnpackHeader(const TChunk& c1, const TChunk& c2, TEntData& e) {
  const TChunk two[2] = {c1, c2};
  entfields::UnpackFields<kHeader>(Bytes(e), two);
}

// Writes the whole record from e into c, which needs room for EntChunkCount(e) chunks. Both
// refusals come before the first write, so c is unchanged after an error. On success the link
// words are 0, and the caller has to set the links afterwards.
TEntCodecResult EntPack(const TEntData& e, TChunk* c, int capacity) {
  const TKindDesc& d = DescOf(e.kind);
  // Must come before the size is worked out, since a count out of range would give a meaningless
  // size and let the runs read past their arrays.
  if (d.countsFit && !d.countsFit(Bytes(e))) return kEntBadCount;
  int n = d.chunkCount ? d.chunkCount(Bytes(e), d.chunks) : d.chunks;
  if (capacity < n) return kEntNoRoom;
  // Clearing is part of the format's rules here: the bit codecs change single bits of a byte and
  // need it to start at 0, and bytes without a field go out as 0 instead of old memory. It covers
  // the links too.
  std::memset(c, 0, sizeof(TChunk) * size_t(n));
  entfields::PackFields<kHeader>(Bytes(e), c);
  d.pack(Bytes(e), c);
  if (d.packRuns) d.packRuns(Bytes(e), c);
  return kEntOk;
}

// Reads a chain of count consecutive chunks into e. The length is tested three times, before the
// header, before the fixed part and before the runs, each time as soon as enough has been read to
// know what is needed. After an error e holds what was read up to then, so it is of use only with
// kEntOk.
TEntCodecResult EntUnpack(const TChunk* c, int count, TEntData& e) {
  // Members that a kind does not store, such as Surf.Width of a wall junction, get their 0 from
  // here, because no field writes them later.
  ClearBytes(&e, sizeof e);
  // The header list reads chunks 0 and 1 without looking at count.
  if (count < 2) return kEntShortChain;
  entfields::UnpackFields<kHeader>(Bytes(e), c);
  // The kind has just come from the file and may be any byte value; the codes that DescOf would
  // map to row 0 are refused here.
  if (!EntKindValid(e.kind)) return kEntBadKind;
  const TKindDesc& d = DescOf(e.kind);
  // The fixed part must be there (an empty counted run may take a chunk).
  int counts[kMaxRuns] = {0};
  bool present[kMaxRuns] = {false};
  // Before the fields are read, the flag of a conditional run is unknown, so such a run is taken
  // as absent. The others count as present with length 0: a text needs at least 4 + 1 = 5 chunks,
  // a dimension 10.
  for (int i = 0; i < d.runCount; ++i) present[i] = !d.runs[i].condMem;
  if (count < ChunksFor(d, counts, present)) return kEntShortChain;
  // Must run before the loop below, which looks up the condition byte in the record, and before
  // the runs, whose points take their z from a field read here.
  d.unpack(Bytes(e), c);
  // Counted runs: the stored count must fit the record (a clamped run reads
  // as many as fit), and the chain must hold the chunks it takes.
  for (int i = 0; i < d.runCount; ++i) {
    const TEntRun& r = d.runs[i];
    if (r.item == TCodec::None) continue;
    if (r.fixed) {
      // The length comes from the list and needs no check; the test of the fixed part has already
      // covered the chunks.
      counts[i] = r.fixed;
      continue;
    }
    // The flag is in the record by now. For a dimension without a leader the run stays absent, and
    // its stored count is neither checked nor used.
    present[i] = !r.condMem || (Bytes(e)[r.condMem] & 1);
    if (!present[i]) continue;
    // Taken from the chunk and kept in counts, so that cutting it does not alter the count member
    // in the record.
    int n = entfields::StoredCount(r, c);
    // A leader count of 12 becomes 9 here. For a run without clamping, a count above the maximum
    // or below 0 ends the reading in the next step, before it can be used as an array length.
    if (n > r.max && r.clamp) n = r.max;
    if (n < 0 || n > r.max) {
      if (!r.clamp) return kEntBadCount;
    }
    counts[i] = n;
  }
  // The same test as before, now with the true lengths: a text of 30 characters passed with 5
  // chunks above but needs 6. Without it GetRun would read behind the end of the chain.
  if (count < ChunksFor(d, counts, present)) return kEntShortChain;
  if (d.unpackRuns) d.unpackRuns(Bytes(e), c, counts);
  return kEntOk;
}

// ---- Dump -------------------------------------------------------------------------------

namespace {

// A piece is cut at 319 characters, which leaves room for a quoted short string of full length,
// 255 characters and two quotes. Longer values such as matrices are added number by number.
void Add(std::string& out, const char* fmt, auto... args) {
  char buf[320];
  std::snprintf(buf, sizeof buf, fmt, args...);
  out += buf;
}

// One value of the record in the form of its codec.
void AddValue(std::string& out, TCodec codec, uint16_t arg, const uint8_t* m) {
  using entfields::Load;
  // m points into the record, not into a chunk, so the dump shows values as they are before
  // packing. A radius appears without the sign that would carry its direction, and a Low8 member
  // of 300 is printed as 300 although its low byte alone would be stored.
  switch (codec) {
    case TCodec::F32:
    case TCodec::Radius: Add(out, "%s", vxf::NumG(double(Load<float>(m))).c_str()); break;
    case TCodec::I16:
    case TCodec::Low8: Add(out, "%d", int(Load<int16_t>(m))); break;
    case TCodec::I32:
    case TCodec::I32Low16: Add(out, "%ld", long(Load<int32_t>(m))); break;
    case TCodec::U8:
    case TCodec::LenI16:
    case TCodec::Bit0I16:
    case TCodec::Bit:
    case TCodec::BitAll: Add(out, "%u", unsigned(m[0])); break;
    case TCodec::Addr:
    // Prints the address held in memory, even for Nil, which is never written to a chunk.
    case TCodec::Nil: {
      TLglAddr a = Load<TLglAddr>(m);
      Add(out, "%04x:%04x", unsigned(a.page), unsigned(a.offset));
      break;
    }
    case TCodec::Vec3:
    case TCodec::XY:
      Add(out, "(%s, %s, %s)", vxf::NumG(double(Load<float>(m))).c_str(), vxf::NumG(double(Load<float>(m + 4))).c_str(),
          vxf::NumG(double(Load<float>(m + 8))).c_str());
      break;
    case TCodec::LStr:
    // A short string has a length byte and need not end with a zero byte, so the precision limits
    // how far printing reads. The length is capped at arg in case the byte claims more than the
    // member can hold.
    case TCodec::LStrRun: Add(out, "\"%.*s\"", int(m[0] < arg ? m[0] : arg), reinterpret_cast<const char*>(m + 1)); break;
    // Stops after 8 characters or at a zero byte, since a full name has no room for one.
    case TCodec::Blank8: Add(out, "\"%.8s\"", reinterpret_cast<const char*>(m)); break;
    case TCodec::LStrBlank: Add(out, "\"%.*s\"", int(m[0] < arg ? m[0] : arg), reinterpret_cast<const char*>(m + 1)); break;
    case TCodec::LStrPad8: Add(out, "\"%.*s\"", int(m[0] < 8 ? m[0] : 8), reinterpret_cast<const char*>(m + 1)); break;
    case TCodec::Bytes:
    case TCodec::BytesRun:
      for (int i = 0; i < arg; ++i) Add(out, i ? " %02x" : "%02x", unsigned(m[i]));
      break;
    case TCodec::Mat:
    case TCodec::MatFull:
      // All 16 elements are shown, including the fourth column that Mat does not store.
      for (int i = 0; i < 16; ++i) Add(out, i ? " %s" : "%s", vxf::NumG(double(Load<float>(m + 4 * i))).c_str());
      break;
    case TCodec::ConstI16:
    case TCodec::None: break;
  }
}

// Prints one line for each field that reading would fill. rec must be the start of the record,
// because the entries hold offsets from there.
void AddFields(std::string& out, const TEntField* f, int n, const uint8_t* rec) {
  for (int i = 0; i < n; ++i) {
    // Leaves out second copies, whose value already appears at its first place, and constants,
    // which have no member to show.
    if (f[i].codec == TCodec::None || f[i].codec == TCodec::ConstI16 || (f[i].flags & kEntCopy)) continue;
    // List entries count chunks from 0; the text counts from 1, as the comments on the layouts do.
    Add(out, "chunk %d byte %2d  %-24s ", f[i].chunk + 1, f[i].at, f[i].name);
    AddValue(out, f[i].codec, f[i].arg, rec + f[i].mem);
    out += '\n';
  }
}

}  // namespace

// Lists the header, the kind's fields and then its runs, an item to a line. It works on records
// that could not be packed as well: an unknown kind shows an empty name and the header alone. The
// edge flags of polygon vertices belong to a run's flag part and are not printed.
std::string EntDump(const TEntData& e) {
  const TKindDesc& d = DescOf(e.kind);
  std::string out;
  Add(out, "entity kind %d %s, %d chunks\n", int(e.kind), d.name, EntChunkCount(e));
  AddFields(out, kHeader, int(std::size(kHeader)), Bytes(e));
  AddFields(out, d.fields, d.fieldCount, Bytes(e));
  for (int i = 0; i < d.runCount; ++i) {
    const TEntRun& r = d.runs[i];
    // The nil entries of the property table have no stored place, so there is no chunk or byte to
    // name.
    if (r.item == TCodec::None || r.item == TCodec::Nil) continue;
    int n = entfields::RunCount(r, Bytes(e));
    // The record may never have passed countsFit, so the count is limited to keep the loop inside
    // the array; a negative one prints nothing.
    if (n > r.max && !r.fixed) n = r.max;
    for (int k = 0; k < n; ++k) {
      // Repeats the placing rule of PutRun: character 30 of a text, with 24 a chunk from chunk 5
      // byte 4, is shown at chunk 6 byte 10.
      Add(out, "chunk %d byte %2d  %s[%d] ", r.chunk + 1 + k / r.perChunk, r.at + (k % r.perChunk) * r.step,
          r.name, k);
      // Items are stepped by their size in memory, which may differ from the stored step: an XY
      // point takes 8 bytes in a chunk but a whole TVec3 here, so its z is printed too. Text
      // characters are U8 items and come out as numbers.
      AddValue(out, r.item, r.arg, Bytes(e) + r.mem + k * r.memStep);
      out += '\n';
    }
  }
  return out;
}
