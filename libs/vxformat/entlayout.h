#pragma once
// Chunk layouts of the entity record on file, one packed struct per layout.
// Every struct is a whole 32-byte chunk, its link word first; offsets are
// bytes within the chunk (word n = bytes 4n..4n+3). Pair chunks and matrix
// chunks are those of chunk.h.
//
// Common header (every kind):
//   CHUNK 1                                 CHUNK 2
//    4 next entity     8 previous entity     4 layer
//   12 kind  13 color  14 linetype            8 user0  10 user1  12 user2  14 user3
//   15 width 16 attr   17 visLvl             16 ss     18 zero
//   18 WallIndex (int16)                     20 first attribute  24 last attribute
//   20 ovrshut  24 factor (float32)          28 index (int32)
//   28 lastWallIndex (int16)
//   30 flag word: bit 0 last, bit 1 mark, bit 2 hatched
//
// Kind parts from chunk 3 (the "C3" structs are chunk 3 unless named):
//   1           pt1 x y z, pt2 x y z
//   8, 31       pt1 x, pt1 y, pt2 x, pt2 y, pt1 z, pt2 z
//   2           Center x y, Radius (negated when not CCW), base, hite
//   4           Center x y, Startang, Endang, Radius, base, hite
//   5           mrkpnt, mrkvec, 28 mrktyp, 30 mrksiz
//   6           cent x y, rads x y, ang1 ang2 ang3; chunk 4: base, hite
//   3, 9        4 num, 6 ordr, base, hite; chunk 4+i: points 3i..3i+2 as x y
//   7           start x y, ang, txtsiz, slant, 24 length, 26 fontNum, aspect;
//               chunk 4: font (length byte + 8), 16 base, 20 hite, 24 WinFontNum;
//               chunks 5..: 24 characters each at bytes 4..27
//   10          chunks 3..10 below, chunks 11..: leader points x y, two a chunk
//   11, 12      chunks 3..5 symname (64 bytes), chunk 6 word 1 address or
//               handle, chunks 7-8 matrix without fourth column
//   13,16,17,19,20  chunk 3 below, chunks 4-5 matrix
//   24          chunk 3, chunk 4 pair (cent twice), chunks 5-6 matrix
//   21          4 sdiv, 6 tdiv, 28 kind number; chunks 4..11 pairs, row r in 4+2r, 5+2r
//   22          chunks 3, 4 pairs (spnt1 spnt2, spnt3 spnt4)
//   14, 23, 28  chunk 3 below, chunk 4+k pair: vertices 2k, 2k+1 with isln flags
//   18          chunk 3 below, chunk 4 pair (ctang1, ctang2), chunk 5+k pair knots
//   25, 26      chunk 3 below (26: chunks 4-5 matrix)
//   32..36      the wall system (waco.h) in chunks 3 and 4, then per kind
//   15, 35      below
//   37          4 name (8, blank-padded), 12 int32

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"

#pragma pack(push, 1)

struct TEntHdr1 {
  LeAddr link;
  LeAddr next;
  LeAddr prev;
  uint8_t kind, color, linetype, width, attr, visLvl;
  LeI16 WallIndex;
  LeF32 ovrshut;
  LeF32 factor;
  LeI16 lastWallIndex;
  LeU16 flags;
};
struct TEntHdr2 {
  LeAddr link;
  LeAddr layer;
  LeI16 user0, user1, user2, user3;
  LeI16 ss;
  LeI16 zero;
  LeAddr firstAtr, lastAtr;
  LeI32 index;
};

struct TEntLineC3 {  // 1
  LeAddr link;
  LeVec3 pt1, pt2;
  uint8_t pad[4];
};
struct TEntLine3C3 {  // 8, 31
  LeAddr link;
  LeF32 x1, y1, x2, y2, z1, z2;
  uint8_t pad[4];
};
struct TEntCircleC3 {  // 2
  LeAddr link;
  LeF32 cx, cy, radius, base, hite;
  uint8_t pad[8];
};
struct TEntArcC3 {  // 4
  LeAddr link;
  LeF32 cx, cy, startang, endang, radius, base, hite;
};
struct TEntMarkC3 {  // 5
  LeAddr link;
  LeVec3 mrkpnt, mrkvec;
  LeI16 mrktyp, mrksiz;
};
struct TEntEllipseC3 {  // 6
  LeAddr link;
  LeF32 cx, cy, rx, ry, ang1, ang2, ang3;
};
struct TEntEllipseC4 {
  LeAddr link;
  LeF32 base, hite;
  uint8_t pad[20];
};
struct TEntCurveC3 {  // 3, 9
  LeAddr link;
  LeI16 num, ordr;
  LeF32 base, hite;
  uint8_t pad[16];
};
struct TEntCurvePts {  // chunk 4+i: three points as x, y
  LeAddr link;
  LeF32 xy[6];
  uint8_t pad[4];
};
struct TEntTextC3 {  // 7
  LeAddr link;
  LeF32 x, y, ang, txtsiz, slant;
  LeI16 len, fontNum;
  LeF32 aspect;
};
struct TEntTextC4 {
  LeAddr link;
  uint8_t font[9];
  uint8_t pad13[3];
  LeF32 base, hite;
  uint8_t WinFontNum;
  uint8_t pad25[7];
};
struct TEntTextChars {  // chunks 5..
  LeAddr link;
  uint8_t chars[24];
  uint8_t pad[4];
};
constexpr int kTextCharsPerChunk = 24;

struct TEntDimC3 {  // 10, chunk 3
  LeAddr link;
  LeF32 pt1x, pt1y, pt2x, pt2y, base1, base2;
  uint8_t WinFont;
  uint8_t pad[3];
};
struct TEntDimC4 {
  LeAddr link;
  LeF32 pt3x, pt3y, txtx, txty, base1, base2;
  uint8_t pad[4];
};
struct TEntDimC5 {
  LeAddr link;
  LeF32 dmexo1, dmexo2, dmexe, dmdli, dmang, dmdis, dmtolp;
};
struct TEntDimC6 {
  LeAddr link;
  LeF32 dmovr, dmfudge, dmtxtsz, dmarrsz, arratio, dmangl, dmtolm;
};
struct TEntDimC7 {
  LeAddr link;
  LeF32 dmaspt, dmtang, base, hite, dmslnt;
  LeI16 dminc, dmtm, dmtol, dmlim;
};
struct TEntDimC8 {
  LeAddr link;
  LeI16 dmlpts, dmtxtwt, dmtic, dmtype;
  LeI16 dmldr, dmtih, dmtoh, dmse1, dmse2, dmman, dmassoc, dmtad;
  uint8_t pad[4];
};
struct TEntDimC9 {
  LeAddr link;
  LeF32 frstx, frsty;
  LeI16 nolftmk, nortmk, ticwgt, dinstd;
  LeF32 txtoff;
  LeI16 txtclr, ticclr;
  LeF32 base;
};
struct TEntDimC10 {
  LeAddr link;
  uint8_t dmfont[9];
  uint8_t pad[19];
};
struct TEntDimLeader {  // chunks 11..: two leader points as x, y
  LeAddr link;
  LeF32 xy[4];
  uint8_t pad[12];
};

struct TEntSymC6 {  // 11, 12, chunk 6
  LeAddr link;
  LeAddr symdef;  // kind 12: an int32 handle in the same place
  uint8_t pad[24];
};

struct TEntAr3C3 {  // 13
  LeAddr link;
  LeF32 rad, bang, eang;
  uint8_t division, clos;
  uint8_t pad[14];
};
struct TEntCylC3 {  // 16
  LeAddr link;
  LeF32 rad, len, bang, eang;
  uint8_t division, clos;
  uint8_t pad[10];
};
struct TEntConC3 {  // 17
  LeAddr link;
  LeF32 rad, bang, eang;
  LeVec3 cent;
  uint8_t division, clos;
  uint8_t pad[2];
};
struct TEntTorC3 {  // 19
  LeAddr link;
  LeF32 rad1, rad2, bang1, bang2, eang1, eang2;
  uint8_t division1, division2, clos;
  uint8_t pad;
};
struct TEntDomC3 {  // 20
  LeAddr link;
  LeF32 rad, bang1, bang2, eang1, eang2;
  uint8_t division1, division2, clos;
  uint8_t pad[5];
};
struct TEntTrnC3 {  // 24
  LeAddr link;
  LeF32 rad1, rad2, bang, eang;
  uint8_t division, clos;
  uint8_t pad[10];
};
struct TEntSrfC3 {  // 21
  LeAddr link;
  LeI16 sdiv, tdiv;
  uint8_t pad[20];
  LeI16 kindNo;
  uint8_t pad30[2];
};
struct TEntPolyC3 {  // 14, 23, 28
  LeAddr link;
  uint8_t pad4[4];
  uint8_t npnts, convex, slab;
  uint8_t pad11;
  LeAddr firstHole;
  LeVec3 thick;
  LeAddr lastHole;
};
struct TEntContourC3 {  // 18
  LeAddr link;
  uint8_t cnpnt, cmode, cdivs;
  uint8_t pad7;
  LeF32 cstiff;
  uint8_t pad[20];
};
struct TEntPlineC3 {  // 25
  LeAddr link;
  LeAddr firstVert, lastVert;
  uint8_t flags;  // bit 0 pclos, bit 1 Voids, bit 2 Cover
  uint8_t Typ;
  uint8_t WinFontFlag;
  uint8_t pad15;
  LeF32 base, hite;
  LeAddr firstHole, lastHole;
};
struct TEntRevC3 {  // 26
  LeAddr link;
  LeAddr firstVert, lastVert;
  LeF32 bang, eang;
  uint8_t division1, division2, typ;
  uint8_t pad[9];
};

// Wall system, chunks 3 and 4 of kinds 32..36.
struct TEntWaCoC3 {
  LeAddr link;
  uint8_t IsArc;
  uint8_t Hinge;
  uint8_t kindByte;  // kinds 33 and 34: Kind; others zero
  uint8_t zero7;
  LeF32 Nx, Ny, Axis, Width, Back, Front;
};
struct TEntWallC4 {  // 32
  LeAddr link;
  LeF32 Base, Hite;
  LeAddr firstChild, lastChild;
  LeF32 FloorOffset, ExCenter;
  uint8_t zero[4];
};
struct TEntWallOpenC4 {  // 33
  LeAddr link;
  LeF32 Base, Hite;
  LeF32 Depth;
  LeAddr wall;
  LeF32 FloorOffset;
  uint8_t zero[8];
};
struct TEntWallJuncC4 {  // 34
  LeAddr link;
  LeF32 Base, Hite;
  char LyrNm[8];
  LeI32 Index;
  LeF32 SurfBase, SurfHite;
};
struct TEntWallJuncC5 {
  LeAddr link;
  uint8_t SurfIsArc, SurfHinge;
  uint8_t zero[2];
  LeF32 SurfNx, SurfNy, SurfAxis;
  LeAddr wall;
  LeF32 SurfBack, SurfFront;
};
struct TEntWallRoofC4 {  // 36
  LeAddr link;
  LeF32 plane1, plane2, plane3, plane4;
  char LyrNm[8];
  LeI32 Index;
};
struct TEntWallDimC4 {  // 35, chunk 4
  LeAddr link;
  LeF32 Base, Hite;
  uint8_t types[17];  // Typ .. Orientation, low byte each
  uint8_t WinFont;
  uint8_t zero[2];
};
struct TEntWallDimC5 {
  LeAddr link;
  LeF32 nx, ny, mx, my, InnerDist, PartsDist, OuterDist;
};
struct TEntWallDimC6 {
  LeAddr link;
  LeF32 ExtDist, ExtExtend, TextSize, TextRatio, TextSlant, TextWeight, TextOffset;
};
struct TEntWallDimC7 {
  LeAddr link;
  LeF32 Overshut, DelimSize, ArrowFactor, ManAngle;
  uint8_t Font[9];
  uint8_t pad[3];
};
struct TEntWallDimC8 {
  LeAddr link;
  uint8_t BRHString[9];
  uint8_t pad[3];
  LeAddr firstPart, lastPart, firstInner, lastInner;
};
struct TEntWallDimC9 {
  LeAddr link;
  uint8_t VertRecStr[8], HorzRecStr[8], NormRecStr[8];
  uint8_t pad[4];
};
struct TEntWallDimC10 {
  LeAddr link;
  uint8_t VoidRecStr[8], LowRecStr[8], HighRecStr[8];
  LeI32 WallIndex;
};
struct TEntWallDimC11 {
  LeAddr link;
  uint8_t CeilRecStr[8];
  uint8_t FlorRecStr[12];
  char WallLyr[8];
};
struct TEntWallDimC12 {
  LeAddr link;
  LeF32 Size, ExtensionGap, UnusedMiddleExt, UnusedOuterExt, UnusedOffsetMid, UnusedOffsetOut,
      UnusedManData;
};

// Property (15): chunk 3 holds only the first byte of the material slots
// (see entity.cpp), chunks 4-7 table entries 8..35, chunk 8 below, chunks
// 9-11 an 80-byte run (chunk 11 word 7 prop_ang), chunk 12 below.
struct TEntPropC3 {
  LeAddr link;
  uint8_t material0;
  uint8_t zero[27];
};
struct TEntPropTable {  // chunks 4..7
  LeAddr link;
  LeAddr entries[7];
};
struct TEntPropC8 {
  LeAddr link;
  LeAddr entry36;
  LeI16 ent_num;
  char field10[10];  // dim, direc, block[2], level[2], zone[2], room[2]
  LeF32 x, y, z;     // prop_strt
};
struct TEntPropC11 {
  LeAddr link;
  uint8_t run[24];
  LeF32 prop_ang;
};
struct TEntPropC12 {
  LeAddr link;
  char prop_str[24];
  LeF32 prop_size;
};

struct TEntDimLinkC3 {  // 37
  LeAddr link;
  char name[8];
  LeI32 value;
  uint8_t pad[16];
};

#pragma pack(pop)

#define VXF_CHUNK(T) static_assert(sizeof(T) == kChunkSize, #T " is one chunk")
VXF_CHUNK(TEntHdr1);
VXF_CHUNK(TEntHdr2);
VXF_CHUNK(TEntLineC3);
VXF_CHUNK(TEntLine3C3);
VXF_CHUNK(TEntCircleC3);
VXF_CHUNK(TEntArcC3);
VXF_CHUNK(TEntMarkC3);
VXF_CHUNK(TEntEllipseC3);
VXF_CHUNK(TEntEllipseC4);
VXF_CHUNK(TEntCurveC3);
VXF_CHUNK(TEntCurvePts);
VXF_CHUNK(TEntTextC3);
VXF_CHUNK(TEntTextC4);
VXF_CHUNK(TEntTextChars);
VXF_CHUNK(TEntDimC3);
VXF_CHUNK(TEntDimC4);
VXF_CHUNK(TEntDimC5);
VXF_CHUNK(TEntDimC6);
VXF_CHUNK(TEntDimC7);
VXF_CHUNK(TEntDimC8);
VXF_CHUNK(TEntDimC9);
VXF_CHUNK(TEntDimC10);
VXF_CHUNK(TEntDimLeader);
VXF_CHUNK(TEntSymC6);
VXF_CHUNK(TEntAr3C3);
VXF_CHUNK(TEntCylC3);
VXF_CHUNK(TEntConC3);
VXF_CHUNK(TEntTorC3);
VXF_CHUNK(TEntDomC3);
VXF_CHUNK(TEntTrnC3);
VXF_CHUNK(TEntSrfC3);
VXF_CHUNK(TEntPolyC3);
VXF_CHUNK(TEntContourC3);
VXF_CHUNK(TEntPlineC3);
VXF_CHUNK(TEntRevC3);
VXF_CHUNK(TEntWaCoC3);
VXF_CHUNK(TEntWallC4);
VXF_CHUNK(TEntWallOpenC4);
VXF_CHUNK(TEntWallJuncC4);
VXF_CHUNK(TEntWallJuncC5);
VXF_CHUNK(TEntWallRoofC4);
VXF_CHUNK(TEntWallDimC4);
VXF_CHUNK(TEntWallDimC5);
VXF_CHUNK(TEntWallDimC6);
VXF_CHUNK(TEntWallDimC7);
VXF_CHUNK(TEntWallDimC8);
VXF_CHUNK(TEntWallDimC9);
VXF_CHUNK(TEntWallDimC10);
VXF_CHUNK(TEntWallDimC11);
VXF_CHUNK(TEntWallDimC12);
VXF_CHUNK(TEntPropC3);
VXF_CHUNK(TEntPropTable);
VXF_CHUNK(TEntPropC8);
VXF_CHUNK(TEntPropC11);
VXF_CHUNK(TEntPropC12);
VXF_CHUNK(TEntDimLinkC3);

// Offsets the format fixes.
static_assert(offsetof(TEntHdr1, kind) == 12 && offsetof(TEntHdr1, visLvl) == 17);
static_assert(offsetof(TEntHdr1, WallIndex) == 18 && offsetof(TEntHdr1, ovrshut) == 20);
static_assert(offsetof(TEntHdr1, factor) == 24 && offsetof(TEntHdr1, lastWallIndex) == 28);
static_assert(offsetof(TEntHdr1, flags) == 30);
static_assert(offsetof(TEntHdr2, layer) == 4 && offsetof(TEntHdr2, user0) == 8);
static_assert(offsetof(TEntHdr2, ss) == 16 && offsetof(TEntHdr2, firstAtr) == 20);
static_assert(offsetof(TEntHdr2, lastAtr) == 24 && offsetof(TEntHdr2, index) == 28);
static_assert(offsetof(TEntMarkC3, mrktyp) == 28 && offsetof(TEntMarkC3, mrksiz) == 30);
static_assert(offsetof(TEntCurveC3, ordr) == 6 && offsetof(TEntCurveC3, base) == 8);
static_assert(offsetof(TEntTextC3, len) == 24 && offsetof(TEntTextC3, fontNum) == 26 &&
              offsetof(TEntTextC3, aspect) == 28);
static_assert(offsetof(TEntTextC4, base) == 16 && offsetof(TEntTextC4, WinFontNum) == 24);
static_assert(offsetof(TEntDimC3, WinFont) == 28);
static_assert(offsetof(TEntDimC7, dminc) == 24 && offsetof(TEntDimC7, dmtol) == 28 &&
              offsetof(TEntDimC7, dmlim) == 30);
static_assert(offsetof(TEntDimC8, dmldr) == 12 && offsetof(TEntDimC8, dmtad) == 26);
static_assert(offsetof(TEntDimC9, nolftmk) == 12 && offsetof(TEntDimC9, dinstd) == 18 &&
              offsetof(TEntDimC9, txtoff) == 20 && offsetof(TEntDimC9, txtclr) == 24 &&
              offsetof(TEntDimC9, base) == 28);
static_assert(offsetof(TEntAr3C3, division) == 16 && offsetof(TEntCylC3, division) == 20);
static_assert(offsetof(TEntConC3, cent) == 16 && offsetof(TEntConC3, division) == 28);
static_assert(offsetof(TEntTorC3, division1) == 28 && offsetof(TEntTorC3, clos) == 30);
static_assert(offsetof(TEntDomC3, division1) == 24 && offsetof(TEntDomC3, clos) == 26);
static_assert(offsetof(TEntTrnC3, division) == 20 && offsetof(TEntSrfC3, kindNo) == 28);
static_assert(offsetof(TEntPolyC3, npnts) == 8 && offsetof(TEntPolyC3, slab) == 10 &&
              offsetof(TEntPolyC3, firstHole) == 12 && offsetof(TEntPolyC3, thick) == 16 &&
              offsetof(TEntPolyC3, lastHole) == 28);
static_assert(offsetof(TEntContourC3, cstiff) == 8);
static_assert(offsetof(TEntPlineC3, flags) == 12 && offsetof(TEntPlineC3, base) == 16 &&
              offsetof(TEntPlineC3, firstHole) == 24);
static_assert(offsetof(TEntRevC3, bang) == 12 && offsetof(TEntRevC3, division1) == 20 &&
              offsetof(TEntRevC3, typ) == 22);
static_assert(offsetof(TEntWaCoC3, kindByte) == 6 && offsetof(TEntWaCoC3, Nx) == 8 &&
              offsetof(TEntWaCoC3, Front) == 28);
static_assert(offsetof(TEntWallC4, firstChild) == 12 && offsetof(TEntWallC4, ExCenter) == 24);
static_assert(offsetof(TEntWallOpenC4, Depth) == 12 && offsetof(TEntWallOpenC4, FloorOffset) == 20);
static_assert(offsetof(TEntWallJuncC4, LyrNm) == 12 && offsetof(TEntWallJuncC4, Index) == 20 &&
              offsetof(TEntWallJuncC4, SurfHite) == 28);
static_assert(offsetof(TEntWallJuncC5, SurfNx) == 8 && offsetof(TEntWallJuncC5, wall) == 20 &&
              offsetof(TEntWallJuncC5, SurfFront) == 28);
static_assert(offsetof(TEntWallRoofC4, LyrNm) == 20 && offsetof(TEntWallRoofC4, Index) == 28);
static_assert(offsetof(TEntWallDimC4, types) == 12 && offsetof(TEntWallDimC4, WinFont) == 29);
static_assert(offsetof(TEntWallDimC7, Font) == 20 && offsetof(TEntWallDimC8, firstPart) == 16);
static_assert(offsetof(TEntWallDimC10, WallIndex) == 28 && offsetof(TEntWallDimC11, FlorRecStr) == 12 &&
              offsetof(TEntWallDimC11, WallLyr) == 24);
static_assert(offsetof(TEntPropC8, ent_num) == 8 && offsetof(TEntPropC8, field10) == 10 &&
              offsetof(TEntPropC8, x) == 20);
static_assert(offsetof(TEntPropC11, prop_ang) == 28 && offsetof(TEntPropC12, prop_size) == 28);
static_assert(offsetof(TEntDimLinkC3, value) == 12);
