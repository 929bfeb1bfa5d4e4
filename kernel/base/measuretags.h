#pragma once
// Measure tags in label texts: "{dis:" or "{area:", an expression in
// displayed units, "|", the last computed value and "}".
//
//   "Room {area:V6|} m2"  --expand-->  "Room {area:V6|12.35 m2} m2"
//
// The expression usually reads the system values the caller has set: 6 the
// area and 7 the length of the labelled entity (expr.h). Only the first tag
// of a text is handled, and "{dis:" before "{area:". The displayed form of a
// label keeps only the value (BraceGroupStrip).

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

// Expands the first tag: the computed value text goes right after its "|".
// 0 when a tag was expanded; -1 (text unchanged) when there is none, its
// "|" is missing or stands before it, or the expression fails (the
// evaluator has shown its message). The old value stays: clear it first.
int16_t ExpandDisAreaTag(PCStr text, PStr result, int cap = 255);
// Deletes the characters between the first "|" and the first "}" when the
// "|" comes first.
void TagValueClear(PCStr text, PStr out, int cap = 255);
// Leaves only the value of the first tag in its place: when the first "{"
// comes before the first "|" and that before the first "}", the "}" and
// then the characters from "{" through "|" are deleted.
void BraceGroupStrip(PCStr text, PStr out, int cap = 255);
// The value text of an area in a tag (internal units): on a metric
// station square metres with two decimals and the station's decimal
// separator, whatever the length unit; elsewhere the area text of the
// station's unit (two decimals when the view state asks for them).
std::string TagAreaText(double area);
// A value in displayed units turned into internal units: times the display
// unit factor to the power (1 lengths, 2 areas); unchanged in format 10.
double TagScale(double value, int power);
