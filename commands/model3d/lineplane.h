#pragma once
// Line and plane input (sub-commands 1069 and 1070) for the 3D
// construction commands: a line through two points, drawn on the screen or
// of a 3D line entity; a plane through three points or of a picked 3D
// polygon or slab. The way of input is a view setting (bytes 100 and 102)
// that F1 to F3 switch; it stays with the drawing.

#include <cstdint>

#include "kernel/database/records.h"

// The caller's record of the line input.
struct TLineInputArgRec {
  uint8_t result = 0;   // 0 a line was given, 2 a key ended the input
  int16_t key = 0;      // the ending key (0 with a line)
  int16_t message = 0;  // message 5000 + message ends every prompt
  TVec3 p1{}, p2{};
  int16_t savedStep = 0;
  uint8_t restart = 1;  // set: start at the first step of the way of input
};
// The caller's record of the plane input: a x + b y + c z + d = 0.
struct TPlaneInputArgRec {
  uint8_t result = 0;
  int16_t key = 0;
  int16_t message = 0;
  float a = 0, b = 0, c = 0, d = 0;
  int16_t savedStep = 0;
  uint8_t restart = 1;
};

// Store the prompt message and the restart flag in the record and ask for
// the input (result := 1069 or 1070).
void CallLineInput(uint8_t restart, int16_t message, TLineInputArgRec& rec, int16_t& result);
void CallPlaneInput(uint8_t restart, int16_t message, TPlaneInputArgRec& rec, int16_t& result);

// The plane of a closed ring of n points (Newell's sums, not normalised).
void PlaneOfRing(const TVec3* points, int n, float& a, float& b, float& c, float& d);
// The point where the line through p and q meets the plane; false when the
// line runs parallel to it (computed in 4-byte reals).
bool LinePlanePoint(const TVec3& p, const TVec3& q, const float plane[4], TVec3& out);
// The drawn segment nearest the window point within the pick aperture, its
// end points in drawing coordinates; false when none is that near.
bool PickDrawnLine(const TVec3& point, TVec3& p1, TVec3& p2);

void RegisterLinePlaneInput();
