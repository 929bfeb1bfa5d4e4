#pragma once
// Selecting the elements like a sample by the criteria of a form (an
// element definition record, elemdef.h). The sample is the first member of
// a selection set; the set is rebuilt: the first criterion that applies
// adds the matching entities of the layers that are on, every later one
// removes the members that do not match, and the result is highlighted.
//
// Criteria 1..13, operator entry and value entry of the form:
//   criterion  1  2  3  4  5  6  7  8  9 10 11 12 13
//   operator   1  4  7  9 11 13 15 17 19 22 25 28 31
//   value      2  5  8 10 12 14 16 18 20 23 26 29 32
// 1 and 2 are link criteria (operator "=", link descriptions 1 and 2 of
// the form); 3..13 measure criteria whose number is the measure code
// (polylines: 4 base, 5 height, 6 top height). Operators: "<" 1, "=" 2,
// ">" 3, "<=" 4, ">=" 5, "<>" 6, anything else 0 (not applied).
//
// Samples: polylines (same Typ; an inner polyline takes inner polylines
// only), walls, openings of the sample's opening kind (walked wall by wall)
// and junctions (of the walls on the layers that are on).

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

constexpr int kSelectCriteria = 13;

// The operator code of an operator text (its first one or two characters).
uint8_t ParseCompareOp(PCStr text);
void ReadSelectCriteria(const TElemDefRec& def, uint8_t criteria[kSelectCriteria]);
int CriterionOpEntry(int i);
int CriterionValueEntry(int i);
// Whether the measure m compares true with the value x under op, within
// a tolerance of (|x| + |m|) / 10000.
bool CompareMeasure(uint8_t op, float x, float m);
// The entity holds a link attribute of that name with the link's source
// kind, table and key.
bool EntMatchesLink(const TEntRec& ent, const TElemLinkRec& link, PCStr attributeName);
// Rebuilds set n from its first member by the criteria; the member count
// after it.
int32_t SelectSimilar(const TElemDefRec& def, const uint8_t criteria[kSelectCriteria], int16_t n);
