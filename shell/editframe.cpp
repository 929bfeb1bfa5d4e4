// The edit frame: its handles follow the two corners; every drawing pass is
// an exclusive-or pass, so the shown flag follows each one.
#include "shell/editframe.h"

#include "shell/gdtcall.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Hit codes of the handles 0..7.
constexpr int16_t kHitCode[8] = {3, 5, 1, 6, 2, 7, 4, 8};

void ScreenXorLine(const TVec3& a, const TVec3& b) { DrawScreenLine(1, -1, a.x, a.y, b.x, b.y); }
TEditFrameLine gLine = ScreenXorLine;

void XorLine(const TVec3& a, const TVec3& b) { gLine(a, b); }

}  // namespace

void EditFrameSetLineProc(TEditFrameLine proc) { gLine = proc ? proc : ScreenXorLine; }

uint8_t& EditFrameCursorFlag() {
  static uint8_t flag = 0;
  return flag;
}

TEditFrame::TEditFrame() : savedCursor_(EditFrameCursorFlag() != 0) { EditFrameCursorFlag() = 1; }

TEditFrame::~TEditFrame() {
  Hide();
  EditFrameCursorFlag() = savedCursor_ ? 1 : 0;
}

void TEditFrame::Draw() const {
  for (int i = 0; i < 8; i += 2) XorLine(handle_[i], handle_[i + 2]);
  if (!handles_) return;
  const float h = handleSize_ * PixelSize();
  for (int i = 0; i < 8; ++i) {
    const TVec3& p = handle_[i];
    const TVec3 a{p.x - h, p.y - h, 0}, b{p.x + h, p.y - h, 0}, c{p.x + h, p.y + h, 0}, d{p.x - h, p.y + h, 0};
    XorLine(a, b);
    XorLine(b, c);
    XorLine(c, d);
    XorLine(d, a);
  }
}

void TEditFrame::Toggle() {
  Draw();
  shown_ = !shown_;
}

void TEditFrame::Show() {
  if (!shown_) Toggle();
}

void TEditFrame::Hide() {
  if (shown_) Toggle();
}

void TEditFrame::SetArea(const TVec3& corner1, const TVec3& corner2) {
  const bool was = shown_;
  Hide();
  corner1_ = corner1;
  corner2_ = corner2;
  UpdateHandles();
  if (was) Show();
}

void TEditFrame::SetMode(bool handles) {
  if (handles == handles_) return;
  const bool was = shown_;
  Hide();
  handles_ = handles;
  if (was) Show();
}

void TEditFrame::UpdateHandles() {
  TVec3* p = handle_;
  p[0] = corner1_;
  p[2] = {corner1_.x, corner2_.y, 0};
  p[4] = corner2_;
  p[6] = {corner2_.x, corner1_.y, 0};
  MidPoint(p[0], p[2], p[1]);
  MidPoint(p[2], p[4], p[3]);
  MidPoint(p[4], p[6], p[5]);
  MidPoint(p[0], p[6], p[7]);
  p[8] = p[0];
}

int16_t TEditFrame::HitHandle(TVec3& point) const {
  const float tol = (handleSize_ + 2) * PixelSize();
  for (int i = 0; i < 8; ++i) {
    if (!PointsNear(point, handle_[i], tol)) continue;
    point = handle_[i];
    return kHitCode[i];
  }
  return 0;
}
