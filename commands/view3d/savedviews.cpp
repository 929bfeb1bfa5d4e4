// The drawing's named saved views (command 1006): ten to a page on F1..F10;
// recall, save the working view under a new name, overwrite, rename, delete
// and move one in front of another.
#include "commands/view3d/savedviews.h"

#include "commands/view3d/planeview.h"

#include <cstring>
#include <string>

#include "platform/text/trim.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

// Runs a menu over the drawing's linked list of views, with the step in the state deciding which
// handler gets the next input. Menu, Choose and Edit each set the step, draw their keys and start
// an input; OnMenuKey, OnChooseKey and OnEdit act on the answer and return through one of those
// three until the exit key of the menu. ShowPage ties the keys to view addresses, and the handlers
// look up a pressed key in that table. An action that changes the list must therefore keep
// pageFirst on a view still in it.
constexpr int16_t kMenuName = 36;
enum : int16_t {
  kStepMenu = 1,
  kStepOverwrite = 2,
  kStepRename = 3,
  kStepDelete = 4,
  kStepSaveNew = 5,
  kStepRenameEdit = 6,
  kStepMoveSource = 7,
  kStepMoveTarget = 8,
};

// Pads or cuts to 8 characters: "PLAN" gets four blanks, "ELEVATION" becomes "ELEVATIO". Names
// that agree in their first 8 characters therefore count as the same.
std::string Name8(std::string n) {
  n.resize(8, ' ');
  return n;
}
// SaveNamedView stores the typed length, SetName a blank-padded 8; padding here makes both forms
// compare equal.
std::string NameOf(const TViewRec& v) { return Name8(std::string(reinterpret_cast<const char*>(v.name + 1), v.name[0])); }
std::string Trimmed(std::string s) { return std::string(plat::TrimTextRightOf(s, " ")); }

// "#x#" or "#xx#": internal views, on a key without a label.
bool Internal(const std::string& name) { return name.size() >= 3 && name[0] == '#' && (name[2] == '#' || (name.size() >= 4 && name[3] == '#')); }

std::string Msg(int n) {
  Str255 s;
  GetMsgText(n, s, 255);
  return s.str();
}

struct TSavedViewsState {
  int16_t step;
  TLglAddr pageFirst;
  uint8_t prevPage, nextPage;
  TLglAddr keys[10];
  TLglAddr source, renaming;
  unsigned char edit[133];
  TEditStringArgs ed;
  TPointArgRec point;
};

void SetName(TViewRec& v, const std::string& name) {
  const std::string n = Name8(name);
  v.name[0] = 8;
  std::memcpy(v.name + 1, n.data(), 8);
}

void ShowPage(TSavedViewsState& s) {
  // Cleared first, so that a key beyond the end of the list cannot act on a view from the page
  // shown before.
  for (TLglAddr& k : s.keys) SetNil(k);
  s.prevPage = s.nextPage = 0;
  TLglAddr at = s.pageFirst;
  TViewRec v{};
  for (int i = 0; i < 10 && !IsNil(at); ++i) {
    if (!ViewGet(v, at)) break;
    if (i == 0 && !IsNil(v.prev)) s.prevPage = 1;
    s.keys[i] = at;
    const std::string name = NameOf(v);
    // An internal view still takes its slot and its key still works; it just has no label.
    if (!Internal(name)) SetFunctionKeyLabel(int16_t(i + 1), name.c_str());
    if (i == 9 && !IsNil(v.next)) s.nextPage = 1;
    at = v.next;
  }
  if (s.prevPage) SetFunctionKeyMsg(11, 3300, true);
  if (s.nextPage) SetFunctionKeyMsg(12, 3299, true);
}

int16_t Wait(TSavedViewsState& s) { return AskMenuPoint(s.point); }

int16_t Menu(TSavedViewsState& s) {
  s.step = kStepMenu;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  ShowPage(s);
  SetToggleKeyMsg(14, 3498, Dwg()->ViewsWithLayers != 0, true);
  SetFunctionKeyMsg(15, 4363, true);
  SetFunctionKeyMsg(16, 4584, true);
  SetFunctionKeyMsg(17, 4538, true);
  SetFunctionKeyMsg(18, 4539, true);
  SetFunctionKeyMsg(19, 3374, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(5328);
  return Wait(s);
}

int16_t Choose(TSavedViewsState& s, int16_t step) {
  // Indexed by step, so the order must follow the kStep values: step 4 (delete) takes 5438. The
  // zeros stand at steps that Choose is not called with.
  static constexpr int16_t kPrompts[] = {0, 0, 5334, 5336, 5438, 0, 0, 5450, 5598};
  s.step = step;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  ShowPage(s);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(kPrompts[step]);
  return Wait(s);
}

int16_t Edit(TSavedViewsState& s, int16_t step, int16_t prompt) {
  s.step = step;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(prompt);
  s.ed = TEditStringArgs{};
  int16_t result = 0;
  CallEditString(s.edit, 8, s.ed, result);
  return result;
}

int16_t Again(TSavedViewsState& s) { return s.step == kStepMenu ? Menu(s) : Choose(s, s.step); }

void Page(TSavedViewsState& s, bool next) {
  TViewRec v{};
  if (next) {
    if (!IsNil(s.keys[9]) && ViewGet(v, s.keys[9]) && !IsNil(v.next)) s.pageFirst = v.next;
    return;
  }
  TLglAddr at = s.pageFirst;
  // Goes back up to ten links and stops at the first view, so a page need not start at a multiple
  // of ten: from the 4th view it goes back three.
  for (int i = 0; i < 10 && ViewGet(v, at) && !IsNil(v.prev); ++i) at = v.prev;
  s.pageFirst = at;
}

void Recall(const TLglAddr& at) {
  TViewRec v{};
  if (!ViewGetChecked(v, at)) return;
  ShowInfoText(Str255(Msg(5691) + Trimmed(NameOf(v)) + Msg(5692)));
  ViewApplyFull(v, Dwg()->ViewsWithLayers != 0, true);
}

void Overwrite(const TLglAddr& at) {
  TViewRec v{};
  if (!ViewGetChecked(v, at)) return;
  ViewFromWorking(v);
  ViewLyrListRelease(v);
  ViewLyrListCapture(v);
  ViewUpdate(v);
  ShowInfoText(Str255(Msg(5587) + Trimmed(NameOf(v)) + Msg(5588)));
}

void Delete(TSavedViewsState& s, const TLglAddr& at) {
  TViewRec v{};
  if (!ViewGetChecked(v, at)) return;
  // Done while v still holds its links. With 11 views, deleting the 11th, alone on its page, makes
  // the 10th the page start; deleting the last view left makes it nil.
  if (LglAddrEqual(at, s.pageFirst)) s.pageFirst = !IsNil(v.next) ? v.next : v.prev;
  ViewDelete(v, Dwg()->firstView, Dwg()->lastView, true);
}

void Move(TSavedViewsState& s, const TLglAddr& target) {
  // The source is unlinked before it is inserted again, so it cannot serve as its own target.
  if (LglAddrEqual(s.source, target)) return;
  TViewRec v{};
  if (!ViewGetChecked(v, s.source)) return;
  // The last argument is false here but true in Delete: this record goes back into the list. With
  // A B C D, moving D in front of B gives A D B C.
  ViewDelete(v, Dwg()->firstView, Dwg()->lastView, false);
  ViewInsertBefore(v, target, Dwg()->firstView);
  // The source may have been the page's first view, or the list may have a new first one, so the
  // page starts over.
  s.pageFirst = Dwg()->firstView;
}

int16_t OnChooseKey(TSavedViewsState& s) {
  if (s.point.resultKind != 2) return Again(s);
  const int16_t slot = FnKeyIndex(s.point.keyCode);
  if (slot == 20) return Menu(s);
  if (slot == 11 || slot == 12) {
    if ((slot == 11 && s.prevPage) || (slot == 12 && s.nextPage)) Page(s, slot == 12);
    return Again(s);
  }
  if (slot < 1 || slot > 10 || IsNil(s.keys[slot - 1])) return Again(s);
  const TLglAddr at = s.keys[slot - 1];
  switch (s.step) {
    case kStepOverwrite:
      Overwrite(at);
      return Menu(s);
    case kStepRename: {
      TViewRec v{};
      if (!ViewGetChecked(v, at)) return Menu(s);
      s.renaming = at;
      // Trimmed, because the padding blanks would otherwise fill the 8-character field.
      StrFromView(s.edit, 132, Trimmed(NameOf(v)));
      return Edit(s, kStepRenameEdit, 5337);
    }
    case kStepDelete:
      Delete(s, at);
      return Choose(s, kStepDelete);
    case kStepMoveSource:
      s.source = at;
      return Choose(s, kStepMoveTarget);
    case kStepMoveTarget:
      Move(s, at);
      return Choose(s, kStepMoveSource);
    default:
      return Menu(s);
  }
}

int16_t OnMenuKey(TSavedViewsState& s) {
  if (s.point.resultKind != 2) return Menu(s);
  const int16_t slot = FnKeyIndex(s.point.keyCode);
  if (slot >= 1 && slot <= 10) {
    if (!IsNil(s.keys[slot - 1])) Recall(s.keys[slot - 1]);
    return Menu(s);
  }
  switch (slot) {
    case 11:
    case 12:
      if ((slot == 11 && s.prevPage) || (slot == 12 && s.nextPage)) Page(s, slot == 12);
      return Menu(s);
    case 14:
      Dwg()->ViewsWithLayers = Dwg()->ViewsWithLayers ? 0 : 1;
      InfoMsg(Dwg()->ViewsWithLayers ? 644 : 645);
      return Menu(s);
    case 15:
      // Only a suggestion: with 4 views it ends in 5. After a deletion that name may be in use,
      // and OnEdit then refuses it.
      StrFromView(s.edit, 132, Trimmed(Msg(5033)) + std::to_string(SavedViewCount() + 1));
      return Edit(s, kStepSaveNew, 5436);
    case 16: return Choose(s, kStepOverwrite);
    case 17: return Choose(s, kStepDelete);
    case 18: return Choose(s, kStepMoveSource);
    case 19: return Choose(s, kStepRename);
    case 20:
      s.step = 0;
      return kResultDone;
    default:
      return Menu(s);
  }
}

int16_t OnEdit(TSavedViewsState& s) {
  if (s.ed.endedByKey) return Menu(s);
  const std::string name = Trimmed(std::string(reinterpret_cast<const char*>(s.edit + 1), s.edit[0]));
  if (s.step == kStepRenameEdit && name.empty()) {
    InfoMsg(6565);
    return Edit(s, kStepRenameEdit, 5337);
  }
  TViewRec other{};
  // The view being renamed may keep its own name, so confirming the text unchanged is not a
  // duplicate.
  if (SavedViewNameUsed(name, &other) && !(s.step == kStepRenameEdit && LglAddrEqual(other.own, s.renaming))) {
    InfoMsg(6675);
    // Edit leaves s.edit as typed, so the refused name comes back for correction.
    return s.step == kStepSaveNew ? Edit(s, kStepSaveNew, 5436) : Edit(s, kStepRenameEdit, 5337);
  }
  if (s.step == kStepSaveNew) {
    // The page start is nil only while the list is empty; otherwise the page shown stays.
    if (SavedViewAdd(name) && IsNil(s.pageFirst)) s.pageFirst = Dwg()->firstView;
    return Menu(s);
  }
  TViewRec v{};
  if (ViewGetChecked(v, s.renaming)) {
    SetName(v, name);
    ViewUpdate(v);
  }
  return Choose(s, kStepRename);
}

}  // namespace

int16_t SavedViewCount() {
  int16_t n = 0;
  if (!Dwg()) return 0;
  TViewRec v{};
  // The limit ends the walk if the links form a loop and keeps the count within int16_t. A record
  // that cannot be read ends it too.
  for (TLglAddr at = Dwg()->firstView; !IsNil(at) && n < 32000 && ViewGet(v, at); at = v.next) ++n;
  return n;
}

bool SavedViewNameUsed(const std::string& name, TViewRec* found) {
  if (!Dwg()) return false;
  const std::string want = Name8(name);
  TViewRec v{};
  int guard = 0;
  for (TLglAddr at = Dwg()->firstView; !IsNil(at) && guard++ < 32000 && ViewGet(v, at); at = v.next)
    if (NameOf(v) == want) {
      if (found) *found = v;
      return true;
    }
  return false;
}

bool SavedViewAdd(const std::string& name) { return SaveNamedView(name); }

int16_t CmdSavedViews1006(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSavedViewsState, TStatePlace::kAligned> kPrompts{
      [](TSavedViewsState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.pageFirst = Dwg()->firstView;
        return Menu(s);
      },
      [](TSavedViewsState& s) -> int16_t {
        switch (s.step) {
          case kStepMenu: return OnMenuKey(s);
          case kStepSaveNew:
          case kStepRenameEdit: return OnEdit(s);
          default: return OnChooseKey(s);
        }
      },
      nullptr,
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
