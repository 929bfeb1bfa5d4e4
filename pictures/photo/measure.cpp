// The measuring sub-commands: 3002 takes one click per shown picture and
// intersects the picture rays, 3006 one click in a picture with a plane.
// Both hand the world point back in the caller's TMeasureArgRec and keep
// the clicks in its measured-point buffer.

#include "pictures/photo/measure.h"

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/infoprompt.h"
#include "pictures/photo.h"
#include "pictures/photo/photocommon.h"
#include "pictures/picsets.h"

namespace {

constexpr int16_t kKeyExit = 349;
constexpr int16_t kMsgOneShown = 2360, kMsgClickedTwice = 1971, kMsgNoPlane = 2573;

struct TMeasureState {
  int16_t state;
  TVec3 point;
  int16_t slot;
  int32_t clicks;
  TPointArgRec in;
};

void ClearBuffer(TMeasuredPoints& b) {
  for (int i = 0; i < 4; ++i) b.slot[i] = 0, b.points[i] = TVec3{0, 0, 0}, b.valid[i] = 0;
}

int16_t AskPoint(TMeasureState& s, const TMeasureArgRec& a, int prompt) {
  s.state = 1;
  ShowPromptText(a.prompts[prompt < 4 ? prompt : 3]);
  int16_t r = kResultDone;
  CallGetPoint(0, s.in, r);
  return r;
}

// The slot under the point when it may be clicked; the reason in the info
// panel otherwise.
bool SlotFor(const TVec3& p, int16_t mask, int& n) {
  PictureSlots* t = PhotoSlots();
  if (!t || !PictureSlotAt(*t, p, n)) {
    PhotoInfo(kMsgOutsidePictures);
    return false;
  }
  if (!(mask >> n & 1)) {
    PhotoInfo(kMsgNotShown);
    return false;
  }
  return true;
}

// The rays of the clicks intersected; the solver is not in this system.
void Intersect(TMeasureArgRec& a, int clicks) {
  int slots[4];
  float pts[8];
  for (int i = 0; i < clicks && i < 4; ++i)
    slots[i] = a.buffer->slot[i], pts[2 * i] = a.buffer->points[i].x, pts[2 * i + 1] = a.buffer->points[i].y;
  a.valid = 0;
  a.world = TVec3{0, 0, 0};
  if (IntersectPictureRays(*PhotoSlots(), clicks, slots, pts) != 0) PhotoInfo(kMsgSolverMissing);
  a.answer = 0;
}

// A record to measure into, and pictures.
bool Measurable(void* arg) {
  auto* a = static_cast<TMeasureArgRec*>(arg);
  return a && a->buffer && PhotoSlots();
}

int16_t MultiEnter(TMeasureState& s, TMeasureArgRec& a) {
  TMeasuredPoints& b = *a.buffer;
  const int shown = CountShownPictures(*PhotoSlots());
  a.answer = 1;
  s.clicks = b.count;
  if (s.clicks == 0) ClearBuffer(b);
  if (shown <= 1) {
    PhotoInfo(kMsgOneShown);
    a.answer = 2;
    a.key = 0;
    return kResultDone;
  }
  return AskPoint(s, a, s.clicks);
}

int16_t MultiStep(TMeasureState& s, TMeasureArgRec& a) {
  TMeasuredPoints& b = *a.buffer;
  const int shown = CountShownPictures(*PhotoSlots());
  if (s.in.resultKind != 0) {
    a.answer = 2;
    a.key = s.in.keyCode;
    if (s.in.keyCode == kKeyExit && s.clicks > 1) Intersect(a, s.clicks);
    return kResultDone;
  }
  int n = 0;
  if (s.clicks < shown && SlotFor(s.in.point, a.mask, n)) {
    bool twice = false;
    for (int i = 0; i < s.clicks && i < 4; ++i) twice = twice || b.slot[i] == n;
    if (twice) {
      PhotoInfo(kMsgClickedTwice);
    } else {
      const int i = s.clicks++;
      b.slot[i] = int16_t(n), b.points[i] = s.in.point, b.valid[i] = 1;
      b.count = int16_t(s.clicks);
      MarkPicturePoint(n, s.in.point);
      ShowInfoReady();
      if (s.clicks >= shown) {
        Intersect(a, s.clicks);
        return kResultDone;
      }
    }
  }
  return AskPoint(s, a, s.clicks);
}

int16_t SingleEnter(TMeasureState& s, TMeasureArgRec& a) {
  TMeasuredPoints& b = *a.buffer;
  a.answer = 1;
  ClearBuffer(b);
  return AskPoint(s, a, 0);
}

int16_t SingleStep(TMeasureState& s, TMeasureArgRec& a) {
  TMeasuredPoints& b = *a.buffer;
  if (s.in.resultKind != 0) {
    a.answer = 2;
    a.key = s.in.keyCode;
    return kResultDone;
  }
  int n = 0;
  if (!SlotFor(s.in.point, a.mask, n)) return AskPoint(s, a, 0);
  PictureSlots& t = *PhotoSlots();
  if (!t.At(n)->planeGiven) {
    PhotoInfo(kMsgNoPlane);
    return AskPoint(s, a, 0);
  }
  b.slot[0] = int16_t(n), b.points[0] = s.in.point, b.valid[0] = 1, b.count = 0;
  MarkPicturePoint(n, s.in.point);
  TVec3 w{0, 0, 0};
  const int16_t rounding = PhotoRounding();
  if (PicturePointToWorld(t, n, s.in.point.x, s.in.point.y, rounding, w)) {
    a.valid = 1;
    a.world = w;
  } else {
    a.valid = 0;
    a.world = TVec3{0, 0, 0};
  }
  a.answer = 0;
  return kResultDone;
}

// The frame of both: the argument record measured into on every call;
// left, or without a record to measure into, the command ends.
int16_t Ends(TMeasureState& s) {
  s.state = 0;
  return kResultDone;
}

template <int16_t (*Enter)(TMeasureState&, TMeasureArgRec&), int16_t (*Step)(TMeasureState&, TMeasureArgRec&)>
int16_t RunMeasure(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TMeasureState, TStatePlace::kAligned> kMeasure{
      [](TMeasureState& s, void* arg) -> int16_t {
        if (!Measurable(arg)) return Ends(s);
        MakeStateAfresh(s);
        return Enter(s, *static_cast<TMeasureArgRec*>(arg));
      },
      [](TMeasureState& s, void* arg) {
        return Measurable(arg) ? Step(s, *static_cast<TMeasureArgRec*>(arg)) : Ends(s);
      },
      [](TMeasureState& s, void*) { return Ends(s); }};
  return RunCmdModes(kMeasure, mode, state, arg);
}

}  // namespace

int16_t CmdMeasureMulti(uint8_t mode, void* state, void* arg) {
  return RunMeasure<MultiEnter, MultiStep>(mode, state, arg);
}

int16_t CmdMeasureSingle(uint8_t mode, void* state, void* arg) {
  return RunMeasure<SingleEnter, SingleStep>(mode, state, arg);
}
