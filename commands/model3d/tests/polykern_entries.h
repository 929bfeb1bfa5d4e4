#pragma once
// The polygon kernel's entries the 3D tests bind (the shell's loader does it
// in the program). Tests only.

#include "libs/polykern/include/polykern.h"

inline PkEntryTable PolykernEntries() {
  PkEntryTable t{};
  t.InitPolygon = InitPolygon;
  t.FreePolygon = FreePolygon;
  t.QxMisc_Triangulate = QxMisc_Triangulate;
  t.QxExplode_polyOp = QxExplode_polyOp;
  t.QxExplode_polyGetLoop = QxExplode_polyGetLoop;
  t.QxExplode_polyGetHole = QxExplode_polyGetHole;
  t.QxExplodeExit = QxExplodeExit;
  return t;
}
