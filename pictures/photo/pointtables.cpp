// The standpoint and control-point tables (commands 1085, 1086): one state
// machine over two tables.
//
// States: 1 the page of items on F1..F10, 2 the new item's name, 3 its
// text, 4 its x, y and z, 5 the table file, 8 an item shown (or handed back
// in pick mode), 9 items deleted by their keys.

#include "pictures/photo/pointtables.h"

#include <algorithm>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "pictures/photo/photocommon.h"
#include "pictures/picsets.h"
#include "pictures/placecmd.h"

namespace {

// Shows a table of named 3D points on the function keys and lets the user add, delete, load, save
// or pick them. Both commands run the same Step and differ only in the TTableKind they pass, which
// selects the shared table, its size limit and its messages. A new item is gathered over several
// inputs, as name, text, then three coordinates, and reaches the table only after the last one.
// The tables lie in PhotoTables, outside the command state, so edits outlive the command.
constexpr int16_t kKeyExit = 349, kKeyPrev = kKeyShiftF1 + 1, kKeyNext = kKeyShiftF1 + 2,
                  kKeyAdd = kKeyShiftF1 + 4, kKeyDelete = kKeyShiftF1 + 5, kKeyLoad = kKeyShiftF1 + 7,
                  kKeySave = kKeyShiftF1 + 8;
constexpr int16_t kPathPhoto = 20;
constexpr int kPage = 10;

// What differs between the two tables.
struct TTableKind {
  bool standpoints;
  int max;
  // promptX is the first of three consecutive prompts; AskCoord adds 0, 1 or 2 for x, y and z. For
  // standpoints these are 1991, 1992 and 1993, so the numbers must stay adjacent.
  int16_t menu, promptPick, promptMenu, promptName, promptText, promptX, filter, titleLoad, titleSave,
      promptDelete;
};
constexpr TTableKind kStandpoints{true, kStandpointTableSize, 854, 1996, 1988, 1989, 1990, 1991, 2291,
                                  1994, 1995, 2448};
constexpr TTableKind kControls{false, kControlPointTableSize, 855, 2005, 1997, 1998, 1999, 2000, 2292,
                               2003, 2004, 2424};

struct TTableState {
  int16_t state;
  // Number of the first item on the page, counted from 1 and moved in tens: 1, 11, 21.
  int16_t pageStart;
  int16_t item;
  ShortStr<8> name;
  Str255 folder, filter;
  float xyz[3];
  Str255 edit;
  Str255 text;
  uint8_t load;
  Str255 path, fileName;
  int16_t coord;
  float value;
  TCmdInputRec in;
  TEditStringArgs ed;
  TGetLengthArgs len;
  TSelectFileExArgRec select;
};

// Returns a reference, so an increment or decrement by the caller changes the shared table's own
// count.
int16_t& Count(const TTableKind& k) {
  return k.standpoints ? PhotoTables().standpointCount : PhotoTables().controlCount;
}
// The vector is normally kept at the table's full size, with blank entries behind the used ones.
// Its size() is therefore not the number of items; Count is.
std::vector<PointTableItem>& Items(const TTableKind& k) {
  return k.standpoints ? PhotoTables().standpoints : PhotoTables().controls;
}

void Prompt(int16_t n) { PictureCommandPrompt(n); }

// The page's item names on F1..F10 and the paging keys.
void ItemKeys(const TTableState& s, const TTableKind& k) {
  const int count = Count(k);
  for (int i = 0; i < kPage; ++i) {
    const int item = s.pageStart + i;
    // Stops at the last used item: with 23 items, the page starting at 21 labels three keys.
    if (item > count) break;
    std::string label = Items(k)[size_t(item - 1)].name.str();
    label.resize(8, ' ');
    SetFunctionKeyLabel(int16_t(1 + i), label.c_str());
  }
  if (s.pageStart > 1) SetFunctionKeyMsg(11 + 1, 4003, true);
  // Offered only if an item lies beyond this page. On page 1, ten items fail the test (10 >= 11)
  // and eleven pass it.
  if (count >= s.pageStart + kPage) SetFunctionKeyMsg(11 + 2, 4004, true);
}

int16_t ShowMenu(TTableState& s, const TTableKind& k, bool pick) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(k.menu);
  ItemKeys(s, k);
  SetFunctionKeyMsg(11 + 4, 4005, true);
  SetFunctionKeyMsg(11 + 5, 4006, true);
  SetFunctionKeyMsg(11 + 7, 4007, true);
  SetFunctionKeyMsg(11 + 8, 4008, true);
  SetExitKey();
  Prompt(pick ? k.promptPick : k.promptMenu);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t AskText(TTableState& s, int16_t prompt, int16_t maxLen) {
  ClearFunctionKeys();
  SetExitKey();
  Prompt(prompt);
  int16_t r = kResultDone;
  CallEditString(s.edit.b, maxLen, s.ed, r);
  return r;
}

int16_t AskCoord(TTableState& s, const TTableKind& k) {
  s.state = 4;
  ClearFunctionKeys();
  SetExitKey();
  // coord runs from 1 to 3, so the y prompt of the standpoints is 1991 + 2 - 1 = 1992.
  Prompt(int16_t(k.promptX + s.coord - 1));
  s.value = 0;
  int16_t r = kResultDone;
  CallGetLength(&s.value, s.len, r);
  return r;
}

int16_t AskFile(TTableState& s, const TTableKind& k, bool load) {
  s.state = 5;
  s.load = load;
  ClearFunctionKeys();
  GetPath(kPathPhoto, s.folder.b);
  GetMsg(k.filter, s.filter);
  s.path = Str255();
  s.fileName = Str255();
  if (KernelGlobals) KernelGlobals->FileDialogKind = load ? 1 : 2;
  int16_t r = kResultDone;
  CallSelectFileEx(s.fileName.b, s.folder.b, s.filter, load ? k.titleLoad : k.titleSave, s.path.b, 1, 0, 0,
                   s.select, r);
  return r;
}

int16_t AskDelete(TTableState& s, const TTableKind& k) {
  s.state = 9;
  ClearFunctionKeys();
  ItemKeys(s, k);
  SetExitKey();
  Prompt(k.promptDelete);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

void Page(TTableState& s, const TTableKind& k, bool next) {
  // Repeats the limits ItemKeys uses for the paging keys, so a paging key pressed without its
  // label leaves the page as it is.
  if (!next && s.pageStart > kPage) s.pageStart = int16_t(s.pageStart - kPage);
  if (next && Count(k) >= s.pageStart + kPage) s.pageStart = int16_t(s.pageStart + kPage);
}

void Append(TTableState& s, const TTableKind& k) {
  int16_t& count = Count(k);
  if (count >= k.max) return;  // a full table takes nothing
  std::vector<PointTableItem>& items = Items(k);
  if (items.size() < size_t(k.max)) items.resize(size_t(k.max));
  // With items numbered from 1 and stored from 0, count is also the index of the first free entry.
  // It goes up only after the entry is filled.
  PointTableItem& it = items[size_t(count)];
  it.name = ShortStr<8>(s.name.str().substr(0, 8));
  it.text = s.text;
  it.x = s.xyz[0], it.y = s.xyz[1], it.z = s.xyz[2];
  ++count;
}

int16_t Step(TTableState& s, const TTableKind& k, TPointTableArgRec* arg) {
  const bool pick = arg && arg->pickMode == 1;
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  switch (s.state) {
    case 1:
      if (key >= kKeyF1 && key <= kKeyF10) {
        // On the page starting at 11, F3 gives 11 + 2 = 13, stored at index 12. Keys beyond the
        // last item just show the menu again.
        const int item = s.pageStart + key - kKeyF1;
        if (item > Count(k)) return ShowMenu(s, k, pick);
        s.item = int16_t(item);
        const PointTableItem& it = Items(k)[size_t(item - 1)];
        Str255 sep;
        GetMsg(2290, sep);
        ShowInfoText(Str255(it.name.str() + sep.str() + it.text.str()));
        if (pick) {
          // Pick mode ends the command here: the coordinates go into the caller's record with
          // answer 0, while the exit key gives answer 2. Outside pick mode the item is only shown
          // as text.
          arg->x = it.x, arg->y = it.y, arg->z = it.z;
          arg->answer = 0;
          s.state = 0;
          return kResultDone;
        }
        return ShowMenu(s, k, pick);
      }
      if (key == kKeyPrev || key == kKeyNext) Page(s, k, key == kKeyNext);
      if (key == kKeyAdd) {
        // AskText serves two states and sets none itself, so the caller must set the state first.
        s.state = 2;
        s.edit = Str255();
        return AskText(s, k.promptName, 8);
      }
      if (key == kKeyDelete) return AskDelete(s, k);
      if (key == kKeyLoad || key == kKeySave) return AskFile(s, k, key == kKeyLoad);
      if (key == kKeyExit) {
        if (arg) arg->answer = 2;
        s.state = 0;
        return kResultDone;
      }
      return ShowMenu(s, k, pick);
    case 2:
      // A key that ends the entry drops the half-typed item. The same holds for the text and the
      // coordinates, since nothing is appended before z is in.
      if (s.ed.endedByKey) return ShowMenu(s, k, pick);
      s.name = ShortStr<8>(s.edit.str().substr(0, 8));
      s.edit = Str255();
      s.state = 3;
      return AskText(s, k.promptText, 60);
    case 3:
      if (s.ed.endedByKey) return ShowMenu(s, k, pick);
      s.text = Str255(s.edit.str().substr(0, 60));
      s.coord = 1;
      return AskCoord(s, k);
    case 4:
      if (s.len.endedByKey) return ShowMenu(s, k, pick);
      s.xyz[s.coord - 1] = s.value;
      // After z, coord becomes 4 and the item is complete; until then the next coordinate is asked
      // for.
      if (++s.coord <= 3) return AskCoord(s, k);
      Append(s, k);
      return ShowMenu(s, k, pick);
    case 5:
      if (s.select.status == 0 && s.path.len() > 0) {
        const std::string file = s.path.str();
        if (s.load) {
          std::vector<PointTableItem>& items = Items(k);
          ReadPointTable(file, k.max, Count(k), items);
        } else {
          WritePointTable(file, Count(k), Items(k));
        }
      }
      return ShowMenu(s, k, pick);
    case 9:
      if (key >= kKeyF1 && key <= kKeyF10) {
        const int item = s.pageStart + key - kKeyF1;
        int16_t& count = Count(k);
        if (item <= count) {
          std::vector<PointTableItem>& items = Items(k);
          // Erasing moves the later items up by one, and the resize puts a blank entry at the end
          // to restore the full size. Deleting item 2 of 5 makes items 3 to 5 into 2 to 4, with a
          // count of 4.
          items.erase(items.begin() + (item - 1));
          items.resize(size_t(k.max));
          --count;
        }
        // Stays in delete mode with fresh labels, so several items can go in a row; the exit key
        // leads back to the menu.
        return AskDelete(s, k);
      }
      if (key == kKeyPrev || key == kKeyNext) {
        Page(s, k, key == kKeyNext);
        return AskDelete(s, k);
      }
      if (key == kKeyExit) return ShowMenu(s, k, pick);
      return AskDelete(s, k);
    default:
      return kResultDone;
  }
}

// The table is a template parameter, not an argument, so the lambdas below can use k without
// capturing it, and each table gets its own static kModes.
template <const TTableKind& k>
int16_t Run(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TTableState, TStatePlace::kAligned> kModes{
      [](TTableState& s, void* arg) -> int16_t {
        MakeStateAfresh(s);
        auto* rec = static_cast<TPointTableArgRec*>(arg);
        s.pageStart = 1;
        // Brings the vector to full size before any step indexes it; a vector already long enough
        // is left alone.
        if (Items(k).size() < size_t(k.max)) Items(k).resize(size_t(k.max));
        return ShowMenu(s, k, rec && rec->pickMode == 1);
      },
      [](TTableState& s, void* arg) -> int16_t {
        auto* rec = static_cast<TPointTableArgRec*>(arg);
        return Step(s, k, rec);
      },
      [](TTableState& s, void*) -> int16_t {
        s.state = 0;
        return kResultDone;
      }};
  return RunCmdModes(kModes, mode, state, arg);
}

}  // namespace

void CallCmd1085(uint8_t pickMode, TPointTableArgRec& rec, int16_t& result) {
  CallWithRecord(kCmdStandpointTable, &rec, result);
  rec.pickMode = pickMode;
}

int16_t CmdStandpointTable(uint8_t mode, void* state, void* arg) { return Run<kStandpoints>(mode, state, arg); }
int16_t CmdControlPointTable(uint8_t mode, void* state, void* arg) { return Run<kControls>(mode, state, arg); }
