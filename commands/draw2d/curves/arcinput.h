#pragma once
// The arc input sub-command (command 1037): a circle or an arc in the plan
// by one of seven constructions, handed back to the command that pushed it
// as centre, radius and start and end angle (TArcInputArgRec, callstubs.h).
//
//   method  key  states    construction
//   0       F1   1, 2, 3   centre, start point, end point
//   1       F2   4, 5, 6   three points of an arc
//   2       F3   7, 8, 9   tangent continuation of a line P1-P2 to P3
//   3       F4   10..12    tangent to the lines P1-P2 and P2-P3, touching at P1
//   4       F5   13, 14    circle by centre and a point
//   5       F6   15, 16    circle by diameter
//   6       F7   17..19    circle through three points
// F8 (method 0) turns the direction; F9, F10, Shift+F1..F9 end the input
// with that key; Shift+F10 ends it in a first state, else starts the method
// again. While the last point is asked, drag mode 25 previews the result.

#include <cstdint>

#include "libs/vxformat/vec3.h"

int16_t CmdArcInput(uint8_t mode, void* state, void* arg);  // 1037

// The arc leaving P2 in the direction P1 -> P2 and ending at P3; false when
// there is none.
bool ArcTangentFromLine(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& centre, float& radius,
                        float& start, float& end);
// The arc touching the line P1-P2 at P1 and the line P2-P3; false for collinear points.
bool ArcTangentToLines(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& centre, float& radius,
                       float& start, float& end);
bool ArcInputCollinear(const TVec3& p1, const TVec3& p2, const TVec3& p3);
// The preview of drag mode 25.
void DragArcInput(const TVec3& cursor, uint8_t draw);
// Registers command 1037 and its preview.
void RegisterArcInput();
