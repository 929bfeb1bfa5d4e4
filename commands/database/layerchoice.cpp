// 521: the layer choice of every command that asks for a layer. The layers
// of the drawing (the layer list's name filter applied) are offered on the
// function keys, fifteen to a page, the current one shown pressed; Shift+F6
// and Shift+F7 page back and on. A chosen layer goes back in the caller's
// record with status 0; Shift+F10 or Escape with status 2 and key 349.
#include <string>
#include <vector>

#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/database/cmdkit.h"
#include "commands/database/layercmds.h"
#include "kernel/base/keys.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layerfilter.h"
#include "kernel/database/layers.h"

namespace {

constexpr int kPerPage = 15;
constexpr int16_t kSlotPrev = 16, kSlotNext = 17;
constexpr int16_t kMsgNextPage = 3299, kMsgPrevPage = 3300;
constexpr int16_t kMsgMenuName = 7101;    // "HLADINY"
constexpr int16_t kMsgNoLayerFits = 7156;  // no layer fits the layer list's filter
constexpr int16_t kKeyEscape = 27;

struct TLayerChoiceState {
  int16_t step;   // 0 end, 1 the list waits for a key
  int32_t first;  // the first layer of the page shown (a multiple of 15)
  TCmdInputRec in;
};

// The layers offered, in the drawing's order.
std::vector<TLglAddr> Offered() {
  std::vector<TLglAddr> out;
  TOpenDrawing* d = Dwg();
  if (!d || !d->file) return out;
  std::string pattern;
  LayerListFilter(pattern);
  TLyrRec l;
  for (TLglAddr a = LyrFirst(d->file); !IsNil(a) && out.size() < 65536; a = l.next) {
    if (!GetLyr(a, l)) break;
    if (LayerNameMatches(l, pattern)) out.push_back(a);
  }
  return out;
}

int16_t ShowPage(TLayerChoiceState& s, const TSelectLayerArgRec* rec) {
  const std::vector<TLglAddr> layers = Offered();
  if (s.first >= int32_t(layers.size())) s.first = 0;
  DbCmdKeysClear();
  DbCmdMenuName(kMsgMenuName);
  const TLglAddr current = DwgCurLayer();
  for (int i = 0; i < kPerPage && s.first + i < int32_t(layers.size()); ++i) {
    TLyrRec l;
    if (!GetLyr(layers[size_t(s.first + i)], l)) continue;
    Str255 name;
    LyrDisplayName(l, name);
    const std::string label = name.str().substr(0, 8);
    const int16_t slot = int16_t(1 + i);
    if (LglAddrEqual(l.own, current)) SetToggleKeyLabel(slot, label.c_str(), true);
    else SetFunctionKeyLabel(slot, label.c_str());
    SetFunctionKeyHint(slot, name);
  }
  if (s.first > 0) DbCmdKeyMsg(kSlotPrev, kMsgPrevPage);
  if (s.first + kPerPage < int32_t(layers.size())) DbCmdKeyMsg(kSlotNext, kMsgNextPage);
  DbCmdKeyExit();
  if (layers.empty()) DbCmdInfo(kMsgNoLayerFits);
  if (rec && rec->prompt) DbCmdPrompt(rec->prompt);
  s.step = 1;
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t Answer(TLayerChoiceState& s, TSelectLayerArgRec* rec, uint8_t status, const TLglAddr& layer, int16_t key) {
  if (rec) {
    rec->status = status;
    rec->layer = layer;
    rec->key = key;
  }
  s.step = 0;
  return kResultDone;
}

}  // namespace

int16_t CmdLyrSelect(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TLayerChoiceState, TSelectLayerArgRec> kPrompts{
      [](TLayerChoiceState& s, TSelectLayerArgRec* rec) -> int16_t {
        s.first = 0;
        return ShowPage(s, rec);
      },
      [](TLayerChoiceState& s, TSelectLayerArgRec* rec) -> int16_t {
        if (s.in.kind != 0) return ShowPage(s, rec);  // a click chooses nothing
        const int16_t key = s.in.key;
        if (key == kKeyExit || key == kKeyEscape) return Answer(s, rec, 2, kNilAddr, kKeyExit);
        const int16_t slot = FnKeyIndex(key);
        const std::vector<TLglAddr> layers = Offered();
        if (slot == kSlotNext && s.first + kPerPage < int32_t(layers.size())) {
          s.first += kPerPage;
        } else if (slot == kSlotPrev && s.first > 0) {
          s.first -= kPerPage;
        } else if (slot >= 1 && slot <= kPerPage && s.first + slot - 1 < int32_t(layers.size())) {
          return Answer(s, rec, 0, layers[size_t(s.first + slot - 1)], 0);
        }
        return ShowPage(s, rec);
      },
      [](TLayerChoiceState& s, TSelectLayerArgRec* rec) { Answer(s, rec, 2, kNilAddr, kKeyExit); }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}
