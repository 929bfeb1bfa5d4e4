#pragma once
// What the radius and the diameter dimension share: the pick of the circle
// or arc (the menu's keys, the arc under the point) and the step that
// places the text outside on a leader. Their state records have the same
// steps (0 done, 1 pick, 2 text, 3 outside, 4 settings) and the fields
// state, arg.point, arg.kind, centre and radius.

#include <cstdint>

#include "commands/dimsym/dimmarks.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/dragprev.h"

template <class S>
struct TDimCircleSteps {
  int16_t kind;       // the caller kind the settings commands are told
  int16_t notCircle;  // the message shown before "no arc" (0: none)
  int16_t (*show)(S&);
  void (*hit)(S&, const TEntRec& arc, const TVec3& q);  // the circle or arc picked at q
  void (*ownKey)(S&, int16_t key);                      // a key of the command's own (may be null)
  void (*outside)(S&, const TVec3& p);                  // the text placed outside towards p
};

// The pick answered: a key of the menu, or a point on a circle or arc (the
// text is asked next), or on nothing (asked again).
template <class S>
int16_t DimCirclePick(const TDimCircleSteps<S>& c, S& s) {
  const auto& in = s.arg.point;
  if (in.resultKind != 0) {
    int16_t result = 0;
    switch (DimCirclePickKey(in.keyCode, c.kind, s.arg.kind, result)) {
      case TDimPickKey::Settings: s.state = 4; return result;
      case TDimPickKey::Exit: s.state = 0; return result;
      case TDimPickKey::Own: break;
    }
    if (c.ownKey) c.ownKey(s, in.keyCode);
    return c.show(s);
  }
  const TVec3 q = in.point;
  TEntRec arc{};
  if (!DimPickCircle(q, arc, s.centre, s.radius, c.notCircle)) return c.show(s);
  c.hit(s, arc, q);
  s.state = 2;
  return c.show(s);
}

// The leader's point answered (a key places nothing): back to the pick.
template <class S>
int16_t DimCircleOutside(const TDimCircleSteps<S>& c, S& s) {
  DragClear();
  if (s.arg.point.resultKind == 0) c.outside(s, s.arg.point.point);
  s.state = 1;
  return c.show(s);
}
