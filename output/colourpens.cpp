// The pen numbers of the colours (command 334): a colour is chosen from the
// function keys (colours 1..15) or typed (1..255), its row of the drawing's
// pen table is edited in the component tables' row editor, and the pen
// number edited there becomes the colour's pen in the kernel's
// colour-to-pen table. The pen menu (3009) is one key away.
#include "output/colourpens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/dataquery.h"
#include "output/penfiles.h"
#include "output/printsettings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kMenuName = 249, kPromptMenu = 670, kPromptPen = 1932, kPromptColour = 2218;
constexpr int16_t kInfoTable = 4908, kInfoNoTable = 4909, kDefaultTable = 4911, kLabelNumber = 4267,
                  kLabelPenMenu = 4907, kInfoBadColour = 1834;

enum : int32_t { kStEnd = 0, kStMenu = 1, kStEdit = 2, kStNumber = 3, kStPenMenu = 10 };

struct ColourPensState {
  int32_t state;
  int16_t colour;
  int16_t value;
  int16_t typed;
  TIdleDrawArgRec wait;
  TIntegerArgRec number;
  TNumberArgRec pen;
};

std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}


std::string PenFileAttr() {
  std::string v;
  return PrintAtrGetStr("PENFILE", v) ? std::string(plat::TrimText(v)) : std::string();
}

bool HasPenFileAttr() {
  std::string v;
  return PrintAtrGetStr("PENFILE", v);
}

int16_t ShowMenu(ColourPensState& s) {
  ClearFunctionKeys();
  for (int16_t n = 1; n <= 15; ++n) {
    char label[8];
    ColorName8(n, label);
    SetFunctionKeyLabel(n, label);
  }
  SetFunctionKeyMsg(18, kLabelNumber, true);
  SetFunctionKeyMsg(19, kLabelPenMenu, true);
  if (!CommandBuilt(3009)) SetFunctionKeyDisabled(19);
  SetExitKey();
  RedrawFunctionKeys();
  ShowMenuName(kMenuName);
  PromptMsg(kPromptMenu);
  s.wait = TIdleDrawArgRec{};
  int16_t result = kResultDone;
  CallIdleDraw(0, s.wait, result);
  return result;
}

// The row of colour c in the drawing's pen table, edited; the pen number
// edited there becomes the value.
void EditRow(ColourPensState& s) {
  const int16_t c = s.colour;
  s.value = c >= 1 && c <= kPens ? ColourToPen()[c] : 0;
  const std::string fallback = Msg(kDefaultTable);
  const std::string name = HasPenFileAttr() ? PenFileAttr() : std::string(plat::TrimText(fallback));
  const std::string table = PathFolder(22) + name;
  int32_t form = 1;
  if (HasPenFileAttr()) PrintAtrGetShort("PENFORM", form);
  if (!plat::FileExists(table + ".DBF")) {
    ShowMissingFileInfo(table + ".DBF");
    return;
  }
  ClearFunctionKeys();
  RedrawFunctionKeys();
  PromptMsg(kPromptPen);
  std::string text = std::to_string(s.value);
  if (ComponentRowEdit(table + ".DBF", c, int16_t(form), text) != 13) return;
  text = std::string(plat::TrimTextLeftOf(text, " "));
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Only a number is taken; anything else keeps the colour's pen.
  if (end != text.c_str() && v >= -32768 && v <= 32767) s.value = int16_t(v);
}

int16_t Show(ColourPensState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kStMenu: return ShowMenu(s);
    case kStEdit:
      EditRow(s);
      ResultIdle(result);
      return result;
    case kStNumber:
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptColour);
      s.typed = 0;
      s.number = TIntegerArgRec{};
      CallGetInteger(&s.typed, 3, s.number, result);
      return result;
    case kStPenMenu:
      s.pen = TNumberArgRec{};
      CallCmd3009(0, s.pen, result);
      return result;
    default: return kResultDone;
  }
}

void Step(ColourPensState& s) {
  switch (s.state) {
    case kStMenu: {
      const int16_t n = FnKeyIndex(s.wait.key);
      if (n >= 1 && n <= 15) s.colour = n, s.state = kStEdit;
      else if (n == 18) s.state = kStNumber;
      else if (n == 19 && CommandBuilt(3009)) s.state = kStPenMenu;
      else if (n == 20) s.state = kStEnd;
      return;
    }
    case kStEdit: {
      const int v = std::abs(int(s.value));
      if (s.colour >= 1 && s.colour <= kPens) ColourToPen()[s.colour] = int16_t(v);
      s.state = kStMenu;
      return;
    }
    case kStNumber:
      if (s.number.result != 0) {
        s.state = kStMenu;
      } else if (s.typed >= 1 && s.typed <= kPens) {
        s.colour = s.typed;
        s.state = kStEdit;
      } else {
        InfoMsg(kInfoBadColour);
      }
      return;
    default: s.state = kStMenu; return;
  }
}

int16_t CmdColourPens(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<ColourPensState> kPrompts{
      [](ColourPensState& s, void*) -> int16_t {
        ShowPenTableInfo(".dbf");
        s.colour = 16;
        s.state = kStMenu;
        return Show(s);
      },
      [](ColourPensState& s) -> int16_t {
        Step(s);
        return Show(s);
      },
      [](ColourPensState& s) { s.state = kStEnd; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void ShowPenTableInfo(const std::string& extension) {
  std::string text = Msg(kInfoTable);
  // The table's name is a file name (platform text); the info line shows
  // the kernel's texts.
  if (HasPenFileAttr()) text += plat::CharToOem(PenFileAttr()) + extension;
  else text += Msg(kInfoNoTable);
  ShowInfoText(Str255(text));
}

void ShowMissingFileInfo(const std::string& path) {
  const std::string a = Msg(6380), b = Msg(6381);
  std::string p = path;
  // The path gives way from its front so that the line fits 79 characters.
  if (a.size() + p.size() + b.size() > 79) {
    const size_t room = a.size() + b.size() >= 79 ? 0 : 79 - a.size() - b.size();
    p = p.substr(p.size() - std::min(p.size(), room));
  }
  ShowInfoText(Str255(a + plat::CharToOem(p) + b));
}

void RegisterColourPensCommand() {
  const TCmdEntry table[] = {{334, OnHeap<CmdColourPens>}};
  RegisterCommands(table, 1);
}
