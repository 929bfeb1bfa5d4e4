// The line-type file loader and the line-type commands 586 and 510.
#include "app/ui/linetypes.h"

#include <cmath>
#include <iterator>
#include <string_view>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/undo.h"
#include "platform/sys/files.h"
#include "platform/text/trim.h"

namespace {

// Loads line-type files into the kernel's definitions store and runs the two commands that let the
// user pick a file or change the current pen. A loaded type lands in a numbered slot from 5 on,
// and the drawing's pen refers to it by that number. Both commands are step machines: enter puts a
// question through a Call stub, and step reads the answer from the command's state record and
// either asks again or ends with step 0. ShowLineTypeColor does more than display: it also writes
// the pen's spacing, so it has to run after the pen's line type has changed.
constexpr int kLineCap = 80;
constexpr float kSpacingUnits = 384.0f;  // a spacing factor of 1 is one foot

constexpr int16_t kMsgOverflow = 529;
constexpr int16_t kMsgFileTitle = 1848;
constexpr int16_t kMsgWeightRefused = 1850;
constexpr int16_t kMsgOwnSpacingOn = 1205, kMsgOwnSpacingOff = 1206;
constexpr int16_t kMsgTypeWord = 139, kMsgColourWord = 618;
constexpr int16_t kMsgLayerColourAsk = 617;
constexpr int16_t kMsgUndoLayerColour = 7151;
constexpr int16_t kMenuLineTypes = 31, kMenuSpacing = 98, kMenuSecondLength = 410;
constexpr int16_t kPromptPick = 224, kPromptWeight = 225, kPromptSpacing = 227, kPromptSecond = 962;
constexpr int16_t kFirstPageTypes = 10;

// The option keys of the menu's first page (slots 14..19) and their labels;
// the second page shows message 3263 on them.
enum : int16_t { kSlotFile = 14, kSlotOwnSpacing, kSlotWeight, kSlotColour, kSlotSpacing, kSlotSecond, kSlotExit };
// Indexed by slot minus 14, so the order must match the slot enum above: entry 0 labels kSlotFile
// and entry 5 labels kSlotSecond. The exit slot, 20, has no entry because SetExitKey labels it.
constexpr int16_t kOptionLabels[] = {3946, 3823, 3343, 3344, 3345, 3657};
constexpr int16_t kMsgSecondPageKey = 3263;

std::string Msg(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

std::string Trimmed(const std::string& s) { return std::string(plat::TrimText(s)); }

// The first word of text from pos on (blank-separated) as a number; 1.0 for
// a word that is not one. pos moves past the word.
double NumberWord(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  size_t end = pos;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  const Str255 word(text.substr(pos, end - pos));
  pos = end;
  double v = 0;
  return ParseRealText(word, v) == 0 ? v : 1.0;
}

bool IsHeader(std::string_view line) { return !line.empty() && (line[0] == '*' || line[0] == '>'); }

// Takes the eight characters after the header mark and fills up with blanks, so "*DASH" is stored
// as "DASH" and four blanks. Readers trim the name before they show it.
void SetName8(TLineTypeDef& d, std::string_view line) {
  for (int i = 0; i < 8; ++i) d.Name[i] = uint8_t(size_t(i + 1) < line.size() ? line[size_t(i + 1)] : ' ');
}

TOpenDrawing* Drawing() { return Dwg(); }

}  // namespace

std::string LineTypeFilePath(std::string_view name) {
  Str255 folder;
  GetPath(kLineTypePathEntry, folder);
  return folder.str() + std::string(name) + Msg(kMsgLineTypeExt);
}

// Reads line by line: a header opens the next slot, the line after it gives the spacing, and the
// lines that follow add segments to that slot through `cur`. A name that is empty or not found
// falls back to the default file before anything is opened.
int16_t LineTypeFileLoad(const std::string& fileName) {
  std::string file = fileName;
  if (file.empty() || !plat::FileExists(file)) file = LineTypeFilePath(Msg(kMsgLineTypeDefault));
  FileCtl f;
  if (FileCtlOpen(f, Str255(file), true, 0) != kFcOk) {
    // Without the default file there are no user line types.
    FileCtlClose(f);
    if (KernelGlobals) KernelGlobals->LineTypeCount = 0;
    return 0;
  }
  // Empties each user slot first. A shorter file would otherwise leave the segments of the
  // previous file's later types in place.
  for (int16_t n = kLineTypeFirstUser; n <= kLineTypeLastUser; ++n) {
    TLineTypeDef* d = nullptr;
    if (LineTypeGet(n, d, true) && d) d->Count.set(0);
  }
  int16_t count = 0;
  bool overflow = false;
  TLineTypeDef* cur = nullptr;
  Str255 raw;
  bool first = true;
  while (FileCtlReadLine(f, raw, kLineCap, kLineCap) == kFcOk) {
    const std::string line = raw.str();
    if (line.empty()) break;
    // Only the first line is tested this way. A file that starts with anything but a header loads
    // nothing, and the count returned is 0.
    if (first && !IsHeader(line)) break;
    first = false;
    if (IsHeader(line)) {
      // The header after the last permitted type stops the reading. The types before it stay
      // loaded, and the message waits until the file is closed.
      if (count >= kLineTypeMaxUser) {
        overflow = true;
        break;
      }
      cur = nullptr;
      // User types start at slot 5, so the first header (count still 0) fills slot 5 and the third
      // fills slot 7. The count goes up only after the slot was obtained.
      if (!LineTypeGet(int16_t(count + 5), cur, true) || !cur) break;  // no store
      ++count;
      cur->Count.set(0);
      cur->Fit.set(int16_t(line[0] == '>' ? 1 : 0));
      SetName8(*cur, line);
      // The line after a header is taken as the spacing whatever it holds, so the tests for an
      // empty line or a new header do not apply to it.
      Str255 next;
      if (FileCtlReadLine(f, next, kLineCap, kLineCap) != kFcOk) break;
      size_t pos = 0;
      cur->Spacing.set(float(NumberWord(next.str(), pos)));
      continue;
    }
    // Segment lines beyond the limit are read and dropped, so the next header is still found.
    if (!cur || cur->Count.get() >= kLineTypeMaxSegments) continue;
    size_t pos = 0;
    // Turns angle and length into an x/y step measured in repeats. "90 50" gives a length of 0.5,
    // so x is about 0 and y is 0.5.
    const double a = NumberWord(line, pos) * std::numbers::pi / 180.0;
    const double len = NumberWord(line, pos) / 100.0;
    double x = std::fabs(len) * std::cos(a);
    const double y = std::fabs(len) * std::sin(a);
    // A gap keeps its direction and absolute length, and 100 added to x marks it. "0 -40" is
    // stored as x 100.4, y 0, while the drawn segment "0 40" is x 0.4, y 0. A length of 0 also
    // counts as a gap.
    if (!(len > 0)) x += 100;  // a gap
    const int16_t i = cur->Count.get();
    cur->X[i].set(float(x));
    cur->Y[i].set(float(y));
    cur->Count.set(int16_t(i + 1));
  }
  FileCtlClose(f);
  if (KernelGlobals) KernelGlobals->LineTypeCount = count;
  if (overflow) InfoMsg(kMsgOverflow);
  return count;
}

void ShowLineTypeName() {
  TOpenDrawing* d = Drawing();
  if (!d) return;
  ShortStr<8> name;
  LineTypeName8(d->pen.linetype, name, 8);
  ShowStatusText(kStatusLine, Str255(Trimmed(name.str())));
}

void ShowLineTypeColor() {
  TOpenDrawing* d = Drawing();
  if (!d) return;
  Str255 t;
  MsgSet(t, 255, kMsgTypeWord);
  AppendLineTypeName(t, 255, d->pen.linetype);
  Str255 colour;
  ColorNameText(d->pen.color, true, colour, 255);
  ShowInfoText(Str255(t.str() + ". " + Msg(kMsgColourWord) + colour.str() + "."));
  // Types above 4 are the user's. With the own-spacing switch on, a spacing factor of 2.5 makes
  // the pen's spacing 2.5 x 384 = 960. Built-in types leave the pen's spacing as it is.
  if (d->pen.linetype > 4 && d->LineTypeOwnSpacing)
    d->pen.spacing = LineTypeDefSpacing(d->pen.linetype) * kSpacingUnits;
}

// ---- 586: the line-type file --------------------------------------------------------------

namespace {

// The file selection gets pointers to name and folder and reports into sel. They live in the
// command's state because step reads them after enter has returned.
struct TFileState {
  int32_t step;
  Str255 name;
  Str255 folder;
  TSelectFileExArgRec sel;
};

}  // namespace

int16_t CmdLineTypeFile(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TFileState> kPrompts{
      .enter = [](TFileState& s, void* arg) -> int16_t {
        const auto* a = static_cast<const TFileNameArgRec*>(arg);
        const std::string name = a ? Trimmed(a->name.str()) : std::string();
        // A name given by the caller is loaded at once without any question. This path leaves the
        // drawing's file name and the pen untouched.
        if (!name.empty()) {
          LineTypeFileLoad(LineTypeFilePath(name));
          return s.step = 0, kResultDone;
        }
        s.step = 1;
        ClearFunctionKeys();
        if (KernelGlobals) KernelGlobals->FileDialogKind = 1;
        s.name = Drawing() ? Drawing()->LineTypeFile.str() : std::string();
        GetPath(kLineTypePathEntry, s.folder);
        int16_t r = 0;
        CallSelectFileEx(&s.name, &s.folder, Str255(Msg(kMsgLineTypeExt)), kMsgFileTitle, 0, 1, 1, 0, s.sel, r);
        return r;
      },
      .step = [](TFileState& s) -> int16_t {
        // Any other outcome, such as a blank name or a nonzero status, ends the command with
        // nothing changed.
        if (s.step == 1 && s.sel.status == 0 && !Trimmed(s.name.str()).empty()) {
          // Only the first eight characters of the name count, for the load as well as for the
          // drawing. The drawing keeps the name without folder and extension.
          const std::string name = Trimmed(s.name.str()).substr(0, 8);
          std::string folder = s.folder.str();
          if (folder.empty()) {
            Str255 f;
            GetPath(kLineTypePathEntry, f);
            folder = f.str();
          }
          // The pen goes back to type 1 because numbers from 5 on now mean whatever the new file
          // defines. The load must come before the two display calls below, which look up the
          // pen's type.
          if (TOpenDrawing* d = Drawing()) {
            d->LineTypeFile = name;
            d->pen.linetype = 1;
          }
          LineTypeFileLoad(folder + name + Msg(kMsgLineTypeExt));
          ShowLineTypeName();
          ShowLineTypeColor();
        }
        return s.step = 0, kResultDone;
      },
      .leave = [](TFileState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 510: the line-type menu --------------------------------------------------------------

namespace {

// The question that is open, and so the answer the step function will read next. 0 means the
// command has ended.
enum : int32_t { kMenu = 1, kWeight = 2, kColour = 3, kSpacing = 4, kSecond = 5, kFile = 6 };

// Holds the answers between two steps, since the Call stubs are given pointers into it. `length`
// serves both spacing and second length, and `step` tells which of them was asked.
struct TMenuState {
  int32_t step;
  int16_t pageStart;
  int16_t choice;
  int16_t weight;
  int16_t colour;
  float length;
  TPickKeysArgRec pick;
  TIntegerKeysArgRec integer;
  TColorArgRec col;
  TGetLengthKeysArgs len;
  TFileNameArgRec file;
};

void StatusRefresh() {
  if (DbUi()) DbUi()->StatusChanged();
}

// Each answer that does not end the command comes back here, so the labels are set anew from the
// current page and the current state of the switch.
int16_t ShowMenu(TMenuState& s) {
  s.step = kMenu;
  ShowMenuName(kMenuLineTypes);
  ClearFunctionKeys();
  const bool firstPage = s.pageStart == 0;
  const TOpenDrawing* d = Drawing();
  for (int i = 0; i < int(std::size(kOptionLabels)); ++i) {
    const int16_t slot = int16_t(kSlotFile + i);
    if (!firstPage) SetFunctionKeyMsg(slot, kMsgSecondPageKey, true);
    else if (slot == kSlotOwnSpacing) SetToggleKeyMsg(slot, kOptionLabels[i], d && d->LineTypeOwnSpacing, true);
    else SetFunctionKeyMsg(slot, kOptionLabels[i], true);
  }
  SetExitKey();
  // A picker that answers nothing leaves the menu.
  s.pick.resultKind = 2;
  s.choice = kSlotExit;
  int16_t r = 0;
  CallPickFromKeys(&s.choice, &s.pageStart, kPromptPick, kFirstPageTypes, s.pick, r);
  return r;
}

int16_t AskWeight(TMenuState& s, int16_t prompt) {
  s.step = kWeight;
  int16_t r = 0;
  CallGetIntegerKeys(prompt, &s.weight, 3, 1, s.integer, r);
  return r;
}

// A length by function keys under its own menu name.
int16_t AskLength(TMenuState& s, int32_t step, float value, int16_t menu, int16_t prompt) {
  s.step = step;
  s.length = value;
  ShowMenuName(menu);
  int16_t r = 0;
  CallGetLengthKeys(prompt, &s.length, 1, s.len, r);
  return r;
}

// The chosen colour becomes the pen's and the current layer's (one undo step).
void ApplyColour(int16_t colour) {
  TOpenDrawing* d = Drawing();
  // Colours outside 1..255 are ignored, and so is the call when no drawing is open.
  if (!d || colour < 1 || colour > 255) return;
  d->pen.color = colour;
  TLyrRec l;
  // The layer is written only when its colour differs, which avoids an undo step without a change.
  // The record must be noted before l.color is overwritten, because the note takes the old state.
  if (GetCurrentLyr(l) && l.color != colour) {
    UndoBeginStep();
    UndoNoteLayerFwd(l);
    l.color = colour;
    PutLyr(l);
    UndoEndStep(kMsgUndoLayerColour);
  }
  StatusRefresh();
  ShowLineTypeColor();
}

int16_t MenuKey(TMenuState& s, int16_t slot) {
  TOpenDrawing* d = Drawing();
  // Exit is tested before the page and the drawing, so the menu can be left from the second page
  // and without a drawing.
  if (slot == kSlotExit) return s.step = 0, kResultDone;
  if (s.pageStart != 0 || !d) return ShowMenu(s);
  int16_t r = 0;
  switch (slot) {
    case kSlotFile:
      s.step = kFile;
      // The empty name makes command 586 ask the user for a file. When it is done, the kFile step
      // shows the menu again.
      CallCmd586(Str255(""), s.file, r);
      return r;
    case kSlotOwnSpacing:
      ToggleInfoMsg(d->LineTypeOwnSpacing, kMsgOwnSpacingOn, kMsgOwnSpacingOff);
      d->LineTypeOwnSpacing = d->LineTypeOwnSpacing ? 1 : 0;
      // Switching on applies the type's spacing to the pen at once. Switching off leaves the pen's
      // last spacing in place.
      if (d->pen.linetype >= kLineTypeFirstUser && d->LineTypeOwnSpacing)
        d->pen.spacing = LineTypeDefSpacing(d->pen.linetype) * kSpacingUnits;
      return ShowMenu(s);
    case kSlotWeight:
      s.weight = d->pen.width;
      return AskWeight(s, kPromptWeight);
    case kSlotColour: {
      s.step = kColour;
      TLyrRec l;
      std::string layer;
      if (GetCurrentLyr(l)) {
        // The layer name is a fixed-length field, so the loop is bounded by its length and leaves
        // out blanks and zero bytes.
        for (char c : std::string_view(l.name, kLyrNameLen))
          if (c != ' ' && c != 0) layer += c;
      }
      ShowPromptText(Str255(Msg(kMsgLayerColourAsk) + layer + "."));
      s.colour = d->pen.color;
      CallGetColor(0, &s.colour, s.col, r);
      return r;
    }
    case kSlotSpacing:
      return AskLength(s, kSpacing, d->pen.spacing, kMenuSpacing, kPromptSpacing);
    case kSlotSecond:
      return AskLength(s, kSecond, d->pen.ovrshut, kMenuSecondLength, kPromptSecond);
    default:
      return ShowMenu(s);
  }
}

}  // namespace

int16_t CmdLineTypeMenu(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TMenuState> kPrompts{
      .enter = [](TMenuState& s, void*) -> int16_t {
        ShowLineTypeColor();
        return ShowMenu(s);
      },
      .step = [](TMenuState& s) -> int16_t {
        TOpenDrawing* d = Drawing();
        switch (s.step) {
          case kMenu:
            // With result kind 0 the choice is a line-type number; further down, MenuKey takes the
            // same field as a function-key slot.
            if (s.pick.resultKind == 0 && d) {
              d->pen.linetype = s.choice;
              ShowLineTypeName();
              ShowLineTypeColor();
              return ShowMenu(s);
            }
            if (s.pick.resultKind == 1) return ShowMenu(s);
            return MenuKey(s, s.choice);
          case kWeight:
            // A weight of 0 or less never reaches the pen. The question is put again until the
            // answer is positive.
            if (s.weight <= 0) {
              InfoMsg(kMsgWeightRefused);
              return AskWeight(s, int16_t(-kPromptWeight));
            }
            if (d) d->pen.width = s.weight;
            return ShowMenu(s);
          case kColour:
            // The question started with the pen's colour, so an unchanged answer does nothing,
            // even when the layer has a different colour.
            if (d && s.colour != d->pen.color) ApplyColour(s.colour);
            return ShowMenu(s);
          case kSpacing:
            // The length keys end with Shift+F10 too, keeping what they composed.
            if (d) {
              // A spacing entered by hand turns the own-spacing switch off; otherwise the next
              // ShowLineTypeColor would replace it with the spacing of the type.
              d->pen.spacing = s.length;
              d->LineTypeOwnSpacing = 0;
            }
            return ShowMenu(s);
          case kSecond:
            if (d) d->pen.ovrshut = s.length;
            return ShowMenu(s);
          case kFile:
          default:
            return ShowMenu(s);
        }
      },
      .leave = [](TMenuState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

void RegisterLineTypeCommands() {
  const TCmdEntry table[] = {{kCmdLineTypeMenu, CmdLineTypeMenu}, {kCmdLineTypeFile, CmdLineTypeFile}};
  RegisterCommands(table, int(std::size(table)));
}
