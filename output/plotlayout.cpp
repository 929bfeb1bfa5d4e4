// The plot scale (331) and the paper size (333) of the drawing's plot.
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/dimsettings.h"
#include "output/plotsheet.h"
#include "output/plotvalues.h"
#include "platform/text/trim.h"

namespace {

// Only this key code ends command 333. Other keys, and answers that are no key, lead back to the
// menu or on to the size questions.
constexpr int16_t kExitKey = 349;

std::string Msg(int n) {
  Str255 t;
  GetMsg(n, t);
  return std::string(t.view());
}

// ---- 331 -----------------------------------------------------------------------------------

struct ScaleState {
  int32_t state;
  int16_t chosen;
  TScaleArgRec pick;
  // The caller's flag, which may be null. It is set to 1 on a change and never cleared here, so
  // the caller clears it beforehand.
  uint8_t* changed;
};

int16_t CmdPlotScale(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<ScaleState> kPrompts{
      [](ScaleState& s, void* arg) -> int16_t {
        s.changed = static_cast<uint8_t*>(arg);
        s.state = 1;
        s.chosen = PlotScaleIndex();  // the drawing's plot scale, else the working scale
        ShowInfoText(ShortStr<255>((Msg(171) + PlotScaleName(s.chosen)).substr(0, 255)).b);
        ShowMenuName(123);
        int16_t result = kResultDone;
        CallGetScale(&s.chosen, s.pick, result);
        return result;
      },
      [](ScaleState& s) -> int16_t {
        // A cancel, the same scale again or an index outside 1..18 leaves the scale, the sizes and
        // the caller's flag as they were.
        if (!s.pick.cancel && s.chosen != PlotScaleIndex() && s.chosen >= 1 && s.chosen <= 18) {
          if (s.changed) *s.changed = 1;
          // Sizes kept relative to the plot scale follow the new scale.
          const int16_t was = PlotScaleIndex();
          // The sizes are multiplied by new entry over old entry: going from an entry of 50 to one
          // of 100 doubles them. An old entry of zero or less cannot be divided by, so the sizes
          // then stay, but the new index is still stored below.
          if (Dwg() && Dwg()->TextByPlotScale && KernelGlobals && was >= 1 && was <= 18 &&
              KernelGlobals->ScaleTable[was - 1] > 0)
            ScaleDependentSizesMultiply(KernelGlobals->ScaleTable[s.chosen - 1] / KernelGlobals->ScaleTable[was - 1]);
          PlotValues().scaleIndex = s.chosen;
        }
        return kResultDone;
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 333 -----------------------------------------------------------------------------------

// The paper names (first word of their messages) by paper index.
int16_t PaperMsg(int index) {
  // The names lie in separate runs of messages: 1..5 at 3505..3509, 6..11 from 3898 and 12 upwards
  // from 3971, so index 7 gives 3899. The range is not checked here; PaperSizeName does that
  // first.
  if (index == 0) return 3490;
  if (index <= 5) return int16_t(3505 + index - 1);
  if (index <= 11) return int16_t(3898 + index - 6);
  return int16_t(3971 + index - 12);
}

std::string PaperLabel(int index) { return PaperSizeName(index); }

// Must stay the inverse of IndexOfSlot, or the menu opens on a group that does not show the
// current paper. Index 0, the custom size, has key 17 in every group and merely opens group 1.
int GroupOf(int index) {
  if (index == 0 || (index >= 6 && index <= 11)) return 1;
  if (index >= 12 && index <= 17) return 2;
  if (index >= 18) return 3;
  return 4;
}
// The paper index of slot 10..15 in a group (-1: none).
int IndexOfSlot(int group, int slot) {
  if (slot < 10 || slot > 15) return -1;
  // Slot 12 of group 2 gives paper 14, and GroupOf(14) is 2 again. Group 4 holds just the five
  // papers 1..5, so its slot 15 stays empty.
  switch (group) {
    case 1: return slot - 4;
    case 2: return slot + 2;
    case 3: return slot + 8;
    default: return slot == 15 ? -1 : slot - 9;
  }
}

struct PaperState {
  // The answer awaited: 1 a menu key, 2 the custom width, 3 the custom height.
  int32_t state;
  int32_t group;
  // The custom size being asked for, in drawing units, 32 times the stored value.
  float length;
  uint8_t* changed;
  TPointArgRec pt;
  TRealKeysArgRec rk;
};

// Sets up the keys and the info text anew, then asks for a point. The answer is read from s.pt on
// the next step, so state must be 1 whenever this is called.
int16_t PaperMenu(PaperState& s) {
  const TPlotValues& v = PlotValues();
  ClearFunctionKeys();
  for (int g = 1; g <= 4; ++g) SetToggleKeyMsg(int16_t(g), int16_t(3982 + g), g == s.group, true);
  for (int slot = 10; slot <= 15; ++slot) {
    const int i = IndexOfSlot(s.group, slot);
    // A slot without a paper gets no label, and the step refuses it by the same test.
    if (i >= 0) SetToggleKeyLabel(int16_t(slot), PaperLabel(i).c_str(), i == v.paperIndex);
  }
  SetToggleKeyLabel(17, PaperLabel(0).c_str(), v.paperIndex == 0);
  SetExitKey();
  ShowMenuName(149);
  float w = 0, h = 0;
  PaperSizeOf(v.paperIndex, w, h, v.customW, v.customH, false);
  Str255 t;
  GetMsg(1523, t);
  MsgAddDis(t.b, 255, h);
  MsgAdd(t.b, 255, 1568);
  MsgAddDis(t.b, 255, w);
  ShowInfoText(t.b);
  PromptMsg(176);
  int16_t result = kResultDone;
  CallGetPoint(5, s.pt, result);
  return result;
}

int16_t CmdPlotPaper(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<PaperState> kPrompts{
      [](PaperState& s, void* arg) -> int16_t {
        TPlotValues& v = PlotValues();
        s.changed = static_cast<uint8_t*>(arg);
        s.group = GroupOf(v.paperIndex);
        s.state = 1;
        return PaperMenu(s);
      },
      [](PaperState& s) -> int16_t {
        TPlotValues& v = PlotValues();
        auto changed = [&] {
          if (s.changed) *s.changed = 1;
        };
        int16_t result = kResultDone;
        switch (s.state) {
          case 1: {
            if (s.pt.resultKind != 2) return PaperMenu(s);
            const int16_t key = s.pt.keyCode, slot = s.pt.keySlot;
            // Nothing is undone on leaving, since each choice was already written to the plot
            // values.
            if (key == kExitKey) return kResultDone;
            if (slot >= 1 && slot <= 4) {
              s.group = slot;
              changed();
            } else if (IndexOfSlot(s.group, slot) >= 0) {
              v.paperIndex = int16_t(IndexOfSlot(s.group, slot));
              changed();
            } else if (slot == 17) {
              changed();
              // The custom paper is selected before its sizes are asked. Width, height and menu
              // then follow one another through states 2, 3 and 1.
              v.paperIndex = 0;
              s.state = 2;
              s.length = v.customW * 32;
              CallGetRealKeys(1236, 0, &s.length, 1, s.rk, result);
              return result;
            }
            return PaperMenu(s);
          }
          case 2:
            // An entry of zero or less keeps the old width, and the height is asked all the same.
            // A stored 11 is offered as 352 and returns as 11.
            if (s.length > 0) v.customW = s.length / 32;
            s.state = 3;
            s.length = v.customH * 32;
            CallGetRealKeys(1235, 0, &s.length, 1, s.rk, result);
            return result;
          default:
            if (s.length > 0) v.customH = s.length / 32;
            s.state = 1;
            return PaperMenu(s);
        }
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

// Gives the message text up to its first blank, at most 8 bytes, and an empty string for an index
// out of range.
std::string PaperSizeName(int index) {
  if (index < 0 || index >= kPaperIndexCount) return std::string();
  std::string t = Msg(PaperMsg(index));
  const size_t sp = t.find(' ');
  if (sp != std::string::npos) t.resize(sp);
  return t.substr(0, 8);
}

std::string PlotScaleName(int16_t n) {
  const TOpenDrawing* d = Dwg();
  if (!d || n < 1 || n > 18) return std::string();
  // The name is a fixed field of 8 characters that need not end in a zero, so the length is given.
  // Scales count from 1, the array from 0.
  std::string t(d->window.names[n - 1], 8);
  // The explicit length 2 keeps the zero byte in the set of characters to trim; as a plain C
  // string the set would end before it.
  t.resize(plat::TrimTextRightOf(t, std::string_view(" \0", 2)).size());
  return t;
}

void RegisterPlotLayoutCommands() {
  const TCmdEntry table[] = {{331, OnHeap<CmdPlotScale>}, {333, OnHeap<CmdPlotPaper>}};
  RegisterCommands(table, 2);
}
