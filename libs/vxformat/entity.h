#pragma once
// The entity record: its in-memory form (TEntData) and its codec.
//
// TEntData is the neutral form of an entity that the drawing program's
// TEntRec and the drawing-file library's record both build on: the common
// header, then one kind part (a union; the part of the record's kind is the
// live one). Texts are short strings (length byte first) held in
// unsigned char arrays, so kernel code hands them on as PStr directly.
//
// On file an entity is a chain of 32-byte chunks (entlayout.h gives every
// chunk's layout; entity.cpp holds one descriptor per kind, its field list
// and runs, that drives packing, reading and the dump). EntPack fills the
// chunks of a record, EntUnpack reads them back; neither touches the link words (bytes 0-3), which belong to
// whoever allocates and chains the chunks.
//
// What packing does to values (and reading undoes where it can):
//   - kind, color, linetype, width, attr and visLvl keep their low byte, the
//     user words and ss their low 16 bits;
//   - a circle's or arc's radius is stored negated when CCW is 0; reading
//     makes it positive again and sets CCW from the sign;
//   - values the file does not hold come back as: the z of a circle's or
//     arc's centre = base; curve control points' z = base; a text's start
//     z = 0; an ellipse's centre and radii z = 0; a dimension's points,
//     leader points and frstpt z = base; the symbol matrix's fourth column
//     (0, 0, 0, 1); kind 12's handle 0; wall-dimension Normal and ManPos z 0;
//     a junction's Surf.Width 0; a roof connection's Base and Hite 0.
//   - flags stored as bit 0 come back 0 or 1.

#include <cstdint>
#include <string>

#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/page.h"
#include "libs/vxformat/vec3.h"
#include "libs/vxformat/waco.h"

// Entity kinds (TEntKind).
enum TEntKind : int16_t {
  VXEntLin = 1,
  VXEntCrc = 2,
  VXEntBez = 3,
  VXEntArc = 4,
  VXEntMrk = 5,
  VXEntEll = 6,
  VXEntTxt = 7,
  VXEntLn3 = 8,
  VXEntBsp = 9,
  VXEntDim = 10,
  VXEntSym = 11,
  VXEntXref = 12,  // reference drawing; the kind has no name of its own
  VXEntAr3 = 13,
  VXEntPly = 14,
  VXEntPrp = 15,
  VXEntCyl = 16,
  VXEntCon = 17,
  VXEntCnt = 18,
  VXEntTor = 19,
  VXEntDom = 20,
  VXEntSrf = 21,
  VXEntBlk = 22,
  VXEntSlb = 23,
  VXEntTrn = 24,
  VXEntPln = 25,
  VXEntRev = 26,
  VXEntExt = 27,
  VXEntVod = 28,
  VXEntShl = 29,
  VXEntRoh = 30,
  VXEntAuxLine = 31,
  VXEntWall = 32,
  VXEntWallOpen = 33,
  VXEntWallJunc = 34,
  VXEntWallDim = 35,
  VXEntWallRoof = 36,
  VXEntDimLink = 37,
};
constexpr int kEntKindFirst = 1;
constexpr int kEntKindLast = 37;

constexpr int kCurveMaxPoints = 20;
constexpr int kPolyMaxPoints = 36;
constexpr int kContourMaxKnots = 36;
constexpr int kDimMaxLeaderPoints = 9;
constexpr int kPropTableSize = 36;

// ---- Kind parts ---------------------------------------------------------------

struct TEntLinePart {  // 1, 8, 31
  TVec3 pt1, pt2;
};
struct TEntArcPart {  // 2, 4 (a circle leaves the angles)
  TVec3 Center;
  float Radius;
  float Startang, Endang;
  float base, hite;
  uint8_t CCW;
};
struct TEntCurvePart {  // 3, 9
  int16_t ordr;  // kind 9 only; stored 0 for kind 3
  int16_t num;   // control points, 0..20
  TVec3 control[kCurveMaxPoints];
  float base, hite;
};
struct TEntMarkPart {  // 5
  TVec3 mrkpnt, mrkvec;
  int16_t mrktyp, mrksiz;
};
struct TEntEllipsePart {  // 6
  TVec3 cent, rads;
  float ang1, ang2, ang3;
  float base, hite;
};
struct TEntTextPart {  // 7
  TVec3 start;
  float txtsiz, ang;
  float slant, aspect;
  unsigned char txt[256];  // short string, 255
  float base, hite;
  unsigned char font[9];   // short string, 8
  int16_t fontNum;
  uint8_t WinFontNum;
};
struct TEntDimPart {  // 10
  TVec3 dmpt1, dmpt2, dmpt3, dmtxtpt;
  float dmexo1, dmexo2, dmexe, dmdli, dmang, dmdis, dmovr, dmfudge, dmtxtsz, dmarrsz, arratio,
      dmangl, dmaspt, dmtang, base, hite, dmslnt;
  int16_t dminc, dmtm, dmlpts, dmtxtwt, dmtic, dmtype;
  uint8_t dmldr, dmtih, dmtoh, dmse1, dmse2, dmman, dmassoc, dmtad;
  TVec3 frstpt;
  uint8_t nolftmk, nortmk;
  int16_t ticwgt;
  uint8_t dinstd;
  float txtoff;
  unsigned char dmfont[9];  // short string, 8
  TVec3 dmldrpt[kDimMaxLeaderPoints];
  float dmtolp, dmtolm;
  uint8_t dmtol, dmlim;
  int16_t txtclr, ticclr;
  uint8_t WinFont;
};
struct TEntSymPart {  // 11, 12
  unsigned char symname[64];  // short string, 63
  TLglAddr symdef;            // kind 11: the symbol definition
  int32_t handle;             // kind 12: the open reference drawing (reads back 0)
  TMat4 modmat;               // placement; its fourth column is not stored
};
struct TEntSolidPart {  // 13, 16, 17, 19, 20, 24 (each kind uses its fields)
  TMat4 modmat;         // fourth column not stored
  int16_t division, division1, division2;
  float rad, rad1, rad2, len;
  float bang, eang, bang1, bang2, eang1, eang2;
  TVec3 cent;           // cone apex, truncated cone top centre
  uint8_t clos;
};
struct TEntPolyPart {  // 14, 23, 28
  int16_t npnts;  // 0..36
  TVec3 thick;
  uint8_t slab, convex;
  TVec3 poly[kPolyMaxPoints];  // with an odd count slot npnts is stored too
  uint8_t isln[kPolyMaxPoints];
  TLglAddr firstHole, lastHole;
};
struct TEntPropPart {  // 15
  TLglAddr table[kPropTableSize];  // entries 1..7 are not stored
  int32_t ent_num;                 // low 16 bits stored
  unsigned char material[4][16];   // four fixed 16-byte slots
  char dim, direc;
  char block[2], level[2], zone[2], room[2];
  TVec3 prop_strt;
  float prop_ang, prop_size;
  char prop_str[24];
};
struct TEntContourPart {  // 18
  TVec3 cknot[kContourMaxKnots];
  TVec3 ctang1, ctang2;
  int16_t cnpnt, cmode, cdivs;  // one byte stored each
  float cstiff;
};
struct TEntBezSurfPart {  // 21
  TVec3 bez[16];  // row by row, 4 x 4
  int16_t sdiv, tdiv;
};
struct TEntSkewBoxPart {  // 22
  TVec3 spnt1, spnt2, spnt3, spnt4;
};
struct TEntPlinePart {  // 25
  TLglAddr firstVert, lastVert;
  uint8_t pclos, Voids, Cover;
  int16_t Typ;          // low byte stored
  uint8_t WinFontFlag;
  float base, hite;
  TLglAddr firstHole, lastHole;  // inner polylines
};
struct TEntRevPart {  // 26
  float bang, eang;
  TMat4 modmat;
  int16_t division1, division2;  // low byte stored
  TLglAddr firstVert, lastVert;
  int16_t typ;                   // close mode, low byte stored
};
struct TEntShellPart {  // 29: held in memory only, the file keeps the header
  int16_t typ;
  TVec3 min, max;
};
struct TEntRohbauPart {  // 30: held in memory only
  int16_t rbart;
  TVec3 rbFront1, rbFront2, rbBack1, rbBack2;
  float base, hite, rbDepth;
};
struct TEntWallPart {  // 32
  TWaCo Bound;
  TLglAddr firstChild, lastChild;
  float FloorOffset, ExCenter;
};
struct TEntWallOpenPart {  // 33
  TWaCo Bound;
  int16_t Kind;  // low byte stored
  float Depth;
  TLglAddr wall;
  float FloorOffset;
};
struct TEntWallJuncPart {  // 34
  TWaCo Bound;
  int16_t Kind;  // low byte stored
  TWaCo Surf;    // Width not stored
  char LyrNm[8];  // blank-padded
  int32_t Index;
  TLglAddr wall;
};
struct TEntWallDimPart {  // 35
  TWaCo Bound;
  int16_t Typ, MidType, ExtDIN, InnerType, PartsType, OuterType, ExtType, DelimType, TextType,
      WallAlign, ManText, WidthColor, HeightColor, DelimColor, BRHColor, RecessColor, Orientation;
  TVec3 Normal, ManPos;  // x and y stored
  float InnerDist, PartsDist, OuterDist, ExtDist, ExtExtend, TextSize, TextRatio, TextSlant,
      TextWeight, TextOffset, Overshut, DelimSize, ArrowFactor, ManAngle;
  TLglAddr firstPart, lastPart;    // the parts chain
  TLglAddr firstInner, lastInner;  // the inner chain
  unsigned char Font[9], BRHString[9];  // short strings, 8
  unsigned char VertRecStr[8], HorzRecStr[8], NormRecStr[8], VoidRecStr[8], LowRecStr[8],
      HighRecStr[8], CeilRecStr[8];  // short strings, 7
  unsigned char FlorRecStr[12];      // short string, 11
  char WallLyr[8];                   // blank-padded, no length byte
  int32_t WallIndex;
  float Size, ExtensionGap, UnusedMiddleExt, UnusedOuterExt, UnusedOffsetMid, UnusedOffsetOut,
      UnusedManData;
  uint8_t WinFont;
};
struct TEntWallRoofPart {  // 36
  TWaCo Bound;  // Base and Hite not stored
  float plane1, plane2, plane3, plane4;
  char LyrNm[8];  // blank-padded
  int32_t Index;
};
struct TEntDimLinkPart {  // 37
  char LyrNm[8];  // blank-padded
  int32_t Index;
};

// ---- The record ------------------------------------------------------------------

struct TEntData {
  int16_t kind;
  int16_t color, linetype, width, attr, visLvl;  // low byte stored
  float factor, ovrshut;
  uint8_t last;     // group end (flag word bit 0)
  uint8_t mark;     // mark bit (flag word bit 1)
  uint8_t hatched;  // hatch attributes exist (flag word bit 2); 0xFF when set in memory
  TLglAddr own;     // where chunk 1 lies (not stored)
  TLglAddr next, prev;
  TLglAddr layer;
  // user0 also marks: 100 a series member (kSeriesLinkWord), 101 a polygon of
  // a solid made of faces (kSolidFaceMark, commands/edit2d/solids/solidops.h).
  int16_t user0, user1, user2, user3;
  int16_t ss;       // selection-set bits 0..15
  TLglAddr firstAtr, lastAtr;
  int32_t index;    // running index on the layer (CADID)
  int16_t WallIndex, lastWallIndex;
  union {
    TEntLinePart lin;
    TEntArcPart arc;
    TEntCurvePart bez;
    TEntMarkPart mrk;
    TEntEllipsePart ell;
    TEntTextPart text;
    TEntDimPart dim;
    TEntSymPart sym;
    TEntSolidPart sol;
    TEntPolyPart ply;
    TEntPropPart prp;
    TEntContourPart cnt;
    TEntBezSurfPart srf;
    TEntSkewBoxPart blk;
    TEntPlinePart pln;
    TEntRevPart rev;
    TEntShellPart shl;
    TEntRohbauPart roh;
    TEntWallPart wall;
    TEntWallOpenPart wopen;
    TEntWallJuncPart junc;
    TEntWallDimPart wdim;
    TEntWallRoofPart roof;
    TEntDimLinkPart dlink;
  };
};

// ---- Codec ------------------------------------------------------------------------

// Chunks a record takes on file (EntBlockCount of the program, VXNumEnt of
// the library), from its kind and count field:
//   2: 27, 29, every code outside 1..37     3: 1, 2, 4, 5, 8, 25, 31, 37
//   4: 6, 22, 32, 33, 36                   5: 13, 16, 17, 19, 20, 26, 34
//   6: 24, 30      8: 11, 12      11: 21      12: 15, 35
//   3, 9: 4 + (num - 1) div 3 (num 0 gives 4)
//   7: 5 + (length - 1) div 24, 5 when empty
//   10: 10 without a leader, else 11 + (dmlpts - 1) div 2 (dmlpts 0 gives 11)
//   14, 23, 28: 3 + ceil(npnts / 2)       18: 4 + ceil(cnpnt / 2)
// (div rounds toward zero.)
int EntChunkCount(const TEntData& e);
constexpr int kEntMaxChunks = 32;

// True for a kind code 1..37.
inline bool EntKindValid(int kind) { return kind >= kEntKindFirst && kind <= kEntKindLast; }

// Results of EntPack and EntUnpack.
enum TEntCodecResult : int8_t {
  kEntOk = 0,
  kEntBadKind = 1,      // unpack: a stored kind outside 1..37 (the header is filled)
  kEntBadCount = 2,     // a count beyond what the record holds (num > 20, npnts or
                        // cnpnt > 36, a leader of more than 9 points, text length > 255)
  kEntShortChain = 3,   // unpack: fewer chunks than the kind needs
  kEntNoRoom = 4,       // pack: fewer chunks given than the record needs
};

// Zeroes EntChunkCount(e) chunks (links included) and fills them. Gives
// kEntBadCount for a record whose counts exceed its arrays and kEntNoRoom
// when capacity is too small; nothing is written then. Kinds outside
// 1..37 and kinds 27, 29 and 30 get the common header only.
TEntCodecResult EntPack(const TEntData& e, TChunk* chunks, int capacity);

// Reads the record from the chunks of its chain (count of them, as read).
// The record is zeroed first; own stays 0:0 (the caller sets it). A stored
// count beyond what the record holds is kEntBadCount, except a dimension's
// leader, which is read up to its 9th point. The leader and the polygon
// counts keep the stored value.
TEntCodecResult EntUnpack(const TChunk* chunks, int count, TEntData& e);

// The common header alone (chunks 1 and 2): pack fills only bytes 4-31 of
// the two chunks; unpack fills the header fields of e.
void EntPackHeader(const TEntData& e, TChunk& c1, TChunk& c2);
void EntUnpackHeader(const TChunk& c1, const TChunk& c2, TEntData& e);

// The flag word of chunk 1 (bytes 30-31): bit 0 last, bit 1 mark, bit 2 hatched.
constexpr uint16_t kEntFlagLast = 1;
constexpr uint16_t kEntFlagMark = 2;
constexpr uint16_t kEntFlagHatched = 4;

// The record field by field as its kind stores it (header, the kind's fields,
// its runs), one line each: chunk, byte, name and value.
std::string EntDump(const TEntData& e);
