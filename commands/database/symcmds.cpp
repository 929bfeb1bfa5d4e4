// Symbol commands and the symbol library page.
#include "commands/database/symcmds.h"

#include <cstring>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "commands/database/cmdkit.h"
#include "commands/database/dbcmds.h"
#include "commands/database/symplace.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expand.h"
#include "platform/sys/files.h"

namespace {

constexpr int16_t kPointModeKeys = 5;  // point input that also answers with keys
// Bounds the walk along a symbol's entity chain, so a chain that links back on itself ends after
// 1,048,576 entities instead of looping forever.
constexpr int kWalkMax = 1 << 20;

uint8_t g_colourMap = 0;  // without drawing state

// Whether the page is shown is tested first: while it is hidden, a point counts as a drawing point
// even where a cell would lie. Cell 0 is a valid cell, hence >= 0.
bool OnPage(const TVec3& p) { return KernelGlobals && KernelGlobals->SymPageShown && SymPageCellAt(p) >= 0; }

// Draws the page through the expansion's drawing sink: lines in page
// coordinates, symbol bodies expanded under the cell's fit matrix.
class TPageDraw : public ISymPageDraw {
 public:
  void Line(float x1, float y1, float x2, float y2, int16_t colour, int16_t mode) override {
    DrawSink().ScreenLine(colour, mode, x1, y1, x2, y2);
  }
  // Walks the chain from sym.firstEnt in the given file, which need not be the open drawing, and
  // expands each entity under the fit matrix. False means the drawing was broken off; an empty
  // symbol, or a chain that ends at an unreadable entity, still gives true.
  bool Body(TPageFile* file, const TSymRec& sym, const TMat4& fit, int16_t mode) override {
    TDrawOpts o;
    DrawOptsDefaults(o);
    o.viewKind = 0;
    o.entMatrixSwitch = 1;
    o.noRecording = 1;
    TEntRec e;
    TLglAddr at = sym.firstEnt;
    // The link to the next entity is taken from e after the loop body has run, so e must not be
    // reused for another entity inside the loop.
    for (int i = 0; i < kWalkMax && !IsNil(at) && EntGetFrom(e, at, file); ++i, at = e.next) {
      EntExpand(o, e, mode, 0, fit, DrawLineStyled, DrawPointMark);
      if (o.breakResult != 0) return false;
      if (IDbUiPort* ui = DbUi(); ui && ui->UserBreak()) return false;
    }
    return true;
  }
};
// The class holds no data, so one object is enough. It must live as long as the program, because
// RegisterSymbolCommands hands out its address.
TPageDraw g_pageDraw;

// ---- 402 and 407 ------------------------------------------------------------------------

struct TStepState {
  // The at-once commands below use only the size of this record; their handlers work from the
  // argument record alone.
  int32_t step;
};

// ---- 403 ---------------------------------------------------------------------------------

struct TPickState {
  // 1 while a point is asked for, 2 while command 411 reads the symbol's file, 0 once the pick has
  // ended.
  int32_t step;
  int16_t cell;
  ShortStr<63> name;
  // The click on the page, kept with its cell so that PickDone can still snap the handle to it
  // after command 411 has run in between.
  TVec3 point;
  TPointArgRec pt;
  TSymReadArgRec rd;
};

// The caller's prompt says which symbol it wants; 403's own otherwise.
int16_t PickAsk(TPickState& s, const TSymPickArgRec& a) {
  // The step is set before the input is started, because SymChooseStep decides by it what the
  // answer means.
  s.step = 1;
  DbCmdPrompt(a.prompt ? a.prompt : kMsgPickSymbol);
  int16_t r = 0;
  CallGetPoint(kPointModeKeys, s.pt, r);
  return r;
}

// The choice is made; a right click on the page (button 2) takes the
// clicked spot of the cell, snapped to the symbol, as the handle.
int16_t PickDone(TSymPickArgRec* a, const TPickState* onPage = nullptr) {
  a->result = 0;
  a->key = 0;
  if (a->handleWanted && a->handle) {
    // The handle stays at 0,0,0 for a symbol picked in the drawing, for a click with another
    // button and when the snap finds nothing.
    TVec3 h{0, 0, 0};
    if (onPage && KernelGlobals && KernelGlobals->LastButton == 2) {
      TVec3 p = onPage->point;
      if (SymCellSnap(p, onPage->cell, *a->sym)) h = TVec3{p.x, p.y, 0};
    }
    *a->handle = h;
  }
  return kResultDone;
}

// ---- 413 ---------------------------------------------------------------------------------

struct TLibState {
  int32_t step;  // 1 pick on the page, 2 reading its file, 3 the insertion point
  int16_t cell;
  ShortStr<63> name;
  // The symbol being placed, filled by the lookup in the drawing or by command 411, which gets a
  // pointer to this field. It is kept from one placement to the next until another cell is picked.
  TSymRec sym;
  TPointArgRec pt;
  TSymReadArgRec rd;
};

int16_t LibAskPick(TLibState& s) {
  s.step = 1;
  DbCmdPrompt(kMsgPickOnPage);
  int16_t r = 0;
  CallGetPoint(0, s.pt, r);
  return r;
}

// Also called after each placement, so the same symbol can be placed again and again until a key
// or a click on the page.
int16_t LibAskPlace(TLibState& s) {
  s.step = 3;
  DbCmdPrompt(kMsgPlacePoint);
  int16_t r = 0;
  CallGetPoint(0, s.pt, r);
  return r;
}

// A point on the page picks the symbol of its cell: straight to placing
// when the drawing holds it, else through command 411.
int16_t LibPickAt(TLibState& s, const TVec3& p) {
  s.cell = SymPageNameAt(p, s.name);
  // A negative cell means there is no symbol to take at this point; the pick is simply asked
  // again.
  if (s.cell < 0) return LibAskPick(s);
  if (SymFindFromLong(s.name, s.sym)) return LibAskPlace(s);
  s.step = 2;
  int16_t r = 0;
  CallCmd411(&s.sym, s.name, nullptr, r, s.rd);
  return r;
}

}  // namespace

// Returns a reference, so a caller can set the switch as well as read it. A value set while there
// is no drawing state goes to the fallback and is not carried over to a drawing state that comes
// later.
uint8_t& SymColourMapSwitch() { return Dwg() ? Dwg()->symColourMap : g_colourMap; }

// ---- Call stubs ----------------------------------------------------------------------------

void CallCmd403(TSymRec* sym, uint8_t handleWanted, TVec3* handle, int16_t& result, TSymPickArgRec& rec,
                int16_t prompt) {
  // The fields are filled only after the record's address has been passed on, so the command has
  // to read them later. The record, the symbol and the handle must therefore live until the
  // command has ended.
  CallWithRecord(403, &rec, result);
  rec.sym = sym;
  rec.prompt = prompt;
  rec.result = 0;
  rec.key = 0;
  rec.handleWanted = handleWanted;
  rec.handle = handle;
}

void CallCmdSymCellDraw(TSymRec* sym, int16_t cell, int16_t mode, int16_t& result, TSymCellArgRec& rec) {
  CallWithRecord(414, &rec, result);
  rec.sym = sym;
  rec.cell = cell;
  rec.mode = mode;
  rec.result = 0;
}

// ---- Placing -------------------------------------------------------------------------------

bool SymPlaceInstance(const TSymRec& sym, const TVec3& at, TEntRec& out) {
  // The instance refers to its definition by the address in sym.own, so a symbol that is not
  // stored in the drawing cannot be placed.
  if (!CurDwgFile() || IsNil(sym.own)) return false;
  EntInit(out, VXEntSym);
  StrFromView(out.sym.symname, 63, StrView(sym.name));
  out.sym.symdef = sym.own;
  std::memset(&out.sym.modmat, 0, sizeof out.sym.modmat);
  // The identity matrix with the insertion point in elements 12 to 14: no turn and no scale. For a
  // point at (5, 2, 0), m[12] is 5, m[13] is 2 and m[14] is 0.
  out.sym.modmat.m[0] = out.sym.modmat.m[5] = out.sym.modmat.m[10] = out.sym.modmat.m[15] = 1;
  out.sym.modmat.m[12] = at.x;
  out.sym.modmat.m[13] = at.y;
  out.sym.modmat.m[14] = at.z;
  UndoBeginStep();
  const bool ok = EntAdd(out, Dwg()->pen, DwgCurLayer());
  if (ok) UndoNoteAdded(out);
  // Closed even when the entity could not be added, so that every UndoBeginStep has its end.
  UndoEndStep(kMsgSymCreateStep);
  if (ok) DrawEnt(out, 1, 1);
  return ok;
}

// ---- Commands ------------------------------------------------------------------------------

int16_t CmdSymPageHide(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void*) {
                                      if (!KernelGlobals || !KernelGlobals->SymPageShown) {
                                        DbCmdInfoText(DbCmdMsg(kMsgPageNotShown));
                                        SignalAlert(4);
                                        return;
                                      }
                                      SymPageHide();
                                    },
                                    sizeof(TStepState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

int16_t CmdSymPageShow(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void*) { SymPageDisplay(); }, sizeof(TStepState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

int16_t CmdSymCellDraw(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
                                      auto* a = static_cast<TSymCellArgRec*>(arg);
                                      if (!a) return;
                                      // Without a symbol the caller reads -1 in the record;
                                      // otherwise it gets the value SymPageDrawCell returns.
                                      a->result = a->sym ? SymPageDrawCell(CurDwgFile(), *a->sym, a->cell, a->mode)
                                                         : int16_t(-1);
                                    },
                                    sizeof(TStepState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

namespace {
void SymCreate(TSymCreateArgRec* a) {
  // Set first, so that the early return below already reports failure.
  a->ok = 0;
  if (!a->sym || !a->scan) return;
  const bool move = a->options[0] != 0;
  // Entities that move into the body leave the screen first (their storage
  // is gone afterwards); a refused definition draws them again.
  std::vector<TLglAddr> shown;
  if (move) {
    // The walk runs on a copy, so the caller's scan is not advanced before SymCreateFromScan uses
    // it.
    TEntScan s = *a->scan;
    TEntRec e;
    for (TLglAddr at = ScanFirst(s); !IsNil(at) && EntGet(e, at); at = ScanNext(e, s)) {
      DrawEnt(e, 0, 1);
      shown.push_back(at);
    }
  }
  a->ok = SymCreateFromScan(*a->sym, *a->scan, a->ref, a->name, a->options[0], a->options[1],
                            a->options[2], a->options[3], a->options[4])
              ? 1
              : 0;
  // Each entity is read afresh by its address, and one that can no longer be read is skipped. When
  // the entities were only copied, the list is empty and nothing is redrawn.
  if (!a->ok) {
    TEntRec e;
    for (const TLglAddr& at : shown)
      if (EntGet(e, at)) DrawEnt(e, 1, 1);
  }
}

}  // namespace

int16_t CmdSymCreate(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
                                      if (arg) SymCreate(static_cast<TSymCreateArgRec*>(arg));
                                    },
                                    sizeof(TStepState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

int16_t CmdSymWriteFile(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
                                      auto* a = static_cast<TSymWriteArgRec*>(arg);
                                      if (!a) return;
                                      if (!a->sym) {
                                        a->result = -4;
                                        return;
                                      }
                                      // The path comes from the symbol's name alone; unlike
                                      // reading, writing takes no file path from the caller.
                                      Str255 path;
                                      SymFilePath(a->name, path, 255);
                                      a->result = SymWriteFile(path, *a->sym);
                                    },
                                    sizeof(TStepState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

namespace {
void SymReadFileArg(TSymReadArgRec* a) {
  Str255 path;
  // A path given by the caller wins; only without one is it derived from the symbol's name.
  if (a->file.view().empty()) SymFilePath(a->name, path, 255);
  else path = a->file.view();
  TPageFile* f = nullptr;
  TSymRec probe;
  bool missing = false;
  // This first opening is a probe that tells a missing file from a bad one. With no symbol record
  // the file is not even tried, missing stays false and the result is kSymReadBad.
  if (!a->sym || !SymFileOpen(path, f, probe, missing)) {
    a->result = missing ? kSymReadMissing : kSymReadBad;
    return;
  }
  SymFileClose(f);
  uint8_t map[256];
  // Starts as the identity, each colour mapped to itself, so with the switch off the symbol keeps
  // its colours.
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(i);
  if (SymColourMapSwitch()) SymColourMapLoad(map);
  if (!SymReadFile(path, a->name, *a->sym)) {
    a->result = kSymReadBad;
    return;
  }
  bool identity = true;
  // Stops at the first changed entry: if map[7] is 3, the loop ends after i = 7 and the whole map
  // is applied. An unchanged map skips that pass over the symbol.
  for (int i = 0; i < 256 && identity; ++i) identity = map[i] == i;
  if (!identity) {
    SymApplyColourMap(*a->sym, map);
  }
  a->result = 0;
}

}  // namespace

int16_t CmdSymReadFile(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
                                      if (arg) SymReadFileArg(static_cast<TSymReadArgRec*>(arg));
                                    },
                                    sizeof(TStepState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

namespace {
int16_t SymChooseStep(TPickState& s, TSymPickArgRec* a) {
  // Must come before the look at s.pt, which still holds the click that led to command 411 and
  // would otherwise be handled a second time.
  if (s.step == 2) {  // command 411 returned
    if (s.rd.result == 0) return PickDone(a, &s);
    DbCmdInfoText(DbCmdMsg(s.rd.result == kSymReadMissing ? kMsgSymFileMissing : kMsgSymFileBad));
    return PickAsk(s, *a);
  }
  if (s.pt.resultKind != 0) {  // a key ends the pick
    // Result 2 tells the caller that a key ended the pick, and which one; the symbol record is not
    // filled in this step.
    a->result = 2;
    a->key = s.pt.keyCode;
    s.step = 0;
    return kResultDone;
  }
  const TVec3 p = s.pt.point;
  if (OnPage(p)) {
    s.point = p;
    s.cell = SymPageNameAt(p, s.name);
    if (s.cell < 0) return PickAsk(s, *a);
    if (SymFindFromLong(s.name, *a->sym)) return PickDone(a, &s);
    s.step = 2;
    int16_t r = 0;
    CallCmd411(a->sym, s.name, nullptr, r, s.rd);
    return r;
  }
  // A click off the page picks a placed symbol in the drawing, and its definition is fetched
  // through symdef. A miss asks again without a message.
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntSym);
  TEntRec e;
  if (EntPick(e, p, scan, true, false) && SymGetChecked(*a->sym, e.sym.symdef)) return PickDone(a);
  return PickAsk(s, *a);
}
}  // namespace

// Without the caller's record or its symbol the command is left.
int16_t CmdSymChoose(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPickState, TSymPickArgRec> kPrompts{
      [](TPickState& s, TSymPickArgRec* a) -> int16_t {
        // Cleared at the start, so the caller finds 0,0,0 there even when a key ends the pick.
        if (a->handle) *a->handle = TVec3{0, 0, 0};
        return PickAsk(s, *a);
      },
      SymChooseStep, [](TPickState& s, TSymPickArgRec*) { s.step = 0; },
      [](const TSymPickArgRec* a) { return a && a->sym; }, true};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

namespace {
// Moves from picking (1) to placing (3), by way of reading the file (2) when the drawing lacks the
// symbol. A key while placing goes back to picking and a key while picking ends the command, so
// leaving from placing takes two keys.
int16_t SymLibraryStep(TLibState& s) {
  switch (s.step) {
    case 1:
      if (s.pt.resultKind != 0) break;  // a key ends the command
      if (!OnPage(s.pt.point)) {
        DbCmdInfoText(DbCmdMsg(kMsgNotOnPage));
        return LibAskPick(s);
      }
      return LibPickAt(s, s.pt.point);
    case 2:
      if (s.rd.result == 0) return LibAskPlace(s);
      DbCmdInfoText(DbCmdMsg(s.rd.result == kSymReadMissing ? kMsgSymFileMissing : kMsgSymFileBad));
      return LibAskPick(s);
    case 3: {
      if (s.pt.resultKind != 0) return LibAskPick(s);  // a key: pick another symbol
      // Tested before placing, so a click on the page changes the symbol instead of inserting one
      // under the page.
      if (OnPage(s.pt.point)) return LibPickAt(s, s.pt.point);
      const TSymInsertSettings& set = SymInsertSettings();
      // Each insertion is an undo step of its own. The settings are fetched anew each time, so a
      // change of angle or explode applies from the next placement on.
      UndoBeginStep();
      SymPlace(s.sym, set.explode != 0, TVec3{0, 0, 0}, set.angle, s.pt.point);
      UndoEndStep(kUndoSymPlace);
      return LibAskPlace(s);
    }
    default: break;
  }
  s.step = 0;
  return kResultDone;
}
}  // namespace

int16_t CmdSymLibrary(uint8_t mode, void* state, void* /*arg*/) {
  static constexpr TCmdPrompts<TLibState> kPrompts{
      [](TLibState& s, void*) -> int16_t {
        // Checked only at the start. If the page is hidden later, OnPage turns false and a click
        // while picking gives the "not on page" message.
        if (!KernelGlobals || !KernelGlobals->SymPageShown) {
          DbCmdInfoText(DbCmdMsg(kMsgPageNotShown));
          SignalAlert(4);
          return kResultDone;
        }
        return LibAskPick(s);
      },
      SymLibraryStep, [](TLibState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterSymbolCommands() {
  static const TCmdEntry kTable[] = {
      {kCmdSymPageHide, CmdSymPageHide},       {kCmdSymChoose, CmdSymChoose},       {kCmdSymPageShow, CmdSymPageShow},
      {kCmdSymCreate, CmdSymCreate},   {kCmdSymWriteFile, CmdSymWriteFile}, {kCmdSymReadFile, CmdSymReadFile},
      {kCmdSymLibrary, CmdSymLibrary}, {kCmdSymCellDraw, CmdSymCellDraw},
  };
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
  // Gives the symbol page its means of drawing lines and symbol bodies, so this function has to
  // run before the page is first displayed.
  SymPageSetDraw(&g_pageDraw);
}
