#pragma once
// The wall coordinate system (TWaCo) that every wall kind of entity carries.
//
// In memory: the arc flag, the normal (or the arc centre), the axis offset
// (or signed radius), width, the along-range Back..Front, the heights and the
// hinge flags. On file (chunk 3 of a wall entity, then chunk 4):
//   chunk 3: byte 4 IsArc, byte 5 Hinge (low byte), bytes 6-7 zero or the
//            part's own byte, words 2-7 Nx, Ny, Axis, Width, Back, Front
//   chunk 4: word 1 Base, word 2 Hite (not for roof connections)

#include <cstdint>

struct TWaCo {
  uint8_t IsArc;
  float Nx, Ny;
  float Axis;
  float Width;
  float Back, Front;
  float Base, Hite;
  uint16_t Hinge;  // bit 0 hinge on the right side, bit 1 hinge at the front end
};

// The straight default system: normal (1, 0), axis 1, width 0, range 0..1,
// heights 0..1, no hinge flags.
inline void WaCoInitDefault(TWaCo& w) {
  w.IsArc = 0;
  w.Nx = 1.0f;
  w.Ny = 0.0f;
  w.Axis = 1.0f;
  w.Width = 0.0f;
  w.Back = 0.0f;
  w.Front = 1.0f;
  w.Base = 0.0f;
  w.Hite = 1.0f;
  w.Hinge = 0;
}
