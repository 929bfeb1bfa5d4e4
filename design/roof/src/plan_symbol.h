// What the roof's and the dormer's plan symbols share: the collected lines,
// the record's output words and the packing into its arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "roofgenx.h"

struct tGaubenFlaechen;

// One collected line: its ends in the plan (cm) and its attribute.
struct ErsatzLinie {
  float x1, y1, x2, y2;
  int32_t attribut;
};

// Clears the record's output words (the arrays are not freed).
void ErsatzLeeren(DachErsatz2D* r);
// The collected lines into the record's arrays in metres, one spare entry
// each; false, the record untouched, when memory runs out.
bool ErsatzLinienUebernehmen(const std::vector<ErsatzLinie>& linien, DachErsatz2D* r);

// The plan lines of a computed dormer from its work record, in roof
// coordinates (cm), appended while fewer than 100 are collected; false when
// a face, edge or point of the roof cannot be read.
bool GaubenErsatzLinien(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t attribut,
                        std::vector<ErsatzLinie>* out);
