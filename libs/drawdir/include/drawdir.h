#pragma once
/* drawdir: access to drawing, symbol and layer files of the paged drawing
 * format for programs other than the drawing program (the copy and
 * conversion tool). A shared library, libdrawdir.so; its entries are
 * extern "C" and looked up by name.
 *
 * Conventions
 *   - A file number is the POSIX descriptor of an open file; -1 is none.
 *     File kinds: 1 layer file, 2 drawing, 3 symbol file, 0 not open here.
 *   - VXBool results are 1 (true) or 0 (false).
 *   - Texts are zero-terminated single-byte texts in the caller's buffers;
 *     every entry that writes a text takes the buffer's size (terminator
 *     included) and never writes past it. File names may use "\" or "/" and
 *     are found on disk without regard to case.
 *   - Addresses (TLglAddr), points (TVec3) and matrices (TMat4) are the
 *     format core's types (libs/vxformat).
 *   - The library never ends its caller's process. A damaged file, a broken
 *     chain or a failed allocation makes the entry fail (false, -1, 0 or a
 *     nil address, as the entry says); the error number is kept for
 *     VXGetLastError. Modified pages of the file concerned are written back
 *     at once, and the file stays open until the caller closes it.
 *
 * Error numbers (VXGetLastError)
 *    2 too many open or managed files       15 chunk given back twice
 *    3 unknown open mode                    16 no chunk could be reserved
 *    4 the file cannot be opened or made    26 unknown form of voxt.cfg
 *    5 drawing header or version unreadable 27 folder number without binary place
 *    6 drawing header or version unwritable 29 out of memory
 *    7 symbol header or version unreadable, 30 a page cannot be read whole
 *      or a symbol file above version 6.00  31 a block outside its page
 *    8 symbol header or version unwritable  32 chunk given back in an unmanaged file
 *    9 layer header or version unreadable   33 the current layer cannot be read
 *   10 layer header or version unwritable   34 more than 4096 pages
 *   11 not a drawing                        35 the drawing banner does not match
 *   12 a vertex cannot be read whole
 *   13 a vertex cannot be written
 *   17 a font file cannot be opened or holds a damaged character record
 *   36 an existing file would be replaced by the template drawing
 *   37 a changed page cannot be written back
 *   38 an address outside the file (page beyond the file, offset not a chunk)
 *   39 a stored count beyond what its record holds, or a chain shorter than
 *      its record (curve, polygon or contour points, text length)
 *   40 a chain of records runs in a loop (a walk longer than the file holds)
 *   41 a record does not fit its chunks (counts beyond the record, more
 *      than 32 chunks, an attribute kind outside 0..8)
 *   42 a symbol name longer than 63 characters
 *   43 a symbol file of that name cannot be opened or brought in
 *   18-25 a chain broken where a record is deleted (VXEntDelete, VXSymDelete)
 *
 * Table of entries
 *   Frame            VXFileType VXIncrementEntCount VXIsNil VXSetNil
 *                    VXLstr2Cstr VXCstr2Lstr VXAlloc VXFree VXFileCopy
 *                    VXFileCopy2In1 VXGetLastError VXGetWriteFault
 *   Pages            VXSetPageCache VXBlockRead VXBlockWrite
 *   Drawings         VXOpenVx3 VXCloseVx3 VXGetVx3Info VXPutVx3Info
 *                    VXGetVx3WindowRec VXPutVx3WindowRec VXSetTemplateReplace
 *   Settings         VXGetVx3VoxtVar VXPutVx3VoxtVar
 *   Symbol, layer    VXOpenSm3 VXCloseSm3 VXOpenLayer VXCloseLayer
 *                    VXGetSymbolHeader VXPutSymbolHeader VXGetLyrHeader
 *                    VXPutLyrHeader VXGetSymbolExtents VXSetSymbolExtents
 *                    VXGetVersion VXSetVersion VXSetRohbauLyrBit
 *   Configuration    VXGetWexlPath VXSetCfgFilename VXSetPathEnvironment
 *                    VXSetCfgLanguage VXGetCfgLanguage VXGetVoxtCfgVersion
 *                    VXOpenVoxtCfg VXCloseVoxtCfg VXGetResourceString
 *                    VXcfgGetResourceString VXcfgGetPath VXGetVorlaufName
 *                    VXUpdateResource
 *   Vectors          VXVectorSubtract VXVectorAdd VXVectorCross VXVectorDot
 *                    VXVectorLen VXVectorScale VXVectorNormalize VXVectorEqual
 *   Matrices         VXMatrixUnit VXMatrixAssign VXMatrixTranspose
 *                    VXMatrixMultiply VXMatrixSetScale VXMatrixSetTrans
 *                    VXMatrixSetRotateX/Y/Z VXMatrixCatScale VXMatrixCatTrans
 *                    VXMatrixCatRotateX/Y/Z VXMatrixTransformT
 *                    VXMatrixTransformT2D VXMatrixTransform VXMatrixPrint
 *                    VXCalcDet2x2 VXCalcDet3x3 VXCalcDet4x4 VXCalcMatrixDet
 *                    VXSetEpsilon VXEpsilon VXSetAngleEpsilon VXAngleEpsilon
 *   Points, angles   VXFixAngs VXDegrees VXRadians VXSetPoint VXAddPoint
 *                    VXSubPoint VXMulPoint VXMidPoint VXCrossProd VXCrossZ
 *                    VXDotProd VXAngle VXDistance VXLineLen3 VXSinCos VXPolar
 *                    VXProject VXBetweenAngle
 *   Wall systems     VXWrld2WaCo VXWaCo2Wrld VXWaCoGetPoint VXWaCoGetSide
 *                    VXWaCoGetEnding VXWaCoGetHinge VXWaCoSetHinge
 *                    VXWaCoLftSide VXWaCoLength VXWaCoLen2Sek VXWaCoSek2Len
 *                    VXWaCoNormal VXWaCoDirection VXWaCoGetBox VXWaCoCutBox
 *                    VXWaCoGetErr VXWaCoInBetween VXWaCoNoSection
 *                    VXWaCoParallel VXWaCoEqDir VXWaCoAligned VXWaCoEqRange
 *                    VXWaCoSubSystem VXWaCoIntrsPoint VXWaCoIntrSign
 *                    VXWaCoSetLength VXWaCoSetDirection VXWaCoSetArc
 *                    VXWacoGetArc VXWaCoSetLine VXWaCoGetLine VXWaCoSet...
 *                    VXWaCoMoveSidewards VXWaCoMoveForward VXWaCoMoveParallel
 *                    VXWaCoMove VXWaCoTurnDirection VXWaCoTransform
 *                    VXWaCoMakeStraight
 *   Entities         VXEntInit VXDimInit VXWaCoInit VXVoidInit VXValidShape
 *                    VXValidAttrib VXEntFirst VXEntNext VXLglAddrEqual
 *                    VXEntGet VXEntGetLinks VXNumEnt VXEntAdd VXEntAddNoLyr
 *                    VXEntUpdate VXEntUpdate1 VXSetIndex VXVoidAdd
 *                    VXWriteBlocks VXGetEntry... VXPutEntry...
 *   Attributes       VXAtrInit VXAtrGet VXAtrUpdate VXAtrAdd VXAtrAdd2Ent
 *                    VXAtrAdd2Sym VXAtrAdd2Sys VXAtrSysFirst VXAtrSysFind
 *                    VXAtrEntFirst VXAtrEntFind VXAtrNext VXNumAtr
 *                    VXAtr2String VXAtrVisible
 *   Layers           VXLyrInit VXLyrCreate VXGetLyr VXPutLyr VXLyrSet
 *                    VXLyrFirst VXLyrNext VXLyrNil VXGetLyrName VXLyrFind
 *                    VXNumLayer VXAtrLyrFirst VXAtrLyrFind VXAtrAdd2Lyr
 *   Vertices         VXPolyvertInit VXPolyvertGet VXPolyvertAdd
 *                    VXPolyvertUpdate VXGetPolyvertList VXAddPolyvertList
 *                    VXFreePolyvertList VXBulgeToArc VXArcToBulge
 *   Symbols          VXSymInit VXSymAddX VXSymGet VXSymUpdate VXSymGetLinks
 *                    VXSymFirst VXSymNext VXSymFind VXSymCreate VXSymAdd
 *                    VXSymClearReferences VXAtrSymFirst VXAtrSymFind
 *                    VXAtrSm3First VXAtrSm3Find
 *   Views            VXViewInit VXViewGet VXViewAdd VXViewUpdate VXViewFirst
 *                    VXViewLast VXNumViews VXViewNumLyrs VXViewFirstLyr
 *                    VXViewNextLyr VXViewGetLyrList VXViewAddLyrList
 *   Wall tracer      VXWMSsetWaCo VXWMScatMat VXWaCo2WMS
 *   Wall-dim parts   VXDimPartInit VXWallDimPartGet VXWallDimPartAdd
 *   Copying          VXEntCopy VXEntCopyNoLyr
 *   Deleting         VXEntDelete VXEntDeleteNoLyr VXSymDelete VXAtrDelete
 *                    VXAtrDeleteAll VXWallDimPartDelete VXWallDimPartDeleteAll
 *   Extents          VXMinBox VXEntExtent VXSymUpdateExtents VXAllSymUpdateExtents
 *   Moving           VXEntTransformable VXEntTransform VXEntMove VXEntEnlarge
 *   Messages         VXGetMessageFileName VXSetMessageFileName VXGetErrorFileName
 *                    VXSetErrorFileName VXMsgStart VXMsgStr VXMsgStr1 VXMsgStrI
 *                    VXErrorMessage
 *   Fonts            VXFontLoad VXFontGetDx VXFontGetHeight VXFontGetUpHeight
 *                    VXFontGetLoHeight VXTextLen VXTextHeight VXTextUpHeight
 *                    VXTextLoHeight VXGetFontInfo
 *   Dimensions       VXDimensionPoints VXDimDrawArrow VXDimDrawSlash
 *                    VXDimDrawCircle VXConvertDimension
 */

#include <stdint.h>

#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"
#include "libs/vxformat/waco.h"

#if defined(__GNUC__)
#define VX_EXPORT __attribute__((visibility("default")))
#else
#define VX_EXPORT
#endif

typedef uint8_t VXBool;

/* ---- Records at the entries ------------------------------------------------- */

/* A layer of a drawing. Fields marked "not stored" are not on file. */
struct VXLyrRec {
  TLglAddr own; /* where the record lies (not stored) */
  TLglAddr next, prev;
  TLglAddr firstAtr, lastAtr;
  uint8_t owneratr;
  uint16_t lyrByte; /* one byte on file */
  int32_t num;      /* 16 bits on file */
  int32_t cnt;
  uint8_t Visible;  /* 16 bits on file */
  int32_t color;    /* 16 bits on file */
  char name[8];     /* blank-padded, no terminator */
  TLglAddr firstEnt, lastEnt;
  TVec3 gridorg;    /* x and y stored */
  TVec3 lyrVec;     /* not stored */
  TVec3 showdivs, shw1divs, snapdivs; /* x and y stored */
  uint8_t snapgrid, lyrFlagB, lyrFlagC;
  int32_t lyrCount; /* 16 bits on file */
  float lyrReal;
  int32_t onoff;    /* 16 bits on file */
  int32_t group;    /* 16 bits on file */
  TVec3 min, max, refpnt;
  int32_t lastindex;
};

/* The drawing header kept while a drawing is open. */
struct VXVx3Info {
  VXLyrRec curLayer; /* copy of the current layer (the first layer at open) */
  TLglAddr firstLayer, lastLayer;
  int16_t layerCount;
  TLglAddr firstView, lastView;
  int16_t viewCount;
  TLglAddr firstSym, lastSym;
  int16_t symCount;
  TLglAddr firstAtr, lastAtr; /* the drawing's file-level attributes */
};

/* The window record of a drawing (354 bytes at file offset 3072). */
struct VXWindowEntry {
  int16_t a;
  float b, c;
};
struct VXWindowRec {
  float values[3];
  int16_t value12;
  float table1[18];
  float table2[18];
  char names[18][8];
  int16_t value302;
  VXWindowEntry entries[5];
};

/* The symbol-file header. */
struct VXSm3Header {
  TLglAddr firstEnt, lastEnt;
  TLglAddr firstAtr, lastAtr;
  TLglAddr firstSym, lastSym;
  int32_t numEnt;
  uint8_t flags[4];
  TVec3 min, max;
  uint8_t flags2[8];
};

/* The layer-file header (the 23 reserved bytes after the flag are not kept). */
struct VXLyrHeader {
  char name[8]; /* blank-padded */
  int16_t setting8;
  int16_t setting10;
  int32_t setting12;
  uint8_t flags[4];
  TVec3 point1, point2, point3, point4;
  TVec3 extMin, extMax; /* fifth and sixth point: the layer's extents */
  float value92;
  TVec3 point7;
  TLglAddr firstEnt, lastEnt;
  TLglAddr firstSym, lastSym;
  TLglAddr carried124;
  TLglAddr firstAtr, lastAtr;
  uint8_t flag136;
};

/* The two drawing settings blocks as records: every field of the block in
 * file order, little-endian, without the pad bytes (libs/vxformat/settings.h
 * holds the field tables). */
enum { VX_VOXTVAR1_SIZE = 1394, VX_VOXTVAR2_SIZE = 677 };
struct VXVoxtVar1 {
  uint8_t bytes[VX_VOXTVAR1_SIZE];
};
struct VXVoxtVar2 {
  uint8_t bytes[VX_VOXTVAR2_SIZE];
};

/* Wall coordinate system (TWaCo, libs/vxformat/waco.h: IsArc, Nx, Ny, Axis,
 * Width, Back, Front, Base, Hite, Hinge) and its box. */
struct TWaCoBox {
  float leftX, rightX;
  float bottomZ, topZ;
  float backLeft, frontLeft, backRight, frontRight;
  uint8_t flags[6];
};

/* ---- Entity record (VXEntRec) --------------------------------------------------
 * A common header and one kind part (the part of the record's kind is the
 * live one). Lengths in internal units (1/32 inch), angles in radians.
 * Texts are zero-terminated. Fields stored in fewer bits than they have
 * keep their low bits on file. */
struct VXEntLinPart { TVec3 pt1, pt2; };                                    /* 1, 8, 31 */
struct VXEntCrcPart { TVec3 Center; float Radius, base, hite; uint8_t CCW; }; /* 2 */
struct VXEntArcPart {                                                        /* 4 */
  TVec3 Center;
  float Radius, Startang, Endang, base, hite;
  uint8_t CCW;
};
struct VXEntBezPart {                                                        /* 3, 9 */
  int32_t ordr; /* kind 9 only */
  int32_t num;  /* at most 20 */
  TVec3 control[20];
  float base, hite;
};
struct VXEntMrkPart { TVec3 mrkpnt, mrkvec; int32_t mrktyp, mrksiz; };      /* 5 */
struct VXEntEllPart { TVec3 cent, rads; float ang1, ang2, ang3, base, hite; }; /* 6 */
struct VXEntTxtPart {                                                        /* 7 */
  TVec3 start;
  float txtsiz, ang;
  int32_t unstored;
  float slant, aspect;
  char txt[256];
  float base, hite;
  char font[12];
  int32_t fontNum;
  int32_t packed; /* set to 1 when the record is written */
  int32_t WinFontNum;
};
struct VXEntDimPart {                                                        /* 10 */
  TVec3 dmpt1, dmpt2, dmpt3, dmtxtpt;
  float dmexo1, dmexo2, dmexe, dmdli, dmang, dmdis, dmovr, dmfudge, dmtxtsz, dmarrsz, arratio,
      dmangl, dmaspt, dmtang, base, hite, dmslnt;
  int32_t dminc, dmtm, dmlpts, dmtxtwt, dmtic, dmtype;
  int32_t dmldr, dmtih;
  uint8_t dmtoh, dmse1, dmse2, dmman, dmassoc, dmtad;
  TVec3 frstpt;
  uint8_t nolftmk, nortmk;
  int32_t ticwgt;
  uint8_t dinstd;
  float txtoff;
  char dmfont[12];
  TVec3 dmldrpt[9];
  float dmtolp, dmtolm;
  uint8_t dmtol, dmlim;
  int16_t txtclr, ticclr;
  int32_t WinFont;
};
struct VXEntSymPart { char symname[64]; TLglAddr symdef; TMat4 modmat; };   /* 11 */
struct VXEntXrefPart { char name[64]; int32_t handle; TMat4 modmat; };      /* 12 */
struct VXEntAr3Part { TMat4 modmat; int32_t division; float rad, bang, eang; uint8_t clos; };
struct VXEntCylPart {
  TMat4 modmat;
  int32_t division;
  float rad, len, bang, eang;
  uint8_t clos;
};
struct VXEntConPart {
  TMat4 modmat;
  int32_t division;
  float rad;
  TVec3 cent;
  float bang, eang;
  uint8_t clos;
};
struct VXEntTorPart {
  TMat4 modmat;
  int32_t division1, division2;
  float rad1, rad2, bang1, bang2, eang1, eang2;
  uint8_t clos;
};
struct VXEntDomPart {
  TMat4 modmat;
  int32_t division1, division2;
  float rad, bang1, bang2, eang1, eang2;
  uint8_t clos;
};
struct VXEntTrnPart {
  TMat4 modmat;
  int32_t division;
  TVec3 cent;
  float rad1, rad2, bang, eang;
  uint8_t clos;
};
struct VXEntPlyPart {                                                        /* 14, 23, 28 */
  int32_t npnts; /* at most 36 */
  TVec3 thick;
  uint8_t slab, convex;
  TVec3 poly[36];
  uint8_t isln[36];
  TLglAddr firstHole, lastHole;
};
struct VXEntPrpPart {                                                        /* 15 */
  TLglAddr table[36]; /* entries 1..7 are not stored */
  int32_t num;        /* 16 bits stored */
  uint8_t slots[4][16];
  char field[10];
  TVec3 strt;
  float ang, size;
  char str[24];
};
struct VXEntCntPart {                                                        /* 18 */
  TVec3 cknot[36];
  TVec3 ctang1, ctang2;
  int32_t cnpnt, cmode, cdivs; /* one byte stored each; cnpnt at most 36 */
  float cstiff;
};
struct VXEntSrfPart { TVec3 bez[16]; int32_t sdiv, tdiv; };                 /* 21 */
struct VXEntBlkPart { TVec3 spnt1, spnt2, spnt3, spnt4; };                  /* 22 */
struct VXEntPlnPart {                                                        /* 25 */
  TLglAddr firstVert, lastVert;
  uint8_t unstored[12];
  uint8_t pclos, Voids, Cover;
  float base, hite;
  int16_t Typ; /* one byte stored */
  TLglAddr firstHole, lastHole;
  int32_t WinFontFlag; /* one byte stored */
};
struct VXEntRevPart {                                                        /* 26 */
  float bang, eang;
  TMat4 modmat;
  int32_t division1, division2;
  TLglAddr firstVert, lastVert;
  uint8_t typ; /* close mode */
};
struct VXEntWallPart { TWaCo Bound; TLglAddr firstChild, lastChild; float FloorOffset, ExCenter; };
struct VXEntWallOpenPart { TWaCo Bound; int16_t Kind; float Depth; TLglAddr wall; float FloorOffset; };
struct VXEntWallJuncPart {
  TWaCo Bound;
  int16_t Kind;
  TWaCo Surf; /* its Width is not stored */
  char LyrNm[9];
  int32_t Index;
  TLglAddr wall;
};
struct VXEntWallDimPart {                                                    /* 35 */
  TWaCo Bound;
  int16_t Typ, MidType, ExtDIN, InnerType, PartsType, OuterType, ExtType, DelimType, TextType,
      WallAlign, ManText, WidthColor, HeightColor, DelimColor, BRHColor, RecessColor, Orientation;
  TVec3 Normal, ManPos; /* x and y stored */
  float InnerDist, PartsDist, OuterDist, ExtDist, ExtExtend, TextSize, TextRatio, TextSlant,
      TextWeight, TextOffset, Overshut, DelimSize, ArrowFactor, ManAngle;
  TLglAddr firstPart, lastPart, firstInner, lastInner;
  char Font[9], BRHString[9];
  char VertRecStr[8], HorzRecStr[8], NormRecStr[8], VoidRecStr[8], LowRecStr[8], HighRecStr[8],
      CeilRecStr[8];
  char FlorRecStr[12];
  char WallLyr[9];
  int32_t WallIndex;
  float Size, ExtensionGap, UnusedMiddleExt, UnusedOuterExt, UnusedOffsetMid, UnusedOffsetOut,
      UnusedManData;
  uint8_t WinFont;
};
struct VXEntWallRoofPart { TWaCo Bound; float plane1, plane2, plane3, plane4; char LyrNm[9]; int32_t Index; };
struct VXEntDimLinkPart { char LyrNm[9]; int32_t Index; };                   /* 37 */

struct VXEntRec {
  int32_t kind;
  int32_t linetype, width;
  float factor, ovrshut;
  int32_t attr, color, visLvl;
  uint8_t last;
  TLglAddr own;
  uint32_t reserved;
  TLglAddr next, prev;
  TLglAddr layer;
  int32_t user0, user1, user2, user3;
  int32_t ss;
  TLglAddr firstAtr, lastAtr;
  int32_t index;
  int16_t WallIndex, lastWallIndex;
  uint8_t hatched;
  union {
    VXEntLinPart lin;
    VXEntCrcPart crc;
    VXEntArcPart arc;
    VXEntBezPart bez;
    VXEntMrkPart mrk;
    VXEntEllPart ell;
    VXEntTxtPart txt;
    VXEntDimPart dim;
    VXEntSymPart sym;
    VXEntXrefPart xref;
    VXEntAr3Part ar3;
    VXEntCylPart cyl;
    VXEntConPart con;
    VXEntTorPart tor;
    VXEntDomPart dom;
    VXEntTrnPart trn;
    VXEntPlyPart ply;
    VXEntPrpPart prp;
    VXEntCntPart cnt;
    VXEntSrfPart srf;
    VXEntBlkPart blk;
    VXEntPlnPart pln;
    VXEntRevPart rev;
    VXEntWallPart wall;
    VXEntWallOpenPart wopen;
    VXEntWallJuncPart junc;
    VXEntWallDimPart wdim;
    VXEntWallRoofPart roof;
    VXEntDimLinkPart dlink;
  };
};

/* ---- Attribute record (VXAtrRec) ------------------------------------------------- */
struct VXAtrRec {
  int32_t kind; /* 0 integer, 1 real, 2 string, 3 distance, 4 angle, 5 point,
                   6 address, 7 database link, 8 dynamic string */
  char name[13];
  TLglAddr own, next, prev;
  int32_t visible;
  uint8_t state; /* bit 0 hides a visible attribute */
  TVec3 positn;
  int32_t txtcolor;
  float txtsize, txtang, txtslant, txtaspect;
  union {
    int32_t Int;
    float rl;
    float Dis;
    float Ang;
    TVec3 Pnt;
    TLglAddr addr;
    struct {
      char db_name[9];
      char db_extension[4];
      int32_t db_type;
      char art_name[17];
      int32_t art_type;
    } db;
    struct {
      char str[81]; /* kind 2: the 81 bytes as they stand; kind 8: at most 80 characters */
      char font[9]; /* kind 8 */
    } s;
  };
};

/* ---- Symbol definition (VXSymRec) ---------------------------------------------------- */
struct VXSymRec {
  char name[64]; /* at most 63 characters */
  TLglAddr firstEnt, lastEnt;
  TLglAddr firstAtr, lastAtr;
  float min[3], max[3];
  TLglAddr next, prev;
  TLglAddr own;
  int16_t value;
  uint8_t updated;
  int32_t entCount;
  uint8_t serial; /* read from the file, written 0 */
};

/* ---- Polyline vertices ------------------------------------------------------------ */
struct VXPolyvertRec {
  TLglAddr own, link, next, prev;
  int32_t kind; /* 0 straight, 1 arc by the bulge; 16 bits stored */
  TVec3 point;
  float bulge;
  TVec3 nextPoint; /* not stored */
  uint8_t last;
};
struct VXPolyvertNode {
  VXPolyvertNode* next;
  VXPolyvertNode* prev;
  int32_t kind;
  TVec3 point;
  float bulge;
  TVec3 nextPoint;
  uint8_t last;
};

/* ---- Views --------------------------------------------------------------------------- */
struct VXViewRec {
  TLglAddr viewRef; /* not stored */
  TLglAddr own, next, prev;
  int32_t kind;
  TMat4 matrix1, matrix2;
  TMat4 matrix3, matrix4; /* not stored */
  uint8_t viewFlagA;
  uint8_t viewFlagB; /* not stored */
  char name[9];
  TVec3 viewVecA, viewVecB;
  float panX, panY;
  float zoom; /* the stored value, unconverted */
  int32_t viewValue;
  TVec3 viewVecC, viewVecD;
  float viewReal;
  uint8_t viewFlagC;
  TLglAddr lyrFirstBlock, lyrLastBlock, lyrFirst;
  uint8_t viewFlagD, viewFlagE;
  uint8_t viewFlagF; /* not stored */
};
struct VXViewLyrNode {
  TLglAddr lyrAddr;
  VXViewLyrNode* next;
};

/* ---- Wall tracer and wall-dimension parts --------------------------------------------- */
struct VXWaCoTracer {
  TMat4 matrix;
  uint8_t IsArc;
  float radius, step, stepCos, stepSin;
  float zero;
  float carried[4]; /* not read or written by the tracer routines */
};
struct VXWallDimPart {
  TLglAddr link, own, next, prev;
  float EdgeFar, EdgeNear, Bottom, Top;
  int32_t PartKind, Shown;
  float CrossOffset;
  TVec3 slotA;
  float slotAAng;
  float DepthShift;
  TVec3 slotD;
  float slotDAng;
  TVec3 slotB;
  float slotBAng;
  TVec3 slotS;
  float slotSAng;
  TVec3 slotC;
  float slotCAng;
  int32_t textA, textD, textB, textS, textC, RecessKind;
  float PartDepth;
  int32_t PartCadid, StopCadid;
  float FloorLevel;
  float extra[4];
};

/* ---- Entries --------------------------------------------------------------------- */

#ifdef __cplusplus
extern "C" {
#endif

/* Frame */
VX_EXPORT int32_t VXFileType(int32_t file);
VX_EXPORT void VXIncrementEntCount(int32_t file);
VX_EXPORT VXBool VXIsNil(TLglAddr a);
VX_EXPORT void VXSetNil(TLglAddr* a);
VX_EXPORT void VXLstr2Cstr(char* s, int32_t size);
VX_EXPORT void VXCstr2Lstr(char* s, int32_t size);
VX_EXPORT void* VXAlloc(int32_t size);
VX_EXPORT void VXFree(void* block);
VX_EXPORT int32_t VXFileCopy(const char* source, const char* target);
VX_EXPORT int32_t VXFileCopy2In1(const char* source1, const char* source2, const char* target);
/* The number of the last error (0 when none) and the name of the routine
 * that raised it; the error is then cleared. routine may be null. */
VX_EXPORT int32_t VXGetLastError(char* routine, int32_t size);
/* The error number of the first write to file that failed since the last
 * call for it (a header, vertex or page that could not be written, or a
 * file that could not grow: 6, 8, 10, 13, 34 or 37; 0 when every write
 * succeeded), and the platform error of that write (112 for a full disk)
 * in *systemError when it is not null; it is then cleared. A failed write
 * whose file is not known counts for every file; file -1 asks for (and
 * clears) the faults of all files. Other errors do not replace it. */
VX_EXPORT int32_t VXGetWriteFault(int32_t file, uint32_t* systemError);

/* Pages */
VX_EXPORT void VXSetPageCache(int32_t pages);
VX_EXPORT int32_t VXBlockRead(TLglAddr a, void* buffer, int32_t length, int32_t file);
VX_EXPORT int32_t VXBlockWrite(TLglAddr a, const void* buffer, int32_t length, int32_t file);

/* Drawings. Modes: 3 read only, 4 read and write, 5 new from the template
 * drawing, 12 as 5 with the version text "05.00". Modes 5 and 12 refuse a
 * name that exists (error 36) unless VXSetTemplateReplace(1) was called. */
VX_EXPORT int32_t VXOpenVx3(const char* name, int32_t mode);
VX_EXPORT VXBool VXCloseVx3(int32_t file);
VX_EXPORT VXBool VXGetVx3Info(VXVx3Info* info, int32_t file);
VX_EXPORT VXBool VXPutVx3Info(const VXVx3Info* info, int32_t file);
VX_EXPORT VXBool VXGetVx3WindowRec(VXWindowRec* rec, int32_t file);
VX_EXPORT VXBool VXPutVx3WindowRec(const VXWindowRec* rec, int32_t file);
VX_EXPORT void VXSetTemplateReplace(VXBool on);

/* Settings blocks */
VX_EXPORT VXBool VXGetVx3VoxtVar(VXVoxtVar1* v1, VXVoxtVar2* v2, int32_t file);
VX_EXPORT VXBool VXPutVx3VoxtVar(const VXVoxtVar1* v1, const VXVoxtVar2* v2, int32_t file);

/* Symbol and layer files. Symbol modes: 6 read only, 7 read and write, 8 new
 * (version 3.00), 10 new (version 5.00). Layer modes: 0 read only, 1 read
 * and write, 2 new ("04.00"), 11 new ("05.00"). */
VX_EXPORT int32_t VXOpenSm3(const char* name, int32_t mode);
VX_EXPORT VXBool VXCloseSm3(int32_t file);
VX_EXPORT int32_t VXOpenLayer(const char* name, const char* layerName, int32_t mode);
VX_EXPORT VXBool VXCloseLayer(int32_t file);
VX_EXPORT VXBool VXGetSymbolHeader(VXSm3Header* h, int32_t file);
VX_EXPORT VXBool VXPutSymbolHeader(const VXSm3Header* h, int32_t file);
VX_EXPORT VXBool VXGetLyrHeader(VXLyrHeader* h, int32_t file);
VX_EXPORT VXBool VXPutLyrHeader(const VXLyrHeader* h, int32_t file);
VX_EXPORT VXBool VXGetSymbolExtents(TVec3* min, TVec3* max, int32_t file);
VX_EXPORT VXBool VXSetSymbolExtents(float minX, float minY, float minZ, float maxX, float maxY,
                                    float maxZ, int32_t file);
VX_EXPORT int32_t VXGetVersion(int32_t file);
VX_EXPORT int32_t VXSetVersion(int32_t file, int32_t version);
VX_EXPORT int32_t VXSetRohbauLyrBit(int32_t file, VXBool on);

/* Station configuration */
VX_EXPORT VXBool VXGetWexlPath(char* path, int32_t size);
VX_EXPORT void VXSetCfgFilename(const char* name);
VX_EXPORT void VXSetPathEnvironment(const char* name);
VX_EXPORT VXBool VXSetCfgLanguage(int32_t dialect);
VX_EXPORT int32_t VXGetCfgLanguage(void);
VX_EXPORT int32_t VXGetVoxtCfgVersion(void);
VX_EXPORT uintptr_t VXOpenVoxtCfg(char* folder, int32_t size, int32_t* form);
VX_EXPORT void VXCloseVoxtCfg(uintptr_t handle);
VX_EXPORT VXBool VXGetResourceString(uintptr_t handle, const char* key, char* text, int32_t size);
VX_EXPORT VXBool VXcfgGetResourceString(const char* key, char* text, int32_t size);
VX_EXPORT VXBool VXcfgGetPath(int32_t number, char* path, int32_t size);
VX_EXPORT VXBool VXGetVorlaufName(char* name, int32_t size);
VX_EXPORT VXBool VXUpdateResource(const char* key, const char* value);

/* Vectors */
VX_EXPORT void VXVectorSubtract(TVec3 a, TVec3 b, TVec3* out);
VX_EXPORT void VXVectorAdd(TVec3 a, TVec3 b, TVec3* out);
VX_EXPORT void VXVectorCross(TVec3 a, TVec3 b, TVec3* out);
VX_EXPORT float VXVectorDot(TVec3 a, TVec3 b);
VX_EXPORT float VXVectorLen(TVec3 a);
VX_EXPORT void VXVectorScale(TVec3 a, float factor, TVec3* out);
VX_EXPORT float VXVectorNormalize(TVec3* v);
VX_EXPORT VXBool VXVectorEqual(TVec3 a, TVec3 b);

/* Matrices: row by row, points as row vectors (translation in 12..14). */
VX_EXPORT void VXMatrixUnit(TMat4* m);
VX_EXPORT void VXMatrixAssign(TMat4* dst, const TMat4* src);
VX_EXPORT void VXMatrixTranspose(TMat4* dst, const TMat4* src);
VX_EXPORT void VXMatrixMultiply(const TMat4* a, const TMat4* b, TMat4* c);
VX_EXPORT void VXMatrixSetScale(TMat4* m, float sx, float sy, float sz);
VX_EXPORT void VXMatrixSetTrans(TMat4* m, float tx, float ty, float tz);
VX_EXPORT void VXMatrixSetRotateX(TMat4* m, float angle);
VX_EXPORT void VXMatrixSetRotateY(TMat4* m, float angle);
VX_EXPORT void VXMatrixSetRotateZ(TMat4* m, float angle);
VX_EXPORT void VXMatrixCatScale(TMat4* m, float sx, float sy, float sz);
VX_EXPORT void VXMatrixCatTrans(TMat4* m, float tx, float ty, float tz);
VX_EXPORT void VXMatrixCatRotateX(TMat4* m, float angle);
VX_EXPORT void VXMatrixCatRotateY(TMat4* m, float angle);
VX_EXPORT void VXMatrixCatRotateZ(TMat4* m, float angle);
VX_EXPORT void VXMatrixTransformT(TVec3* p, const TMat4* m);
VX_EXPORT void VXMatrixTransformT2D(TVec3* p, const TMat4* m);
VX_EXPORT void VXMatrixTransform(const TMat4* m, TVec3* p);
VX_EXPORT void VXMatrixPrint(const TMat4* m);
VX_EXPORT float VXCalcDet2x2(const float a[2], const float b[2]);
VX_EXPORT float VXCalcDet3x3(const float a[3], const float b[3], const float c[3]);
VX_EXPORT float VXCalcDet4x4(const float a[4], const float b[4], const float c[4], const float d[4]);
VX_EXPORT float VXCalcMatrixDet(const TMat4* m);
VX_EXPORT void VXSetEpsilon(float eps);
VX_EXPORT float VXEpsilon(void);
VX_EXPORT void VXSetAngleEpsilon(float eps);
VX_EXPORT float VXAngleEpsilon(void);

/* Points and angles (radians) */
VX_EXPORT void VXFixAngs(float* a1, float* a2);
VX_EXPORT float VXDegrees(float r);
VX_EXPORT float VXRadians(float d);
VX_EXPORT TVec3 VXSetPoint(float v);
VX_EXPORT TVec3 VXAddPoint(TVec3 a, TVec3 b);
VX_EXPORT TVec3 VXSubPoint(TVec3 a, TVec3 b);
VX_EXPORT TVec3 VXMulPoint(TVec3 a, float f);
VX_EXPORT TVec3 VXMidPoint(TVec3 a, TVec3 b);
VX_EXPORT TVec3 VXCrossProd(TVec3 p0, TVec3 p1, TVec3 p2);
VX_EXPORT float VXCrossZ(TVec3 p0, TVec3 p1, TVec3 p2);
VX_EXPORT float VXDotProd(TVec3 p0, TVec3 p1, TVec3 p2);
VX_EXPORT float VXAngle(TVec3 p0, TVec3 p1);
VX_EXPORT float VXDistance(TVec3 p0, TVec3 p1);
VX_EXPORT float VXLineLen3(TVec3 p0, TVec3 p1);
VX_EXPORT void VXSinCos(float r, float a, float* x, float* y);
VX_EXPORT TVec3 VXPolar(TVec3 p, float a, float r);
VX_EXPORT TVec3 VXProject(TVec3 p, TVec3 a, TVec3 b);
VX_EXPORT VXBool VXBetweenAngle(float a, float a1, float a2);

/* Wall coordinate systems */
VX_EXPORT TVec3 VXWrld2WaCo(TWaCo w, TVec3 p);
VX_EXPORT TVec3 VXWaCo2Wrld(TWaCo w, TVec3 q);
VX_EXPORT TVec3 VXWaCoGetPoint(TWaCo w, TVec3 rel);
VX_EXPORT float VXWaCoGetSide(TWaCo w, TVec3 q);
VX_EXPORT float VXWaCoGetEnding(TWaCo w, TVec3 q);
VX_EXPORT TVec3 VXWaCoGetHinge(TWaCo w, TVec3 offsets);
VX_EXPORT void VXWaCoSetHinge(TWaCo* w, float x, float y);
VX_EXPORT VXBool VXWaCoLftSide(TWaCo w, float d, TVec3 q);
VX_EXPORT float VXWaCoLength(TWaCo w);
VX_EXPORT float VXWaCoLen2Sek(TWaCo w, float len);
VX_EXPORT float VXWaCoSek2Len(TWaCo w, float chord);
VX_EXPORT TVec3 VXWaCoNormal(TWaCo w, TVec3 p);
VX_EXPORT TVec3 VXWaCoDirection(TWaCo w, TVec3 p);
VX_EXPORT TWaCoBox VXWaCoGetBox(TWaCo w);
VX_EXPORT TWaCoBox VXWaCoCutBox(TWaCo w, float c1, float c2);
VX_EXPORT int32_t VXWaCoGetErr(void);
/* Relations of two systems and the crossing of their axes (a point with
 * z = 0; the side sign s chooses between two crossings, VXWaCoIntrSign gives
 * the sign that selects a known point). Degenerate input sets the wall error
 * code (3 no side, 4 no crossing, 5 no radius, 6 no crossing direction). */
VX_EXPORT VXBool VXWaCoInBetween(TWaCo w, float d, TVec3 q);
VX_EXPORT VXBool VXWaCoNoSection(TWaCo a, TWaCo b);
VX_EXPORT VXBool VXWaCoParallel(TWaCo a, TWaCo b);
VX_EXPORT VXBool VXWaCoEqDir(TWaCo a, TWaCo b);
VX_EXPORT VXBool VXWaCoAligned(TWaCo a, TWaCo b, float tol);
VX_EXPORT VXBool VXWaCoEqRange(TWaCo a, TWaCo b);
VX_EXPORT VXBool VXWaCoSubSystem(TWaCo a, TWaCo b, float tol);
VX_EXPORT TVec3 VXWaCoIntrsPoint(TWaCo a, TWaCo b, float s);
VX_EXPORT float VXWaCoIntrSign(TWaCo a, TWaCo b, TVec3 p);
/* Setting and reading. VXWacoGetArc of a system without radius sets error 1
 * and gives radius and angles 0 with the stored centre. */
VX_EXPORT void VXWaCoSetLength(TWaCo* w, float len);
VX_EXPORT void VXWaCoSetDirection(TWaCo* w, TVec3 dir);
VX_EXPORT void VXWaCoSetArc(TWaCo* w, TVec3 c, float r, float a1, float a2);
VX_EXPORT void VXWacoGetArc(TWaCo w, TVec3* c, float* r, float* a1, float* a2, uint8_t* ccw);
VX_EXPORT void VXWaCoSetLine(TWaCo* w, TVec3 p1, TVec3 p2);
VX_EXPORT void VXWaCoGetLine(TWaCo w, TVec3* back, TVec3* front);
VX_EXPORT void VXWaCoSetBase(TWaCo* w, float v);
VX_EXPORT void VXWaCoSetHite(TWaCo* w, float v);
VX_EXPORT void VXWaCoSetBack(TWaCo* w, float v);
VX_EXPORT void VXWaCoSetFront(TWaCo* w, float v);
VX_EXPORT void VXWaCoSetWidth(TWaCo* w, float v);
/* Changed copies. VXWaCoMoveSidewards of an arc that would lose or turn its
 * radius sets error 8 and gives the system unmoved; VXWaCoMoveParallel keeps
 * an arc's chord (more than a half circle: error 9, the sideways move only).
 * VXWaCoTransform scales an arc's range with its radius, so that the angles
 * stay, and the height with the matrix's z; a mirror flips the hinge side
 * (a straight system then also turns its direction). */
VX_EXPORT TWaCo VXWaCoMoveSidewards(TWaCo w, float d);
VX_EXPORT TWaCo VXWaCoMoveForward(TWaCo w, float d);
VX_EXPORT TWaCo VXWaCoMoveParallel(TWaCo w, float d);
VX_EXPORT TWaCo VXWaCoMove(TWaCo w, TVec3 v);
VX_EXPORT TWaCo VXWaCoTurnDirection(TWaCo w);
VX_EXPORT TWaCo VXWaCoTransform(TWaCo w, const TMat4* m);
VX_EXPORT TWaCo VXWaCoMakeStraight(TWaCo w);

/* Entities. Kinds 1..37 (VXEntLin ... VXEntDimLink, libs/vxformat/entity.h).
 * VXEntInit's second default point (pt2 of lines, dmpt2 of dimensions) is
 * (1, 0, 0). VXDimInit takes the drawing's dimension style; when its
 * settings cannot be read, the defaults of a new dimension. VXEntGet fails
 * (error 39) on stored counts beyond the record, leaving it unchanged. */
VX_EXPORT VXBool VXEntInit(VXEntRec* rec, int32_t kind);
VX_EXPORT VXBool VXDimInit(VXEntRec* rec, int32_t file);
VX_EXPORT void VXWaCoInit(TWaCo* w);
VX_EXPORT VXBool VXVoidInit(const VXEntRec* owner, VXEntRec* hole);
VX_EXPORT VXBool VXValidShape(int32_t kind);
VX_EXPORT VXBool VXValidAttrib(int32_t kind);
VX_EXPORT TLglAddr VXEntFirst(int32_t file);
VX_EXPORT TLglAddr VXEntNext(const VXEntRec* rec);
VX_EXPORT int32_t VXLglAddrEqual(TLglAddr a, TLglAddr b);
VX_EXPORT VXBool VXEntGet(VXEntRec* rec, TLglAddr a, int32_t file);
VX_EXPORT VXBool VXEntGetLinks(VXEntRec* rec, int32_t file);
VX_EXPORT int32_t VXNumEnt(const VXEntRec* rec);
VX_EXPORT TLglAddr VXEntAdd(VXEntRec* rec, int32_t file);
VX_EXPORT TLglAddr VXEntAddNoLyr(VXEntRec* rec, TLglAddr* first, TLglAddr* last, int32_t file);
/* Rewrites in place. A record that now needs more chunks extends its chain
 * (its first chunk, and so its address, stays); one that needs fewer frees
 * the surplus. VXEntUpdate keeps the stored links, VXEntUpdate1 writes the
 * record's own. */
VX_EXPORT VXBool VXEntUpdate(VXEntRec* rec, int32_t file);
VX_EXPORT VXBool VXEntUpdate1(VXEntRec* rec, int32_t file);
VX_EXPORT VXBool VXSetIndex(VXEntRec* rec, TLglAddr layer, int32_t file);
VX_EXPORT VXBool VXVoidAdd(VXEntRec* owner, VXEntRec* hole, int32_t file);
/* Writes entries 0..count-1 of the library's entry buffer as a new chain;
 * with linkToHeader the record joins the file's current entity chain. */
VX_EXPORT TLglAddr VXWriteBlocks(int32_t count, VXBool linkToHeader, int32_t file);

/* One field of a chunk (any byte area): i a byte or int16 index, w a word
 * (4 bytes), s a part of the word. Indexes are not checked. */
VX_EXPORT int16_t VXGetEntryShort(const void* p, int32_t i);
VX_EXPORT void VXPutEntryShort(void* p, int32_t i, int16_t v);
VX_EXPORT int8_t VXGetEntryChar(const void* p, int32_t i);
VX_EXPORT uint8_t VXGetEntryByte(const void* p, int32_t i);
VX_EXPORT void VXPutEntryChar(void* p, int32_t i, int8_t v);
VX_EXPORT void VXPutEntryByte(void* p, int32_t i, uint8_t v);
VX_EXPORT TLglAddr VXGetEntrySWLglAddr(const void* p, int32_t w);
VX_EXPORT void VXPutEntrySWLglAddr(void* p, int32_t w, TLglAddr v);
VX_EXPORT int32_t VXGetEntrySWLongInt(const void* p, int32_t w);
VX_EXPORT void VXPutEntrySWLongInt(void* p, int32_t w, int32_t v);
VX_EXPORT float VXGetEntrySWReal(const void* p, int32_t w);
VX_EXPORT void VXPutEntrySWReal(void* p, int32_t w, float v);
VX_EXPORT int16_t VXGetEntrySWShort(const void* p, int32_t w, int32_t s);
VX_EXPORT void VXPutEntrySWShort(void* p, int32_t w, int32_t s, int16_t v);
VX_EXPORT uint8_t VXGetEntrySWByte(const void* p, int32_t w, int32_t s);
VX_EXPORT int8_t VXGetEntrySWChar(const void* p, int32_t w, int32_t s);
VX_EXPORT void VXPutEntrySWByte(void* p, int32_t w, int32_t s, uint8_t v);
VX_EXPORT void VXPutEntrySWChar(void* p, int32_t w, int32_t s, int8_t v);

/* Attributes. A rewrite that needs more entries than stored extends the
 * chain; VXAtrAdd links the new attribute or gives its entries back. The
 * angle text is in degrees. */
VX_EXPORT void VXAtrInit(VXAtrRec* a, int32_t kind);
VX_EXPORT VXBool VXAtrGet(VXAtrRec* a, TLglAddr at, int32_t file);
VX_EXPORT VXBool VXAtrUpdate(VXAtrRec* a, int32_t file);
VX_EXPORT VXBool VXAtrAdd(VXAtrRec* a, TLglAddr* first, TLglAddr* last, int32_t file);
VX_EXPORT VXBool VXAtrAdd2Ent(VXEntRec* e, VXAtrRec* a, int32_t file);
VX_EXPORT VXBool VXAtrAdd2Sym(VXSymRec* s, VXAtrRec* a, int32_t file);
VX_EXPORT VXBool VXAtrAdd2Sys(VXAtrRec* a, int32_t file);
VX_EXPORT TLglAddr VXAtrSysFirst(int32_t file);
VX_EXPORT VXBool VXAtrSysFind(const char* name, VXAtrRec* a, int32_t file);
VX_EXPORT TLglAddr VXAtrEntFirst(const VXEntRec* e);
VX_EXPORT VXBool VXAtrEntFind(const VXEntRec* e, const char* name, VXAtrRec* a, int32_t file);
VX_EXPORT TLglAddr VXAtrNext(VXAtrRec a);
VX_EXPORT int32_t VXNumAtr(VXAtrRec a);
VX_EXPORT void VXAtr2String(const VXAtrRec* a, char* text, int32_t size);
VX_EXPORT VXBool VXAtrVisible(const VXAtrRec* a);

/* Layers of a drawing. VXLyrCreate in a drawing without layers makes the
 * new one first, last and current; VXAtrAdd2Lyr is true only when the
 * attribute was added and the layer written. */
VX_EXPORT void VXLyrInit(VXLyrRec* l, const char* name);
VX_EXPORT VXBool VXLyrCreate(VXLyrRec* l, int32_t file);
VX_EXPORT VXBool VXGetLyr(TLglAddr at, VXLyrRec* l, int32_t file);
VX_EXPORT VXBool VXPutLyr(VXLyrRec* l, int32_t file);
VX_EXPORT void VXLyrSet(const VXLyrRec* l, int32_t file);
VX_EXPORT VXBool VXLyrFirst(VXLyrRec* l, int32_t file);
VX_EXPORT VXBool VXLyrNext(const VXLyrRec* cur, VXLyrRec* next, int32_t file);
VX_EXPORT VXBool VXLyrNil(const VXLyrRec* l);
VX_EXPORT void VXGetLyrName(const VXLyrRec* l, char* text, int32_t size);
VX_EXPORT VXBool VXLyrFind(const char* name, VXLyrRec* l, int32_t file);
VX_EXPORT int32_t VXNumLayer(int32_t file);
VX_EXPORT TLglAddr VXAtrLyrFirst(const VXLyrRec* l);
VX_EXPORT VXBool VXAtrLyrFind(const VXLyrRec* l, const char* name, VXAtrRec* a, int32_t file);
VX_EXPORT VXBool VXAtrAdd2Lyr(VXLyrRec* l, VXAtrRec* a, int32_t file);

/* Polyline vertices and bulge arcs. Lists come from VXAlloc; a node without
 * a successor has its own point as next point (the first node's point when
 * the outline is closed). A bulge of 0 gives the segment's midpoint, radius
 * 0 and both angles along the segment. */
VX_EXPORT void VXPolyvertInit(VXPolyvertRec* v);
VX_EXPORT int32_t VXPolyvertGet(VXPolyvertRec* v, TLglAddr at, int32_t file);
VX_EXPORT VXBool VXPolyvertAdd(VXPolyvertRec* v, TLglAddr* first, TLglAddr* last, int32_t file);
VX_EXPORT VXBool VXPolyvertUpdate(VXPolyvertRec* v, int32_t file);
VX_EXPORT int32_t VXGetPolyvertList(VXPolyvertNode** head, VXEntRec ent, int32_t file);
VX_EXPORT int32_t VXAddPolyvertList(VXPolyvertNode* list, VXEntRec* ent, int32_t file);
VX_EXPORT void VXFreePolyvertList(VXPolyvertNode** head);
VX_EXPORT void VXBulgeToArc(float x1, float y1, float z1, float x2, float y2, float z2, float bulge,
                            TVec3* centre, float* bang, float* eang, float* radius, VXBool* ccw);
VX_EXPORT void VXArcToBulge(float cx, float cy, float cz, float bang, float eang, float radius,
                            VXBool ccw, TVec3* start, TVec3* end, float* bulge);

/* Symbol definitions. Names of more than 63 characters are refused. */
VX_EXPORT void VXSymInit(VXSymRec* s);
VX_EXPORT void VXSymAddX(const VXSymRec* s);
VX_EXPORT VXBool VXSymGet(VXSymRec* s, TLglAddr at, int32_t file);
VX_EXPORT VXBool VXSymUpdate(VXSymRec* s, int32_t file);
VX_EXPORT VXBool VXSymGetLinks(VXSymRec* s, int32_t file);
VX_EXPORT TLglAddr VXSymFirst(int32_t file);
VX_EXPORT TLglAddr VXSymNext(const VXSymRec* s);
VX_EXPORT VXBool VXSymFind(const char* name, VXSymRec* s, int32_t file);
VX_EXPORT TLglAddr VXSymCreate(const char* name, int32_t file);
VX_EXPORT TLglAddr VXSymAdd(const char* name, int32_t file);
VX_EXPORT VXBool VXSymClearReferences(int32_t file);
VX_EXPORT TLglAddr VXAtrSymFirst(const VXSymRec* s);
VX_EXPORT VXBool VXAtrSymFind(const VXSymRec* s, const char* name, VXAtrRec* a, int32_t file);
VX_EXPORT TLglAddr VXAtrSm3First(int32_t file);
VX_EXPORT VXBool VXAtrSm3Find(const char* name, VXAtrRec* a, int32_t file);

/* Views of a drawing. Node lists come from VXAlloc; free them with VXFree. */
VX_EXPORT void VXViewInit(VXViewRec* v, const char* name);
VX_EXPORT VXBool VXViewGet(VXViewRec* v, TLglAddr at, int32_t file);
VX_EXPORT VXBool VXViewAdd(VXViewRec* v, int32_t file);
VX_EXPORT VXBool VXViewUpdate(VXViewRec* v, int32_t file);
VX_EXPORT TLglAddr VXViewFirst(int32_t file);
VX_EXPORT TLglAddr VXViewLast(int32_t file);
VX_EXPORT int32_t VXNumViews(int32_t file);
VX_EXPORT int32_t VXViewNumLyrs(const VXViewRec* v, int32_t file);
VX_EXPORT void VXViewFirstLyr(VXLyrRec* l, const VXViewRec* v, int32_t file);
VX_EXPORT void VXViewNextLyr(VXLyrRec* l, const VXViewRec* v, int32_t file);
VX_EXPORT int32_t VXViewGetLyrList(const VXViewRec* v, VXViewLyrNode** head, int32_t file);
VX_EXPORT int32_t VXViewAddLyrList(VXViewRec* v, const VXViewLyrNode* list, int32_t file);

/* Wall tracer: a wall system as straight segments, n per full circle. */
VX_EXPORT void VXWMSsetWaCo(VXWaCoTracer* t, TWaCo w, int32_t n);
VX_EXPORT void VXWMScatMat(VXWaCoTracer* t, const TMat4* m);
VX_EXPORT TVec3 VXWaCo2WMS(VXWaCoTracer t, TVec3 q);

/* Copying. The copy (with holes, vertices, hole polylines, a wall's
 * openings, junctions and roofs, a wall dimension's parts and, with
 * withAttributes, the attributes) goes to the caller's chain (first and last
 * given) or to the target's current entity chain. Nil, nothing written, for
 * properties and kinds 27, 29, 30, for openings and junctions without a chain
 * and when the copy itself cannot be added. A copy without attributes is not
 * hatched. */
VX_EXPORT TLglAddr VXEntCopyNoLyr(const VXEntRec* src, TLglAddr* first, TLglAddr* last, VXBool withAttributes,
                                  int32_t source, int32_t target);
VX_EXPORT TLglAddr VXEntCopy(const VXEntRec* src, VXBool withAttributes, int32_t source, int32_t target);

/* Deleting: the record is unlinked and its chunks (and those of all that
 * hangs from it) are given back; its own address becomes nil. A broken chain
 * fails with nothing written for the failing step: 22 (23) an entity without
 * previous (next) that is not its owner's first (last), 19 and 21 a
 * neighbour that cannot be read, 18 and 20 one that cannot be rewritten, 24
 * and 25 as 22 and 23 for symbol definitions. VXAtrDelete and
 * VXWallDimPartDelete relink the neighbours and update the caller's ends. */
VX_EXPORT VXBool VXEntDelete(VXEntRec* rec, int32_t file);
VX_EXPORT VXBool VXEntDeleteNoLyr(VXEntRec* rec, int32_t file);
VX_EXPORT VXBool VXSymDelete(VXSymRec* sym, int32_t file);
VX_EXPORT void VXAtrDelete(VXAtrRec* atr, TLglAddr* first, TLglAddr* last, int32_t file);
VX_EXPORT VXBool VXAtrDeleteAll(TLglAddr first, TLglAddr last, int32_t file);
VX_EXPORT void VXWallDimPartDelete(VXWallDimPart* part, TLglAddr* first, TLglAddr* last, int32_t file);
VX_EXPORT void VXWallDimPartDeleteAll(TLglAddr* first, TLglAddr* last, int32_t file);

/* Extents: axis-parallel boxes; the empty box is (FLT_MAX, ...) to
 * (-FLT_MAX, ...). VXEntExtent is false (the empty box) for holes, the wall
 * kinds and dimension links, for polygons, slabs and contours without points
 * and for symbol references whose definition cannot be read. A symbol
 * definition's extents are recomputed from its entities (nested references
 * first); a definition without entities keeps its stored box. */
VX_EXPORT void VXMinBox(float x, float y, float z, TVec3* min, TVec3* max);
VX_EXPORT VXBool VXEntExtent(const VXEntRec* ent, TVec3* min, TVec3* max, int32_t file);
VX_EXPORT void VXSymUpdateExtents(VXSymRec* sym, int32_t file);
VX_EXPORT void VXAllSymUpdateExtents(int32_t file);

/* Transform, move and enlarge. VXEntTransform (kinds of VXEntTransformable)
 * and VXEntMove change the record and rewrite it with what it owns; a
 * full-circle arc is transformed through its centre and radius. A wall
 * dimension is neither moved nor enlarged. VXEntEnlarge scales about centre
 * with the factors in the caller's record (polyline vertices and the void
 * chain's polylines are stored at once); kinds without a rule of their own
 * go through VXEntTransform (and are then stored), false where it refuses. */
VX_EXPORT VXBool VXEntTransformable(const VXEntRec* e);
VX_EXPORT VXBool VXEntTransform(VXEntRec* e, int32_t file, const TMat4* m);
VX_EXPORT VXBool VXEntMove(VXEntRec* e, int32_t file, const TVec3* v);
VX_EXPORT VXBool VXEntEnlarge(VXEntRec* e, int32_t file, TVec3 centre, TVec3 factors);

/* Messages: record N of a message file (84 bytes from byte 4) ends at the
 * byte 0xAA or after 77 bytes. The files are "vxdirekt.msg" and
 * "dlg-err.msg" in configured folder 6 unless a name (at most 80
 * characters; empty restores the default) is set. A text is built with
 * VXMsgStart, VXMsgStr and VXMsgStrI in the caller's buffer of size bytes;
 * VXMsgStr1 and VXErrorMessage replace it (empty when unreadable). */
VX_EXPORT void VXGetMessageFileName(char* name, int32_t size);
VX_EXPORT void VXSetMessageFileName(const char* name);
VX_EXPORT void VXGetErrorFileName(char* name, int32_t size);
VX_EXPORT void VXSetErrorFileName(const char* name);
VX_EXPORT void VXMsgStart(char* buf, int32_t size);
VX_EXPORT void VXMsgStr(char* buf, int32_t size, const char* text);
VX_EXPORT void VXMsgStr1(char* buf, int32_t size, int32_t number);
VX_EXPORT void VXMsgStrI(char* buf, int32_t size, int32_t number);
VX_EXPORT void VXErrorMessage(int32_t number, char* buf, int32_t size);

/* Vector font metrics of the one font held ("NoFont" before the first
 * load), read from configured folder 5 plus the name and ".chr". A font is
 * read again only for another name (compared without case). A file that
 * cannot be opened, or a character record of negative length or longer
 * than the file, fails the load (error 17) and keeps the held font; the
 * metric entries then answer 0. Widths are (W + 50) div 100 of the stored
 * hundredths. VXTextLen is 0 for a font of height 0. */
struct VXFontInfo {
  int32_t valid;       /* widths holds the font's character widths */
  int32_t widths[256]; /* in font units */
  int32_t height;      /* upper plus lower height */
  int32_t charWidth;   /* one width for every character when not valid */
};
VX_EXPORT VXBool VXFontLoad(const char* name);
VX_EXPORT VXBool VXFontGetDx(const char* name, int32_t* widths);
VX_EXPORT int32_t VXFontGetHeight(const char* name);
VX_EXPORT int32_t VXFontGetUpHeight(const char* name);
VX_EXPORT int32_t VXFontGetLoHeight(const char* name);
VX_EXPORT float VXTextLen(const char* text, const char* font, float size, float aspect);
VX_EXPORT float VXTextHeight(const char* font, float size);
VX_EXPORT float VXTextUpHeight(const char* font, float size);
VX_EXPORT float VXTextLoHeight(const char* font, float size);
VX_EXPORT VXBool VXGetFontInfo(const char* name, VXFontInfo* info);

/* Dimensions as plain entities. VXDimensionPoints fills measured point 1
 * and 2, their feet on the dimension line, (with midpoints) the midpoints
 * of the measured points and of the feet, (with extension points) the
 * starts and ends of both extension lines; every point gets the
 * dimension's z (its base). The terminator entries and VXConvertDimension
 * make line, circle and text records (nothing is written to a file) and
 * hand each to emitEntity; their result is false when a callback refused
 * one. VXConvertDimension places lines and texts as the drawing program
 * draws the dimension: the text in the drawing's unit form (settings, the
 * first settings block; null: form 0), measured in the font that
 * getFontInfo describes (null: no width), set between the extension lines
 * when it fits (else outside them, or at dmtxtpt when placed by hand),
 * never upside down (angles in (-89, 91] degrees); tolerances beside it,
 * limits above each other; a leader instead of the terminators, with a
 * shoulder when its last segment runs within 15 degrees of the horizontal.
 * With useReplacements the emitter's terminator callbacks (when given)
 * draw the terminators at the dimension line's ends; those of leaders and
 * of extension-line arrows are always the library's own. */
struct VXDimPoints {
  TVec3 p[10];
};
typedef VXBool (*VXDimEmitFn)(const VXEntRec* e, void* context);
typedef VXBool (*VXDimArrowFn)(double x, double y, double z, double dx, double sx, double dy, double sy, double size,
                               double ratio, int32_t colour, void* context);
typedef VXBool (*VXDimSlashFn)(double x, double y, double z, double ax, double bx, double ay, double by, double size,
                               int32_t width, int32_t colour, void* context);
typedef VXBool (*VXDimCircleFn)(double x, double y, double z, double radius, int32_t colour, void* context);
typedef void (*VXDimFontFn)(const char* font, VXFontInfo* info, void* context);
struct VXDimEmitter {
  const VXVoxtVar1* settings;
  void* context;
  VXDimEmitFn emitEntity;
  VXDimArrowFn drawArrow;
  VXDimSlashFn drawSlash;
  VXDimCircleFn drawCircle;
  VXDimFontFn getFontInfo;
  uint8_t useReplacements;
};
VX_EXPORT VXBool VXDimensionPoints(const VXEntRec* dim, VXDimPoints* out, VXBool withMidpoints,
                                   VXBool withExtension);
VX_EXPORT VXBool VXDimDrawArrow(double x, double y, double z, double dx, double sx, double dy, double sy,
                                double size, double ratio, int32_t colour, const VXDimEmitter* em);
VX_EXPORT VXBool VXDimDrawSlash(double x, double y, double z, double ax, double bx, double ay, double by,
                                double size, int32_t width, int32_t colour, const VXDimEmitter* em);
VX_EXPORT VXBool VXDimDrawCircle(double x, double y, double z, double radius, int32_t colour,
                                 const VXDimEmitter* em);
VX_EXPORT VXBool VXConvertDimension(const VXEntRec* dim, const VXDimEmitter* em);

/* Wall-dimension parts */
VX_EXPORT VXWallDimPart* VXDimPartInit(VXWallDimPart* p);
VX_EXPORT int32_t VXWallDimPartGet(VXWallDimPart* p, TLglAddr at, int32_t file);
VX_EXPORT VXBool VXWallDimPartAdd(VXWallDimPart* p, TLglAddr* first, TLglAddr* last, int32_t file);

#ifdef __cplusplus
}
#endif
