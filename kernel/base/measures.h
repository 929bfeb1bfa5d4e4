#pragma once
// Lengths, areas and volumes as text.
//
// A length is in internal units (1/32 inch: 384 a foot, 0.79375 mm). The unit
// format 0..10 of the drawing settings (KernelGlobals->UnitFormat) decides
// how it is shown:
//   0 feet, inches, fraction   5'-3 1/2"     6 centimetres      161.29 cm
//   1 feet, decimal inches     5'-3.50"      7 millimetres      1612.90 mm
//   2 decimal feet             5.292'        8 metric by size   1.613 m
//   3 metres                   1.613 m       9 m, cm, mm digit  1.61.3 m
//   4 inches, fraction         63 1/2"      10 whole mm         1,613
//   5 decimal inches           63.5"
// Whole numbers are always rounded halves to even. Every formatter works on
// the absolute value; the sign is the caller's business. Too large values
// give the real text of the amount, and from 1e35 on message 1324.
//
// Writers take the destination short string and its capacity (cut there).

#include <cstdint>

#include "kernel/base/shortstr.h"

// Millimetres per internal unit, as the kernel holds it (a 4-byte real).
constexpr float kMmPerUnit = 0.79375f;

// The main formatter. dimFlag selects dimension texts: format 9 writes its
// millimetre digit as the stroke font's raised digits (codes 200..209), and
// format 10 groups with a blank. Formats outside 0..10 give the empty text.
void LenFormat(PStr out, int16_t format, bool dimFlag, float length, int cap = 255);
// The edit-field formatter: LenFormat with the edit fields' differences.
// Metric unit texts are a blank and the unit words of messages 91, 92 and 93;
// format 8 without unit marks is always in centimetres; format 9 writes
// every part in metres (1.23.4 m, 0.00.0 m); format 10 is format 7; DecRound
// puts no "0" before a leading point.
void LenFormatEdit(PStr out, int16_t format, bool dimFlag, float length, int cap = 255);
// The measure-tag formatters: the edit texts rounded to two decimals, format
// 9 as format 3; formats 0, 1, 4 and 10 give the empty text. Areas as
// AreaToStr with two decimals; noAcres keeps imperial areas out of acres.
void TagLenFormat(PStr out, int16_t format, float length, int cap = 255);
void TagAreaFormat(PStr out, bool noAcres, float area, int cap = 255);
// Format 9 always counted in metres: 0.23.4 m.
void LenFormatMetres9(PStr out, bool dimFlag, float length, int cap = 255);

// Entry points that take the format from the drawing settings.
void LenToStr(PStr out, float length, int cap = 255);
void LenToDimStr(PStr out, float length, int cap = 255);
void LenToStrAny(PStr out, float length, int cap = 255);   // format 9 in metres
void LenToStrScaled(PStr out, float length, int cap = 255);  // relative to the plot scale

// Areas (square units) and volumes (cubic units) with their unit names.
void AreaVolFormat(PStr out, bool cube, float x, int cap = 255);
void AreaToStr(PStr out, float area, int cap = 255);
void VolumeToStr(PStr out, float volume, int cap = 255);

// Rounding of a text with three decimals to DecDigits decimals, in place;
// the area form puts no "0" before a leading ".".
void DecRoundText(PStr text, int cap = 255);
void DecRoundAreaText(PStr text, int cap = 255);
// The same rounding without the "0" (edit fields: .5).
void DecRoundEditText(PStr text, int cap = 255);
// A text with three decimals rounded to two: 1.235 gives 1.24, 0.004 gives
// 0.00, zero and less give "0".
void Round2Decimals(PStr text, int cap = 255);

// 10 to the power x, computed as e^(x * ln 10).
float Pow10f(float x);

// Message-text builder pieces (destination, capacity, value; every append
// is cut at 255 and then at the capacity).
void MsgAddDis(PStr s, int cap, float length);
void MsgAddArea(PStr s, int cap, float area);
void MsgAddVolume(PStr s, int cap, float volume);
void MsgAddDisScaled(PStr s, int cap, float length);
// With signFlag set and a negative length, "-" goes in front of the text.
void MsgAddDisSigned(PStr s, int cap, bool signFlag, float length);
// Layout 0: "(x, y[, z])"; any other layout writes the coordinates over the
// template message 1292 (3D: columns 4, 23, 41) or 1101 (2D: columns 4, 21).
void MsgAddPoint(PStr s, int cap, float x, float y, float z, int16_t layout, bool is3D);
