// The change command (562).
#include "commands/edit2d/change/changecmd.h"

#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/dimsym/textstyle.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/change/zonetable.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"

namespace {
constexpr int16_t kLabelChange = 3529;
constexpr int16_t kMsgNoToggle = 1612, kMsgPickOn = 1740, kMsgPickOff = 1741, kMsgTooLong = 969;
// Longest contents the line editor takes. A text of 200 characters opens with its first 132, and
// confirming it stores just those, so ChangeText shows kMsgTooLong beforehand.
constexpr int kEditMax = 132;

// The step says which menu Display shows and which handler Answer calls for the reply. A handler
// moves on by setting the step. With kStepEnd, Display falls to its default case and returns
// kResultDone, which ends the command.
enum : int16_t {
  kStepEnd = 0,
  kStepMain = 1,
  kStepLineType = 2,
  kStepWidth = 3,
  kStepColour = 4,
  kStepFactor = 5,
  kStepOvershoot = 6,
  kStepBase = 7,
  kStepHite = 8,
  kStepText = 9,
  kStepEditOne = 10,
  kStepEditMany = 16,
  kStepTransfer = 17,
  kStepTextTransfer = 18,
  kStepZoneShow = 20,
  kStepZoneApply = 30,
};

// Everything the command remembers between two calls. Display starts a sub-command that fills one
// of the argument records, and at the next call Answer reads the record that belongs to the
// current step. A new step must therefore be handled in both functions and agree on the record.
struct TChangeState {
  TChangeValues v;
  ShortStr<kEditMax> edit;
  ShortStr<8> vectorFont;
  // The text open in the line editor. It is also the position from which NextText goes on, so it
  // has to survive until the next text is wanted.
  TEntRec work;
  int16_t textsToEdit;
  int16_t textsDone;
  int32_t changed;
  // The meaning depends on the mode. For properties: 0 line type, 1 width, 2 colour, 3 factor, 4
  // overshoot, 5 base, 6 height level. For texts: 0 height, 1 weight, 2 slant, 3 aspect, 4
  // contents editing, 5 font, 6 the key of the style form. Because the slots are shared, AllOff
  // runs when text mode is entered; otherwise a chosen line type would come back as a text height
  // change.
  bool toggles[7];
  int16_t step;
  // The last selection. The bulk loops walk a copy, while contents editing advances this one,
  // since its walk is spread over many answers.
  TEntScan scan;
  int16_t chosenLineType;
  bool severalTexts;
  int16_t firstLineType;
  TLglAddr next;
  TVec3 fence[36];
  // On while the user is asked to point at a reference entity instead of selecting entities. It
  // decides whether the answer is in `pt` or in `sel`.
  bool pickMode;
  // The step just shown asked nothing (the zone table's steps): there is no
  // answer to read when the command is stepped again.
  bool nothingAsked;
  TZoneTableState zone;
  TTextSettings text;  // the current text settings while the command runs
  // The argument records of the sub-commands.
  TSelectMsgArgRec sel;
  TPointArgRec pt;
  TPickKeysArgRec pick;
  TIntegerKeysArgRec num;
  TColorArgRec colour;
  TGetLengthKeysArgs len;
  TEditStringArgs editArg;
};

// Message numbers of the seven toggle keys, slots 8 to 14.
constexpr int16_t kToggleMsg[7] = {3471, 3476, 3473, 3472, 3657, 3474, 3475};
// Key codes in toggle order. They are not consecutive (324 is followed by 340), so a table is
// needed rather than a subtraction.
constexpr int16_t kToggleKey[7] = {322, 323, 324, 340, 341, 342, 343};

// Gives the index into `toggles`, or -1 for any other key. Key 340, for example, gives 3, the
// factor, and MainAnswer then opens kStepFactor.
int ToggleOfKey(int16_t key) {
  for (int i = 0; i < 7; ++i)
    if (kToggleKey[i] == key) return i;
  return -1;
}

void AllOff(TChangeState& s) {
  for (bool& t : s.toggles) t = false;
  s.pickMode = false;
}

// Looks at the first n toggles. Text mode passes 6 to leave out the last one, which is the style
// form's key and changes nothing by itself.
bool AnyOn(const TChangeState& s, int n) {
  for (int i = 0; i < n; ++i)
    if (s.toggles[i]) return true;
  return false;
}

void ShowCount(const TChangeState& s) { ShowCountMsg(s.changed); }

void PickModeFlip(TChangeState& s) {
  s.pickMode = !s.pickMode;
  EditInfo(s.pickMode ? kMsgPickOn : kMsgPickOff);
}

// ---- Property and transfer mode ------------------------------------------------------

void ApplyProps(TChangeState& s) {
  if (!AnyOn(s, 7)) {
    EditInfo(kMsgNoToggle);
    return;
  }
  s.changed = 0;
  UndoBeginStep();
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // The change is made on a copy because ScanNext continues from `e`, which must stay as it was
    // read.
    TEntRec r = e;
    // The order matters: the undo note and the first EditDraw need the entity with its old values,
    // and the second EditDraw needs the new ones, after they are written.
    UndoNoteChanged(r);
    EditDraw(r, 0);
    ChangeEntityProps(r, s.toggles, s.v);
    EntUpdate(r);
    EditDraw(r, 1);
    ++s.changed;
    // Tested after an entity is finished, so a break never leaves one half changed. Those already
    // done stay changed and belong to the undo step closed below.
    if (CheckUserBreak()) break;
  }
  UndoEndStep(kLabelChange);
  ShowCount(s);
}

// A reference entity at the point: its values into the command.
bool PickReference(TChangeState& s, const TVec3& p, bool textsOnly) {
  TEntScan scan;
  ScanInitDefault(scan);
  if (textsOnly) {
    // The text filter keeps a line lying closer to the point from being picked in place of the
    // text.
    ScanSetKind(scan, kScanLayersOn);
    ScanAddType(scan, VXEntTxt);
  }
  TEntRec e{};
  if (!EntPick(e, p, scan, true, false)) return false;
  if (textsOnly && e.kind != VXEntTxt) return false;
  bool levels = true;
  ChangeValuesFromEntity(e, s.v, levels);
  // An entity without levels leaves the old base and height in `s.v`. Their toggles go off so that
  // those are not transferred as if they came from the reference.
  if (!levels) s.toggles[5] = s.toggles[6] = false;
  if (e.kind == VXEntTxt) {
    // The text's style becomes the current text settings.
    s.text.winFont = e.text.WinFontNum;
    LogFontClear(s.text.logFont);
    std::string name;
    if (TextFontAttrGetName(e, name) && !name.empty()) s.text.styleName = name;
    if (e.text.WinFontNum == 1) {
      std::string face;
      if (TextFontAttrGetText(e, face)) s.text.fontText = face;
      TextFontAttrGetRecord(e, s.text.logFont);
      // In a Windows LOGFONT, weight 700 is bold. A vector font has no such record, so the other
      // branch derives the same two settings from the line width and the slant.
      s.text.settingA = s.text.logFont.weight >= 700;
      s.text.settingB = s.text.logFont.italic != 0;
    } else {
      // A leading S marks a vector font in the settings: font ABC is kept as SABC, while
      // `vectorFont` holds the bare name.
      s.text.fontText = "S" + StrStd(e.text.font);
      StrFromView(s.vectorFont, 8, StrView(e.text.font));
      s.text.settingA = e.width > 1;
      s.text.settingB = e.text.slant != 0;
    }
  }
  return true;
}

// ---- Text mode ----------------------------------------------------------------------

void ChangeDataFromState(const TChangeState& s, TChangeData& d) {
  d.changeHeight = s.toggles[0];
  d.changeWeight = s.toggles[1];
  d.changeSlant = s.toggles[2];
  d.changeAspect = s.toggles[3];
  d.changeFont = s.toggles[5];
  d.height = s.v.textHeight;
  d.weight = s.v.textWeight;
  d.slant = s.v.textSlant;
  d.aspect = s.v.textAspect;
  ChangeDataFromStyle(d, s.text);
}

void ChangeDataToState(const TChangeData& d, TChangeState& s) {
  s.toggles[0] = d.changeHeight;
  s.toggles[1] = d.changeWeight;
  s.toggles[2] = d.changeSlant;
  s.toggles[3] = d.changeAspect;
  s.toggles[5] = d.changeFont;
  s.v.textHeight = d.height;
  s.v.textWeight = d.weight;
  s.v.textSlant = d.slant;
  s.v.textAspect = d.aspect;
  ChangeDataToStyle(d, s.text);
  if (!s.text.fontText.empty() && s.text.fontText[0] == 'S')
    StrFromView(s.vectorFont, 8, std::string_view(s.text.fontText).substr(1));
}

// One text changed in memory and written; with contents editing on, the
// step of the line editor is chosen.
// The next text of the selection walk after `cur` (the first when `first`),
// read into `cur`.
bool NextText(TEntScan& scan, TEntRec& cur, bool first) {
  TEntRec e{};
  for (TLglAddr a = first ? ScanFirst(scan) : ScanNext(cur, scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) return false;
    if (e.kind == VXEntTxt) {
      cur = e;
      return true;
    }
  }
  return false;
}

// The caller opens the undo step and notes the entity first, because this already writes to the
// database. With contents editing on, the text is not drawn again here: it stays off the screen
// under the line editor, and EditAnswer draws it.
void ChangeText(TChangeState& s, TEntRec& e) {
  EditDraw(e, 0);
  ++s.changed;
  TLogFontA lf{};
  LogFontClear(lf);
  std::string styleName;
  if (e.text.WinFontNum == 1) {
    TextFontAttrGetName(e, styleName);
    TextFontAttrGetRecord(e, lf);
  } else {
    TextFontAttrGetName(e, styleName);
  }
  // A text without a stored style name takes the one from the current settings, so that an empty
  // name is not written back below.
  if (styleName.empty()) styleName = s.text.styleName;
  const bool font = s.toggles[5], weight = s.toggles[1], slant = s.toggles[2];
  if (font || weight || slant) {
    TTextSettings style = s.text;
    // With the font toggle on and no font chosen in the settings, the vector font is used in its S
    // form.
    if (font && style.fontText.empty()) style.fontText = "S" + StrStd(s.vectorFont);
    TextStyleApply(e, style, lf, slant, weight, font, s.v.textSlant, s.v.textWeight);
  }
  if (font) styleName = s.text.styleName.empty() ? styleName : s.text.styleName;
  if (s.toggles[0]) e.text.txtsiz = s.v.textHeight;
  if (s.toggles[3]) e.text.aspect = s.v.textAspect;
  EntUpdate(e);
  // WinFontNum is read again at this point because the style was applied above; the attributes
  // must match the font kind the text has now.
  std::string face = e.text.WinFontNum == 1 ? s.text.fontText : std::string();
  TextFontAttrSet(e, e.text.WinFontNum == 1, styleName, lf, face);
  if (s.toggles[4]) {
    if (e.text.txt[0] > kEditMax) EditInfo(kMsgTooLong);
    // This is what moves the command into the line editor. Display opens the editor with `s.work`,
    // so in contents editing the caller has to pass that record.
    s.step = s.severalTexts ? kStepEditMany : kStepEditOne;
  } else {
    EditDraw(e, 1);
  }
}

// There are two ways through. With contents editing it opens the first text and returns, and
// EditAnswer carries on from there. Otherwise it changes all selected texts in one undo step.
void ChangeTexts(TChangeState& s) {
  s.changed = 0;
  if (s.toggles[4]) {
    // Contents editing: the texts are counted, the first one is opened.
    s.textsToEdit = 0;
    s.textsDone = 0;
    TEntScan walk = s.scan;
    TEntRec e{};
    for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
      // The count is needed before the first text opens, because it decides between kStepEditOne
      // and kStepEditMany and later tells EditAnswer when to stop.
      if (EntGet(e, a) && e.kind == VXEntTxt) ++s.textsToEdit;
      if (CheckUserBreak()) break;
    }
    s.severalTexts = s.textsToEdit > 1;
    if (!NextText(s.scan, s.work, true)) {
      ShowCount(s);
      return;
    }
    UndoBeginStep();
    UndoNoteChanged(s.work);
    ChangeText(s, s.work);
    UndoEndStep(kLabelChange);
    ++s.textsDone;
    return;
  }
  if (!AnyOn(s, 6)) {
    EditInfo(kMsgNoToggle);
    return;
  }
  UndoBeginStep();
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    if (e.kind != VXEntTxt) continue;
    TEntRec r = e;
    UndoNoteChanged(r);
    ChangeText(s, r);
    if (CheckUserBreak()) break;
  }
  UndoEndStep(kLabelChange);
  ShowCount(s);
}

// The line editor's answer on the open text.
void EditAnswer(TChangeState& s) {
  // Leaving with the exit key drops the typed contents and ends the walk. The text is read from
  // the database and drawn again, since ChangeText had taken it off the screen. Style changes
  // already written stay, as do the texts confirmed before.
  if (s.editArg.endedByKey && s.editArg.key == kKeyExit) {
    TEntRec e{};
    if (EntGet(e, s.work.own)) EditDraw(e, 1);
    s.step = kStepText;
    return;
  }
  UndoBeginStep();
  TEntRec e{};
  // Read again through its own address rather than taken from `s.work`. If that fails, nothing is
  // stored and the walk still goes on.
  if (EntGet(e, s.work.own)) {
    // Byte 0 is the string's length. Confirming an empty line deletes the text instead of leaving
    // one without contents.
    if (s.edit[0] > 0) {
      UndoNoteChanged(e);
      StrFromView(e.text.txt, 255, StrView(s.edit));
      EntUpdate(e);
      EditDraw(e, 1);
    } else {
      UndoNoteDeleted(e);
      EntDelete(e);
    }
  }
  UndoEndStep(kLabelChange);
  // textsDone counts the texts opened, including the current one. With three texts it is 1 at the
  // first answer, so the second opens and makes it 2. At the third answer 3 < 3 fails and the
  // total is shown.
  if (s.step == kStepEditMany && s.textsDone < s.textsToEdit && NextText(s.scan, s.work, false)) {
    UndoBeginStep();
    UndoNoteChanged(s.work);
    ChangeText(s, s.work);
    UndoEndStep(kLabelChange);
    ++s.textsDone;
    return;
  }
  ShowCount(s);
  s.step = kStepText;
}

// Opens the style form when the key switches on. Without a registered form the toggle goes off
// again, so the menu does not show it as active.
void TextStyleKey(TChangeState& s) {
  s.toggles[6] = !s.toggles[6];
  if (!s.toggles[6]) return;
  TChangeData d;
  ChangeDataFromState(s, d);
  TChangeTextForm form = ChangeTextForm();
  if (!form) {
    ShowCommandUnavailable(562);
    s.toggles[6] = false;
    return;
  }
  if (form(d)) ChangeDataToState(d, s);
}

// ---- Answers of the steps ------------------------------------------------------------

void MainAnswer(TChangeState& s) {
  if (s.pickMode) {
    if (s.pt.resultKind == 0) {
      // Pick mode stays on, so leaving the transfer menu leads straight to the request for another
      // reference.
      if (PickReference(s, s.pt.point, false)) s.step = kStepTransfer;
    } else if (s.pt.keyCode == kKeyShiftF6) {
      PickModeFlip(s);
    } else if (s.pt.keyCode == kKeyExit) {
      s.step = kStepEnd;
    }
    return;
  }
  if (s.sel.resultKind == 0) {
    ApplyProps(s);
    return;
  }
  const int16_t key = s.sel.key;
  const int t = ToggleOfKey(key);
  if (t >= 0) {
    s.toggles[t] = !s.toggles[t];
    // Switching a toggle on leads to the step that asks for its value. Switching it off asks
    // nothing, and the value is kept for the next time.
    if (s.toggles[t]) {
      static constexpr int16_t kSteps[7] = {kStepLineType, kStepWidth, kStepColour, kStepFactor,
                                            kStepOvershoot, kStepBase, kStepHite};
      s.step = kSteps[t];
      if (t == 0) s.firstLineType = 0;
      // The width step in Display sets no menu name of its own, unlike factor and overshoot, so it
      // is set here.
      if (t == 1) EditMenuName(96);
    }
    return;
  }
  switch (key) {
    case kKeyShiftF6: PickModeFlip(s); break;
    case kKeyShiftF8:
      AllOff(s);
      s.step = kStepText;
      break;
    case kKeyShiftF9:
      AllOff(s);
      s.step = kStepZoneShow;
      break;
    case kKeyExit: s.step = kStepEnd; break;
    default: break;
  }
}

// The values already come from the reference entity, so the keys just choose which of them to
// transfer and no value is asked for.
void TransferAnswer(TChangeState& s) {
  if (s.sel.resultKind == 0) {
    ApplyProps(s);
    return;
  }
  const int16_t key = s.sel.key;
  const int t = ToggleOfKey(key);
  if (t >= 0) s.toggles[t] = !s.toggles[t];
  else if (key == kKeyShiftF7)
    for (bool& b : s.toggles) b = true;
  else if (key == kKeyExit)
    s.step = kStepMain;
}

void TextAnswer(TChangeState& s) {
  if (s.pickMode) {
    if (s.pt.resultKind == 0) {
      if (PickReference(s, s.pt.point, true)) s.step = kStepTextTransfer;
    } else if (s.pt.keyCode == kKeyShiftF6) {
      PickModeFlip(s);
    } else if (s.pt.keyCode == kKeyExit) {
      s.pickMode = false;
      s.step = kStepMain;
    }
    return;
  }
  if (s.sel.resultKind == 0) {
    ChangeTexts(s);
    return;
  }
  switch (s.sel.key) {
    case kKeyShiftF2: s.toggles[4] = !s.toggles[4]; break;
    case kKeyShiftF5: TextStyleKey(s); break;
    case kKeyShiftF6: PickModeFlip(s); break;
    case kKeyExit:
      AllOff(s);
      s.step = kStepMain;
      break;
    default: break;
  }
}

// The text transfer: the reference text's values on toggles 1..4 and 6.
void TextTransferAnswer(TChangeState& s) {
  if (s.sel.resultKind == 0) {
    ChangeTexts(s);
    if (s.step == kStepTextTransfer) s.step = kStepTextTransfer;
    return;
  }
  const int16_t key = s.sel.key;
  switch (key) {
    case kKeyF8: s.toggles[0] = !s.toggles[0]; break;
    case kKeyF9: s.toggles[1] = !s.toggles[1]; break;
    case kKeyF10: s.toggles[2] = !s.toggles[2]; break;
    case kKeyShiftF1: s.toggles[3] = !s.toggles[3]; break;
    case kKeyShiftF3: s.toggles[5] = !s.toggles[5]; break;
    case kKeyShiftF2: s.toggles[4] = !s.toggles[4]; break;
    case kKeyShiftF7:
      // Contents editing, index 4, is left out: it is a way of working and not a value taken from
      // the reference text.
      for (int i : {0, 1, 2, 3, 5}) s.toggles[i] = true;
      break;
    case kKeyExit: s.step = kStepText; break;
    default: break;
  }
}

void Answer(TChangeState& s) {
  // After the zone table the records still hold the main menu's last answer
  // (the Shift+F9 that opened it): read again, it opened the table anew
  // after every Storno and Escape, and after OK it ended the command
  // before the table was applied.
  if (s.nothingAsked) {
    s.nothingAsked = false;
    return;
  }
  switch (s.step) {
    case kStepMain: MainAnswer(s); break;
    case kStepLineType:
      // Kind 0 accepts the line type. Kind 1 keeps the step, so the list is shown again. Other
      // results return to the main menu with the old line type.
      if (s.pick.resultKind == 0) {
        s.v.linetype = s.chosenLineType;
        s.step = kStepMain;
      } else if (s.pick.resultKind != 1) {
        s.step = kStepMain;
      }
      break;
    case kStepWidth:
    case kStepColour:
    case kStepFactor:
    case kStepOvershoot:
    case kStepBase:
    // Nothing to copy here: Display gave these sub-commands pointers straight into `s.v`. The
    // toggle was already set by MainAnswer.
    case kStepHite: s.step = kStepMain; break;
    case kStepText: TextAnswer(s); break;
    case kStepEditOne:
    case kStepEditMany: EditAnswer(s); break;
    case kStepTransfer: TransferAnswer(s); break;
    case kStepTextTransfer: TextTransferAnswer(s); break;
    default: s.step = kStepEnd; break;
  }
}

// ---- Menus of the steps -------------------------------------------------------------

void ToggleKeys(const TChangeState& s) {
  // Slots 8 to 10 are F8 to F10, and slot 10 + n is Shift with Fn. Slot 16 therefore comes back as
  // kKeyShiftF6 and slot 13 as kKeyShiftF3. A key moved to another slot needs its handler changed
  // too.
  for (int i = 0; i < 7; ++i) SetToggleKeyMsg(int16_t(8 + i), kToggleMsg[i], s.toggles[i], true);
}

// Starts from a default filter at each call, so nothing of the previous selection carries over
// into the new one.
int16_t Select(TChangeState& s, bool withParts) {
  int16_t result = kResultDone;
  ScanInitDefault(s.scan);
  CallSelectEntities(673, &s.scan, s.fence, result, s.sel);
  s.sel.option[0] = 0;
  if (withParts) {
    s.sel.option[1] = 1;
    s.sel.option[2] = 1;
  }
  return result;
}

int16_t PickPoint(TChangeState& s) {
  ClearFunctionKeys();
  SetToggleKeyMsg(16, 3608, true, true);
  SetExitKey();
  EditMenuName(361);
  EditPrompt(1742);
  int16_t result = kResultDone;
  CallGetPoint(5, s.pt, result);
  return result;
}

// Shows the menu of the current step and starts its sub-command. The result goes back to the
// command loop, where kResultDone ends the command and destroys the state.
int16_t Display(TChangeState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStepMain:
      if (s.pickMode) return PickPoint(s);
      ClearFunctionKeys();
      ToggleKeys(s);
      SetToggleKeyMsg(16, 3608, s.pickMode, true);
      SetFunctionKeyMsg(18, 4257, true);
      SetFunctionKeyMsg(19, 4982, true);
      SetExitKey();
      EditMenuName(282);
      return Select(s, true);
    case kStepLineType:
      ClearFunctionKeys();
      SetFunctionKeyMsg(20, 3480, true);
      // The pick works on a copy, so a cancelled choice does not alter the value in use.
      s.chosenLineType = s.v.linetype;
      CallPickFromKeys(&s.chosenLineType, &s.firstLineType, 672, 16, s.pick, result);
      return result;
    case kStepWidth:
      CallGetIntegerKeys(1058, &s.v.width, 2, 1, s.num, result);
      return result;
    case kStepColour:
      CallGetColor(226, &s.v.color, s.colour, result);
      return result;
    case kStepFactor:
      EditMenuName(98);
      CallGetLengthKeys(227, &s.v.factor, 1, s.len, result);
      return result;
    case kStepOvershoot:
      EditMenuName(410);
      CallGetLengthKeys(964, &s.v.ovrshut, 1, s.len, result);
      return result;
    case kStepBase:
      CallGetLengthKeys(154, &s.v.base, 0, s.len, result);
      return result;
    case kStepHite:
      CallGetLengthKeys(155, &s.v.hite, 0, s.len, result);
      return result;
    case kStepText:
      if (s.pickMode) return PickPoint(s);
      ClearFunctionKeys();
      SetToggleKeyMsg(16, 3608, false, true);
      SetToggleKeyMsg(12, 3660, s.toggles[4], true);
      SetToggleKeyMsg(15, 6820, s.toggles[6], true);
      SetExitKey();
      EditMenuName(282);
      return Select(s, false);
    case kStepTextTransfer:
      ClearFunctionKeys();
      SetToggleKeyMsg(8, 3471, s.toggles[0], true);
      SetToggleKeyMsg(9, 3476, s.toggles[1], true);
      SetToggleKeyMsg(10, 3473, s.toggles[2], true);
      SetToggleKeyMsg(11, 3472, s.toggles[3], true);
      SetToggleKeyMsg(12, 3660, s.toggles[4], true);
      SetToggleKeyMsg(13, 6820, s.toggles[5], true);
      SetFunctionKeyMsg(17, 3816, true);
      SetExitKey();
      EditMenuName(282);
      return Select(s, false);
    case kStepEditOne:
    case kStepEditMany:
      ClearFunctionKeys();
      SetFunctionKeyMsg(20, 3478, true);
      EditPrompt(968);
      // Taken from `s.work`, which ChangeText or NextText has just filled, and cut to the editor's
      // length.
      StrFromView(s.edit, kEditMax, StrView(s.work.text.txt).substr(0, kEditMax));
      // A fresh record, so that the key that closed the editor on the previous text cannot be read
      // as the answer for this one.
      s.editArg = TEditStringArgs{};
      CallEditString(s.edit, kEditMax, s.editArg, result);
      return result;
    case kStepTransfer:
      ClearFunctionKeys();
      ToggleKeys(s);
      SetFunctionKeyMsg(17, 3816, true);
      SetExitKey();
      EditMenuName(282);
      return Select(s, true);
    case kStepZoneShow:
      // The step is advanced here and not in Answer, because the table leaves no answer record.
      // The next call skips Answer once and arrives at kStepZoneApply, or at the main menu when
      // the table returned false.
      s.step = ZoneTableShow(s.zone) ? kStepZoneApply : kStepMain;
      s.nothingAsked = true;
      return kResultIdle;
    case kStepZoneApply:
      ZoneTableApply(s.zone);
      s.step = kStepMain;
      s.nothingAsked = true;
      return kResultIdle;
    default: return kResultDone;
  }
}

// Fills the values from the drawing's pen, levels and text parameters. A toggle whose value the
// user does not alter therefore applies the drawing's current setting.
void Enter(TChangeState& s) {
  AllOff(s);
  const TLineAttr& pen = Dwg()->pen;
  s.v.linetype = pen.linetype;
  s.v.width = pen.width;
  s.v.color = pen.color;
  s.v.factor = pen.spacing;
  s.v.ovrshut = pen.ovrshut;
  s.v.base = DwgGetF32(kS1BaseHeight);
  s.v.hite = DwgGetF32(kS1TopHeight);
  const TTextParamSet& t = DwgTextParams(0);
  s.v.textHeight = t.size;
  s.v.textWeight = t.weight;
  s.v.textSlant = t.slant;
  s.v.textAspect = t.aspect;
  StrFromView(s.vectorFont, 8, StrView(t.font));
  s.edit[0] = 0;
  s.changed = 0;
  s.zone.baseChanged = s.zone.hiteChanged = 0;
  GetTextSettings(0, s.text);
  s.step = kStepMain;
}
}  // namespace

// Returns a reference so that the module owning the form can register it by assignment. It is null
// until then, and TextStyleKey tests for that.
TChangeTextForm& ChangeTextForm() {
  static TChangeTextForm form = nullptr;
  return form;
}

// Returns false for kinds without levels and leaves `base` and `hite` untouched. ChangeLevelsSet
// has the same list of kinds, so a new kind belongs in both.
bool ChangeLevelsGet(const TEntRec& e, float& base, float& hite, bool& hasHite) {
  hasHite = true;
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
      // A line has no separate level fields; the z of its two ends serves instead. Ends at z 0 and
      // 2.5 give base 0 and height 2.5.
      base = e.lin.pt1.z;
      hite = e.lin.pt2.z;
      return true;
    case VXEntMrk:
      // A marker has a single z, reported as both levels, with hasHite false to say that the
      // second is not its own.
      base = hite = e.mrk.mrkpnt.z;
      hasHite = false;
      return true;
    case VXEntCrc:
    case VXEntArc:
      base = e.arc.base;
      hite = e.arc.hite;
      return true;
    case VXEntBez:
    case VXEntBsp:
      base = e.bez.base;
      hite = e.bez.hite;
      return true;
    case VXEntEll:
      base = e.ell.base;
      hite = e.ell.hite;
      return true;
    case VXEntTxt:
      base = e.text.base;
      hite = e.text.hite;
      return true;
    case VXEntDim:
      base = e.dim.base;
      hite = e.dim.hite;
      return true;
    case VXEntPln:
      base = e.pln.base;
      hite = e.pln.hite;
      return true;
    case VXEntWall:
      base = e.wall.Bound.Base;
      hite = e.wall.Bound.Hite;
      return true;
    case VXEntWallOpen:
      base = e.wopen.Bound.Base;
      hite = e.wopen.Bound.Hite;
      return true;
    case VXEntWallJunc:
      base = e.junc.Bound.Base;
      hite = e.junc.Bound.Hite;
      return true;
    default: return false;
  }
}

void ChangeLevelsSet(TEntRec& e, bool setBase, float base, bool setHite, float hite) {
  float* b = nullptr;
  float* h = nullptr;
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3: b = &e.lin.pt1.z, h = &e.lin.pt2.z; break;
    // `h` stays null for a marker, so a new height is ignored and its z follows the base alone.
    case VXEntMrk: b = &e.mrk.mrkpnt.z; break;
    case VXEntCrc:
    case VXEntArc: b = &e.arc.base, h = &e.arc.hite; break;
    case VXEntBez:
    case VXEntBsp: b = &e.bez.base, h = &e.bez.hite; break;
    case VXEntEll: b = &e.ell.base, h = &e.ell.hite; break;
    case VXEntTxt: b = &e.text.base, h = &e.text.hite; break;
    case VXEntDim: b = &e.dim.base, h = &e.dim.hite; break;
    case VXEntPln: b = &e.pln.base, h = &e.pln.hite; break;
    case VXEntWall: b = &e.wall.Bound.Base, h = &e.wall.Bound.Hite; break;
    case VXEntWallOpen: b = &e.wopen.Bound.Base, h = &e.wopen.Bound.Hite; break;
    case VXEntWallJunc: b = &e.junc.Bound.Base, h = &e.junc.Bound.Hite; break;
    default: return;
  }
  if (setBase && b) *b = base;
  if (setHite && h) *h = hite;
}

// Changes the entity in memory and leaves writing it to the caller. The attributes are the
// exception: they are saved here one by one, so the caller must have made its undo note before the
// call.
void ChangeEntityProps(TEntRec& e, const bool t[7], const TChangeValues& v) {
  if (t[0]) e.linetype = v.linetype;
  if (t[1]) e.width = v.width;
  if (t[2]) {
    e.color = v.color;
    TAtrRec a{};
    for (TLglAddr at = e.firstAtr; !IsNil(at) && AtrGet(at, a); at = a.next) {
      // Hidden attributes keep their colour.
      if (!a.visible) continue;
      a.txtcolor = v.color;
      AtrUpdate(a);
    }
  }
  if (t[3]) e.factor = v.factor;
  if (t[4]) e.ovrshut = v.ovrshut;
  if (t[5] || t[6]) ChangeLevelsSet(e, t[5], v.base, t[6], v.hite);
}

// The reverse of ChangeEntityProps: it copies all values and leaves it to the toggles which are
// used. The text values are set for texts alone; after another entity they keep what they held.
void ChangeValuesFromEntity(const TEntRec& e, TChangeValues& v, bool& hasLevels) {
  v.linetype = e.linetype;
  v.width = e.width;
  v.color = e.color;
  v.factor = e.factor;
  v.ovrshut = e.ovrshut;
  float b = 0, h = 0;
  bool hasHite = true;
  hasLevels = ChangeLevelsGet(e, b, h, hasHite);
  if (hasLevels) {
    v.base = b;
    v.hite = h;
  }
  if (e.kind == VXEntTxt) {
    v.textHeight = e.text.txtsiz;
    // A text keeps its weight in the general line width, so the same number also arrives in
    // `v.width`.
    v.textWeight = e.width;
    v.textSlant = e.text.slant;
    v.textAspect = e.text.aspect;
  }
}

// RunCmdSteps drives the four functions: enter, answer, display and abort. The state lives in
// memory passed in as a bare pointer, and its text settings own strings, so the destructor is
// called by hand on both ways out, the finished one and the aborted one. Nothing may touch the
// state after that.
int16_t CmdChange(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TChangeState> kSteps{Enter, Answer,
                                                  [](TChangeState& s) {
                                                    const int16_t result = Display(s);
                                                    if (result == kResultDone) {
                                                      SetKeyPictureMode(0);
                                                      s.~TChangeState();
                                                    }
                                                    return result;
                                                  },
                                                  [](TChangeState& s) {
                                                    s.step = kStepEnd;
                                                    SetKeyPictureMode(0);
                                                    s.~TChangeState();
                                                  }};
  return RunCmdSteps(kSteps, mode, state);
}
