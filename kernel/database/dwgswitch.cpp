// The global keys' switches and steps on the open drawing, and the entity
// values the identify commands show on the info panel.
#include "kernel/database/dwgswitch.h"

#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

namespace {

void Info(int16_t n) {
  Str255 t;
  GetMsgText(n, t, 255);
  ShowInfoText(t);
}

void Redraw(TOpenDrawing& d) {
  // A drawing without a ui still has its switch flipped and its message shown; only the redraw is
  // left out.
  if (d.ui) d.ui->Redraw();
}

void Flip(TOpenDrawing& d, uint8_t& sw, int16_t on, int16_t off) {
  // Any nonzero value counts as on, so a stored 5 becomes 0 and the next flip gives 1.
  sw = sw ? 0 : 1;
  ShowOnOffMessage(sw != 0, on, off);
  Redraw(d);
}

// A signed length after a message.
void AddValue(Str255& t, int16_t msg, float v) {
  MsgAdd(t, 255, msg);
  MsgAddDisSigned(t, 255, true, v);
}

}  // namespace

void ShowSnapSwitch() {
  TOpenDrawing* d = Dwg();
  // The current layer is read as a record, so an open page file is needed besides the drawing
  // state.
  if (!d || !CurDwgFile()) return;
  TLyrRec l;
  if (!GetLyr(DwgCurLayer(), l)) return;
  ShowOnOffMessage(l.snapgrid != 0, kMsgSnapOn, kMsgSnapOff);
}

void ToggleOMode() {
  if (TOpenDrawing* d = Dwg()) Flip(*d, d->oMode, kMsgOModeOn, kMsgOModeOff);
}

void ToggleFillDisplay() {
  if (TOpenDrawing* d = Dwg()) Flip(*d, d->fillDisplay, kMsgFillOn, kMsgFillOff);
}

// Only the sign of dir counts: 5 steps up by one, and 0 just shows the weight. A result of 0 means
// no drawing state, since a weight is at least 1.
int16_t PenWeightStep(int16_t dir) {
  TOpenDrawing* d = Dwg();
  if (!d) return 0;
  // Computed as int so that 32767 + 1 reaches the clamp below instead of overflowing int16_t.
  int w = int(d->pen.width) + (dir > 0 ? 1 : dir < 0 ? -1 : 0);
  if (w < 1) w = 1;
  if (w > 32767) w = 32767;
  d->pen.width = int16_t(w);
  Str255 t;
  GetMsgText(kMsgPenWeight, t, 255);
  MsgAddInt(t, 255, w);
  ShowInfoText(t);
  return d->pen.width;
}

bool SetCoordDisplayMode(int16_t mode) {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  const int16_t top = d->altSettings ? 5 : 3;
  // Tested before anything is stored, so a refused mode leaves both settings and the coordinate
  // bar as they were. Mode 4 passes only with the alternate settings, giving message 7445.
  if (mode < 0 || mode > top) {
    Info(kMsgCoordModeBad);
    return false;
  }
  if (d->altSettings) {
    d->altCoordMode = mode;
    Info(int16_t(kMsgAltCoordModeBase + mode));
  } else {
    d->coordMode = mode;
    Info(int16_t(kMsgCoordModeBase + mode));
  }
  if (TInfoPromptPort* p = InfoPromptPort()) p->RefreshCoordBar();
  return true;
}

void ShowInfoValues2(const TEntRec& e, int16_t count, float v1, float v2, int16_t mode) {
  Str255 t;
  const bool m3 = mode == 3;
  if (count >= 1) AddValue(t, m3 ? kMsgValue1Mode3 : kMsgValue1, v1);
  if (count >= 2) AddValue(t, m3 ? kMsgValue2Mode3 : kMsgValue2, v2);
  // The entity's kind decides which member's Bound may be read; for other kinds b stays null.
  const TWaCo* b = nullptr;
  if (e.kind == VXEntWall) b = &e.wall.Bound;
  if (e.kind == VXEntWallOpen) b = &e.wopen.Bound;
  if (e.kind == VXEntWallJunc) b = &e.junc.Bound;
  if (b) {
    if (!t.empty()) MsgAddChar(t, 255, ' ');
    MsgAdd(t, 255, kMsgWidthValue);
    MsgAddDis(t, 255, b->Width);
  }
  ShowInfoText(t);
}

void ShowOpeningHeights(const TEntRec& opening) {
  if (opening.kind != VXEntWallOpen || IsNil(opening.wopen.wall)) return;
  // The wall's address is looked up in the opening's own file when it names one, else in the
  // current drawing.
  TPageFile* file = opening.file ? opening.file : CurDwgFile();
  TEntRec wall;
  if (!file || !EntGetFrom(wall, opening.wopen.wall, file) || wall.kind != VXEntWall) return;
  const float offset = opening.wopen.FloorOffset;
  // With wall base 100 and offset 10 the floor is 110, so an opening from 140 to 220 shows 30, 110
  // and 10.
  const float floor = wall.wall.Bound.Base + offset;
  Str255 t;
  AddValue(t, kMsgOpeningLower, opening.wopen.Bound.Base - floor);
  AddValue(t, kMsgOpeningUpper, opening.wopen.Bound.Hite - floor);
  AddValue(t, kMsgOpeningOffset, offset);
  ShowInfoText(t);
}
