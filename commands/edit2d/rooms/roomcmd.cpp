// The room command (1109): its answers, prompts and start. Its state and
// the steps it shares are in roomstate.h, the steps on rooms in
// roomsteps.cpp, the roof cut lines in roomroofcut.cpp, the label settings
// and texts other commands use in roomlabels.cpp.
#include "commands/edit2d/rooms/roomcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/expansion/transform.h"
#include "kernel/database/entops.h"
#include "kernel/database/layerops.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "commands/edit2d/rooms/roomstate.h"

using namespace room;

namespace {

// ---- Steps -----------------------------------------------------------------------------

void MainAnswer(TRoomState& s) {
  // A point goes straight to RoomAround and leaves before the switch, because keyCode counts only
  // when the input ended with a key.
  if (s.pt.resultKind == 0) {
    RoomAround(s, s.pt.point);
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF1: {
      // Flipped first, so the message and the polyline style below follow the new state. Message
      // 2800 goes between 2813 and 2801 only when the switch is now off.
      Flip(s.r.b9[0]);
      Str255 t;
      MsgClear(t, 255);
      MsgAdd(t, 255, 2813);
      if (!s.r.b9[0]) MsgAdd(t, 255, 2800);
      MsgAdd(t, 255, 2801);
      ShowInfoText(t);
      PlineSetStyleAll(s.r.b9[0] != 0);
      break;
    }
    case kKeyF2: LineFlip(s, s.r.b18[70], 6552); break;
    case kKeyF3: LineFlip(s, s.r.b9[1], 2797); break;
    case kKeyF4: LineFlip(s, s.r.b9[2], 2798); break;
    case kKeyF5: LineFlip(s, s.r.b9[3], 2799); break;
    case kKeyF6:
      SetMethod(s.r, 1);
      EditInfo(5947);
      break;
    case kKeyF7:
      SetMethod(s.r, 2);
      EditInfo(5948);
      break;
    case kKeyF8: s.step = kStepPoints; break;
    case kKeyF9: s.step = kStepEditPick; break;
    case kKeyF10: s.step = kStepHolePick; break;
    case kKeyShiftF1: s.step = kStepSettings; break;
    case kKeyShiftF2: s.step = kStepRenew; break;
    case kKeyShiftF4: s.step = kStepCut; break;
    case kKeyShiftF5: s.step = kStepVolume; break;
    case kKeyShiftF7: {
      // MainDisplay offers this key under the same condition. The step changes only when the link
      // named by message 6065 could be made current; DbLinkAnswer later goes back to the one Enter
      // chose.
      if (!Dwg()->view[kVsDbLinkAuto]) break;
      Str255 link;
      GetMsgText16(6065, link, 8);
      if (DbLinkSetCurrent(link)) s.step = kStepDbLink;
      break;
    }
    case kKeyExit: s.step = kStepEnd; break;
    default: break;
  }
}

// One function a step: what its answer does and what it shows and asks.
void SettingsAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) Relabel(s, s.pt.point);
  else if (s.pt.keyCode >= kKeyF1 && s.pt.keyCode <= kKeyF3) {
    TRoomSettings copy = s.r;
    if (RoomLabelStyleForm() && RoomLabelStyleForm()(int16_t(s.pt.keyCode - kKeyF1 + 1), copy)) s.r = copy;
  } else if (s.pt.keyCode == kKeyF4 && TagFormatOffered()) {
    // Keeps the value being left, not the one from the start of the command. RenewAnswer compares
    // it with the present one, so even two toggles in a row still count as a change.
    s.tagFormatBefore = KernelGlobals->TagDecimals2;
    TagDecimals2Set(KernelGlobals->TagDecimals2 ? 0 : 1);
  } else if (s.pt.keyCode == kKeyF6) s.step = kStepSizeStep;
  else if (s.pt.keyCode == kKeyF9) s.step = kStepAreaTemplate;
  else if (s.pt.keyCode == kKeyF10) s.step = kStepPerimeterTemplate;
  else if (s.pt.keyCode == kKeyExit) s.step = kStepMain;
}

// Nothing to take over here: SizeStepDisplay itself writes the value into block b11.
void SizeStepAnswer(TRoomState& s) { s.step = kStepSettings; }

void PointsAnswer(TRoomState& s) {
  // Needs a finished contour with both ends of its vertex chain. Any status handled by neither
  // branch leaves the step as it is, so the points are asked for again.
  if (s.contour.status == 0 && !IsNil(s.first) && !IsNil(s.last)) RoomFromPoints(s);
  else if (s.contour.status == kNotAnswered || (s.contour.status == 2 && s.contour.endKey == kKeyExit))
    s.step = kStepMain;  // Shift+F10, or no input that answered
  // Cleared whatever the answer was, so the next contour does not start with the vertices of this
  // one.
  SetNil(s.first);
  SetNil(s.last);
}

void EditPickAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) {
    s.picked = s.pt.point;
    TEntRec e{};
    if (PickPolyline(s.pt.point, e)) {
      AtrNumberedText(e, 1, s.line1, 80);
      s.room = e.own;
      s.step = kStepEditPoint;
    }
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF1:
    case kKeyF2:
    case kKeyF3: {
      // F1 to F3 choose one of three modes held in b9[4] to b9[6]. F2 gives m = 1: all three are
      // cleared, b9[5] becomes 255 and message 3140 is shown. The key of the mode already on does
      // nothing, so the keys cannot switch all three off.
      const int m = s.pt.keyCode - kKeyF1;
      if (s.r.b9[4 + m]) break;
      s.r.b9[4] = s.r.b9[5] = s.r.b9[6] = 0;
      s.r.b9[4 + m] = 255;
      EditInfo(int16_t(3139 + m));
      break;
    }
    case kKeyExit: s.step = kStepMain; break;
    default: break;
  }
}

void EditPointAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) EditAt(s, s.pt.point);
  else if (s.pt.keyCode == kKeyExit) s.step = kStepEditPick;
}

// The area's and the perimeter's label templates.
void TemplateAnswer(TRoomState& s) {
  // Leaving with the exit key comes before the check, so the stored template stays and a
  // half-edited text raises no message.
  if (s.editArg.endedByKey && s.editArg.key == kKeyExit) {
    s.step = kStepSettings;
    return;
  }
  Str255 out;
  // The text is expanded only as a test; the result in out is not used. A template that fails is
  // not stored and the step stays, and TemplateDisplay then loads the stored template again, so
  // the rejected text is gone.
  if (ExpandDisAreaTag(s.edit, out) != 0) {
    EditInfo(2166);
  } else {
    // Both templates start at byte 8 of their block. A length byte and 65 characters from there
    // end exactly at byte 74, the size of the block, so a longer limit would write past it.
    uint8_t* t = s.step == kStepAreaTemplate ? s.r.b10 + 8 : s.r.b11 + 8;
    StrFromView(t, 65, StrView(s.edit));
    s.step = kStepSettings;
  }
}

void EdgeAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) {
    s.picked = s.pt.point;
    TEntRec e{};
    // The room group is made current before the pick. Without a hit on a closed polyline the label
    // keeps its angle, and the command goes back to placing the label all the same.
    if (GroupCurrent(ZoneGroupROM) && PickPolyline(s.pt.point, e) && e.pln.pclos) {
      TVec3 corners[4] = {};
      s.labelAngle = LabelAlignToSegment(e, s.pt.point, corners, 0);
    }
    s.step = kStepLabel;
  } else if (s.pt.keyCode == kKeyExit) {
    s.step = kStepLabel;
  }
}

void CutAnswer(TRoomState& s) {
  EditMenuName(6069);
  if (s.pt.resultKind == 0) {
    // A point is only remembered and the step stays; F3 is the key that calls CutKey.
    s.picked = s.pt.point;
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF1:
      // Switching a cut on asks for its height at once. Switching it off leaves the height in the
      // state, so the next time it is offered again as the starting value.
      s.cut1On = !s.cut1On;
      if (s.cut1On) s.step = kStepCutHeight1;
      break;
    case kKeyF2:
      s.cut2On = !s.cut2On;
      if (s.cut2On) s.step = kStepCutHeight2;
      break;
    case kKeyF3: CutKey(s); break;
    case kKeyF5: s.cutClear = !s.cutClear; break;
    case kKeyExit: s.step = kStepMain; break;
    default: break;
  }
}

// Both heights are entered straight into s.cut1 or s.cut2 through the pointer their display
// passes, so only the way back remains.
void CutHeightAnswer(TRoomState& s) { s.step = kStepCut; }

void DbLinkAnswer(TRoomState& s) {
  Str255 link;
  // Makes the link from message 2796 current again, the same one Enter selects, in place of the
  // one MainAnswer chose for this step.
  GetMsgText16(2796, link, 8);
  DbLinkSetCurrent(link);
  s.step = kStepMain;
}

void HolePickAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) {
    // The room picked here is what the two hole steps work on. The set is emptied first so that it
    // holds this room alone, and the command goes on only when the room could be added. Finish
    // takes the highlight and the set away.
    if (PickPolyline(s.pt.point, s.pickedRoom)) {
      EntHighlight(true, s.pickedRoom, true, true);
      SelSetClear(kSetRoom);
      if (SelSetAdd(kSetRoom, s.pickedRoom)) s.step = s.holeMode == 1 ? kStepHoleTake : kStepHoleAdd;
    }
  } else if (s.pt.keyCode == kKeyExit) {
    s.step = kStepMain;
  }
}

void HoleAddAnswer(TRoomState& s) {
  if (s.sel.resultKind == 0) {
    ScanUsableLayersOnly(s.scan);
    HolesAdd(s);
  } else {
    // HoleAddAnswer and HoleTakeAnswer share HoleKey but find the key in different records: a
    // selection leaves it in s.sel, a point input in s.pt.
    HoleKey(s, s.sel.key);
  }
}

void HoleTakeAnswer(TRoomState& s) {
  if (s.pt.resultKind == 0) HoleTakeOut(s, s.pt.point);
  else HoleKey(s, s.pt.keyCode);
}

void RenewAnswer(TRoomState& s) {
  if (s.sel.resultKind == 0) {
    RenewSelection(s);
    // The drawing is flushed only if the tag format was switched in the settings, since Enter and
    // SettingsAnswer keep the value to compare with.
    if (KernelGlobals->TagDecimals2 != s.tagFormatBefore) FlushDrawing();
  } else if (s.sel.key == kKeyExit) {
    s.step = kStepMain;
  }
}

void VolumeAnswer(TRoomState& s) {
  EditMenuName(5983);
  if (s.pt.resultKind == 0) {
    VolumeAt(s, s.pt.point);
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF1:
      s.roof = !s.roof;
      EditInfo(s.roof ? 5986 : 5985);
      break;
    case kKeyF2:
      // Works like the cut heights: switching an offset on asks for its value, switching it off
      // leaves the value stored for next time.
      s.topOffsetOn = !s.topOffsetOn;
      if (s.topOffsetOn) s.step = kStepTopOffset;
      break;
    case kKeyF3:
      s.baseOffsetOn = !s.baseOffsetOn;
      if (s.baseOffsetOn) s.step = kStepBaseOffset;
      break;
    case kKeyF5: s.clearResults = !s.clearResults; break;
    case kKeyExit: s.step = kStepMain; break;
    default: break;
  }
}

void OffsetAnswer(TRoomState& s) { s.step = kStepVolume; }

void ZoneAnswer(TRoomState& s) {
  // Without a zone there is no layer to work on, so an answer other than 0 ends the command. If
  // the chosen zone's construction layer cannot be made current, the step stays and the zone is
  // asked for again.
  if (s.zone.answer != 0) {
    s.step = kStepEnd;
  } else if (ZoneLyrSetCurrentCON(s.zone.zone)) {
    ZoneLyrsShowOnlyCurrent(true);
    GroupCurrent(ZoneGroupROM);
    // Set by whoever sent the command to the zone step; Enter sets it to the main step.
    s.step = s.returnStep;
  }
}

int16_t PointInput(TRoomState& s, int16_t mode) {
  // The input record is part of the state because the answer is read from it later, in a separate
  // call to the step's answer function.
  int16_t result = kResultDone;
  CallGetPoint(mode, s.pt, result);
  return result;
}

int16_t LengthInput(int16_t prompt, float* value, uint8_t mode, TRoomState& s) {
  int16_t result = kResultDone;
  CallGetLengthKeys(prompt, value, mode, s.len, result);
  return result;
}

void Finish(TRoomState& s) {
  // The values differ when Enter had to turn the switch on or when it changed while the command
  // ran; otherwise no message appears and the status is not refreshed.
  if (Dwg()->view[kVsDbLinkAuto] != s.savedDbLinkSwitch) {
    ToggleInfoMsg(Dwg()->view[kVsDbLinkAuto], 2215, 2216);
    RefreshDbLinkStatus();
  }
  // The one place in the steps here where the settings reach the drawing. Until then key presses
  // and forms change only s.r.
  RoomSettingsPut(s.r);
  if (s.savedLink[0]) DbLinkSelect(s.savedLink);
  HighlightClearAll(true, true);
  SelSetClear(kSetRoom);
}

int16_t MainDisplay(TRoomState& s) {
  EditMenuName(2907);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3154, s.r.b9[0] != 0, true);
  SetToggleKeyMsg(2, 6551, s.r.b18[70] != 0, true);
  SetToggleKeyMsg(3, 3155, s.r.b9[1] != 0, true);
  SetToggleKeyMsg(4, 3156, s.r.b9[2] != 0, true);
  SetToggleKeyMsg(5, 3157, s.r.b9[3] != 0, true);
  // Both keys show the same stored method, so choosing one turns the other off without further
  // code.
  SetToggleKeyMsg(6, 5945, Method(s.r) == 1, true);
  SetToggleKeyMsg(7, 5946, Method(s.r) == 2, true);
  SetFunctionKeyMsg(8, 3136, true);
  SetFunctionKeyMsg(9, 3137, true);
  SetFunctionKeyMsg(10, 5888, true);
  // Numbers above 10 are the shifted keys: 11 is Shift+F1 and 17 is Shift+F7, matching the cases
  // in MainAnswer.
  SetFunctionKeyMsg(11, 3128, true);
  SetFunctionKeyMsg(12, 5917, true);
  SetFunctionKeyMsg(14, 6034, true);
  SetFunctionKeyMsg(15, 5983, true);
  if (Dwg()->view[kVsDbLinkAuto]) SetFunctionKeyMsg(17, 6064, true);
  SetExitKey();
  EditPrompt(2781);
  // Checked at each display, so with method 2 the layer search is on again before the next point
  // even if it was turned off in between.
  if (Method(s.r) == 2 && !ScanLayerSearchOn()) EditToggleLayerSearch();
  return PointInput(s, 0);
}

int16_t PointsDisplay(TRoomState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  s.closed = 1;
  s.newContour = 1;
  s.contour = TContourArgRec{};
  CallGetPoint3(1577, 0, 1, 1, &s.newContour, &s.closed, &s.first, &s.last, s.contour, result);
  // Set after the call, so PointsAnswer finds kNotAnswered unless an input has written its own
  // status since, and then returns to the main step instead of reading an old result.
  s.contour.status = kNotAnswered;
  return result;
}

int16_t EditPickDisplay(TRoomState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3162, s.r.b9[4] != 0, true);
  SetToggleKeyMsg(2, 3163, s.r.b9[5] != 0, true);
  SetToggleKeyMsg(3, 3164, s.r.b9[6] != 0, true);
  SetExitKey();
  EditPrompt(3138);
  return PointInput(s, 0);
}

int16_t EditPointDisplay(TRoomState& s) {
  EditPrompt(3142);
  ClearFunctionKeys();
  SetExitKey();
  ScanInit(s.scan);
  ScanSetEntity(s.scan, s.room);
  if (s.r.b9[5] && !s.r.b9[6]) {
    DragScanMove(s.scan, s.picked);
  } else {
    TVec3 box[4];
    RoomLineOneBox(box, s.r, StrStd(s.line1), TVec3{0, 0, 0});
    DragPolyline(box, 1, 4, TVec3{0, 0, 0}, true, false, Dwg()->pen.color);
  }
  return PointInput(s, 0);
}

int16_t TemplateDisplay(TRoomState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  SetExitKey();
  EditPrompt(5883);
  // Both template steps share this function and tell their block by s.step. The text is edited in
  // s.edit, so the stored template stays untouched until TemplateAnswer accepts it.
  StrFromView(s.edit, 65, Str(s.step == kStepAreaTemplate ? s.r.b10 + 8 : s.r.b11 + 8));
  s.editArg = TEditStringArgs{};
  CallEditString(s.edit, 65, s.editArg, result);
  return result;
}

// A point asked with the prompt, Shift+F10 the only key.
int16_t ExitOnlyPointInput(TRoomState& s, int16_t prompt) {
  ClearFunctionKeys();
  SetExitKey();
  EditPrompt(prompt);
  return PointInput(s, 0);
}

int16_t EdgeDisplay(TRoomState& s) { return ExitOnlyPointInput(s, 6575); }

int16_t CutDisplay(TRoomState& s) {
  EditMenuName(6069);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 6035, s.cut1On != 0, true);
  SetToggleKeyMsg(2, 6036, s.cut2On != 0, true);
  SetToggleKeyMsg(5, 6068, s.cutClear != 0, true);
  // The key for cutting is offered only while at least one of the two heights is on.
  if (s.cut1On || s.cut2On) SetFunctionKeyMsg(3, 6037, true);
  SetExitKey();
  EditPrompt(6037);
  // Found out again at each display, replacing the 1 that Enter starts with.
  s.roofMissing = RoofFacesMissing(s);
  return PointInput(s, 5);
}

int16_t CutHeight1Display(TRoomState& s) { return LengthInput(6038, &s.cut1, 1, s); }
int16_t CutHeight2Display(TRoomState& s) { return LengthInput(6039, &s.cut2, 1, s); }

int16_t DbLinkDisplay(TRoomState&) {
  int16_t result = kResultDone;
  CallCmd592(result);
  return result;
}

int16_t NameDisplay(TRoomState& s) {
  int16_t result = kResultDone;
  NameShow(s, result);
  return result;
}

int16_t LabelDisplay(TRoomState& s) {
  EditPrompt(368);
  ClearFunctionKeys();
  SetToggleKeyMsg(2, 6551, s.r.b18[70] != 0, true);
  SetToggleKeyMsg(3, 3155, s.r.b9[1] != 0, true);
  SetToggleKeyMsg(4, 3156, s.r.b9[2] != 0, true);
  SetToggleKeyMsg(5, 3157, s.r.b9[3] != 0, true);
  SetFunctionKeyMsg(7, 3160, true);
  SetFunctionKeyMsg(8, 3161, true);
  SetFunctionKeyMsg(10, 6574, true);
  SetExitKey();
  // The drag preview is built after the keys and just before the input, and the step is displayed
  // again after a key, so a line switched on or off shows in the next preview.
  LabelDrag(s);
  return PointInput(s, 0);
}

int16_t SettingsDisplay(TRoomState& s) {
  EditMenuName(3128);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 6550, true);
  SetFunctionKeyMsg(2, 3087, true);
  SetFunctionKeyMsg(3, 3088, true);
  // Shown as on when the value is 0, the reverse of the other toggles here.
  if (TagFormatOffered()) SetToggleKeyMsg(4, 4979, KernelGlobals->TagDecimals2 == 0, true);
  SetFunctionKeyMsg(6, 3153, true);
  SetFunctionKeyMsg(9, 5872, true);
  SetFunctionKeyMsg(10, 5873, true);
  SetExitKey();
  EditPrompt(2814);
  return PointInput(s, 0);
}

int16_t SizeStepDisplay(TRoomState& s) {
  // The number is stored as raw bytes, so it is edited in a local float and written back after the
  // call. The size offset of the label lines is a separate value at byte 4 of the same block.
  float step = F32(s.r.b11);
  const int16_t result = LengthInput(2812, &step, 1, s);
  PutF32(s.r.b11, step);
  return result;
}

int16_t HolePickDisplay(TRoomState& s) { return ExitOnlyPointInput(s, 5889); }

int16_t HoleTakeDisplay(TRoomState& s) {
  HoleModeKeys(s);
  EditPrompt(5893);
  return PointInput(s, 0);
}

// The room's polylines chosen with the given prompt.
int16_t PolylineSelection(TRoomState& s, int16_t prompt) {
  int16_t result = kResultDone;
  ScanInit(s.scan);
  // Limits the choice to polylines by layer. The scan and s.sel are shared by the hole and the
  // renew steps, so both are prepared anew each time.
  ScanSetKind(s.scan, kScanLayer);
  ScanAddType(s.scan, VXEntPln);
  CallSelectEntities(prompt, &s.scan, s.fence, result, s.sel);
  s.sel.option[0] = 0;
  return result;
}

int16_t HoleAddDisplay(TRoomState& s) {
  HoleModeKeys(s);
  return PolylineSelection(s, 5890);
}

int16_t RenewDisplay(TRoomState& s) {
  ClearFunctionKeys();
  SetExitKey();
  return PolylineSelection(s, 5918);
}

int16_t VolumeDisplay(TRoomState& s) {
  EditMenuName(5983);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 5984, s.roof != 0, true);
  SetToggleKeyMsg(2, 5987, s.topOffsetOn != 0, true);
  SetToggleKeyMsg(3, 5988, s.baseOffsetOn != 0, true);
  SetToggleKeyMsg(5, 6032, s.clearResults != 0, true);
  SetExitKey();
  EditPrompt(5992);
  s.roofMissing = RoofFacesMissing(s);
  return PointInput(s, 5);
}

int16_t TopOffsetDisplay(TRoomState& s) { return LengthInput(5990, &s.topOffset, 0, s); }
int16_t BaseOffsetDisplay(TRoomState& s) { return LengthInput(5991, &s.baseOffset, 0, s); }

int16_t ZoneDisplay(TRoomState& s) {
  int16_t result = kResultDone;
  EditPrompt(3105);
  s.zoneCmd = 1;
  // Emptied before each call so that the answer and zone name of an earlier one cannot be taken
  // for the new one.
  s.zone = TZoneArgRec{};
  StrFromView(s.zone.group, 3, "ROM");
  CallZoneCmd(s.zone, result);
  return result;
}

// The steps: what an answer does and what is shown and asked next. A step
// not in the table ends the command.
struct TRoomStep {
  int16_t step;
  void (*answer)(TRoomState&);
  int16_t (*display)(TRoomState&);
};
// A new step needs a row here, or choosing it ends the command. Several rows share an answer or
// display function, which then tells the step by s.step where it matters. kStepEnd has no row on
// purpose of the rule above: Display finds none and runs Finish.
constexpr TRoomStep kRoomSteps[] = {
    {kStepMain, MainAnswer, MainDisplay},
    {kStepLabel, LabelAnswer, LabelDisplay},
    {kStepName, NameAnswer, NameDisplay},
    {kStepSettings, SettingsAnswer, SettingsDisplay},
    {kStepSizeStep, SizeStepAnswer, SizeStepDisplay},
    {kStepPoints, PointsAnswer, PointsDisplay},
    {kStepEditPick, EditPickAnswer, EditPickDisplay},
    {kStepEditPoint, EditPointAnswer, EditPointDisplay},
    {kStepAreaTemplate, TemplateAnswer, TemplateDisplay},
    {kStepPerimeterTemplate, TemplateAnswer, TemplateDisplay},
    {kStepEdge, EdgeAnswer, EdgeDisplay},
    {kStepCut, CutAnswer, CutDisplay},
    {kStepCutHeight1, CutHeightAnswer, CutHeight1Display},
    {kStepCutHeight2, CutHeightAnswer, CutHeight2Display},
    {kStepDbLink, DbLinkAnswer, DbLinkDisplay},
    {kStepHolePick, HolePickAnswer, HolePickDisplay},
    {kStepHoleAdd, HoleAddAnswer, HoleAddDisplay},
    {kStepHoleTake, HoleTakeAnswer, HoleTakeDisplay},
    {kStepRenew, RenewAnswer, RenewDisplay},
    {kStepVolume, VolumeAnswer, VolumeDisplay},
    {kStepTopOffset, OffsetAnswer, TopOffsetDisplay},
    {kStepBaseOffset, OffsetAnswer, BaseOffsetDisplay},
    {kStepZone, ZoneAnswer, ZoneDisplay},
};

const TRoomStep* StepRow(int16_t step) {
  for (const TRoomStep& row : kRoomSteps)
    if (row.step == step) return &row;
  return nullptr;
}

void Answer(TRoomState& s) {
  // Runs for the step that was displayed last and may change s.step; Display then looks the row up
  // again, so it shows the new step.
  if (const TRoomStep* row = StepRow(s.step)) row->answer(s);
  else s.step = kStepEnd;
}

int16_t Display(TRoomState& s) {
  if (const TRoomStep* row = StepRow(s.step)) return row->display(s);
  Finish(s);
  return kResultDone;
}

void Enter(TRoomState& s) {
  // Read before the link is changed below, since Finish selects this name again.
  DbLinkCurrentName(s.savedLink, 8);
  Str255 link;
  GetMsgText16(2796, link, 8);
  DbLinkSetCurrent(link);
  RoomSettingsGet(s.r);
  // The command starts with method 1 whatever method the drawing had stored.
  SetMethod(s.r, 1);
  s.roofMissing = 1;
  s.roof = 1;
  s.clearResults = 1;
  s.cut1On = s.cut2On = s.cutClear = 1;
  // Where the settings menu does not offer the tag format, the user could not switch it back, so
  // it is set to 0. This comes before the next line, so the forced change does not count as one
  // made by the user.
  if (!TagFormatOffered() && KernelGlobals->TagDecimals2) TagDecimals2Set(0);
  s.tagFormatBefore = KernelGlobals->TagDecimals2;
  s.cut1 = 1 * kMetre;
  s.cut2 = 2 * kMetre;
  SetNil(s.first);
  SetNil(s.last);
  // The database-link switch is on while the command runs.
  s.savedDbLinkSwitch = Dwg()->view[kVsDbLinkAuto];
  // Only a switch that is off is changed; Finish compares with the saved value to undo it.
  if (!s.savedDbLinkSwitch) {
    Dwg()->view[kVsDbLinkAuto] = 1;
    RefreshDbLinkStatus();
  }
  s.step = kStepMain;
  ShortStr<1> none;
  // If the construction layer cannot be made current, the command opens with the zone step, and
  // returnStep brings it to the main step once a zone is chosen.
  if (ZoneLyrSetCurrentCON(none)) {
    GroupCurrent(ZoneGroupROM);
  } else {
    s.returnStep = kStepMain;
    s.step = kStepZone;
  }
}
}  // namespace

int16_t CmdRoom(uint8_t mode, void* state, void*) {
  // Enter, Answer and Display serve the normal run. The last function ends the command at once and
  // calls Finish directly, so settings, link and highlight are put in order without another
  // Display.
  static constexpr TCmdSteps<TRoomState> kRoom{Enter, Answer, Display, [](TRoomState& s) {
                                                 s.step = kStepEnd;
                                                 Finish(s);
                                               }};
  return RunCmdSteps(kRoom, mode, state);
}
