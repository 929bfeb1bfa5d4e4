#pragma once
// QBFPARSR: the reader of the building-model exchange text (.QBF) that
// xchgwrite writes, loaded by name (libqbfparsr.so) for one import. The
// caller registers its callbacks, opens the file and reads it: each section
// goes to its callback as the record of qbf_records.h, with a pointer to a
// 32-bit result. A roof's surfaces, openings and edges are fetched by the
// roof callback; an element's attributes by the element callback.
//
// Bounds: a file of at most 64 MiB, texts of at most 255 bytes, value
// lists of at most 200 values, 100,000 parts per roof. Bad or cut-short
// input stops the reading with an error code and a message naming the line;
// what was read before stays delivered. Sections of unknown keywords, and
// 2D polygons (there is no callback for them), are skipped and counted.
// Texts are handed on byte for byte.

#include <cstdint>

#include "qbf_records.h"

// Callback indexes.
enum : int32_t {
  kQbfCbHeader = 0, kQbfCbProject, kQbfCbFloor, kQbfCbWall, kQbfCbElement, kQbfCb2DLine, kQbfCb2DText,
  kQbfCbRoof, kQbfCbColumnSquare, kQbfCbColumnCircle, kQbfCbColumnArc, kQbfCbColumnPolygon, kQbfCbCount
};
using TQbfRecordCallback = void (*)(const void* record, int32_t* result);

// Error codes of QBF_GetLastError.
enum : int32_t {
  kQbfOk = 0,
  kQbfNoFile = 1,      // not open, or cannot be read
  kQbfTooLarge = 2,    // over 64 MiB
  kQbfSyntax = 3,      // a token of the wrong kind
  kQbfCutShort = 4,    // the text ends inside a section or without 'QBF_END'
  kQbfTooLong = 5,     // a text over 255 bytes or a list over 200 values
  kQbfBadNumber = 6,   // a number that cannot be read or lies out of range
  kQbfTooMany = 7,     // a roof of too many parts
};

extern "C" {
// 1 when the file (a length-prefixed name of at most cap bytes) was read in.
int32_t QBF_Open(const unsigned char* name, int32_t cap);
// Reads every section, calling the callbacks; 1 when the whole file was read.
int32_t QBF_Read();
int32_t QBF_Close();
int32_t QBF_GetLastError();
// The last error as text (UTF-8, zero-terminated, cut at cap); its length.
int32_t QBF_GetErrorMessage(char* text, int32_t cap);
int32_t QBF_SetCallBack(int32_t index, TQbfRecordCallback callback);
// Inside the roof callback: surface i (from 1) of the roof; it becomes the
// part whose edges and openings the next calls give.
int32_t QBF_GetRoofSurface(int32_t floorNo, int32_t groupNo, int32_t index, TQbfRoofSurfaceRec* out);
// Edge i of the surface (ofOpening 0) or of the opening (1) fetched last.
int32_t QBF_GetRoofEdge(int32_t floorNo, int32_t groupNo, int32_t index, TQbfRoofEdgeRec* out, int32_t ofOpening);
// Opening i of the surface fetched last; it becomes the opening of the edges.
int32_t QBF_GetRoofOpening(int32_t floorNo, int32_t groupNo, int32_t index, TQbfRoofOpeningRec* out);
// Inside the element callback: non-zero when the element has attributes.
int32_t QBF_AttributeOpen();
int32_t QBF_AttributeClose();
// The next attribute; non-zero when one was filled.
int32_t QBF_GetAttribute(TQbfAttributeRec* out);
// The current attribute's first integer value; non-zero when it has one.
int32_t QBF_GetAttributeInt(int32_t* out);
// Sections delivered to a callback and sections skipped by the last read.
int32_t QBF_GetCounts(int32_t* delivered, int32_t* skipped);
}
