#pragma once
// Plan helpers in double precision for the dimension explosion: points
// carry x, y and z as doubles; z is carried where said, else left alone.

#include "libs/vxformat/vec3.h"

namespace drawdir {

struct DPoint {
  double x = 0, y = 0, z = 0;
};

DPoint DPointOf(const TVec3& p);
TVec3 Vec3Of(const DPoint& p);
// Degrees times 3.1415926 / 180 (pi to seven decimals, as stored drawings expect).
double DegToRad(double degrees);
void PolarOffset(double length, double angle, double& dx, double& dy);
double PlanDist(const DPoint& a, const DPoint& b);
void PlanMid(const DPoint& a, const DPoint& b, DPoint& out);  // out.z untouched
void PolarPoint(const DPoint& p, double length, double angle, DPoint& out);  // out.z = p.z
// p becomes the foot of its perpendicular on the line a-b (z untouched); a
// line without length gives a (all three coordinates).
void PerpFoot(const DPoint& a, const DPoint& b, DPoint& p);
// 1 and the crossing of the lines through p1 at a1 and p2 at a2 (out.z not
// set), or 0 with out untouched for nearly parallel lines.
int LineIntersect(const DPoint& p1, double a1, const DPoint& p2, double a2, DPoint& out);

}  // namespace drawdir
