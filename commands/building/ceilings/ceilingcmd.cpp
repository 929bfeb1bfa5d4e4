// The ceiling command (1138): a menu of the ceiling's base, thickness and
// how its outline is found; a point makes a ceiling there: the closed
// polyline of the inner faces of the walls round the room clicked (mode 1)
// or of the drawn contour around it (mode 2), of type 2 with a cover, between the base and
// base + thickness, on the "FLO" layer of the current zone. The settings are
// kept in settings block 13.
#include "commands/building/ceilings/ceilingcmd.h"

#include <cmath>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/building/elements/elemcatalogue.h"
#include "commands/building/elements/elemlinkmode.h"
#include "commands/building/elements/elemoutline.h"
#include "commands/building/elements/sizeinfo.h"
#include "commands/building/walls/wallsettings.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/plineoffset.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"

namespace {

constexpr int16_t kMenuCeiling = 2906, kPromptCeiling = 5926, kUndoCeiling = 2906;
constexpr int16_t kKeyBase = 5930, kPromptBase = 5931, kKeyThickness = 5923, kPromptThickness = 5924;
constexpr int16_t kKeyWalls = 5945, kKeyContour = 5946, kInfoWalls = 5947, kInfoContour = 5948;
constexpr int16_t kInfoBase = 5932, kInfoTop = 5933, kInfoThickness = 5934, kInfoNoOutline = 3028;
// The click found no room closed by walls, it lies in a wall, the trace was
// broken off; the thickness is zero.
constexpr int16_t kMsgNoWallRoom = 8970, kMsgClickInWall = 8971, kMsgTraceBreak = 3159, kMsgNoThickness = 8972;
constexpr int16_t kCeilingType = 2;

// The outline offset by a fixed distance before it becomes the ceiling.
constexpr int16_t kKeyOffset = 6399, kPromptOffset = 6400, kInfoOffset = 6401, kInfoNotOffset = 8761;

constexpr int16_t kKeyPolyline = 5949, kPromptPolyline = 1577;

enum : int16_t {
  kStMenu = 1, kStBase = 2, kStThickness = 3, kStOffset = 4, kStPolyline = 5, kStVoidPick = 6, kStVoidAdd = 7, kStVoidRemove = 8,
  kStDatabank = 11, kStEnd = 0
};

// The voids of a ceiling: F9 picks the ceiling (set 9 holds it alone), then
// selected polylines become its voids, or a void is removed at a point.
constexpr int16_t kKeyVoids = 5927, kPromptVoidPick = 5952, kKeyVoidAdd = 5953, kKeyVoidRemove = 5954,
                  kPromptVoidAdd = 5955, kPromptVoidRemove = 5956, kUndoVoidRemove = 4481;
constexpr int16_t kMsgNoPline = 5861, kMsgHostLost = 1602, kMsgNoVoid = 5870, kMsgVoidRemoved = 5864;
constexpr int16_t kCeilingSet = 9;

constexpr int16_t kMsgCeilingLink = 5925;

struct TCeilingState {
  int16_t state;
  TElemLinkMode link;
  TCeilingSettings set;
  float base;
  float value;  // the length being asked
  TPointArgRec input;
  TGetLengthKeysArgs length;
  Str255 prompt;  // the value's prompt with its unit
  // The polyline input: the vertex chain the contour input makes.
  uint8_t newContour, closed;
  TLglAddr first, last;
  TContourArgRec contour;
  // The voids: the ceiling, the selection of new voids.
  TEntRec ceiling;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec select;
};

void VoidsEnd(TCeilingState& s) {
  SelSetClear(kCeilingSet);
  HighlightClearAll(true, true);
  s.state = kStMenu;
}

void VoidPick(TCeilingState& s, const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntPln);
  TEntRec pl{};
  if (!EntPick(pl, p, scan, false, false)) {
    SignalAlert(4);
    EditInfo(kMsgNoPline);
    return;
  }
  s.ceiling = pl;
  EntHighlight(true, pl, true, true);
  SelSetClear(kCeilingSet);
  if (SelSetAdd(kCeilingSet, pl)) s.state = kStVoidAdd;
}

void VoidsAdd(TCeilingState& s) {
  int16_t count = 0;
  UndoBeginStep();
  ScanUsableLayersOnly(s.scan);
  if (PlineHolesAddSelected(s.ceiling, s.scan, count) && count > 0) HoleCountInfo(count);
  UndoEndStep(kKeyVoidAdd);
  TEntRec c{};
  if (SelSetSingleEnt(kCeilingSet, c)) EntHighlight(true, c, true, false);
}

void VoidRemove(TCeilingState& s, const TVec3& p) {
  if (!SelSetSingleEnt(kCeilingSet, s.ceiling)) {
    EditInfo(kMsgHostLost);
    return;
  }
  TEntRec hole{};
  if (!PlineHoleNearest(s.ceiling, hole, p)) {
    SignalAlert(4);
    EditInfo(kMsgNoVoid);
    return;
  }
  UndoBeginStep();
  PlineHoleRemove(s.ceiling, hole, true);
  PlineMeasureLabelsRefresh(s.ceiling, true);
  UndoEndStep(kUndoVoidRemove);
  EditInfo(kMsgVoidRemoved);
  EntHighlight(true, s.ceiling, true, false);
}

// F7 adding, F8 removing, Shift+F10 back to the menu.
void VoidKey(TCeilingState& s, int16_t key) {
  const int slot = FnKeyIndex(key);
  if (slot == 7) s.state = kStVoidAdd;
  else if (slot == 8) s.state = kStVoidRemove;
  else if (slot == 20) VoidsEnd(s);
}

void VoidKeys(const TCeilingState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(7, kKeyVoidAdd, s.state == kStVoidAdd, true);
  SetToggleKeyMsg(8, kKeyVoidRemove, s.state == kStVoidRemove, true);
  SetExitKey();
  RedrawFunctionKeys();
}

// The values with their unit: "Spodní plocha: 2800 mm   Horní plocha: ...".
void ShowSizes(const TCeilingState& s) {
  std::string line;
  SizeInfoAddLengthUnit(line, kInfoBase, s.base);
  SizeInfoAddLengthUnit(line, kInfoTop, s.base + s.set.thickness);
  SizeInfoAddLengthUnit(line, kInfoThickness, s.set.thickness);
  if (s.set.offsetOn) SizeInfoAddLengthUnit(line, kInfoOffset, s.set.offset);
  SizeInfoShow(line);
}

// The construction layer of the current zone becomes current, the scan is
// set up there, then the zone's floor layer becomes current; without a zone
// the current layer serves for both.
void TakeLayers(TEntScan* scan) {
  ShortStr<1> none;
  const bool zoned = ZoneLyrSetCurrentCON(none.b);
  if (scan) ScanInit(*scan);
  if (!zoned) return;
  Str255 flo;
  ZoneGroupFLO(flo.b);
  ZoneLyrSetCurrent(flo.b);
}

void Place(TCeilingState& s, const TVec3& p) {
  TEntScan scan;
  TakeLayers(&scan);
  const float top = s.base + s.set.thickness;
  if (!(s.set.thickness > 0)) {
    // A slab without thickness is no ceiling: the setting is named.
    SignalAlert(4);
    InfoMsg(kMsgNoThickness);
    return;
  }
  UndoBeginStep();
  TLglAddr at = kNilAddr;
  float area = 0, perimeter = 0;
  // The outline is found at the drawing's working heights (the walls'),
  // then lifted to the ceiling's.
  bool made = false;
  int16_t failure = 0;
  if (s.set.mode == 1) {
    // The room is read from the walls' faces by the contour of the walls
    // alone, not by the walk from junction to junction along the side of
    // the wall at the click: the walk needs a wall within the pick
    // aperture of the click and walls joined at every corner, and on walls
    // that merely overlap it comes back with the wall's own outline. The
    // faces serve a click anywhere in the room, joined corners or not.
    const int16_t r = WallFacesRoomPolyline(p, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight),
                                            DwgCurLayer(), at);
    made = r == kWallRoomFound;
    if (r == kWallRoomInWall) failure = kMsgClickInWall;
    else if (r == kWallRoomBreak) failure = kMsgTraceBreak;
    else if (r != kWallRoomAddFailed) failure = kMsgNoWallRoom;
  } else {
    made = BoundaryPolyline(0, p, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight), at, DwgCurLayer(),
                            area, perimeter);
  }
  TEntRec e;
  bool found = made && EntGet(e, at);
  bool unshifted = false;
  if (found && s.set.offsetOn) {
    // The offset outline takes the found one's place; one that cannot be
    // offset stays as found, and the info line says so.
    TEntRec moved;
    if (PlineOffset(e, moved, s.set.offset)) {
      EntDelete(e);
      e = moved;
    } else {
      unshifted = true;
    }
  }
  if (found) {
    e.pln.Typ = kCeilingType;
    e.pln.Cover = 1;
    e.pln.pclos = 1;
    e.pln.base = s.base;
    e.pln.hite = top;
    EntUpdate(e);
    EntAssignCadid(e);
    LyrEndLastGroup(DwgCurLayer());
    UndoNoteAdded(e);
    if (EntGet(e, e.own)) DrawEnt(e, 1, 0);
    // The info line shows the new ceiling's values, not what an earlier
    // click left there.
    if (unshifted) InfoMsg(kInfoNotOffset);
    else ShowSizes(s);
  } else if (s.set.mode == 1 && failure == 0) {
    ReportAddFailed();  // the outline could not be stored
  } else if (s.set.mode == 1) {
    SignalAlert(4);
    InfoMsg(failure);
  } else {
    InfoMsg(kInfoNoOutline);
  }
  UndoEndStep(kUndoCeiling);
}

// The outline given point by point becomes a ceiling, closed, on the
// floor layer of the zone.
void PlaceOutline(TCeilingState& s) {
  TakeLayers(nullptr);
  ElementFromOutline(s.first, s.last, 1, kCeilingType, s.base, s.base + s.set.thickness, kKeyPolyline);
}

int16_t Show(TCeilingState& s) {
  int16_t result = kResultDone;
  if (s.state == kStDatabank) return ElemLinkDatabank();
  if (s.state == kStVoidPick || s.state == kStVoidRemove) {
    if (s.state == kStVoidPick) {
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
    } else {
      VoidKeys(s);
    }
    PromptMsg(s.state == kStVoidPick ? kPromptVoidPick : kPromptVoidRemove);
    s.input = TPointArgRec{};
    CallGetPoint(5, s.input, result);
    return result;
  }
  if (s.state == kStVoidAdd) {
    VoidKeys(s);
    s.select = TSelectMsgArgRec{};
    ScanInitDefault(s.scan);
    CallSelectEntities(kPromptVoidAdd, &s.scan, s.fence, result, s.select);
    s.select.option[0] = 1;  // keys come back to this command
    return result;
  }
  if (s.state == kStPolyline) {
    ClearFunctionKeys();
    s.newContour = 1;
    s.closed = 1;
    SetNil(s.first);
    SetNil(s.last);
    s.contour = TContourArgRec{};
    CallGetPoint3(kPromptPolyline, 0, 1, 0, &s.newContour, &s.closed, &s.first, &s.last, s.contour, result);
    return result;
  }
  if (s.state == kStMenu) {
    // The catalogue's thickness, when it fixes it, before every menu.
    CeilingLinkThickness(s.set.thickness);
    ClearFunctionKeys();
    SetFunctionKeyMsg(1, kKeyBase, true);
    SetFunctionKeyMsg(2, kKeyThickness, true);
    SetToggleKeyMsg(4, kKeyOffset, s.set.offsetOn != 0, true);
    SetToggleKeyMsg(5, kKeyWalls, s.set.mode == 1, true);
    SetToggleKeyMsg(6, kKeyContour, s.set.mode == 2, true);
    SetFunctionKeyMsg(7, kKeyPolyline, true);
    SetFunctionKeyMsg(9, kKeyVoids, true);
    ElemLinkKeyShow();
    SetExitKey();
    RedrawFunctionKeys();
    ShowMenuName(kMenuCeiling);
    PromptMsg(kPromptCeiling);
    s.input = TPointArgRec{};
    CallGetPoint(0, s.input, result);
    return result;
  }
  s.length = TGetLengthKeysArgs{};
  const int16_t prompt = s.state == kStBase ? kPromptBase : s.state == kStOffset ? kPromptOffset : kPromptThickness;
  // The prompt names the unit the typed value is counted in.
  SizeInfoPromptWithUnit(prompt, s.prompt);
  CallGetLengthKeysText(s.prompt.b, &s.value, 0, s.length, result);
  return result;
}

// A negative thickness lowers the base by it and counts upward.
void TakeValue(TCeilingState& s) {
  if (s.state == kStBase) {
    s.base = s.value;
  } else if (s.state == kStOffset) {
    s.set.offset = s.value;
    s.set.offsetOn = 1;
  } else {
    s.set.thickness = s.value;
    if (s.set.thickness < 0) s.base += s.set.thickness, s.set.thickness = -s.set.thickness;
  }
  s.state = kStMenu;
  ShowSizes(s);
}

void LoadSettings(TCeilingState& s) {
  s.base = DwgGetF32(kS1TopHeight);
  uint8_t b[kCeilingBlockSize];
  if (GetIdBlock13(b)) {
    CeilingSettingsDecode(b, s.set);
  } else {
    s.set = TCeilingSettings{};
    s.set.thickness = MmUnits(180);
  }
}

void SaveSettings(const TCeilingState& s) {
  uint8_t b[kCeilingBlockSize];
  CeilingSettingsEncode(s.set, b);
  PutIdBlock13(b);
}

int16_t CmdCeiling(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCeilingState, TStatePlace::kAligned> kPrompts{
      [](TCeilingState& s, void*) -> int16_t {
        ElemLinkModeEnter(s.link, kMsgCeilingLink);
        TakeLayers(nullptr);
        LoadSettings(s);
        ShowSizes(s);
        s.state = kStMenu;
        return Show(s);
      },
      [](TCeilingState& s) -> int16_t {
        if (s.state == kStDatabank) {
          ElemLinkDatabankDone(kMsgCeilingLink);
          s.state = kStMenu;
        } else if (s.state == kStMenu) {
          if (s.input.resultKind == 0) {
            Place(s, s.input.point);
          } else {
            switch (s.input.keySlot) {
              case 1: s.state = kStBase, s.value = s.base; break;
              case 2: s.state = kStThickness, s.value = s.set.thickness; break;
              case 4:
                // On asks for the distance; off takes it away at once.
                if (s.set.offsetOn) s.set.offsetOn = 0, ShowSizes(s);
                else s.state = kStOffset, s.value = s.set.offset;
                break;
              case 5: s.set.mode = 1, InfoMsg(kInfoWalls); break;
              case 6: s.set.mode = 2, InfoMsg(kInfoContour); break;
              case 7: s.state = kStPolyline; break;
              case 9: s.state = kStVoidPick; break;
              case 20: s.state = kStEnd; break;
              default:
                if (ElemLinkKeyTaken(s.input.keySlot)) s.state = kStDatabank;
                break;
            }
          }
        } else if (s.state == kStVoidPick) {
          if (s.input.resultKind == 0) VoidPick(s, s.input.point);
          else if (FnKeyIndex(s.input.keyCode) == 20) VoidsEnd(s);
        } else if (s.state == kStVoidAdd) {
          if (s.select.resultKind == 0) VoidsAdd(s);
          else VoidKey(s, s.select.key);
        } else if (s.state == kStVoidRemove) {
          if (s.input.resultKind == 0) VoidRemove(s, s.input.point);
          else VoidKey(s, s.input.keyCode);
        } else if (s.state == kStPolyline) {
          // Each outline makes a ceiling and the input starts again; a key ends it.
          if (s.contour.status == 0 && !IsNil(s.first) && !IsNil(s.last)) PlaceOutline(s);
          else s.state = kStMenu;
        } else if (s.length.endKey == kKeyShiftF10) {
          s.state = kStMenu;
        } else {
          TakeValue(s);
        }
        if (s.state == kStEnd) {
          SelSetClear(kCeilingSet);
          HighlightClearAll(true, true);
          SaveSettings(s);
          ElemLinkModeLeave(s.link);
          return kResultDone;
        }
        return Show(s);
      },
      [](TCeilingState& s) {
        SelSetClear(kCeilingSet);
        HighlightClearAll(true, true);
        SaveSettings(s);
        ElemLinkModeLeave(s.link);
      },
      CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void CeilingSettingsDecode(const uint8_t* b, TCeilingSettings& s) {
  s.mode = GetLeI16(b) == 2 ? 2 : 1;
  s.thickness = GetLeF32(b + 2);
  s.offset = GetLeF32(b + 6);
  s.offsetOn = b[10];
}

void CeilingSettingsEncode(const TCeilingSettings& s, uint8_t* b) {
  for (int i = 0; i < kCeilingBlockSize; ++i) b[i] = 0;
  PutLeI16(b, s.mode);
  PutLeF32(b + 2, s.thickness);
  PutLeF32(b + 6, s.offset);
  b[10] = s.offsetOn;
}

void RegisterCeilingCommand() { RegisterCommand(kCmdCeiling, CmdCeiling); }
