/*
 * Defines the fixed byte images in which callers hand building objects to the writer, and
 * compile-time checks that hold those images still. Larger records are built from shared parts:
 * objects on a floor begin with one common head, and columns extend that head with a number and
 * two points. Lists of numbers sit in arrays of constant size with a separate count, while roof
 * lists are given only as counts. A second set of records for C callers keeps the sizes but stores
 * texts differently, so it has to be converted before writing.
 */
#pragma once
// Records of the building-model exchange text (.QBF). The drawing program
// fills them on export and receives them on import; the writer library takes
// them by reference. All are packed little-endian with no padding; a string255
// is a length byte followed by 255 characters in the host's 8-bit code page.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Byte 0 holds the length, 0 to 255, and the text starts at byte 1. The element type is unsigned
// so that lengths above 127 do not turn negative. Bytes past the length carry no meaning.
typedef unsigned char TQbfStr255[256];

struct TQbfPoint3 { double x, y, z; };
struct TQbfPoint2 { double x, y; };
// The order matters for brace initialisation: 31 December 1999 is {31, 12, 1999}.
struct TQbfDate { int32_t day, month, year; };

// Length units 1 mm, 2 cm, 3 m, 4 inch; angle units 1 deg, 2 grad, 3 rad;
// temperature units 1 C, 2 F.
struct TQbfHeaderRec {
  TQbfStr255 ProgramName;   // 0
  int32_t LengthUnit;       // 256
  int32_t AngleUnit;        // 260
  int32_t TemperatureUnit;  // 264
};

struct TQbfProjectRec {
  TQbfStr255 ProjectName;    // 0
  TQbfStr255 ProjectNumber;  // 256
  // Seven texts of 256 bytes take 1792, which puts Date1 at 512 + 1792 = 2304.
  TQbfStr255 Info[7];        // 512
  TQbfDate Date1;            // 2304
  TQbfDate Date2;            // 2316
  TQbfStr255 Author;         // 2328
  int32_t AttrFlag;          // 2584
};

struct TQbfFloorRec {
  int32_t FloorNo;     // 0
  // Lies at 4 because of the packing; natural alignment would move it to 8 on common 64-bit
  // platforms. Copy such doubles by value instead of keeping a double pointer to them.
  double Elevation;    // 4
  double Height;       // 12
  TQbfPoint3 Origin;   // 20
  int32_t FloorValue;  // 44
  TQbfStr255 Name;     // 48
  int32_t AttrFlag;    // 304
};

// The head shared by the objects that stand on a floor.
struct TQbfObjectHead {
  int32_t FloorNo;  // 0
  int32_t GroupNo;  // 4
  // 4 + 4 + 256 makes the head 264 bytes, which is why the own fields of each record that starts
  // with it begin at 264.
  TQbfStr255 Name;  // 8
};

struct TQbfWallRec {
  TQbfObjectHead Head;     // 0
  int32_t WallNo;          // 264
  TQbfPoint3 StartPoint;   // 268
  TQbfPoint3 EndPoint;     // 292
  double Thickness;        // 316
  double Height;           // 324
  int32_t WallKind;        // 332
  double AxisOffset;       // 336
  int32_t RoofLink;        // 344
  // Only a number: WriteWall takes no callback, unlike the roof calls, so no opening texts travel
  // with the wall.
  int32_t OpeningCount;    // 348
  int32_t MaterialCode;    // 352
  int32_t ThicknessCode;   // 356
  int32_t AttrFlag;        // 360
};

// Capacity in doubles, 1600 bytes per array. Changing it shifts every field behind such an array
// and stops the build at the size checks below.
constexpr int kQbfMaxValues = 200;

// The three arrays always occupy their full size, whatever the counts say, so the record is 5404
// bytes even for an element without values.
struct TQbfElementRec {
  TQbfObjectHead Head;            // 0
  int32_t ElementNo;              // 264
  int32_t ElementKind;            // 268
  TQbfStr255 Name2;               // 272
  int32_t WallNo;                 // 528
  TQbfPoint3 Position;            // 532
  TQbfPoint3 Position2;           // 556
  // Has no kind field of its own, unlike the two arrays after it. It ends at 580 + 1600 = 2180.
  double Values1[kQbfMaxValues];  // 580
  int32_t Values2Kind;            // 2180
  double Values2[kQbfMaxValues];  // 2184
  int32_t Values3Kind;            // 3784
  double Values3[kQbfMaxValues];  // 3788
  // The counts stand together after the arrays, not beside them. Each must stay within 0 to 200,
  // the room its array has.
  int32_t Values1Count;           // 5388
  int32_t Values2Count;           // 5392
  int32_t Values3Count;           // 5396
  int32_t AttrFlag;               // 5400: 1 when an attribute block follows
};

struct TQbf2DLineRec {
  int32_t LayerNo;        // 0
  TQbfStr255 Name;        // 4
  int32_t LineValue1;     // 260
  int32_t LineValue2;     // 264
  int32_t LineValue3;     // 268
  TQbfPoint2 StartPoint;  // 272
  TQbfPoint2 EndPoint;    // 288
  int32_t LineValue4;     // 304
  int32_t LineValue5;     // 308
  int32_t AttrFlag;       // 312
};

struct TQbf2DTextRec {
  int32_t LayerNo;     // 0
  TQbfStr255 Name;     // 4
  int32_t TextValue1;  // 260
  int32_t TextValue2;  // 264
  int32_t TextValue3;  // 268
  TQbfStr255 Text;     // 272
  TQbfPoint2 Point1;   // 528
  TQbfPoint2 Point2;   // 544
  double TextReal1;    // 560
  double TextReal2;    // 568
  double TextReal3;    // 576
  int32_t TextValue4;  // 584
  int32_t TextValue5;  // 588
  int32_t TextValue6;  // 592
  int32_t TextValue7;  // 596
  int32_t AttrFlag;    // 600
};

// A 2D polygon of up to 100 corners (x, y pairs in Coords).
struct TQbf2DPolygonRec {
  int32_t LayerNo;                // 0
  TQbfStr255 Name;                // 4
  int32_t PolyValue1;             // 260
  int32_t PolyValue2;             // 264
  // Counts corners, not doubles: 4 corners use Coords[0] to Coords[7], and 100 corners fill the
  // array.
  int32_t PointCount;             // 268
  double Coords[kQbfMaxValues];   // 272
};

struct TQbfRoofRec {
  TQbfObjectHead Head;   // 0
  // Number of surface texts to be fetched through the callback given to WriteRoof; the record
  // itself has no room for them.
  int32_t SurfaceCount;  // 264
  int32_t RoofValue;     // 268, not written
  int32_t AttrFlag;      // 272
};

struct TQbfRoofSurfaceRec {
  TQbfObjectHead Head;    // 0
  int32_t SurfaceKind;    // 264
  double SurfaceReal;     // 268
  double Height;          // 276
  // Edges and openings are separate lists with separate callbacks in WriteRoofSurface, so each
  // count must match what its own callback can supply.
  int32_t EdgeCount;      // 284
  int32_t OpeningCount;   // 288
  int32_t SurfaceValue1;  // 292
  int32_t SurfaceValue2;  // 296
  int32_t SurfaceValue3;  // 300
  int32_t AttrFlag;       // 304
};

struct TQbfRoofOpeningRec {
  TQbfObjectHead Head;  // 0
  int32_t OpeningKind;  // 264
  double Height;        // 268
  int32_t EdgeCount;    // 276
  int32_t AttrFlag;     // 280
};

// A leaf of the roof records: it holds its geometry directly, and WriteRoofEdge needs no callback.
struct TQbfRoofEdgeRec {
  TQbfObjectHead Head;    // 0
  TQbfPoint3 StartPoint;  // 264
  TQbfPoint3 EndPoint;    // 288
  int32_t EdgeKind;       // 312
  double EdgeAngle;       // 316
  int32_t EdgeValue;      // 324
  int32_t AttrFlag;       // 328
};

// 264 + 4 + 24 + 24 gives 316, the offset at which the own fields of all four column records
// begin.
struct TQbfColumnHead {
  TQbfObjectHead Head;   // 0
  int32_t ColumnNo;      // 264
  TQbfPoint3 BasePoint;  // 268
  TQbfPoint3 TopPoint;   // 292
};

struct TQbfColumnSquareRec {
  TQbfColumnHead Col;     // 0
  double ColumnReal1;     // 316
  double ColumnReal2;     // 324
  double ColumnReal3;     // 332
  int32_t ColumnValue1;   // 340
  int32_t ColumnValue2;   // 344
  int32_t AttrFlag;       // 348
};

struct TQbfColumnCircleRec {
  TQbfColumnHead Col;     // 0
  double ColumnReal1;     // 316
  // Shares its offset with ColumnReal2 of the square record, but the layouts part right after: 332
  // is an integer here and a double there. A column record must therefore be read only as its own
  // type.
  double Radius;          // 324
  int32_t MaterialCode;   // 332
  int32_t ColumnValue1;   // 336
  int32_t AttrFlag;       // 340
};

struct TQbfColumnArcRec {
  TQbfColumnHead Col;     // 0
  double ColumnReal1;     // 316
  double ColumnReal2;     // 324
  double ColumnReal3;     // 332
  double ColumnReal4;     // 340
  int32_t ColumnValue1;   // 348
  int32_t ColumnValue2;   // 352
  int32_t ColumnValue3;   // 356
  int32_t AttrFlag;       // 360
};

struct TQbfColumnPolygonRec {
  TQbfColumnHead Col;             // 0
  double Coords[kQbfMaxValues];   // 316: x, y of each corner
  // Counts single coordinates, unlike PointCount of the 2D polygon: a column with 4 corners has 8
  // here. It follows the full array, at 316 + 1600 = 1916.
  int32_t CoordCount;             // 1916: 0..200
  double ColumnReal1;             // 1920
  int32_t MaterialCode;           // 1928
  int32_t ColumnValue1;           // 1932
  int32_t ColumnValue2;           // 1936
  int32_t AttrFlag;               // 1940
};

struct TQbfAttributeRec {
  TQbfStr255 AttrName;        // 0
  // Length byte plus 4 characters. The 5 bytes put AttrCount at the odd offset 261, which only the
  // packing allows.
  unsigned char AttrKind[5];  // 256: short string, at most 4 characters
  int32_t AttrCount;          // 261
  // The unit "mm" is stored as 2, 'm', 'm'; the remaining five bytes are unused.
  unsigned char AttrUnit[8];  // 265: short string, at most 7 characters
  TQbfStr255 AttrText;        // 273
};

// The variants for callers in C: the same layout with zero-terminated texts.
typedef char TQbfCText[256];

// Sizes and offsets equal those of TQbfHeaderRec, yet the two cannot be cast into each other: the
// first text byte is a character here and a length there.
struct TQbfHeaderRecC {
  TQbfCText ProgramName;
  int32_t LengthUnit;
  int32_t AngleUnit;
  int32_t TemperatureUnit;
};

struct TQbfProjectRecC {
  TQbfCText ProjectName;
  TQbfCText ProjectNumber;
  TQbfCText Info[7];
  TQbfDate Date1;
  TQbfDate Date2;
  TQbfCText Author;
  int32_t AttrFlag;
};

struct TQbfFloorRecC {
  int32_t FloorNo;
  double Elevation;
  double Height;
  TQbfPoint3 Origin;
  int32_t FloorValue;
  TQbfCText Name;
  int32_t AttrFlag;
};

struct TQbf2DLineRecC {
  int32_t LayerNo;
  TQbfCText Name;
  int32_t LineValue1;
  int32_t LineValue2;
  int32_t LineValue3;
  TQbfPoint2 StartPoint;
  TQbfPoint2 EndPoint;
  int32_t LineValue4;
  int32_t LineValue5;
  int32_t AttrFlag;
};

// Both texts need converting; the numbers between and after them sit at the same offsets as in
// TQbf2DTextRec.
struct TQbf2DTextRecC {
  int32_t LayerNo;
  TQbfCText Name;
  int32_t TextValue1;
  int32_t TextValue2;
  int32_t TextValue3;
  TQbfCText Text;
  TQbfPoint2 Point1;
  TQbfPoint2 Point2;
  double TextReal1;
  double TextReal2;
  double TextReal3;
  int32_t TextValue4;
  int32_t TextValue5;
  int32_t TextValue6;
  int32_t TextValue7;
  int32_t AttrFlag;
};

#pragma pack(pop)

// Both checks run at compile time and cost nothing in the program. The size check catches an added
// or widened field, the offset check catches fields that were swapped while the total stayed the
// same.
#define QBF_CHECK(rec, size) static_assert(sizeof(rec) == size, #rec " size")
#define QBF_AT(rec, field, off) static_assert(offsetof(rec, field) == off, #rec "." #field)
QBF_CHECK(TQbfHeaderRec, 268);
QBF_AT(TQbfHeaderRec, LengthUnit, 256);
QBF_AT(TQbfHeaderRec, TemperatureUnit, 264);
QBF_CHECK(TQbfProjectRec, 2588);
QBF_AT(TQbfProjectRec, Info, 512);
QBF_AT(TQbfProjectRec, Date1, 2304);
QBF_AT(TQbfProjectRec, Date2, 2316);
QBF_AT(TQbfProjectRec, Author, 2328);
QBF_AT(TQbfProjectRec, AttrFlag, 2584);
QBF_CHECK(TQbfFloorRec, 308);
QBF_AT(TQbfFloorRec, Origin, 20);
QBF_AT(TQbfFloorRec, FloorValue, 44);
QBF_AT(TQbfFloorRec, Name, 48);
QBF_CHECK(TQbfObjectHead, 264);
QBF_CHECK(TQbfWallRec, 364);
QBF_AT(TQbfWallRec, StartPoint, 268);
QBF_AT(TQbfWallRec, Thickness, 316);
QBF_AT(TQbfWallRec, WallKind, 332);
QBF_AT(TQbfWallRec, AxisOffset, 336);
QBF_AT(TQbfWallRec, ThicknessCode, 356);
// 5400 for everything up to the flag, plus its 4 bytes.
QBF_CHECK(TQbfElementRec, 5404);
QBF_AT(TQbfElementRec, Name2, 272);
QBF_AT(TQbfElementRec, WallNo, 528);
QBF_AT(TQbfElementRec, Position2, 556);
QBF_AT(TQbfElementRec, Values1, 580);
QBF_AT(TQbfElementRec, Values2Kind, 2180);
QBF_AT(TQbfElementRec, Values2, 2184);
QBF_AT(TQbfElementRec, Values3Kind, 3784);
QBF_AT(TQbfElementRec, Values3, 3788);
QBF_AT(TQbfElementRec, Values1Count, 5388);
QBF_AT(TQbfElementRec, AttrFlag, 5400);
QBF_CHECK(TQbf2DLineRec, 316);
QBF_AT(TQbf2DLineRec, StartPoint, 272);
QBF_AT(TQbf2DLineRec, LineValue4, 304);
QBF_CHECK(TQbf2DTextRec, 604);
QBF_AT(TQbf2DTextRec, Text, 272);
QBF_AT(TQbf2DTextRec, Point1, 528);
QBF_AT(TQbf2DTextRec, TextReal1, 560);
QBF_AT(TQbf2DTextRec, TextValue4, 584);
// 272 + 200 * 8 = 1872; this record ends with its array and has no attribute flag.
QBF_CHECK(TQbf2DPolygonRec, 1872);
QBF_CHECK(TQbfRoofRec, 276);
QBF_CHECK(TQbfRoofSurfaceRec, 308);
QBF_AT(TQbfRoofSurfaceRec, Height, 276);
QBF_AT(TQbfRoofSurfaceRec, EdgeCount, 284);
QBF_AT(TQbfRoofSurfaceRec, SurfaceValue3, 300);
QBF_CHECK(TQbfRoofOpeningRec, 284);
QBF_AT(TQbfRoofOpeningRec, EdgeCount, 276);
QBF_CHECK(TQbfRoofEdgeRec, 332);
QBF_AT(TQbfRoofEdgeRec, EdgeKind, 312);
QBF_AT(TQbfRoofEdgeRec, EdgeAngle, 316);
QBF_AT(TQbfRoofEdgeRec, EdgeValue, 324);
QBF_CHECK(TQbfColumnHead, 316);
QBF_CHECK(TQbfColumnSquareRec, 352);
QBF_AT(TQbfColumnSquareRec, ColumnValue1, 340);
QBF_CHECK(TQbfColumnCircleRec, 344);
QBF_AT(TQbfColumnCircleRec, Radius, 324);
QBF_AT(TQbfColumnCircleRec, MaterialCode, 332);
QBF_CHECK(TQbfColumnArcRec, 364);
QBF_AT(TQbfColumnArcRec, ColumnValue1, 348);
QBF_CHECK(TQbfColumnPolygonRec, 1944);
QBF_AT(TQbfColumnPolygonRec, CoordCount, 1916);
QBF_AT(TQbfColumnPolygonRec, ColumnReal1, 1920);
QBF_AT(TQbfColumnPolygonRec, MaterialCode, 1928);
QBF_AT(TQbfColumnPolygonRec, AttrFlag, 1940);
// 256 + 5 + 4 + 8 + 256 = 529, an odd size, so in an array of these records every second one
// starts at an odd offset from the first.
QBF_CHECK(TQbfAttributeRec, 529);
QBF_AT(TQbfAttributeRec, AttrKind, 256);
QBF_AT(TQbfAttributeRec, AttrCount, 261);
QBF_AT(TQbfAttributeRec, AttrUnit, 265);
QBF_AT(TQbfAttributeRec, AttrText, 273);
// These five sizes must equal those of the short-string records; a field added to one variant has
// to be added to the other and to the copying entry in the exports.
QBF_CHECK(TQbfHeaderRecC, 268);
QBF_CHECK(TQbfProjectRecC, 2588);
QBF_CHECK(TQbfFloorRecC, 308);
QBF_CHECK(TQbf2DLineRecC, 316);
QBF_CHECK(TQbf2DTextRecC, 604);
#undef QBF_CHECK
#undef QBF_AT
