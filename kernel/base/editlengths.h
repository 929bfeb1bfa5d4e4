#pragma once
// Lengths in edit fields: the text a dialog shows for a length and the
// reading of what the user typed back, in the drawing's unit format.
//
// Shown texts come from LenFormatEdit (measures.h). Typed texts are cleaned
// of unit marks and unit words and read by StrToDis (lengthinput.h):
//   format 0, 1  5'-3 1/2"  -> 5-3 1/2   (2032 units)
//                3 1/2"     -> 0 3 1/2   (an inch mark alone: zero feet)
//   metric       1,5 m      -> 15        (the comma is dropped too)
// In format 8 a unit word right after the number (m, mm) scales the value,
// which StrToDis reads as centimetres.

#include "kernel/base/shortstr.h"

// The edit text of a length in the drawing's unit format, without a sign.
void LenToEditStr(PStr out, float length, int cap = 255);
// The same with "-" in front of a negative length.
void SignedLenToEditStr(PStr out, float length, int cap = 255);
// A typed length cleaned for StrToDis in the drawing's unit format.
void EditLenClean(PCStr text, PStr out, int cap = 255);
// Reads a typed length in internal units; false for an empty cleaned text
// or a text StrToDis does not accept.
bool EditStrToLen(PCStr text, double& value);
