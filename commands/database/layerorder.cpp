// Deleting layers after a question (557), deleting the layer of an argument
// record (558, for macros) and ordering the layer list (1100): layers moved
// in front of a reference layer, or the whole list sorted by name.
#include "commands/database/layerorder.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/database/cmdkit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"

namespace {

constexpr int16_t kMenuDelete = 636, kMenuOrder = 923;
constexpr int16_t kMsgOnlyOne = 1559, kPromptDelete = 1560, kAskDelete = 1561, kMsgIsCurrent = 1562;
constexpr int16_t kMsgDeleted = 1563, kMsgDeletedEnd = 1564, kAskDeleteEnd = 678;
constexpr int16_t kMsgOrderOne = 2416, kPromptReference = 2417, kPromptMove = 2418;
constexpr int16_t kMsgReference = 2414, kMsgMovedBefore = 2415, kMsgSorting = 2419, kMsgSortingEnd = 2420;
constexpr int16_t kLabelMove = 4171, kLabelSort = 4172, kPromptOrderMenu = 6217;

struct TLyrPickState {
  int16_t step;
  TLglAddr layer;  // the layer to delete (557) or the reference layer (1100)
  int16_t data;
  TSelectLayerArgRec sel;
  TYesNoFlagArgRec yn;
  TMenuKeyArgRec key;
};

std::string Msg(int16_t n) { return DbCmdMsg(n); }
std::string Display(const TLyrRec& l) {
  ShortStr<kLyrLongNameLen> t;
  LyrDisplayName(l, t);
  return t.str();
}
std::string Display(const TLglAddr& at) {
  TLyrRec l;
  return GetLyr(at, l) ? Display(l) : std::string();
}
// The 8-character name when the display name fits in 8 characters, else the display name.
std::string AskName(const TLyrRec& l) {
  const std::string d = Display(l);
  if (d.size() > 8) return d;
  return std::string(reinterpret_cast<const char*>(l.name), 8);
}
bool IsCurrent(const TLglAddr& at) { return LglAddrEqual(at, DwgCurLayer()); }
int LayerCount() { return Dwg() ? Dwg()->layerCount : 0; }

int16_t ChooseLayer(TLyrPickState& s, int16_t prompt) {
  s.sel = TSelectLayerArgRec{};
  int16_t r = 0;
  CallSelectLayer(prompt, 0, s.sel, r);
  return r;
}

// ---- 557 ---------------------------------------------------------------------------------

int16_t ShowDelete(TLyrPickState& s) {
  ShowMenuName(kMenuDelete);
  if (s.step == 1) return ChooseLayer(s, kPromptDelete);
  TLyrRec l;
  if (!GetLyrChecked(s.layer, l)) return s.step = 1, ChooseLayer(s, kPromptDelete);
  DbCmdPromptText(Msg(kAskDelete) + AskName(l) + Msg(kAskDeleteEnd));
  s.yn = TYesNoFlagArgRec{};
  int16_t r = 0;
  CallAskYesNoFlag(0, s.yn, r);
  return r;
}

void DeleteAsked(const TLglAddr& at) {
  TLyrRec l;
  if (IsCurrent(at)) {
    DbCmdInfo(kMsgIsCurrent);
    return;
  }
  if (!GetLyrChecked(at, l)) return;
  DbCmdInfoText(Msg(kMsgDeleted) + AskName(l) + Msg(kMsgDeletedEnd));
  if (l.Visible) LyrDraw(l, 0);  // its entities erased from the screen
  LyrDelete(at);
}

// Entering 557 or 1100: a fresh state, or false (with the info) when the
// drawing has only one layer.
bool EnterWithLayers(TLyrPickState& s, int16_t onlyOne) {
  s = TLyrPickState{};
  if (LayerCount() > 1) return true;
  DbCmdInfo(onlyOne);
  return false;
}

}  // namespace

int16_t CmdLyrDeleteAsk(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLyrPickState> kPrompts{
      [](TLyrPickState& s, void*) -> int16_t {
        if (!EnterWithLayers(s, kMsgOnlyOne)) return kResultDone;
        s.step = 1;
        return ShowDelete(s);
      },
      [](TLyrPickState& s) -> int16_t {
        if (s.step == 1) {
          if (s.sel.status != 0) return s.step = 0, kResultDone;
          s.layer = s.sel.layer;
          if (IsCurrent(s.layer)) DbCmdInfo(kMsgIsCurrent);
          else s.step = 2;
        } else if (s.step == 2) {
          if (s.yn.answer) DeleteAsked(s.layer);
          s.step = 1;
        }
        return ShowDelete(s);
      },
      [](TLyrPickState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

int16_t CmdLyrDeleteArg(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
    if (!arg) return;
    TLglAddr at;
    std::memcpy(&at, arg, sizeof at);
    if (!IsNil(at) && !IsCurrent(at)) LyrDelete(at);
  }};
  return RunCmdAtOnce(kOnce, mode, arg);
}

void CallCmd558(const TLglAddr& layer, TLyrDeleteArgRec& rec, int16_t& result) {
  CallWithRecord(kCmdLyrDeleteArg, &rec, result);
  rec.layer = layer;
}

// ---- Sorting -------------------------------------------------------------------------------

bool LyrSortByName() {
  const int n = LayerCount();
  if (n < 2 || !Dwg()) return true;
  const double last = double(n - 1) * double(n - 1);
  int shown = -1;
  bool broken = false;
  for (int i = 1; i <= n - 1 && !broken; ++i) {
    const double rest = double(n - 1 - i) * double(n - 1 - i);
    const int p = int(std::lround((last - rest) / last * 100.0));
    if (p != shown) {
      shown = p;
      DbCmdPromptText(Msg(kMsgSorting) + std::to_string(p) + Msg(kMsgSortingEnd));
    }
    TLglAddr at = Dwg()->firstLayer;
    for (int pair = 0; pair < n - i && !IsNil(at); ++pair) {
      TLyrRec a, b;
      if (!GetLyr(at, a) || IsNil(a.next) || !GetLyr(a.next, b)) continue;
      if (std::memcmp(a.name, b.name, 8) > 0) LyrMoveBefore(b.own, a.own);  // stays on the greater layer
      else at = a.next;
    }
    broken = CheckUserBreak() != 0;
  }
  return !broken;
}

// ---- 1100 ----------------------------------------------------------------------------------

namespace {

int16_t ShowOrder(TLyrPickState& s) {
  ShowMenuName(kMenuOrder);
  switch (s.step) {
    case 1: return ChooseLayer(s, kPromptReference);
    case 2: return ChooseLayer(s, kPromptMove);
    default: break;
  }
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, kLabelMove, true);
  SetFunctionKeyMsg(2, kLabelSort, true);
  SetExitKey();
  RedrawFunctionKeys();
  DbCmdPrompt(kPromptOrderMenu);
  int16_t r = 0;
  CallMenuKey(s.key, r);
  return r;
}

}  // namespace

int16_t CmdLyrOrder(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLyrPickState> kPrompts{
      [](TLyrPickState& s, void*) -> int16_t {
        if (!EnterWithLayers(s, kMsgOrderOne)) return kResultDone;
        s.step = 3;
        return ShowOrder(s);
      },
      [](TLyrPickState& s) -> int16_t {
        switch (s.step) {
          case 3:
            if (s.key.key == kKeyF1) s.step = 1;
            else if (s.key.key == kKeyF1 + 1) LyrSortByName();
            else if (s.key.key == kKeyShiftF10) return s.step = 0, kResultDone;
            break;
          case 1:
            if (s.sel.status == 0) {
              s.layer = s.sel.layer;
              DbCmdInfoText(Msg(kMsgReference) + Display(s.layer));
              s.step = 2;
            } else {
              s.step = 3;
            }
            break;
          case 2:
            if (s.sel.status != 0) {
              s.step = 1;
            } else if (!LglAddrEqual(s.sel.layer, s.layer) && LyrMoveBefore(s.sel.layer, s.layer)) {
              DbCmdInfoText(Display(s.sel.layer) + Msg(kMsgMovedBefore) + Display(s.layer));
            }
            break;
          default: return kResultDone;
        }
        return ShowOrder(s);
      },
      [](TLyrPickState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterLayerOrderCommands() {
  const TCmdEntry table[] = {
      {kCmdLyrDeleteAsk, CmdLyrDeleteAsk},
      {kCmdLyrDeleteArg, CmdLyrDeleteArg},
      {kCmdLyrOrder, CmdLyrOrder},
  };
  RegisterCommands(table, int(std::size(table)));
}
