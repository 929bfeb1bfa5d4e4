#pragma once
// The drawing of the curve command sessions: from the root menu, one
// entity of each kind the circle menu, the polygon and the sketch make
// (circle, arc, ellipse, Bezier curve, a triangle of lines with its centre
// mark, a sketched polyline), at base 10 and height 250 in colour 3.

#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "testing/scripted.h"

inline void DrawOneOfEachKind(ScriptedSession& s) {
  constexpr int16_t kF1 = kKeyF1, kSF1 = kKeyShiftF1, kExit = kKeyShiftF10;
  KernelGlobals->CurBase = 10;
  KernelGlobals->CurHite = 250;
  Dwg()->pen.color = 3;
  Dwg()->draw.PolySides = 3;
  Dwg()->draw.PolyCentreMark = 1;
  Dwg()->draw.SketchOutput = 2;
  s.Start(kCmdRoot);
  s.Key(kSF1 + 4);                                                          // the circle menu
  s.Key(kSF1).Click(256, 256).Click(384, 256).Key(kExit);                   // circle
  s.Key(kF1).Click(0, 0).Click(128, 0).Click(0, 128).Key(kExit);            // arc
  s.Key(kSF1 + 4).Click(512, 0).Click(768, 128).Key(kExit);                 // ellipse
  s.Key(kSF1 + 6).Click(0, 384).Click(128, 512).Click(256, 384).Key(kExit).Key(kExit);  // Bezier curve
  s.Key(kExit).Key(kSF1 + 3).Click(640, 384).Click(768, 384).Key(kExit);    // polygon
  s.Key(kExit).Key(kF1 + 8).Click(0, 640).Move(128, 640).Move(256, 512).Click(256, 512);  // sketch
  s.Run();
}
