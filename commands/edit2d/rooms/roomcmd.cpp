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
  if (s.pt.resultKind == 0) {
    RoomAround(s, s.pt.point);
    return;
  }
  switch (s.pt.keyCode) {
    case kKeyF1: {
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

void Answer(TRoomState& s) {
  switch (s.step) {
    case kStepMain: MainAnswer(s); break;
    case kStepLabel: LabelAnswer(s); break;
    case kStepName: NameAnswer(s); break;
    case kStepSettings:
      if (s.pt.resultKind == 0) Relabel(s, s.pt.point);
      else if (s.pt.keyCode >= 315 && s.pt.keyCode <= 317) {
        TRoomSettings copy = s.r;
        if (RoomLabelStyleForm() && RoomLabelStyleForm()(int16_t(s.pt.keyCode - 314), copy)) s.r = copy;
      } else if (s.pt.keyCode == 318 && TagFormatOffered()) {
        s.tagFormatBefore = KernelGlobals->TagDecimals2;
        TagDecimals2Set(KernelGlobals->TagDecimals2 ? 0 : 1);
      } else if (s.pt.keyCode == 320) s.step = kStepSizeStep;
      else if (s.pt.keyCode == 323) s.step = kStepAreaTemplate;
      else if (s.pt.keyCode == 324) s.step = kStepPerimeterTemplate;
      else if (s.pt.keyCode == kKeyExit) s.step = kStepMain;
      break;
    case kStepSizeStep: s.step = kStepSettings; break;
    case kStepPoints:
      if (s.contour.status == 0 && !IsNil(s.first) && !IsNil(s.last)) RoomFromPoints(s);
      else if (s.contour.status == kNotAnswered || (s.contour.status == 2 && s.contour.endKey == kKeyExit))
        s.step = kStepMain;  // Shift+F10, or no input that answered
      SetNil(s.first);
      SetNil(s.last);
      break;
    case kStepEditPick:
      if (s.pt.resultKind == 0) {
        s.picked = s.pt.point;
        TEntRec e{};
        if (PickPolyline(s.pt.point, e)) {
          AtrNumberedText(e, 1, s.line1, 80);
          s.room = e.own;
          s.step = kStepEditPoint;
        }
        break;
      }
      switch (s.pt.keyCode) {
        case kKeyF1:
        case kKeyF2:
        case kKeyF3: {
          const int m = s.pt.keyCode - 315;
          if (s.r.b9[4 + m]) break;
          s.r.b9[4] = s.r.b9[5] = s.r.b9[6] = 0;
          s.r.b9[4 + m] = 255;
          EditInfo(int16_t(3139 + m));
          break;
        }
        case kKeyExit: s.step = kStepMain; break;
        default: break;
      }
      break;
    case kStepEditPoint:
      if (s.pt.resultKind == 0) EditAt(s, s.pt.point);
      else if (s.pt.keyCode == kKeyExit) s.step = kStepEditPick;
      break;
    case kStepAreaTemplate:
    case kStepPerimeterTemplate:
      if (s.editArg.endedByKey && s.editArg.key == kKeyExit) {
        s.step = kStepSettings;
      } else {
        Str255 out;
        if (ExpandDisAreaTag(s.edit, out) != 0) {
          EditInfo(2166);
        } else {
          uint8_t* t = s.step == kStepAreaTemplate ? s.r.b10 + 8 : s.r.b11 + 8;
          StrFromView(t, 65, StrView(s.edit));
          s.step = kStepSettings;
        }
      }
      break;
    case kStepEdge:
      if (s.pt.resultKind == 0) {
        s.picked = s.pt.point;
        TEntRec e{};
        if (GroupCurrent(ZoneGroupROM) && PickPolyline(s.pt.point, e) && e.pln.pclos) {
          TVec3 corners[4] = {};
          s.labelAngle = LabelAlignToSegment(e, s.pt.point, corners, 0);
        }
        s.step = kStepLabel;
      } else if (s.pt.keyCode == kKeyExit) {
        s.step = kStepLabel;
      }
      break;
    case kStepCut:
      SetMenuTitleMsg(6069);
      if (s.pt.resultKind == 0) {
        s.picked = s.pt.point;
        break;
      }
      switch (s.pt.keyCode) {
        case kKeyF1:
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
      break;
    case kStepCutHeight1:
    case kStepCutHeight2: s.step = kStepCut; break;
    case kStepDbLink: {
      Str255 link;
      GetMsgText16(2796, link, 8);
      DbLinkSetCurrent(link);
      s.step = kStepMain;
      break;
    }
    case kStepHolePick:
      if (s.pt.resultKind == 0) {
        if (PickPolyline(s.pt.point, s.pickedRoom)) {
          EntHighlight(true, s.pickedRoom, true, true);
          SelSetClear(kSetRoom);
          if (SelSetAdd(kSetRoom, s.pickedRoom)) s.step = s.holeMode == 1 ? kStepHoleTake : kStepHoleAdd;
        }
      } else if (s.pt.keyCode == kKeyExit) {
        s.step = kStepMain;
      }
      break;
    case kStepHoleAdd:
      if (s.sel.resultKind == 0) {
        ScanUsableLayersOnly(s.scan);
        HolesAdd(s);
      } else {
        HoleKey(s, s.sel.key);
      }
      break;
    case kStepHoleTake:
      if (s.pt.resultKind == 0) HoleTakeOut(s, s.pt.point);
      else HoleKey(s, s.pt.keyCode);
      break;
    case kStepRenew:
      if (s.sel.resultKind == 0) {
        RenewSelection(s);
        if (KernelGlobals->TagDecimals2 != s.tagFormatBefore) FlushDrawing();
      } else if (s.sel.key == kKeyExit) {
        s.step = kStepMain;
      }
      break;
    case kStepVolume:
      SetMenuTitleMsg(5983);
      if (s.pt.resultKind == 0) {
        VolumeAt(s, s.pt.point);
        break;
      }
      switch (s.pt.keyCode) {
        case kKeyF1:
          s.roof = !s.roof;
          EditInfo(s.roof ? 5986 : 5985);
          break;
        case kKeyF2:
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
      break;
    case kStepTopOffset:
    case kStepBaseOffset: s.step = kStepVolume; break;
    case kStepZone:
      if (s.zone.answer != 0) {
        s.step = kStepEnd;
      } else if (ZoneLyrSetCurrentCON(s.zone.zone)) {
        ZoneLyrsShowOnlyCurrent(true);
        GroupCurrent(ZoneGroupROM);
        s.step = s.returnStep;
      }
      break;
    default: s.step = kStepEnd; break;
  }
}

int16_t PointInput(TRoomState& s, int16_t mode) {
  int16_t result = kResultDone;
  CallGetPoint(mode, s.pt, result);
  return result;
}

void Finish(TRoomState& s) {
  if (Dwg()->view[kVsDbLinkAuto] != s.savedDbLinkSwitch) {
    ToggleInfoMsg(Dwg()->view[kVsDbLinkAuto], 2215, 2216);
    RefreshDbLinkStatus();
  }
  RoomSettingsPut(s.r);
  if (s.savedLink[0]) DbLinkSelect(s.savedLink);
  HighlightClearAll(true, true);
  SelSetClear(kSetRoom);
}

int16_t Display(TRoomState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStepMain:
      SetMenuTitleMsg(2907);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 3154, s.r.b9[0] != 0, true);
      SetToggleKeyMsg(2, 6551, s.r.b18[70] != 0, true);
      SetToggleKeyMsg(3, 3155, s.r.b9[1] != 0, true);
      SetToggleKeyMsg(4, 3156, s.r.b9[2] != 0, true);
      SetToggleKeyMsg(5, 3157, s.r.b9[3] != 0, true);
      SetToggleKeyMsg(6, 5945, Method(s.r) == 1, true);
      SetToggleKeyMsg(7, 5946, Method(s.r) == 2, true);
      SetFunctionKeyMsg(8, 3136, true);
      SetFunctionKeyMsg(9, 3137, true);
      SetFunctionKeyMsg(10, 5888, true);
      SetFunctionKeyMsg(11, 3128, true);
      SetFunctionKeyMsg(12, 5917, true);
      SetFunctionKeyMsg(14, 6034, true);
      SetFunctionKeyMsg(15, 5983, true);
      if (Dwg()->view[kVsDbLinkAuto]) SetFunctionKeyMsg(17, 6064, true);
      SetExitKey();
      EditPrompt(2781);
      if (Method(s.r) == 2 && !ScanLayerSearchOn()) EditToggleLayerSearch();
      return PointInput(s, 0);
    case kStepPoints:
      ClearFunctionKeys();
      s.closed = 1;
      s.newContour = 1;
      s.contour = TContourArgRec{};
      CallGetPoint3(1577, 0, 1, 1, &s.newContour, &s.closed, &s.first, &s.last, s.contour, result);
      s.contour.status = kNotAnswered;
      return result;
    case kStepEditPick:
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 3162, s.r.b9[4] != 0, true);
      SetToggleKeyMsg(2, 3163, s.r.b9[5] != 0, true);
      SetToggleKeyMsg(3, 3164, s.r.b9[6] != 0, true);
      SetExitKey();
      EditPrompt(3138);
      return PointInput(s, 0);
    case kStepEditPoint:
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
    case kStepAreaTemplate:
    case kStepPerimeterTemplate:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(5883);
      StrFromView(s.edit, 65, Str(s.step == kStepAreaTemplate ? s.r.b10 + 8 : s.r.b11 + 8));
      s.editArg = TEditStringArgs{};
      CallEditString(s.edit, 65, s.editArg, result);
      return result;
    case kStepEdge:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(6575);
      return PointInput(s, 0);
    case kStepCut:
      SetMenuTitleMsg(6069);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 6035, s.cut1On != 0, true);
      SetToggleKeyMsg(2, 6036, s.cut2On != 0, true);
      SetToggleKeyMsg(5, 6068, s.cutClear != 0, true);
      if (s.cut1On || s.cut2On) SetFunctionKeyMsg(3, 6037, true);
      SetExitKey();
      EditPrompt(6037);
      s.roofMissing = RoofFacesMissing(s);
      return PointInput(s, 5);
    case kStepCutHeight1:
      CallGetLengthKeys(6038, &s.cut1, 1, s.len, result);
      return result;
    case kStepCutHeight2:
      CallGetLengthKeys(6039, &s.cut2, 1, s.len, result);
      return result;
    case kStepDbLink:
      CallCmd592(result);
      return result;
    case kStepName:
      NameShow(s, result);
      return result;
    case kStepLabel:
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
      LabelDrag(s);
      return PointInput(s, 0);
    case kStepSettings:
      SetMenuTitleMsg(3128);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 6550, true);
      SetFunctionKeyMsg(2, 3087, true);
      SetFunctionKeyMsg(3, 3088, true);
      if (TagFormatOffered()) SetToggleKeyMsg(4, 4979, KernelGlobals->TagDecimals2 == 0, true);
      SetFunctionKeyMsg(6, 3153, true);
      SetFunctionKeyMsg(9, 5872, true);
      SetFunctionKeyMsg(10, 5873, true);
      SetExitKey();
      EditPrompt(2814);
      return PointInput(s, 0);
    case kStepSizeStep: {
      float step = F32(s.r.b11);
      CallGetLengthKeys(2812, &step, 1, s.len, result);
      PutF32(s.r.b11, step);
      return result;
    }
    case kStepHolePick:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(5889);
      return PointInput(s, 0);
    case kStepHoleTake:
      HoleModeKeys(s);
      EditPrompt(5893);
      return PointInput(s, 0);
    case kStepHoleAdd:
      HoleModeKeys(s);
      ScanInit(s.scan);
      ScanSetKind(s.scan, kScanLayer);
      ScanAddType(s.scan, VXEntPln);
      CallSelectEntities(5890, &s.scan, s.fence, result, s.sel);
      s.sel.option[0] = 0;
      return result;
    case kStepRenew:
      ClearFunctionKeys();
      SetExitKey();
      ScanInit(s.scan);
      ScanSetKind(s.scan, kScanLayer);
      ScanAddType(s.scan, VXEntPln);
      CallSelectEntities(5918, &s.scan, s.fence, result, s.sel);
      s.sel.option[0] = 0;
      return result;
    case kStepVolume:
      SetMenuTitleMsg(5983);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 5984, s.roof != 0, true);
      SetToggleKeyMsg(2, 5987, s.topOffsetOn != 0, true);
      SetToggleKeyMsg(3, 5988, s.baseOffsetOn != 0, true);
      SetToggleKeyMsg(5, 6032, s.clearResults != 0, true);
      SetExitKey();
      EditPrompt(5992);
      s.roofMissing = RoofFacesMissing(s);
      return PointInput(s, 5);
    case kStepTopOffset:
      CallGetLengthKeys(5990, &s.topOffset, 0, s.len, result);
      return result;
    case kStepBaseOffset:
      CallGetLengthKeys(5991, &s.baseOffset, 0, s.len, result);
      return result;
    case kStepZone:
      EditPrompt(3105);
      s.zoneCmd = 1;
      s.zone = TZoneArgRec{};
      StrFromView(s.zone.group, 3, "ROM");
      CallZoneCmd(s.zone, result);
      return result;
    default:
      Finish(s);
      return kResultDone;
  }
}

void Enter(TRoomState& s) {
  DbLinkCurrentName(s.savedLink, 8);
  Str255 link;
  GetMsgText16(2796, link, 8);
  DbLinkSetCurrent(link);
  RoomSettingsGet(s.r);
  SetMethod(s.r, 1);
  s.roofMissing = 1;
  s.roof = 1;
  s.clearResults = 1;
  s.cut1On = s.cut2On = s.cutClear = 1;
  if (!TagFormatOffered() && KernelGlobals->TagDecimals2) TagDecimals2Set(0);
  s.tagFormatBefore = KernelGlobals->TagDecimals2;
  s.cut1 = 1 * kMetre;
  s.cut2 = 2 * kMetre;
  SetNil(s.first);
  SetNil(s.last);
  // The database-link switch is on while the command runs.
  s.savedDbLinkSwitch = Dwg()->view[kVsDbLinkAuto];
  if (!s.savedDbLinkSwitch) {
    Dwg()->view[kVsDbLinkAuto] = 1;
    RefreshDbLinkStatus();
  }
  s.step = kStepMain;
  ShortStr<1> none;
  if (ZoneLyrSetCurrentCON(none)) {
    GroupCurrent(ZoneGroupROM);
  } else {
    s.returnStep = kStepMain;
    s.step = kStepZone;
  }
}
}  // namespace

int16_t CmdRoom(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TRoomState));
  if (!state) return kResultDone;
  if (mode == kModeEnter) {
    TRoomState& s = *new (state) TRoomState{};
    Enter(s);
  } else if (mode == kModeLeave) {
    TRoomState& s = *static_cast<TRoomState*>(state);
    s.step = kStepEnd;
    Finish(s);
    return kResultDone;
  } else {
    Answer(*static_cast<TRoomState*>(state));
  }
  return Display(*static_cast<TRoomState*>(state));
}
