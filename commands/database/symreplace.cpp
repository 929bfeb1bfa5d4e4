// Replacing symbol instances (420) and purging unused symbol definitions
// (422), two commands of the symbol menu.
#include "commands/database/symreplace.h"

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
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

constexpr int16_t kCmdReplace = 420, kCmdPurge = 422;
constexpr int16_t kMenuReplace = 573, kLabelAll = 3815, kLabelWhole = 4690;
constexpr int16_t kPromptOld = 1201, kPromptNew = 1203, kPromptSelect = 1445, kUndoReplace = 3820;
constexpr int16_t kPromptPurge = 118, kInfoPurgedOne = 430, kInfoPurgedMany = 431, kInfoPurgedFew = 8998;
constexpr int16_t kUndoPurge = 8420, kInfoKept = 8421, kInfoKeptOne = 8938, kInfoKeptFew = 8939;
constexpr int16_t kKindSymbol = 11;

// Steps run old symbol, new symbol, selection. Zero is the resting value that both the exit key
// and the closing function set.
enum : int32_t { kStEnd = 0, kStOld = 1, kStNew = 2, kStSelect = 3 };

struct TSymReplaceState {
  int32_t step;
  TSymRec oldSym, newSym;
  TEntScan scan;
  // Set by F1 at the old symbol prompt. While it is set, oldSym is not compared with anything, so
  // it may be left unpicked.
  uint8_t all;
  TVec3 handle;
  TSymPickArgRec pick;
  TSelectMsgArgRec sel;
  TVec3 fence[36];
};

int16_t Pick(TSymReplaceState& s, TSymRec& sym, int16_t prompt, bool allKey) {
  ShowMenuName(kMenuReplace);
  ClearFunctionKeys();
  if (allKey) SetFunctionKeyMsg(1, kLabelAll, true);
  SetExitKey();
  s.pick = TSymPickArgRec{};
  int16_t result = kResultDone;
  CallCmd403(&sym, 0, &s.handle, result, s.pick, prompt);  // 403 shows the prompt
  return result;
}

// The scan is a parameter because the selection lives in the state while the whole-drawing scan is
// a local. Each call is one undo step, so successive selections are undone one at a time.
void Replace(TSymReplaceState& s, TEntScan& scan) {
  UndoBeginStep();
  SymReplaceInScan(scan, s.oldSym.name, s.newSym, s.all != 0);
  UndoEndStep(kUndoReplace);
}

}  // namespace

// The order matters: the change is noted and the instance erased while the record still holds the
// old symbol, since erasing after the rename would work from the new shape. It is drawn again only
// once the record is stored.
void SymInstanceRename(TEntRec& e, const TSymRec& sym) {
  UndoNoteChanged(e);
  DrawEnt(e, 0, 0);
  StrFromView(e.sym.symname, 63, StrView(sym.name).substr(0, 63));
  e.sym.symdef = sym.own;  // the shape follows the name
  EntUpdate(e);
  DrawEnt(e, 1, 0);
}

// With all set, oldName plays no part. For instances A, B and C, old name A and new symbol B, a
// plain call changes A alone, while all changes A and C and skips B, so the count is 1 or 2.
int SymReplaceInScan(TEntScan& scan, PCStr oldName, const TSymRec& sym, bool all) {
  ScanAddType(scan, kKindSymbol);
  int n = 0;
  TEntRec e;
  // ScanNext goes on from the record in e, so a record that cannot be read ends the loop and the
  // count so far is returned.
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    if (e.kind != kKindSymbol) continue;
    const bool same = SameName63(e.sym.symname, oldName), isNew = SameName63(e.sym.symname, sym.name);
    if (all ? !isNew : same) {
      SymInstanceRename(e, sym);
      ++n;
    }
  }
  return n;
}

// Works as mark and sweep: all reference flags are cleared, the definitions in use are marked,
// then the list is walked and those still unflagged are deleted. Clearing must come first, or
// flags left by another command would keep unused definitions alive.
int SymPurgeUnused(int* kept) {
  if (kept) *kept = 0;
  UndoBeginStep();
  SymClearReferences();
  TEntScan all;
  ScanInit(all);
  // Takes in every layer, so that a symbol used only on a layer switched off still counts as used.
  ScanSetKind(all, kScanAllLayers);
  SymMarkReferenced(all);
  int n = 0;
  TSymRec sym;
  for (TLglAddr at = SymFirst(); !IsNil(at) && SymGet(sym, at);) {
    // Read before the deletion, because the record holding the link may be gone afterwards.
    const TLglAddr next = sym.next;
    if (!sym.refFlag) {
      // A definition whose note cannot be taken stays: the purge is one
      // undo step, and nothing goes that undo could not bring back.
      if (!UndoNoteSymDeleted(sym)) {
        if (kept) ++*kept;
      } else if (SymDelete(sym)) {
        ++n;
      }
    }
    at = next;
  }
  UndoEndStep(kUndoPurge);
  return n;
}

// The four functions start the command, act on the last answer, put the next prompt and close. An
// answer that matches no branch leaves the step as it is, so the same prompt comes again.
int16_t CmdSymReplace(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TSymReplaceState> kSteps{
      [](TSymReplaceState& s) { s.step = kStOld; },
      [](TSymReplaceState& s) {
        if (s.step == kStOld) {
          if (s.pick.result == 0) s.step = kStNew;
          else if (s.pick.key == kKeyF1) s.all = 1, s.step = kStNew;
          else if (s.pick.key == kKeyShiftF10) s.step = kStEnd;
        } else if (s.step == kStNew) {
          // Going back to the old symbol also drops the F1 choice, so a symbol picked there next
          // is really compared by name.
          if (s.pick.result == 0) s.step = kStSelect;
          else if (s.pick.key == kKeyShiftF10) s.step = kStOld, s.all = 0;
        } else if (s.step == kStSelect) {
          if (s.sel.resultKind == 0) {
            // The step stays at the selection, so further instances can be given the same new
            // symbol until the exit key.
            Replace(s, s.scan);
          } else if (s.sel.key == kKeyF1 + 7) {
            TEntScan whole;
            ScanInitDefault(whole);
            ScanUsableLayersOnly(whole);
            Replace(s, whole);
          } else if (s.sel.key == kKeyShiftF10) {
            s.step = kStEnd;
          }
        }
      },
      [](TSymReplaceState& s) -> int16_t {
        int16_t result = kResultDone;
        switch (s.step) {
          case kStOld: return Pick(s, s.oldSym, kPromptOld, true);
          case kStNew: return Pick(s, s.newSym, kPromptNew, false);
          case kStSelect:
            ShowMenuName(kMenuReplace);
            SetFunctionKeyMsg(8, kLabelWhole, true);
            s.sel = TSelectMsgArgRec{};
            CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.sel);
            return result;
          default: return kResultDone;
        }
      },
      [](TSymReplaceState& s) { s.step = kStEnd; }};
  return RunCmdSteps(kSteps, mode, state);
}

namespace {

// The unused symbols purged; the count told when asked or when some stay.
int16_t Purge(bool ask) {
  int kept = 0;
  const int n = SymPurgeUnused(&kept);
  // An unasked purge that keeps nothing stays silent. With 3 deleted and 2 kept, the line has the
  // 3 with its wording, "; ", then the 2 with its own.
  if (ask || kept > 0) {
    Str255 t;
    MsgClear(t, Str255::cap);
    MsgAddInt(t, Str255::cap, n);
    MsgAddPlural(t, Str255::cap, n, kInfoPurgedOne, kInfoPurgedFew, kInfoPurgedMany);
    if (kept > 0) {
      MsgAddStr(t, Str255::cap, "; ");
      MsgAddInt(t, Str255::cap, kept);
      MsgAddPlural(t, Str255::cap, kept, kInfoKeptOne, kInfoKeptFew, kInfoKept);
    }
    ShowInfoText(t);
  }
  return kResultDone;
}

struct TPurgeState {
  int32_t step;
  TYesNoFlagArgRec yes;
};

// The argument record is one byte, the ask flag.
bool AskFlag(const uint8_t* arg) { return arg && *arg != 0; }

}  // namespace

// Without the ask flag the purge runs at once in the first function. With it, the first function
// only puts the question and the second acts on the answer.
int16_t CmdSymPurge(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPurgeState, uint8_t> kPrompts{
      [](TPurgeState& s, uint8_t* arg) -> int16_t {
        s.step = 1;
        if (!AskFlag(arg)) return Purge(false);
        PromptMsg(kPromptPurge);
        int16_t result = kResultDone;
        CallAskYesNoFlag(0, s.yes, result);
        return result;
      },
      [](TPurgeState& s, uint8_t* arg) -> int16_t {
        // A no ends the command before anything is marked or deleted, and no undo step is opened.
        if (!s.yes.answer) return kResultDone;
        return Purge(AskFlag(arg));
      },
      [](TPurgeState& s, uint8_t*) { s.step = 0; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

void RegisterSymbolReplaceCommands() {
  const TCmdEntry table[] = {
      {kCmdReplace, OnHeap<CmdSymReplace>},
      {kCmdPurge, OnHeap<CmdSymPurge>},
  };
  RegisterCommands(table, int(std::size(table)));
}
