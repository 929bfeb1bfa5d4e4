#pragma once
// The measuring commands: measuring (200), quantities (201) and area (202),
// and the sums and angles they compute.

#include <cstdint>

#include "kernel/database/records.h"

// The angle at the intersection of two lines, each taken towards the end
// that its pick point chooses; `other` gives 2 pi minus it. False for
// parallel lines.
bool MeasureLineAngle(const TEntRec& l1, const TVec3& k1, const TEntRec& l2, const TVec3& k2, bool other,
                      float& angle);

// Filters of the quantities: an entity counts when every filter that is on
// matches; the current layer, or every layer that is on.
struct TQuantityFilter {
  uint8_t byColour = 0, byLineType = 0, byWidth = 0, allLayers = 0;
  int16_t colour = 1, lineType = 1, width = 1;
  bool checkBreak = false;  // the break key stops the sum
};
struct TQuantityTotals {
  float length = 0, surface = 0;
  bool found = false;
};
// The plan length of a line, circle, arc or polyline and its height span;
// false for other kinds.
bool QuantityOf(const TEntRec& e, double& length, double& height);
// Sums lengths and surfaces (length times height span); false when the
// break key stopped it (the totals hold what was summed so far).
bool QuantitiesSum(const TQuantityFilter& filter, TQuantityTotals& out);

void RegisterMeasureCommand();     // 200
void RegisterQuantitiesCommand();  // 201
void RegisterAreaCommand();        // 202
// All three.
void RegisterMeasureCommands();
