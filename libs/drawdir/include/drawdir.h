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
 *   36 an existing file would be replaced by the template drawing
 *   37 a changed page cannot be written back
 *   38 an address outside the file (page beyond the file, offset not a chunk)
 *
 * Table of entries
 *   Frame            VXFileType VXIncrementEntCount VXIsNil VXSetNil
 *                    VXLstr2Cstr VXCstr2Lstr VXAlloc VXFree VXFileCopy
 *                    VXFileCopy2In1 VXGetLastError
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
 *                    VXWaCoGetErr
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

#ifdef __cplusplus
}
#endif
