#pragma once
// The polygon kernel's entry table over the library linked into a test
// (the program binds the same entries by name at run time).

#include "libs/polykern/include/polykern.h"

inline PkEntryTable LinkedPolyKernel() {
  PkEntryTable t{};
  t.QxExplodeInit = QxExplodeInit;
  t.QxExplodeExit = QxExplodeExit;
  t.QxExplode_addSolidBlock = QxExplode_addSolidBlock;
  t.QxExplode_addHoleBlock = QxExplode_addHoleBlock;
  t.QxExplode_calcPartial = QxExplode_calcPartial;
  t.QxExplode_setExtraDepth = QxExplode_setExtraDepth;
  t.QxExplode_polyGetHole = QxExplode_polyGetHole;
  t.QxExplode_polyGetLoop = QxExplode_polyGetLoop;
  t.QxMisc_Triangulate = QxMisc_Triangulate;
  t.QxExplode_polyOp = QxExplode_polyOp;
  t.InitPolygon = InitPolygon;
  t.AddHoleToPolygon = AddHoleToPolygon;
  t.RemoveHoles = RemoveHoles;
  t.FreePolygon = FreePolygon;
  t.CalcDachSeite = CalcDachSeite;
  t.cmovesl = cmovesl;
  return t;
}
