// The text parameter presets (256): named sets of text parameters in one
// text file of the station, loaded into the current settings, saved from
// them, deleted and shown. The file is never rewritten in place: the new
// content goes to a temporary file that then replaces it in one rename
// (plat::WriteFileAtomic).
//
// Presets file, records of ten lines (CR LF):
//   1 "*" and the name (8 characters; a search ends the name at ",")
//   2 size  3 angle  4 weight  5 slant  6 aspect  7 line spacing
//   8 font name  9 size relative to the plot scale (0/1)  10 scale value
#include "commands/draw2d/text/textpresets.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "kernel/base/fileio.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/entops.h"
#include "commands/draw2d/text/textcmds.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/text/stringlist.h"

namespace {

// Runs the presets command as a state machine: Show puts up the prompt for the current state, Step
// reads the answer and sets the next one. State 1 is the menu, 2 the choice of a preset to load,
// delete or show, 3 the name to save under, 4 the offer to create a missing file, 5 the overwrite
// question and 6 the menu after creation. Between steps only names are kept, those on the function
// keys being refilled by List; an action reads the whole file into a list, and a change writes the
// whole list back.
constexpr int16_t kKeyExit = 349;
// 59 names make four pages of function keys, starting at 0, 15, 30 and 45; the last holds 14.
constexpr int kMaxListed = 59, kPage = 15;

TTextParamSet& P() { return DwgTextParams(0); }

std::string StrTrimCopy(const std::string& s) { return std::string(plat::TrimText(s)); }
// Preset names are typed in the drawing's code page (OEM).
std::string Upper(const std::string& s) { return plat::OemUpper(s); }
std::string RealText(float v) {
  Str255 t;
  RealToStr(t, v);
  return t.str();
}
float ScaleValue() {
  const TKernelGlobals* g = KernelGlobals;
  // The index counts from 1, so 3 reads ScaleTable[2]. Outside 1 to 18 the result is 0, a stored
  // value that TextPresetApply does not divide by.
  const int i = g ? g->ScaleIndex : 0;
  return i >= 1 && i <= 18 ? g->ScaleTable[i - 1] : 0.0f;
}

// The lines of a file without their line ends; false when it cannot be read.
bool ReadLines(const std::string& name, std::vector<std::string>& lines) {
  std::string data;
  if (!plat::ReadWholeFile(name, &data)) return false;
  lines = plat::SplitLines(data);
  return true;
}

}  // namespace

std::string TextPresetFileName() {
  Str255 folder, name;
  GetPath(6, folder);
  MsgSet(name, 255, 1697);
  std::string f = folder.str();
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f + StrTrimCopy(name.str());
}

// Adds to out without clearing it. Only a file that cannot be read gives false; an empty one gives
// true and no presets, which is why a newly created empty file is enough.
bool TextPresetsRead(const std::string& file, std::vector<TTextPreset>& out) {
  std::vector<std::string> lines;
  if (!ReadLines(file, lines)) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] != '*') continue;
    TTextPreset p;
    p.nameLine = lines[i];
    // A record cut off by the end of the file gets empty values: with 12 lines and a name at index
    // 10, values[0] is the last line and the other eight are empty.
    for (int k = 0; k < 9; ++k) p.values[k] = i + 1 + size_t(k) < lines.size() ? lines[i + 1 + size_t(k)] : "";
    out.push_back(p);
    // With the loop's own step this moves ten lines on, so a value line that starts with "*" is
    // not taken for a name.
    i += 9;
  }
  return true;
}

// The name line must not be empty, since substr(1) would throw; both places that fill it put "*"
// first. "*abc, old" gives "ABC".
std::string TextPresetName(const TTextPreset& p) {
  std::string n = p.nameLine.substr(1);
  const size_t comma = n.find(',');
  if (comma != std::string::npos) n.erase(comma);
  return Upper(StrTrimCopy(n));
}

int TextPresetFind(const std::vector<TTextPreset>& list, const std::string& name) {
  // Both sides are trimmed and upper-cased, so case and outer blanks do not matter. The first of
  // several equal names wins; -1 means none.
  const std::string key = Upper(StrTrimCopy(name));
  for (size_t i = 0; i < list.size(); ++i)
    if (TextPresetName(list[i]) == key) return int(i);
  return -1;
}

// Each record goes out as ten lines, missing values as empty ones, so the next reading stays in
// step. Lines of the old file outside the records are not in the list and disappear.
bool TextPresetsWrite(const std::string& file, const std::vector<TTextPreset>& list) {
  std::string text;
  for (const TTextPreset& p : list) {
    text += p.nameLine + "\r\n";
    for (const std::string& v : p.values) text += v + "\r\n";
  }
  // The old file stays whole until the new one takes its name.
  return plat::WriteFileAtomic(file, text);
}

TTextPreset TextPresetFromSettings(const std::string& name) {
  TTextPreset p;
  // "titleblock" becomes "*TITLEBLO": eight characters after the star.
  p.nameLine = "*" + Upper(name).substr(0, 8);
  p.values[0] = RealText(P().size);
  p.values[1] = RealText(DwgTextAngle());
  p.values[2] = std::to_string(P().weight);
  p.values[3] = RealText(P().slant);
  p.values[4] = RealText(P().aspect);
  p.values[5] = RealText(TextCmdSettings().lineSpacing);
  p.values[6] = P().font.str();
  p.values[7] = TextCmdSettings().sizeRelative ? "1" : "0";
  p.values[8] = RealText(ScaleValue());
  return p;
}

void TextPresetApply(const TTextPreset& p) {
  // An empty line counts as a failure too; out is used only after a true result.
  auto real = [&](int line, float& out) {
    Str255 t(StrTrimCopy(p.values[size_t(line)]));
    return !t.empty() && StrToReal(t, out) == 0;
  };
  // Lines that fail to parse stop the reading; the values read so far stay.
  float size = 0, angle = 0, slant = 0, aspect = 0, spacing = 0, stored = 0;
  if (!real(0, size)) return;
  P().size = size;
  if (!real(1, angle)) return;
  DwgTextAngle() = angle;
  int16_t weight = 0;
  const Str255 weightText(StrTrimCopy(p.values[2]));
  if (weightText.empty() || StrToShort(weightText, weight) != 0) return;
  P().weight = weight;
  if (!real(3, slant)) return;
  P().slant = slant;
  if (!real(4, aspect)) return;
  P().aspect = aspect;
  if (!real(5, spacing)) return;
  TextCmdSettings().lineSpacing = spacing;
  const std::string font = StrTrimCopy(p.values[6]);
  P().font = std::string_view(font).substr(0, 8);
  const std::string flag = StrTrimCopy(p.values[7]);
  if (flag != "0" && flag != "1") return;
  TextCmdSettings().sizeRelative = flag == "1";
  // An unreadable scale value leaves the size as saved. Otherwise a relative size of 2.5 saved at
  // scale value 50 and loaded at 100 becomes 2.5 * 100 / 50 = 5.
  if (!real(8, stored)) return;
  // A size relative to the plot scale follows the current scale; a stored
  // scale of 0 (only a hand-edited file holds one) keeps the saved size.
  if (flag == "1" && stored != 0) P().size = size * ScaleValue() / stored;
}

// ---- The command ----------------------------------------------------------------------------

namespace {

struct TPresetState {
  int32_t state;
  int16_t mode;  // 0 load, 1 delete, 2 show
  // lastName keeps the name from before the prompt, which Use puts back when the new one is not
  // found.
  Str255 lastName, currentName;
  // Byte 0 holds the length and the text follows from byte 1, up to 132 characters.
  unsigned char editText[133];
  char names[kMaxListed][9];
  int16_t count;
  // The status display setting to restore, because showing a preset sets it to 0.
  int16_t savedStatus;
  int16_t offset;
  int16_t result;
  TEditStringArgs edit;
  TPointArgRec point;
  TYesNoFlagArgRec yesNo;
};
static_assert(alignof(TPresetState) <= 4, "command frames are 4-byte aligned");

// Without p the current settings are shown. Spacing then starts at 1 as a filler, which stays
// unseen because the callers without p ask for the short form.
void ShowValues(const TTextPreset* p, bool second) {
  float size = P().size, angle = DwgTextAngle(), slant = P().slant, aspect = P().aspect, spacing = 1;
  int16_t weight = P().weight;
  std::string font = P().font.str();
  bool relative = TextCmdSettings().sizeRelative;
  if (p) {
    // Unreadable numbers fall back to 0, or to 1 for aspect and spacing, so a damaged record can
    // still be shown where TextPresetApply would stop.
    size = StrToRealDef(p->values[0], 0);
    angle = StrToRealDef(p->values[1], 0);
    weight = int16_t(std::atoi(p->values[2].c_str()));
    slant = StrToRealDef(p->values[3], 0);
    aspect = StrToRealDef(p->values[4], 1);
    spacing = StrToRealDef(p->values[5], 1);
    font = p->values[6];
    relative = StrTrimCopy(p->values[7]) == "1";
  }
  Str255 t, a;
  MsgSet(t, 255, 219);
  if (relative) MsgAddDisScaled(t, 255, size);
  else MsgAddDis(t, 255, size);
  MsgAdd(t, 255, 846);
  FormatAngle(a, 255, false, true, angle);
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 220);
  MsgAddInt(t, 255, weight);
  MsgAdd(t, 255, 848);
  FormatAngle(a, 255, true, true, slant);
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 847);
  MsgAddReal(t, 255, aspect);
  if (!second) {
    ShowInfoText(t);
    return;
  }
  ShowStatusText(2, t);
  MsgSet(t, 255, 1690);
  MsgAddReal(t, 255, spacing);
  MsgAdd(t, 255, 1691);
  MsgAddStr(t, 255, Upper(font));
  MsgAdd(t, 255, relative ? 1695 : 1696);
  ShowInfoText(t);
}

bool List(TPresetState& s) {
  std::vector<TTextPreset> list;
  if (!TextPresetsRead(TextPresetFileName(), list)) return false;
  s.count = 0;
  for (const TTextPreset& p : list) {
    // Presets past the 59th get no key but can still be reached by typing their name, since Use
    // reads the whole file.
    if (s.count >= kMaxListed) break;
    // The padding guarantees eight characters to copy after the star: "*AB" yields "AB" and six
    // blanks.
    std::string n = p.nameLine + std::string(9, ' ');
    std::memcpy(s.names[s.count], n.c_str() + 1, 8);
    s.names[s.count][8] = 0;
    ++s.count;
  }
  return true;
}

void ShowPage(TPresetState& s) {
  // Paging back subtracts 15 without a test, so the lower bound is set here.
  if (s.offset < 0) s.offset = 0;
  ClearFunctionKeys();
  for (int16_t k = 1; k <= kPage; ++k)
    if (s.offset + k - 1 < s.count) SetFunctionKeyLabel(k, s.names[s.offset + k - 1]);
  // With 20 names, offset 0 offers key 17 for the next page and offset 15 offers key 16 for the
  // previous one.
  if (s.offset + kPage < s.count) SetFunctionKeyMsg(17, 3299, true);
  if (s.offset > 0) SetFunctionKeyMsg(16, 3300, true);
  SetExitKey();
}

std::string NameOfKey(const TPresetState& s, int16_t slot) {
  // The slot counts from 1: slot 3 at offset 15 is names[17]. A key without a name gives an empty
  // string, which Step ignores.
  const int i = s.offset + slot - 1;
  if (slot < 1 || slot > kPage || i >= s.count) return "";
  return StrTrimCopy(std::string(s.names[i], 8));
}

void NotFound(const std::string& name) {
  SignalAlert(4);
  Str255 t;
  MsgSet(t, 255, 282);
  MsgAddStr(t, 255, name);
  MsgAdd(t, 255, 1438);
  ShowInfoText(t);
}

bool Save(const std::string& name) {
  const std::string file = TextPresetFileName();
  std::vector<TTextPreset> list;
  if (!TextPresetsRead(file, list)) {
    ShowIoError(2, ShortStr<255>(file));
    return false;
  }
  if (list.size() > size_t(kMaxListed)) {
    InfoMsg(kMsgPresetFileFull);
    return false;
  }
  // The new record replaces one of the same name; the file stays sorted.
  const TTextPreset fresh = TextPresetFromSettings(name);
  std::vector<TTextPreset> kept;
  // Drops all records with the name, duplicates included, so the file ends up with just the fresh
  // one.
  for (const TTextPreset& p : list)
    if (TextPresetName(p) != TextPresetName(fresh)) kept.push_back(p);
  kept.push_back(fresh);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const TTextPreset& a, const TTextPreset& b) { return a.nameLine < b.nameLine; });
  if (!TextPresetsWrite(file, kept)) {
    ShowIoError(1, ShortStr<255>(file));
    return false;
  }
  return true;
}

void Use(TPresetState& s, const std::string& name) {
  const std::string file = TextPresetFileName();
  std::vector<TTextPreset> list;
  // A file that cannot be read leaves the list empty and ends as a name not found.
  TextPresetsRead(file, list);
  const int i = TextPresetFind(list, name);
  if (i < 0) {
    NotFound(name);
    s.currentName = s.lastName.view();
    return;
  }
  s.currentName = name;
  // Loading returns to the menu; deleting and showing stay at the name prompt for another preset.
  if (s.mode == 0) {
    TextPresetApply(list[size_t(i)]);
    ShowValues(nullptr, false);
    s.state = 1;
  } else if (s.mode == 1) {
    list.erase(list.begin() + i);
    if (!TextPresetsWrite(file, list)) ShowIoError(1, ShortStr<255>(file));
    List(s);
  } else {
    TextCmdSettings().statusDisplay = 0;
    ShowValues(&list[size_t(i)], true);
  }
}

int16_t Show(TPresetState& s) {
  switch (s.state) {
    case 1:
    case 6:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3913, true);
      SetFunctionKeyMsg(2, 3914, true);
      SetFunctionKeyMsg(3, 3915, true);
      SetFunctionKeyMsg(4, 3916, true);
      SetExitKey();
      if (s.state == 1) {
        ShowMenuName(500);
        PromptMsg(kMsgChooseFunction);
      }
      KernelGlobals->TextCursorOn = 1;
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case 2:
    case 3: {
      s.lastName = s.currentName.view();
      ShowPage(s);
      // Both tables go by mode; saving runs as state 3 without setting mode, so its numbers are
      // given apart.
      static constexpr int16_t kMenu[] = {666, 668, 669}, kPrompt[] = {1682, 1684, 1685};
      ShowMenuName(s.state == 3 ? 667 : kMenu[s.mode]);
      PromptMsg(s.state == 3 ? 1683 : kPrompt[s.mode]);
      const std::string start = s.state == 3 ? "" : s.currentName.str().substr(0, 8);
      StrFromView(s.editText, 132, start);
      CallEditString(s.editText, 8, s.edit, s.result);
      return s.result;
    }
    case 4:
    case 5: {
      if (s.state == 4) {
        InfoMsg(kMsgPresetFileMissing);
        PromptMsg(kMsgCreateIt);
      } else {
        SignalAlert(4);
        Str255 t;
        MsgSet(t, 255, 1692);
        MsgAddStr(t, 255, s.currentName.view());
        MsgAdd(t, 255, 1693);
        ShowInfoText(t);
        PromptMsg(kMsgOverwrite);
      }
      CallAskYesNoFlag(0, s.yesNo, s.result);
      s.yesNo.answer = 0;  // a question that answers nothing declines
      return s.result;
    }
    default:
      TextCmdSettings().statusDisplay = s.savedStatus;
      ShowStatusText(2, ShortStr<1>(""));
      KernelGlobals->TextCursorOn = 0;
      return kResultDone;
  }
}

void Step(TPresetState& s) {
  switch (s.state) {
    case 1:
    case 6: {
      if (s.point.resultKind == 0) break;
      const int16_t key = s.point.keyCode;
      if (key == kKeyExit) {
        s.state = 0;
        break;
      }
      if (key < kKeyF1 || key > kKeyF4) break;
      if (!List(s)) break;
      s.offset = 0;
      if (key == kKeyF1) s.mode = 0, s.state = 2;
      else if (key == kKeyF2) s.state = 3;
      else if (key == kKeyF3) s.mode = 1, s.state = 2;
      else s.savedStatus = TextCmdSettings().statusDisplay, s.mode = 2, s.state = 2;
      break;
    }
    case 2:
    case 3: {
      ShowStatusText(2, ShortStr<1>(""));
      const bool save = s.state == 3;
      if (s.edit.endedByKey) {
        const int16_t key = s.edit.key;
        const int16_t slot = FnKeyIndex(key);
        if (key == kKeyExit) {
          if (!save) TextCmdSettings().statusDisplay = s.savedStatus;
          s.state = 1;
        } else if (key == kKeyShiftF6) {
          s.offset = int16_t(s.offset - kPage);
        } else if (key == kKeyShiftF7) {
          if (s.offset + kPage < s.count) s.offset = int16_t(s.offset + kPage);
        } else if (!NameOfKey(s, slot).empty()) {
          const std::string name = NameOfKey(s, slot);
          if (save) {
            s.currentName = Upper(name);
            // A name taken from a key exists already, so the overwrite question comes without a
            // search.
            s.state = 5;
          } else {
            Use(s, name);
          }
        }
        break;
      }
      const std::string typed = StrTrimCopy(std::string(reinterpret_cast<const char*>(s.editText + 1), s.editText[0]));
      if (typed.empty()) break;
      if (!save) {
        Use(s, typed);
        break;
      }
      s.currentName = Upper(typed);
      std::vector<TTextPreset> list;
      TextPresetsRead(TextPresetFileName(), list);
      // A known name asks first, a new one is saved at once; a failed save stays at the name
      // prompt.
      if (TextPresetFind(list, typed) >= 0) s.state = 5;
      else if (Save(typed)) s.state = 1;
      break;
    }
    case 4:
      if (!s.yesNo.answer) {
        s.state = 0;
        break;
      }
      {
        FileCtl f{};
        const std::string name = TextPresetFileName();
        const int16_t st = FileCtlCreate(f, name, true);
        if (st != 0) {
          ShowIoError(st, ShortStr<255>(name));
          s.state = 0;
          break;
        }
        FileCtlClose(f);
      }
      InfoMsg(kMsgPresetFileCreated);
      ShowValues(nullptr, false);
      s.currentName = "";
      s.state = 6;
      break;
    case 5:
      // No goes back to the name prompt; a failed save repeats the question.
      if (s.yesNo.answer && Save(s.currentName.str())) s.state = 1;
      else if (!s.yesNo.answer) s.state = 3;
      break;
    default: s.state = 0; break;
  }
}

}  // namespace

int16_t CmdTextPresets(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPresetState> kFrame{
      [](TPresetState& s, void*) -> int16_t {
        s.savedStatus = TextCmdSettings().statusDisplay;
        std::vector<TTextPreset> list;
        // Also the test for whether the file is there: a failed read leads to the offer to create
        // it.
        if (TextPresetsRead(TextPresetFileName(), list)) {
          ShowValues(nullptr, false);
          s.state = 1;
        } else {
          s.state = 4;
        }
        return Show(s);
      },
      [](TPresetState& s) -> int16_t {
        Step(s);
        return Show(s);
      },
      [](TPresetState& s) {
        TextCmdSettings().statusDisplay = s.savedStatus;
        KernelGlobals->TextCursorOn = 0;
      }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}
