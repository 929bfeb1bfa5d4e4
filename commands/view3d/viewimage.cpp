// The 3D image (command 1007): what the 3D view shows, or a given layer (the
// hidden-line result), as plain 2D lines, kept in the current layer, on a
// new named layer or written to a layer file, optionally moved by a
// displacement. An image that was not
// settled is removed when the command ends.
#include "commands/view3d/viewimage.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/trim.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/database/layercmds.h"
#include "commands/database/layerfiles.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

std::string Msg(int n) {
  Str255 s;
  GetMsgText(n, s, 255);
  return s.str();
}

struct TImageLine {
  TVec3 a, b;
  TLineAttr pen;
};

std::vector<TImageLine>* g_image = nullptr;

// The image lines are plan lines of what the view shows: the plan draws
// them; a 3D view already shows the picture they were made from. The listed
// steps draw every new line whatever the view; in a 3D view those flat
// lines landed on top of the picture as a second, wrongly placed copy.
void DrawNew(TEntRec& e) {
  if (CurrentViewKind() == 0) DrawEnt(e, 1, 0);
}
bool g_stop = false;

void ImageLine(TDrawOpts& o, const TVec3& from, const TVec3& to, int16_t, const TLineAttr& pen, const TMat4& m) {
  if (g_stop || !g_image) return;
  TVec3 a = from, b = to;
  if (!DrawXformLine(o, a, b, false, m)) return;
  a.z = b.z = 0;
  g_image->push_back({a, b, pen});
}
void NoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

struct TImageState {
  int16_t step;
  uint8_t onDemand;     // the image is made from the view
  TLglAddr given;       // the given layer (the hidden-line result)
  uint8_t moveSet;
  TVec3 move, first;
  TLglAddr named;       // the layer made by F2
  unsigned char edit[133];
  TEditStringArgs ed;
  TYesNoFlagArgRec yes;
  TPointArgRec point;
  Str255 fileName, path, full;  // the layer file: name, path without and with extension
  TSelectFileArgRec file;
  TLyrSaveArgRec save;
};

int16_t Menu(TImageState& s) {
  s.step = 1;
  ShowMenuName(-6);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4759, true);
  SetFunctionKeyMsg(2, 4395, true);
  SetFunctionKeyMsg(3, 4364, true);
  if (!CommandBuilt(kCmdLyrSaveFile)) SetFunctionKeyDisabled(3);
  SetToggleKeyMsg(5, 4760, s.moveSet != 0, true);
  SetFunctionKeyMsg(20, s.onDemand ? 3480 : 3478, true);
  RedrawFunctionKeys();
  PromptMsg(5192);
  return AskMenuPoint(s.point);
}

int16_t AskPointStep(TImageState& s, int16_t step, int16_t prompt) {
  s.step = step;
  ShowMenuName(-6);
  ClearFunctionKeys();
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(prompt);
  return AskMenuPoint(s.point);
}

// The layer record of the current layer's display properties, not linked.
bool NewImageLayer(TLyrRec& l) {
  TLyrRec cur{};
  if (!LyrCreate(l)) return false;
  if (GetCurrentLyr(cur)) {
    l.color = cur.color;
    l.gridorg = cur.gridorg;
    l.showdivs = cur.showdivs;
    l.shw1divs = cur.shw1divs;
    l.snapdivs = cur.snapdivs;
    l.snapgrid = cur.snapgrid;
    l.refpnt = cur.refpnt;
  }
  l.onoff = 0;
  l.num = int16_t(Dwg()->layerCount - 1);
  return PutLyr(l);
}

// The view projected into lines; false when stopped by the break key.
bool MakeImage(std::vector<TImageLine>& out) {
  TDrawOpts o;
  DrawOptsInitView(o);
  o.linetypeSwitch = 0;
  g_image = &out;
  g_stop = false;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, 1);
  TEntRec e{};
  const TMat4 view = WorkingView().active;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && !g_stop; a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    TEntRec copy = e;
    EntExpand(o, copy, -2, 0, view, ImageLine, NoPoint);
    if (CheckUserBreak() != 0) g_stop = true;
  }
  g_image = nullptr;
  return !g_stop;
}

// The image lines onto a layer (moved by the displacement); the count added.
// Lines that stay in the drawing are noted for undo (the caller's step).
int32_t StoreImage(const std::vector<TImageLine>& lines, const TVec3& d, const TLglAddr& layer, bool noteUndo) {
  int32_t n = 0;
  for (const TImageLine& l : lines) {
    TEntRec e{};
    EntInit(e, 1);
    e.lin.pt1 = {l.a.x + d.x, l.a.y + d.y, 0};
    e.lin.pt2 = {l.b.x + d.x, l.b.y + d.y, 0};
    if (!EntAdd(e, l.pen, layer)) {
      ReportAddFailed();
      break;
    }
    if (noteUndo) UndoNoteAdded(e);
    DrawNew(e);
    ++n;
  }
  LyrEndLastGroup(layer);
  return n;
}

// The addresses of a layer's entities, in order.
std::vector<TLglAddr> LayerEntities(const TLglAddr& layer) {
  std::vector<TLglAddr> out;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    out.push_back(a);
  }
  return out;
}

// The given layer's lines moved onto another layer (and by the displacement).
// The run made them outside any undo step: when they stay in the drawing
// they are noted as added where they end up (the caller's step).
int32_t MoveGiven(TImageState& s, const TLglAddr& to, bool noteUndo) {
  const std::vector<TLglAddr> ents = LayerEntities(s.given);
  TEntRec e{};
  int32_t n = 0;
  for (const TLglAddr& a : ents) {
    if (!EntGet(e, a)) continue;
    if (s.moveSet && e.kind == 1) {
      e.lin.pt1.x += s.move.x, e.lin.pt1.y += s.move.y;
      e.lin.pt2.x += s.move.x, e.lin.pt2.y += s.move.y;
      EntUpdate(e);
    }
    if (!LglAddrEqual(to, s.given) && !EntMoveToLayer(e, to)) continue;
    if (noteUndo) UndoNoteAdded(e);
    DrawNew(e);
    ++n;
  }
  return n;
}

// The given layer is not in the drawing's layer list: its entities are
// deleted and its record freed.
void DropGiven(TImageState& s) {
  if (IsNil(s.given)) return;
  const std::vector<TLglAddr> ents = LayerEntities(s.given);
  TEntRec e{};
  for (const TLglAddr& a : ents)
    if (EntGet(e, a)) EntDelete(e);
  TLyrRec l{};
  if (GetLyr(s.given, l)) LyrFreeRecord(l);
  SetNil(s.given);
}

int16_t Done(TImageState& s) {
  if (s.onDemand) return Menu(s);
  s.step = 0;
  return kResultDone;
}

// F1: into the current layer, one undo step.
int16_t KeepInCurrent(TImageState& s) {
  InfoMsg(5066);
  int32_t n = 0;
  if (s.onDemand) {
    std::vector<TImageLine> lines;
    InfoMsg(5189);
    if (!MakeImage(lines)) {
      ReportAddFailed();
      return Menu(s);
    }
    UndoBeginStep();
    n = StoreImage(lines, s.moveSet ? s.move : TVec3{}, DwgCurLayer(), true);
    UndoEndStep(4759);
  } else {
    UndoBeginStep();
    n = MoveGiven(s, DwgCurLayer(), true);
    UndoEndStep(4759);
    DropGiven(s);
  }
  ShowInfoText(Str255(std::to_string(n) + Msg(PluralMsg(n, 8943, 8944, 5063))));  // 1 čára, 2 to 4 čáry
  return Done(s);
}

// F2: onto a new layer named by message 102 and the layer number; then its
// name and whether it is shown. Its lines are one undo step (the layer
// itself stays, as every made layer does).
int16_t NewLayer(TImageState& s) {
  InfoMsg(5342);
  TLyrRec l{};
  if (s.onDemand) {
    std::vector<TImageLine> lines;
    if (!MakeImage(lines)) {
      ReportAddFailed();
      return Menu(s);
    }
    if (!NewImageLayer(l)) {
      ReportAddFailed();
      return Menu(s);
    }
    UndoBeginStep();
    StoreImage(lines, s.moveSet ? s.move : TVec3{}, l.own, true);
    UndoEndStep(4395);
    if (!GetLyr(l.own, l)) return Menu(s);
  } else {
    UndoBeginStep();
    MoveGiven(s, s.given, true);
    UndoEndStep(4395);
    if (!GetLyr(s.given, l)) return Done(s);
    SetNil(s.given);
  }
  std::string name = Msg(102) + std::to_string(Dwg()->layerCount + 1);
  name.resize(kLyrNameLen, ' ');
  std::memcpy(l.name, name.data(), kLyrNameLen);
  if (!LyrAppend(l)) {
    ReportAddFailed();
    return Done(s);
  }
  s.named = l.own;
  StrFromView(s.edit, 132, plat::TrimTextRightOf(name, " "));
  s.step = 2;
  ShowMenuName(-6);
  ClearFunctionKeys();
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(5585);
  s.ed = TEditStringArgs{};
  int16_t result = 0;
  CallEditString(s.edit, 8, s.ed, result);
  return result;
}

// An owned image is removed (the drawing is as before).
void DropOwned(TImageState& s) {
  if (IsNil(s.given)) return;
  InfoMsg(5083);
  DropGiven(s);
  InfoMsg(5052);
}

int16_t AskFile(TImageState& s) {
  s.step = 6;
  ClearFunctionKeys();
  RedrawFunctionKeys();
  s.fileName = Str255();
  return AskLayerFile(2, 1411, s.fileName, s.path, s.file);
}

// F3: the image made (on demand onto a layer of its own, not in the list),
// then the file asked for.
int16_t ToFile(TImageState& s) {
  if (!CommandBuilt(kCmdLyrSaveFile)) {
    ShowCommandUnavailable(kCmdLyrSaveFile);
    return Menu(s);
  }
  if (s.onDemand && IsNil(s.given)) {
    std::vector<TImageLine> lines;
    TLyrRec l{};
    InfoMsg(5189);
    if (!MakeImage(lines) || !NewImageLayer(l)) {
      ReportAddFailed();
      return Menu(s);
    }
    s.given = l.own;
    const int32_t n = StoreImage(lines, s.moveSet ? s.move : TVec3{}, l.own, false);
    ShortStr<255> t;
    MsgSet(t, 255, 0);
    MsgAddInt(t, 255, n);
    MsgAdd(t, 255, 133);
    MsgAdd(t, 255, 134);
    ShowInfoText(t);
  } else if (s.moveSet) {
    MoveGiven(s, s.given, false);
  }
  return AskFile(s);
}

// The image layer named after the file (its first 8 characters) and
// written by the layer-file command.
int16_t WriteImageFile(TImageState& s) {
  TLyrRec l{};
  if (!GetLyr(s.given, l)) return Done(s);
  std::string name = s.fileName.str().substr(0, kLyrNameLen);
  name.resize(kLyrNameLen, ' ');
  std::memcpy(l.name, name.data(), kLyrNameLen);
  PutLyr(l);
  s.step = 8;
  ClearFunctionKeys();
  RedrawFunctionKeys();
  ShortStr<255> t;
  MsgSet(t, 255, 311);
  MsgAddStr(t, 255, s.full.view());
  MsgAdd(t, 255, 312);
  SetPromptText(t);
  s.save = TLyrSaveArgRec{};
  int16_t result = 0;
  CallCmd579(s.given, s.full, s.save, result);
  return result;
}

// The file answered: asked before an existing one is overwritten.
int16_t FileChosen(TImageState& s) {
  if (s.file.status != 0) {
    DropOwned(s);
    s.step = 0;
    return kResultDone;
  }
  int16_t why = 0;
  if (!FileNameCheck(s.fileName.str(), why)) {
    InfoMsg(why);
    return AskFile(s);
  }
  s.full = Str255(LayerFileOf(s.path));
  if (FExists(s.full)) {
    s.step = 7;
    ShortStr<255> t;
    MsgSet(t, 255, 401);
    MsgAddStr(t, 255, s.full.view());
    MsgAdd(t, 255, 96);
    ShowInfoText(t);
    PromptMsg(1370);
    s.yes = TYesNoFlagArgRec{};
    int16_t result = 0;
    CallAskYesNoFlag(0, s.yes, result);
    return result;
  }
  return WriteImageFile(s);
}

// Written: the image goes (it lives on in the file); a failure is told.
int16_t FileWritten(TImageState& s) {
  if (s.save.result != 0) {
    ShowLayerSaveFailure(s.save.result, s.full.str());
    DropOwned(s);
    return Done(s);
  }
  DropGiven(s);
  ShortStr<255> t;
  MsgSet(t, 255, 5462);
  MsgAddStr(t, 255, s.fileName.view());
  MsgAdd(t, 255, 5463);
  ShowInfoText(t);
  return Done(s);
}

int16_t OnKey(TImageState& s, int16_t key) {
  switch (FnKeyIndex(key)) {
    case 1: return KeepInCurrent(s);
    case 2: return NewLayer(s);
    case 3: return ToFile(s);
    case 5:
      if (s.moveSet) {
        s.moveSet = 0;
        return Menu(s);
      }
      return AskPointStep(s, 4, 5193);
    case 20:
      if (!s.onDemand) {
        InfoMsg(5083);
        DropGiven(s);
        InfoMsg(5052);
      }
      s.step = 0;
      return kResultDone;
    default:
      return Menu(s);
  }
}

}  // namespace

int16_t CmdViewImage1007(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TImageState, TStatePlace::kAligned> kPrompts{
      [](TImageState& s, void* arg) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        SetNil(s.given);
        SetNil(s.named);
        const auto* a = static_cast<const TByteValueArgRec*>(arg);
        s.onDemand = !a || a->flag != 0;
        if (!s.onDemand) s.given = TLglAddr{uint16_t(uint32_t(a->value) >> 16), uint16_t(a->value & 0xFFFF)};
        return Menu(s);
      },
      [](TImageState& s) -> int16_t {
        switch (s.step) {
          case 1:
            if (s.point.resultKind == 2) return OnKey(s, s.point.keyCode);
            return Menu(s);
          case 2: {
            TLyrRec l{};
            if (!s.ed.endedByKey && GetLyr(s.named, l)) {
              std::string name(reinterpret_cast<const char*>(s.edit + 1), s.edit[0]);
              name.resize(kLyrNameLen, ' ');
              std::memcpy(l.name, name.data(), kLyrNameLen);
              PutLyr(l);
            }
            s.step = 3;
            PromptMsg(5352);
            s.yes = TYesNoFlagArgRec{};
            int16_t result = 0;
            CallAskYesNoFlag(0, s.yes, result);
            return result;
          }
          case 3: {
            TLyrRec l{};
            if (GetLyr(s.named, l)) {
              l.Visible = s.yes.answer ? 1 : 0;
              PutLyr(l);
            }
            InfoMsg(5343);
            return Done(s);
          }
          case 4:
            if (s.point.resultKind != 0) return Menu(s);
            s.first = s.point.point;
            return AskPointStep(s, 5, 5194);
          case 5:
            if (s.point.resultKind != 0) return AskPointStep(s, 4, 5193);
            s.move = {s.point.point.x - s.first.x, s.point.point.y - s.first.y, 0};
            s.moveSet = 1;
            return Menu(s);
          case 6: return FileChosen(s);
          case 7:
            if (s.yes.answer) return WriteImageFile(s);
            return Menu(s);
          case 8: return FileWritten(s);
          default:
            return Menu(s);
        }
      },
      [](TImageState& s) { DropGiven(s); },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

int32_t ViewImageLayerValue(const TLglAddr& layer) { return int32_t(uint32_t(layer.page) << 16 | layer.offset); }
