#pragma once
// A symbol body port for tests: moves lines (and lets symbol instances
// through) and gives the extents of lines; other kinds have none.

#include <algorithm>

#include "kernel/database/dbextra.h"

struct LineBody : ISymBodyPort {
  bool Move(TEntRec& e, const TVec3& v) override {
    if (e.kind != VXEntLin) return e.kind == VXEntSym;
    e.lin.pt1 = {e.lin.pt1.x + v.x, e.lin.pt1.y + v.y, e.lin.pt1.z + v.z};
    e.lin.pt2 = {e.lin.pt2.x + v.x, e.lin.pt2.y + v.y, e.lin.pt2.z + v.z};
    return true;
  }
  bool Box(const TEntRec& e, TVec3& mn, TVec3& mx) override {
    if (e.kind != VXEntLin) return false;
    mn = {std::min(e.lin.pt1.x, e.lin.pt2.x), std::min(e.lin.pt1.y, e.lin.pt2.y), std::min(e.lin.pt1.z, e.lin.pt2.z)};
    mx = {std::max(e.lin.pt1.x, e.lin.pt2.x), std::max(e.lin.pt1.y, e.lin.pt2.y), std::max(e.lin.pt1.z, e.lin.pt2.z)};
    return true;
  }
};
