// The symbol name (421), the reload from symbol files (424), the attribute
// values of a symbol (417) and a new body for a page symbol (423).
#include "commands/database/symlibcmds.h"

#include <iterator>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/database/symcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/selsets.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/sympage.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "platform/text/codepage.h"

namespace {

// Four interactive commands on symbol definitions run as state machines, with the step number in
// each state telling which sub-command is out. In the three driven by RunCmdSteps, a show function
// starts the sub-command of the current step; a step function then reads its answer record and
// picks the next step. Leaving the step unchanged asks the same thing again. Commands that change
// a definition call SymRedrawInstances around the change, erasing by the old body and drawing by
// the new. The redefinition also collects its chosen entities in a selection set, which lies
// outside its state.
constexpr int16_t kCmdShowName = 421, kCmdReload = 424;
constexpr int16_t kMenuShowName = 572, kMenuReload = 579;
constexpr int16_t kPromptShowName = 97, kInfoName = 8411, kInfoEnd = 278;
constexpr int16_t kLabelWhole = 4690, kPromptReload = 1207, kInfoNoSymbol = 8411, kInfoNoSymbolEnd = 1209;
constexpr int16_t kAskReload = 1208, kAskEnd = 678, kAskReloadAll = 1745, kPromptReloading = 1747;
constexpr int16_t kInfoReloadFailed = 1746;
constexpr int16_t kKindSymbol = 11;

// Calls f for every symbol instance on the layers that are on until it
// gives false.
template <class F>
void ForEachInstance(F f) {
  // f must leave the record as it got it, because the same e is handed to ScanNext to find the
  // following instance. An entity that cannot be read ends the walk, and later instances are then
  // not visited.
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayersOn);
  ScanAddType(scan, kKindSymbol);
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) return;
    if (e.kind == kKindSymbol && !f(e)) return;
  }
}

// Builds one info line from message a, the name and message b. The name command, for example,
// shows message 8411, the symbol's name and message 278.
void Info3(int16_t a, std::string_view name, int16_t b) {
  Str255 t;
  MsgSet(t, Str255::cap, a);
  MsgAddStr(t, Str255::cap, name);
  MsgAdd(t, Str255::cap, b);
  ShowInfoText(t);
}

// ---- 421 ----------------------------------------------------------------------------

struct TShowNameState {
  int32_t step;
  TSymRec sym;
  TSymPickArgRec pick;
};

}  // namespace

// Names are matched on their first 63 characters, so a name of 70 is cut to 63 before both the
// lookup and the comparison. A name without a definition in the current drawing draws nothing. The
// reload and the redefinition call this with mode 0 before the definition changes and with mode 1
// after it.
void SymRedrawInstances(PCStr name, int16_t mode) {
  const ShortStr<63> n(StrView(name).substr(0, 63));
  if (IsNil(SymFindFrom(CurDwgFile(), SymFirst(), n))) return;
  ForEachInstance([&](TEntRec& e) {
    if (SameName63(e.sym.symname, n)) DrawEnt(e, mode, 0);
    // A user break ends the walk after the current instance, and the remaining ones stay as they
    // are on the screen.
    return CheckUserBreak() == 0;
  });
}

// The reload of the whole drawing finishes with this in mode 1, because NextInstance erases the
// instances one by one and they stay off until the last file has been read.
void SymDrawAllInstances(int16_t mode) {
  ForEachInstance([&](TEntRec& e) {
    DrawEnt(e, mode, 0);
    return CheckUserBreak() == 0;
  });
}

namespace {

// Runs again after each answer that does not end the command, so menu name, keys and record are
// set up anew each time. No handle point is wanted, hence the 0 and the null pointer, and message
// 97 replaces 403's own prompt.
int16_t ShowNameAsk(TShowNameState& s) {
  ShowMenuName(kMenuShowName);
  ClearFunctionKeys();
  SetExitKey();
  s.pick = TSymPickArgRec{};
  int16_t result = kResultDone;
  CallCmd403(&s.sym, 0, nullptr, result, s.pick, kPromptShowName);
  return result;
}

}  // namespace

int16_t CmdSymShowName(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TShowNameState> kPrompts{
      [](TShowNameState& s, void*) -> int16_t {
        s.step = 1;
        return ShowNameAsk(s);
      },
      [](TShowNameState& s) -> int16_t {
        if (s.pick.result == 0) {
          Str255 name;
          // The name in the record stands in when SymLongName has no long name to give.
          if (!SymLongName(s.sym, name, Str255::cap)) name = Str255(StrView(s.sym.name));
          Info3(kInfoName, name.view(), kInfoEnd);
        } else if (s.pick.key == kKeyShiftF10) {
          // Shift-F10 ends the command. Another key falls through to ShowNameAsk, and the pick is
          // asked again.
          return s.step = 0, kResultDone;
        }
        return ShowNameAsk(s);
      },
      [](TShowNameState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 424 ----------------------------------------------------------------------------

namespace {

// Both paths start at the pick. One symbol goes through ask, erase cell, read and draw cell, then
// back to the pick. The whole drawing goes through ask all, read next once for each instance, show
// page and end. Step -1, which is not in the list, passes a key to the global keys and then
// returns to the pick.
enum : int32_t {
  kRlEnd = 0, kRlPick = 1, kRlAsk = 2, kRlEraseCell = 3, kRlRead = 4, kRlDrawCell = 5,
  kRlAskAll = 6, kRlReadNext = 7, kRlShowPage = 8,
};

// The argument records are members and not locals because a sub-command answers in them after Show
// has returned. Show resets a record just before its call, so an earlier answer is not taken for a
// new one.
struct TReloadState {
  int32_t step;
  TSymRec sym;
  int16_t cell;
  ShortStr<63> name;
  TEntScan scan;  // the instances of a reload of all
  TEntRec inst;
  uint8_t more;   // the scan has an instance in `inst`
  TPointArgRec pt;
  TEscapeArgRec esc;
  TYesNoFlagArgRec yes;
  TSymCellArgRec cellRec;
  TSymReadArgRec read;
};

// The next instance of the scan erased and its name taken; false after the last.
bool NextInstance(TReloadState& s, bool first) {
  // Unless `first` is set, the scan goes on from s.inst, which must still hold the instance given
  // last. The instance is erased here, while its old definition is still there to erase it by.
  // There is one read per instance and not per name: two instances of the same symbol have its
  // file read twice.
  for (TLglAddr at = first ? ScanFirst(s.scan) : ScanNext(s.inst, s.scan); !IsNil(at);
       at = ScanNext(s.inst, s.scan)) {
    // A record that cannot be read counts as the end of the scan, so the run finishes with the
    // instances handled so far.
    if (!EntGet(s.inst, at)) break;
    if (s.inst.kind != kKindSymbol) continue;
    DrawEnt(s.inst, 0, 0);
    s.name = ShortStr<63>(StrView(s.inst.sym.symname).substr(0, 63));
    return s.more = 1, true;
  }
  return s.more = 0, false;
}

// Where the function returns without setting a step, the step stays kRlPick and Show asks for the
// point again. A resultKind of 0 means a point was given, another value means a key.
void ReloadPicked(TReloadState& s) {
  if (s.pt.resultKind != 0) {
    const int16_t key = s.pt.keyCode;
    if (key == kKeyShiftF10) s.step = kRlEnd;
    else if (FnKeyIndex(key) == 1) s.step = kRlAskAll;
    else s.step = -1;  // the global keys
    return;
  }
  const TVec3 p = s.pt.point;
  // Points in the drawing arrive through the same call, so a point counts only while the page is
  // shown and when it lies in one of its cells.
  if (!KernelGlobals || !KernelGlobals->SymPageShown || SymPageCellAt(p) < 0) {
    InfoMsg(kMsgNotOnPage);
    return;
  }
  const int16_t cell = SymPageNameAt(p, s.name);
  if (cell < 0) return;
  s.cell = cell;
  // The definition must already be in the drawing, because the record found here is the one the
  // page cell is erased with before the file is read.
  if (!SymFindFromLong(s.name, s.sym)) {
    Info3(kInfoNoSymbol, s.name.view(), kInfoNoSymbolEnd);
    return;
  }
  s.step = kRlAsk;
}

void Step(TReloadState& s) {
  switch (s.step) {
    case kRlPick: ReloadPicked(s); break;
    case -1: s.step = kRlPick; break;
    case kRlAsk:
      if (!s.yes.answer) {
        s.step = kRlPick;
      } else {
        // The instances now, and the page cell in the next step, are erased while the old
        // definition is still in force. Once kRlRead has replaced it, the old lines could no
        // longer be traced.
        SymRedrawInstances(s.name, 0);
        s.step = kRlEraseCell;
      }
      break;
    case kRlEraseCell: s.step = kRlRead; break;
    case kRlRead:
      SymRedrawInstances(s.name, 1);
      s.step = kRlDrawCell;
      break;
    case kRlDrawCell: s.step = kRlPick; break;
    case kRlAskAll:
      if (!s.yes.answer) {
        s.step = kRlPick;
        break;
      }
      // The reads that follow offer no keys, so the emptied key row is redrawn here explicitly.
      ClearFunctionKeys();
      RedrawFunctionKeys();
      PromptMsg(kPromptReloading);
      ScanInit(s.scan);
      ScanSetKind(s.scan, kScanLayersOn);
      ScanAddType(s.scan, kKindSymbol);
      // Without an instance on the layers that are on there is no file to read, and the run goes
      // straight to showing the page.
      s.step = NextInstance(s, true) ? kRlReadNext : kRlShowPage;
      if (s.step == kRlShowPage) SymDrawAllInstances(1);
      break;
    case kRlReadNext:
      // s.read still belongs to the instance named in s.name, so a failure has to be reported
      // before NextInstance puts the next name there. It does not stop the run.
      if (s.read.result != 0) Info3(kInfoReloadFailed, s.name.view(), kInfoEnd);
      if (!NextInstance(s, false)) {
        SymDrawAllInstances(1);
        s.step = kRlShowPage;
      }
      break;
    case kRlShowPage: s.step = kRlEnd; break;
    default: s.step = kRlEnd; break;
  }
}

int16_t Show(TReloadState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kRlPick:
      ShowMenuName(kMenuReload);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, kLabelWhole, true);
      SetExitKey();
      PromptMsg(kPromptReload);
      s.pt = TPointArgRec{};
      CallGetPoint(0, s.pt, result);
      return result;
    case -1:
      s.esc = TEscapeArgRec{};
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    case kRlAsk:
    case kRlAskAll: {
      std::string q = s.step == kRlAsk ? DbCmdMsg(kAskReload) + std::string(s.name.view()) + DbCmdMsg(kAskEnd)
                                       : DbCmdMsg(kAskReloadAll);
      DbCmdPromptText(q);
      s.yes = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.yes, result);
      return result;
    }
    case kRlEraseCell:
    case kRlDrawCell:
      s.cellRec = TSymCellArgRec{};
      CallCmdSymCellDraw(&s.sym, s.cell, s.step == kRlDrawCell ? 1 : 0, result, s.cellRec);
      return result;
    case kRlRead:
    case kRlReadNext:
      s.read = TSymReadArgRec{};
      CallCmd411(&s.sym, s.name, nullptr, result, s.read);
      return result;
    case kRlShowPage: CallCmd407(result); return result;
    default: return kResultDone;
  }
}

}  // namespace

int16_t CmdSymReload(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TReloadState> kSteps{
      [](TReloadState& s) { s.step = kRlPick; },
      Step,
      Show,
      [](TReloadState& s) { s.step = kRlEnd; }};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 417 ----------------------------------------------------------------------------

namespace {

constexpr int16_t kCmdAttrEdit = 417, kMenuAttrEdit = 197, kPromptAttrPick = 397, kPromptAttrKeys = 396;
constexpr int16_t kPromptValueEnd = 130, kLabelBack = 3300, kLabelMore = 3299;
constexpr int kAttrPerPage = 15, kStringInput = 30, kMaxChain = 32767;  // a damaged chain ends

enum : int32_t { kAtEnd = 0, kAtPick = 1, kAtKeys = 2, kAtValue = 3, kAtWrite = 4 };

struct TAttrEditState {
  int32_t step;
  TSymRec sym;
  // What the key page on the screen offered. AttrStep accepts slots 16 and 17 only when the
  // matching flag is set, which keeps s.first from going below 0 or past the last page.
  uint8_t hasPrev, hasNext;
  int16_t first;  // index of the key page's first attribute
  TAtrRec atr;
  Str255 text;    // a string value being edited
  TSymPickArgRec pick;
  TPointArgRec pt;
  TIntegerKeysArgRec ints;
  TRealKeysArgRec reals;
  TStringArgRec str;
  TSymWriteArgRec write;
};

// The name is compared in upper case, so "SymVersion" is left out as well.
bool Listed(const TAtrRec& a) { return plat::OemUpper(StrView(a.name)) != "SYMVERSION"; }

// The listed attribute of index n (0-based, "SYMVERSION" left out).
bool ListedAt(const TSymRec& sym, int n, TAtrRec& out) {
  TLglAddr at = sym.firstAtr;
  // n counts down on listed attributes only, because && stops before n-- for the others. With the
  // chain A, SYMVERSION, B and n = 1, A takes n to 0, SYMVERSION leaves it alone and B is the
  // match. After a false result `out` may hold some other attribute and must not be used.
  for (int32_t guard = 0; guard < kMaxChain && !IsNil(at) && AtrGet(at, out); ++guard, at = out.next)
    if (Listed(out) && n-- == 0) return true;
  return false;
}

}  // namespace

void SymAttrKeys(const TSymRec& sym, int16_t first, bool& hasNext, bool& hasPrev) {
  ClearFunctionKeys();
  TAtrRec a;
  int shown = 0;
  // Slot 1 + shown carries the attribute of index first + shown, its name cut to 8 characters.
  // AttrStep turns this round with first + slot - 1: on the second page, where first is 15, slot 3
  // stands for index 17.
  for (; shown < kAttrPerPage && ListedAt(sym, first + shown, a); ++shown)
    SetFunctionKeyLabel(int16_t(1 + shown), std::string(StrView(a.name)).substr(0, 8).c_str());
  hasPrev = first > 0;
  // Looks for the first attribute beyond this page. With 20 attributes, the page at 0 finds index
  // 15 and offers the next page, while the page at 15 looks for index 30 and does not.
  hasNext = ListedAt(sym, first + kAttrPerPage, a);
  if (hasPrev) SetFunctionKeyMsg(16, kLabelBack, true);
  if (hasNext) SetFunctionKeyMsg(17, kLabelMore, true);
  SetExitKey();
}

namespace {

// A change runs through keys, value and write and then back to keys with s.first kept, so the user
// returns to the same key page. Shift-F10 goes up one level, from the key page to the symbol pick
// and from there out of the command.
void AttrStep(TAttrEditState& s) {
  switch (s.step) {
    case kAtPick:
      if (s.pick.result == 0) {
        ShowInfoText(Str255(StrView(s.sym.name)));
        s.first = 0;
        s.step = kAtKeys;
      } else if (s.pick.key == kKeyShiftF10) {
        s.step = kAtEnd;
      }
      return;
    case kAtKeys: {
      if (s.pt.resultKind != 2) return;  // points are ignored
      const int16_t key = s.pt.keyCode, slot = FnKeyIndex(key);
      if (key == kKeyShiftF10) {
        s.step = kAtPick;
      } else if (slot == 16 && s.hasPrev) {
        s.first = int16_t(s.first - kAttrPerPage);
      } else if (slot == 17 && s.hasNext) {
        s.first = int16_t(s.first + kAttrPerPage);
      } else if (slot >= 1 && slot <= kAttrPerPage && ListedAt(s.sym, s.first + slot - 1, s.atr)) {
        // Values of other kinds are not edited here.
        s.step = s.atr.kind == kAtrInt || s.atr.kind == kAtrReal || s.atr.kind == kAtrString ? kAtValue : kAtEnd;
        // A string is edited in a copy, because CallGetString works on the buffer of a Str255 and
        // not on the attribute's shorter field. The kAtValue step puts it back.
        if (s.atr.kind == kAtrString) s.text = Str255(StrView(s.atr.s.str));
      }
      return;
    }
    case kAtValue:
      if (s.atr.kind == kAtrString) StrFromView(s.atr.s.str, 80, s.text.view());
      // Integers and reals need no copying back, since AttrShow passed the addresses of the fields
      // in s.atr. The attribute has to be stored before kAtWrite, where command 410 writes the
      // symbol to its file.
      AtrUpdate(s.atr);
      s.step = kAtWrite;
      return;
    case kAtWrite: s.step = kAtKeys; return;
    default: s.step = kAtEnd; return;
  }
}

int16_t AttrShow(TAttrEditState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kAtPick:
      ShowMenuName(kMenuAttrEdit);
      ClearFunctionKeys();
      SetExitKey();
      s.pick = TSymPickArgRec{};
      CallCmd403(&s.sym, 0, nullptr, result, s.pick, kPromptAttrPick);
      return result;
    case kAtKeys: {
      ShowMenuName(kMenuAttrEdit);
      bool next = false, prev = false;
      SymAttrKeys(s.sym, s.first, next, prev);
      s.hasNext = next, s.hasPrev = prev;
      PromptMsg(kPromptAttrKeys);
      s.pt = TPointArgRec{};
      CallGetPoint(5, s.pt, result);
      return result;
    }
    case kAtValue:
      ClearFunctionKeys();
      DbCmdPromptText(std::string(StrView(s.atr.name)) + DbCmdMsg(kPromptValueEnd));
      if (s.atr.kind == kAtrInt) {
        s.ints = TIntegerKeysArgRec{};
        CallGetIntegerKeys(0, &s.atr.ival, 6, 0, s.ints, result);
      } else if (s.atr.kind == kAtrReal) {
        s.reals = TRealKeysArgRec{};
        CallGetRealKeys(0, 0, &s.atr.rl, 0, s.reals, result);
      } else {
        s.str = TStringArgRec{};
        CallGetString(s.text.b, kStringInput, s.str, result);
      }
      return result;
    case kAtWrite:
      s.write = TSymWriteArgRec{};
      CallCmd410(&s.sym, s.sym.name, s.write, result);
      return result;
    default: return kResultDone;
  }
}

}  // namespace

int16_t CmdSymAttrEdit(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TAttrEditState> kSteps{
      [](TAttrEditState& s) { s.step = kAtPick; },
      AttrStep,
      AttrShow,
      [](TAttrEditState& s) { s.step = kAtEnd; }};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 423 ----------------------------------------------------------------------------

namespace {

constexpr int16_t kCmdRedefine = 423, kMenuRedefine = 575, kPromptCell = 1204, kPromptRef = 1143;
constexpr int16_t kLabelDone = 3832, kInfoSelected = 1482, kPromptMore = 408, kPromptSelect = 1483;
constexpr int16_t kInfoSelfUse = 1458, kInfoRefOnPage = 409;
constexpr int16_t kBodySet = 15, kKeyDone = 347;

// The usual path is cell, select, reference point, erase cell, build, write, draw cell.
// kRdReadFile comes in before the selection only when the drawing does not hold the symbol.
// kRdEraseCell is left out when the file gave no definition either, as there is then no old body
// to erase.
enum : int32_t {
  kRdEnd = 0, kRdCell = 1, kRdSelect = 2, kRdRef = 3, kRdEraseCell = 4, kRdBuild = 5, kRdWrite = 6,
  kRdReadFile = 7, kRdDrawCell = 8,
};

struct TRedefineState {
  int32_t step;
  TSymRec sym;
  int16_t cell;
  ShortStr<63> name;
  TEntScan scan;
  TVec3 ref;
  TVec3 fence[36];
  uint8_t existed;  // the drawing held the definition
  TPointArgRec pt;
  TSelectMsgArgRec sel;
  TSymReadArgRec read;
  TSymCellArgRec cellRec;
  TSymCreateArgRec create;
  TSymWriteArgRec write;
};

bool OnThePage(const TVec3& p) { return KernelGlobals && KernelGlobals->SymPageShown && SymPageCellAt(p) >= 0; }

TEntScan BodyScan() {
  TEntScan set;
  ScanInit(set);
  ScanSetSelection(set, kBodySet);
  return set;
}

// Every member of the body set without its highlight, the set and the
// highlight set emptied.
void DropBody() {
  // The highlight is taken off while the set still lists the members. With the sets cleared first,
  // the entities would stay lit and nothing would tell which ones they are.
  TEntScan set = BodyScan();
  TEntRec e;
  for (TLglAddr at = ScanFirst(set); !IsNil(at) && EntGet(e, at); at = ScanNext(e, set))
    EntHighlight(false, e, true, true);
  SelSetClear(kBodySet);
  SelSetClear(kHighlightSetNo);
}

void CellPicked(TRedefineState& s) {
  if (s.pt.resultKind != 0) {
    if (s.pt.keyCode == kKeyShiftF10) s.step = kRdEnd;
    return;
  }
  if (!OnThePage(s.pt.point)) {
    InfoMsg(kMsgNotOnPage);
    return;
  }
  const int16_t cell = SymPageNameAt(s.pt.point, s.name);
  if (cell < 0) return;
  s.cell = cell;
  SelSetClear(kBodySet);
  // A symbol shown on the page need not be in the drawing. In that case its definition is first
  // read from the symbol file, so that the old body is known.
  s.existed = SymFindFromLong(s.name, s.sym) ? 1 : 0;
  s.step = s.existed ? kRdSelect : kRdReadFile;
}

// Handles one round of selection. Chosen entities are added and the step stays the same, so
// further rounds can add more. The done key is ignored while the set is empty, and Shift-F10 gives
// up the whole selection.
void Selected(TRedefineState& s) {
  if (s.sel.resultKind == 0) {
    TEntRec e;
    for (TLglAddr at = ScanFirst(s.scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, s.scan)) {
      EntHighlight(true, e, true, false);  // joins the highlight set
      SelSetAdd(kBodySet, e);
    }
    return;
  }
  if (s.sel.key == kKeyDone && SelSetCount(kBodySet) > 0) {
    // A body with an instance of the symbol itself, directly or nested, would make the definition
    // contain itself. The selection is dropped and the cell is asked for again.
    if (SymUsedInScan(s.name, BodyScan())) {
      DropBody();
      InfoMsg(kInfoSelfUse);
      s.step = kRdCell;
    } else {
      s.step = kRdRef;
    }
  } else if (s.sel.key == kKeyShiftF10) {
    DropBody();
    s.step = kRdEnd;
  }
}

void RedefineStep(TRedefineState& s) {
  switch (s.step) {
    case kRdCell: CellPicked(s); return;
    case kRdReadFile:
      s.existed = s.read.result == 0 ? 1 : 0;
      if (s.read.result == kSymReadMissing) InfoMsg(kMsgSymFileMissing);
      s.step = kRdSelect;  // a symbol without a file gets one
      return;
    case kRdSelect: Selected(s); return;
    case kRdRef:
      if (s.pt.resultKind != 0) {
        // Goes back to the selection with the entities chosen so far still in the body set.
        if (s.pt.keyCode == kKeyShiftF10) s.step = kRdSelect;
      } else if (OnThePage(s.pt.point)) {
        SignalAlert(4);
        InfoMsg(kInfoRefOnPage);
      } else {
        s.ref = s.pt.point;
        // This is the last point at which the instances can be erased by the old body, since the
        // build step replaces it.
        SymRedrawInstances(s.name, 0);
        s.step = s.existed ? kRdEraseCell : kRdBuild;
      }
      return;
    case kRdEraseCell: s.step = kRdBuild; return;
    case kRdBuild:
      SelSetClear(kHighlightSetNo);  // the members left the drawing with their highlight
      s.step = s.create.ok ? kRdWrite : kRdEnd;
      if (!s.create.ok) DropBody();
      return;
    case kRdWrite:
      // The entities now belong to the definition, so the set must stop listing them before the
      // instances are drawn with the new body.
      SelSetClear(kBodySet);
      SymRedrawInstances(s.name, 1);
      s.step = kRdDrawCell;
      return;
    default: s.step = kRdEnd; return;
  }
}

int16_t RedefineShow(TRedefineState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kRdCell:
      SelSetClear(kHighlightSetNo);
      ShowMenuName(kMenuRedefine);
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(kPromptCell);
      s.pt = TPointArgRec{};
      CallGetPoint(0, s.pt, result);
      return result;
    case kRdReadFile:
      s.read = TSymReadArgRec{};
      CallCmd411(&s.sym, s.name, nullptr, result, s.read);
      return result;
    case kRdSelect: {
      ClearFunctionKeys();
      // The done key is offered only once something is chosen, and the prompt changes with it from
      // the first request to one for more.
      const bool some = SelSetCount(kBodySet) > 0;
      if (some) {
        SetFunctionKeyMsg(18, kLabelDone, true);
        InfoMsg(kInfoSelected);
      }
      ShowMenuName(kMenuRedefine);
      s.sel = TSelectMsgArgRec{};
      s.sel.resultKind = 2;  // unless the selection answers: ended
      s.sel.key = kKeyShiftF10;
      CallSelectEntities(some ? kPromptMore : kPromptSelect, &s.scan, s.fence, result, s.sel);
      return result;
    }
    case kRdRef:
      ShowMenuName(kMenuRedefine);
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(kPromptRef);
      s.pt = TPointArgRec{};
      CallGetPoint(0, s.pt, result);
      return result;
    case kRdEraseCell:
    case kRdDrawCell:
      s.cellRec = TSymCellArgRec{};
      CallCmdSymCellDraw(&s.sym, s.cell, s.step == kRdDrawCell ? 1 : 0, result, s.cellRec);
      return result;
    case kRdBuild: {
      const TEntScan body = BodyScan();
      const uint8_t move[5] = {1, 0, 0, 0, 0};  // the entities move into the body
      s.create = TSymCreateArgRec{};
      CallCmd409(&s.sym, &body, s.ref, result, s.create, move, s.name);
      s.scan = body;  // the record points at a scan that outlives this call
      s.create.scan = &s.scan;
      return result;
    }
    case kRdWrite:
      s.write = TSymWriteArgRec{};
      CallCmd410(&s.sym, s.name, s.write, result);
      return result;
    default:
      SelSetClear(kBodySet);
      return kResultDone;
  }
}

}  // namespace

bool SymUsedInScan(PCStr name, const TEntScan& scan) {
  TSymRec sym;
  if (!SymFindFromLong(name, sym)) return false;
  // The marks are kept in the stored definitions, so those of an earlier marking are cleared
  // first. sym was read before the marking and its refFlag is out of date, hence the second read
  // through its own address.
  SymClearReferences();
  SymMarkReferenced(scan);
  return SymGet(sym, sym.own) && sym.refFlag != 0;
}

int16_t CmdSymRedefine(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TRedefineState> kSteps{
      [](TRedefineState& s) {
        // The selection set lies outside the command's state, so it is emptied at the start and at
        // the end. Otherwise members left from one run would go into the body of the next.
        SelSetClear(kBodySet);
        s.step = kRdCell;
      },
      RedefineStep,
      RedefineShow,
      [](TRedefineState& s) {
        SelSetClear(kBodySet);
        s.step = kRdEnd;
      }};
  return RunCmdSteps(kSteps, mode, state);
}

// The symbol menu starts these four by number from its key table, and it disables the key of a
// command that is not registered.
void RegisterSymbolLibraryCommands() {
  const TCmdEntry table[] = {
      {kCmdRedefine, OnHeap<CmdSymRedefine>},
      {kCmdAttrEdit, OnHeap<CmdSymAttrEdit>},
      {kCmdShowName, OnHeap<CmdSymShowName>},
      {kCmdReload, OnHeap<CmdSymReload>},
  };
  RegisterCommands(table, int(std::size(table)));
}
