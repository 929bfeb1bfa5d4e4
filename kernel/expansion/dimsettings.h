#pragma once
// The dimension settings of the open drawing and the linear dimension entity
// built from them.
//
// Most settings are the dimension defaults of the drawing settings record
// (its named fields dmse1 ... dmlim); those it has no place for are kept in
// the system blocks "ID@55" (version 1, TDimKept below) and "ID@56"
// (TDimStyleExtra), which a drawing without them reads as the defaults of a
// new drawing.

#include <cstddef>
#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/entops.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/records.h"

struct TDimSettings {
  uint8_t DimSuppressExt1 = 0, DimSuppressExt2 = 0;
  uint8_t DimTextInsideHoriz = 0, DimTextOutsideHoriz = 0;
  uint8_t DimTextAbove = 1;
  uint8_t DimAutoTextPlace = 1;
  uint8_t DimTolerances = 0;
  float DimMarkSize = 0.5f;
  float DimCentreMark = 96;
  float DimExtOffset = 192, DimExtOffset2 = 192, DimExtBeyond = 96;
  float DimLineIncrement = 768;
  float DimTolPlus = 0, DimTolMinus = 0;
  int16_t DimDirection = 2;  // 0 horizontal, 1 vertical, 2 aligned, 3 rotated
  float DimRotAngle = 0;
  int16_t DimMarkKind = 0;
  float DimLineOvershoot = 0;
  float DimTextSize = 96;
  float DimArrowRatio = 3.0f;
  float DimSeriesMinDist = 0, DimSeriesDist2 = 0;
  int16_t DimSeriesKind = 1;
  uint8_t DimSeriesOptA = 0, DimLineAtIncrement = 1, DimSeriesOptC = 0, DimAsEntity = 1, DimSeriesOptB = 0;
  uint8_t DimInProgress = 0, DimPreviewOn = 1, DimContinuing = 0;
  int16_t DimTickWeight = 3;
  uint8_t DimDinStd = 1;
  float DimTextOffset = 96;
  int16_t DimTextWeight = 1;
  float DimTextSlant = 0, DimTextAspect = 1.0f;
  ShortStr<8> DimFont;
  int16_t DimTextColour = 0, DimMarkColour = 0;
  uint8_t DimLimits = 0;
  float DimAngTolPlus = 0, DimAngTolMinus = 0;
  uint8_t DimAssoc = 1;
  uint8_t DimStartSeries = 0;
  // Three settings a dimension style carries besides the dimension fields:
  // a length that the start-up DimFont set-up clears, the word that follows
  // the DimDirection (0..3) and the arrow-line head kind (0..2).
  float styleLength = 0;
  int16_t directionNext = 0;
  int16_t arrowHead = 0;
};

#pragma pack(push, 1)
struct TDimKept {
  int16_t direction;       //  0
  uint8_t autoTextPlace;   //  2
  float centreMark;        //  3
  float seriesMinDist;     //  7
  float seriesDist2;       // 11
  int16_t seriesKind;      // 15
  uint8_t optA, optB, optC;  // 17
  uint8_t lineAtIncrement; // 20
  uint8_t asEntity;        // 21
  uint8_t inProgress;      // 22
  uint8_t previewOn;       // 23
  uint8_t continuing;      // 24
  int16_t tickWeight;      // 25
  uint8_t assoc;           // 27
  uint8_t startSeries;     // 28
  float angTolPlus;        // 29
  float angTolMinus;       // 33
};
#pragma pack(pop)
static_assert(sizeof(TDimKept) == 37 && offsetof(TDimKept, angTolMinus) == 33);

// "ID@56" version 1: the three further settings of a style (absent: 0).
#pragma pack(push, 1)
struct TDimStyleExtra {
  float styleLength;      // 0
  int16_t directionNext;  // 4
  int16_t arrowHead;      // 6
};
#pragma pack(pop)
static_assert(sizeof(TDimStyleExtra) == 8);

// The settings of the open drawing (the defaults without one).
TDimSettings DimSettingsGet();
bool DimSettingsPut(const TDimSettings& s);
// Multiplies the two sizes that follow the plot scale, the plain text size
// and the dimension text size, by k (nothing for k not above 0).
void ScaleDependentSizesMultiply(float k);

// The drawing's text values that a dimensioning command replaces while it
// runs: the plain text set, the text angle, the current height, the pen's
// line type and the unit format.
struct TDimTextKept {
  TTextParamSet text;
  float textAngle, height;
  int16_t lineType, unitSystem;
};
// Keeps those values, then sets the plain texts to the dimension text size
// of the settings, upright, of weight 1, without slant, at aspect 1, and the
// height to the base elevation.
TDimTextKept DimTextValuesTake(const TDimSettings& d);
// Puts the kept values back.
void DimTextValuesGiveBack(const TDimTextKept& k);

// Fills a dimension entity (kind 10) from two measured points, a point on
// the dimension line and the settings: everything but the text position and
// angle, the series number, dmtm, the leader points and the TrueType flag.
void DimEntityBuild(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& line, const TDimSettings& s);
// The same from the open drawing's dimension settings: a new linear
// dimension measuring p1 to p2 with its line through `at`. Nothing is
// stored in the drawing.
void DimEntFromPoints(TEntRec& e, const TVec3& p1, const TVec3& p2, const TVec3& at);
