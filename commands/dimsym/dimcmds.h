#pragma once
// The dimensioning commands and the call stubs by which they reach one
// another:
//
//   300 dimensioning menu          301 linear dimension
//   302 angular dimension           303 diameter dimension
//   304 radius dimension            305..308 text, line, mark and series settings
//   309 leader of a dimension text  310 next step of a series
//   311 explode dimensions         312 dimension points from an entity
//   313 series along a cut line     317 dimension style library
//   314 change dimensions          318 split and join dimensions

#include <cstdint>

#include "commands/dimsym/dimbuild.h"

struct TEntScan;
// Turns the dimensions of the scan into their lines and texts on their own
// layers, one group each (the caller opens the undo step); gives their number.
int32_t DimExplodeSelection(TEntScan& scan);

// Registers the commands above with the dispatcher.
void RegisterDimCommands();

// The text style form of the dimension text style, which the user interface
// installs (true when closed with OK, the style then stored); while none is
// installed, the text settings' style key answers "not available".
using TDimTextStyleForm = bool (*)();
void SetDimTextStyleForm(TDimTextStyleForm form);

#pragma pack(push, 1)
// Command 312: out the two points of a line, circle or arc; result 1 when
// points were set.
struct TDimPointsArgRec {
  TDimSeries* series;
  TVec3* p1;
  TVec3* p2;
  uint8_t result;
};
// Command 310: the next dimension of a baseline or chain series.
struct TDimNextArgRec {
  TDimSeries* series;
  TVec3* p1;
  TVec3* p2;
  uint8_t moved;  // the user moved the chain's dimension line
  uint8_t byKey;  // the series was started by key
};
// Commands 305, 306, 307: the caller kind (0 linear, 1 angle, 2 and 3 circles).
struct TDimKindArgRec {
  int16_t kind;
};
// Command 309: the leader of a dimension text.
struct TDimLeaderArgRec {
  TEntRec* ent;
  unsigned char text[256];
  float angle;
};
// Command 313: a series along a cut line. The list holds the points found
// (x, y and the distance from the first cut point), at most 250.
constexpr int kDimCutMax = 250;
struct TDimCutPoint {
  float x, y, dist;
};
struct TDimCutList {
  int16_t count;
  TDimCutPoint pts[kDimCutMax];
};
struct TDimCutSeriesArgRec {
  TDimSeries* series;
  TDimCutList* points;
  int16_t startIndex;  // out: the first point (1-based) at least DimSeriesMinDist from point 1
  int16_t count;       // out: the points in the list
  uint8_t found;       // out: 1 when a series was found
};
#pragma pack(pop)

void CallCmd301(int16_t& result);
void CallCmd302(int16_t& result);
void CallCmd303(int16_t& result);
void CallCmd304(int16_t& result);
void CallCmd305(int16_t kind, TDimKindArgRec& rec, int16_t& result);
void CallCmd306(int16_t kind, TDimKindArgRec& rec, int16_t& result);
void CallCmd307(int16_t kind, TDimKindArgRec& rec, int16_t& result);
void CallCmd308(int16_t& result);
void CallCmd309(TEntRec* ent, PCStr text, float angle, TDimLeaderArgRec& rec, int16_t& result);
void CallCmd310(TDimSeries* series, TVec3* p1, TVec3* p2, uint8_t moved, uint8_t byKey, TDimNextArgRec& rec,
                int16_t& result);
void CallCmd311(int16_t& result);
void CallCmd312(TDimSeries* series, TVec3* p1, TVec3* p2, TDimPointsArgRec& rec, int16_t& result);
void CallCmd313(TDimSeries* series, TDimCutList* points, TDimCutSeriesArgRec& rec, int16_t& result);
void CallCmd314(int16_t& result);
void CallCmd317(int16_t& result);
void CallCmd318(int16_t& result);
