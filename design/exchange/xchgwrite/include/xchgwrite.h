#pragma once
// Entries of the exchange writer library libxchgwrite.so, as the loader binds
// them by name. All of them act on the library's one writer.
//
// A write that fails does not end the caller: the section entries return 0 on
// success or the input/output error code (105 no file open for writing, 103
// close without a file, else the system's code). The first error since the
// last QBF_Open stays pending, and further sections are not written until the
// next QBF_Open; QBF_IOResult returns it and clears it.

#include <cstdint>

#include "qbf_out.h"
#include "qbf_records.h"

extern "C" {
int32_t QBF_Open(const unsigned char* path255);
int32_t QBF_Close(void);
int32_t QBF_IOResult(void);
int32_t WriteHeader(const TQbfHeaderRec* r);
int32_t WriteProject(const TQbfProjectRec* r);
int32_t WriteFloor(const TQbfFloorRec* r);
int32_t WriteWall(const TQbfWallRec* r);
int32_t WriteElement(const TQbfElementRec* r);
int32_t Write2DLine(const TQbf2DLineRec* r);
int32_t Write2DText(const TQbf2DTextRec* r);
int32_t Write2DPolygon(const TQbf2DPolygonRec* r);
int32_t WriteRoof(const TQbfRoofRec* r, TQbfLineCallback surfaces);
int32_t WriteRoofSurface(const TQbfRoofSurfaceRec* r, TQbfLineCallback edges, TQbfLineCallback openings);
int32_t WriteRoofOpening(const TQbfRoofOpeningRec* r, TQbfLineCallback edges);
int32_t WriteRoofEdge(const TQbfRoofEdgeRec* r);
int32_t WriteColumnSquare(const TQbfColumnSquareRec* r);
int32_t WriteColumnCircle(const TQbfColumnCircleRec* r);
int32_t WriteColumnArc(const TQbfColumnArcRec* r);
int32_t WriteColumnPolygon(const TQbfColumnPolygonRec* r);
int32_t WriteFooter(void);
int32_t WriteAttribute(const TQbfAttributeRec* r);
int32_t SetAttribCallBack(int32_t kind, void* callback);  // 1 true, 0 false
int32_t EndAttributeWriting(void);

int32_t cQBF_Open(const char* path);
int32_t cQBF_Close(void);
int32_t cWriteHeader(TQbfHeaderRecC r);
int32_t cWriteProject(TQbfProjectRecC r);
int32_t cWriteFloor(TQbfFloorRecC r);
int32_t cWrite2DLine(TQbf2DLineRecC r);
int32_t cWrite2DText(TQbf2DTextRecC r);
int32_t cWriteFooter(void);
int32_t cWriteHeaderDefaults(void);
int32_t cWriteProjectDefaults(void);
int32_t cWriteFloorAsLayer(int32_t floorNo, double elevation);
int32_t cWrite2DLineOnLayer(int32_t layerNo, int32_t lineValue4, double x1, double y1, double x2, double y2);
}
