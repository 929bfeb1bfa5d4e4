// The selection filter menu, command 1137.
#include "commands/edit2d/select/filtermenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/text/textsearch.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/select/selfilter.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace {

// Lets the user edit the selection filter while a selection is in progress. It is a state machine:
// Display shows the screen for the current state and starts a sub-command, and FilterStep later
// reads that sub-command's answer, changes the working copy of the filter and picks the next
// state. Changes stay in the working copy until Store or SelFilterPut hands them to the shared
// filter, which the file screens also load from and save to. The text search criteria are kept in
// a shared record of their own. When a step sets the done state, the caller's result is already
// filled in and Display stores the filter and ends the command.
enum : int16_t {
  kFmDone = 0, kFmSelect = 1, kFmSets = 12, kFmColours = 14, kFmLineType = 15, kFmWidth = 16, kFmKinds = 17,
  kFmText = 18, kFmSearchText = 19, kFmAtr = 22, kFmSpacing = 24, kFmSpacingMin = 25, kFmSpacingMax = 26,
  kFmColourMin = 27, kFmColourMax = 28, kFmFiles = 70, kFmLoad = 71, kFmSave = 72, kFmSaveText = 73,
  kFmDelete = 74, kFmShow = 75, kFmDeleteAsk = 76,
};

// Entity kind for each menu position, in display order. Position 1 is kind 32, whose switch is
// f.kind[31]; the highest kind is 35, so the switch array must reach that far.
constexpr int16_t kKindMenu[26] = {32, 1, 4, 2, 25, 11, 5, 8, 13, 14, 23, 22, 7, 10, 35, 16, 17, 24, 20, 19, 26, 18, 21, 6, 3, 9};

// Everything a prompt writes to must live here and not on the stack, because Display returns
// before the answer arrives and FilterStep reads it in a later call.
struct TFilterMenuState {
  int16_t state;
  TSelFilter f;
  // 1 shows menu positions 1 to 15, 0 shows positions 16 to 26.
  uint8_t kindPage;
  int16_t ltPick;
  // Shared by the search text, the attribute pattern and the file description. Display fills it
  // just before each of these prompts.
  Str255 input;
  int16_t ltValue;
  float height;
  Str255 fileName, fullName;
  TSelectArgRec rec;
  // The sub-commands' records.
  TMenuKeyArgRec key;
  TPointArgRec pt;
  TPickKeysArgRec pick;
  TIntegerKeysArgRec num;
  TEditStringArgs edit;
  TGetLengthKeysArgs len;
  TSelectFileArgRec file;
  TYesNoFlagArgRec yn;
  int16_t colourValue;
  float lengthValue;
};

std::string OnOff(bool on) { return EditMsg(on ? 1532 : 1533); }

// The active switch is derived from the single conditions here, so it must not be set by hand
// elsewhere; the next Store would replace it.
void Store(TFilterMenuState& s) {
  s.f.active = SelFilterAnyOn(s.f);
  SelFilterPut(s.f);
}

void Summary(const TFilterMenuState& s) { SelFilterShowSummary(s.f); }

void ShowColourRange(const TSelFilter& f) {
  EditInfoText(EditMsg(2824) + std::to_string(f.colourMin) + EditMsg(2825) + std::to_string(f.colourMax) +
               EditMsg(2826));
}

void ShowSpacingRange(const TSelFilter& f) {
  // Equal limits are reported with a message of their own instead of a range.
  if (f.spacingMin == f.spacingMax) {
    EditInfo(2831);
    return;
  }
  EditInfoText(EditMsg(2828) + EditDisText(f.spacingMin) + EditMsg(2829) + EditDisText(f.spacingMax) + EditMsg(2830));
}

// Cut to the eight characters a key label can hold; the on/off message uses the same short form.
std::string KindLabel(int16_t kind) {
  Str255 t;
  MsgAddEntTypeName(t, 255, kind, 1);
  return t.str().substr(0, 8);
}

// ---- Steps ------------------------------------------------------------------------------

void StepSelect(TFilterMenuState& s, TSelectArgRec& caller) {
  // Kind 0 is a finished selection: its point goes to the caller and the menu ends.
  if (s.rec.resultKind == 0) {
    Store(s);
    caller.resultKind = 0;
    caller.x = s.rec.x;
    caller.y = s.rec.y;
    caller.z = s.rec.z;
    s.state = kFmDone;
    return;
  }
  const int16_t key = s.rec.key;
  // Switching a condition on opens its own screen for the details. Switching it off keeps the
  // details, stays on this screen and shows the new summary.
  auto toggle = [&](bool& on, int16_t next) {
    on = !on;
    if (on) s.state = next;
    else Summary(s);
  };
  switch (key) {
    case kKeyF5: s.state = kFmSets; break;
    case kKeyF7: toggle(s.f.kindsOn, kFmKinds); break;
    case kKeyF8:
      toggle(s.f.colourOn, kFmColours);
      // Limits survive while the condition is off, so they are shown again when it comes back on.
      if (s.f.colourOn && (s.f.minOn || s.f.maxOn)) ShowColourRange(s.f);
      break;
    case kKeyF9: toggle(s.f.lineTypeOn, kFmLineType); break;
    case kKeyF10: toggle(s.f.widthOn, kFmWidth); break;
    case kKeyShiftF1: toggle(s.f.atrOn, kFmAtr); break;
    case kKeyShiftF2: toggle(s.f.spacingOn, kFmSpacing); break;
    case kKeyShiftF3:
      s.f.textOn = !s.f.textOn;
      if (s.f.textOn) s.state = kFmText;
      break;
    case kKeyShiftF5: {
      TEntScan& scan = *caller.scan;
      // Works on set 8 with two of the caller's options, then ends like a finished selection. No
      // point was given, so the caller's coordinates stay at the zeros set by FilterEnter.
      SelSetDropWallParts(8, caller.option[1] != 0, caller.option[2] != 0, scan);
      Store(s);
      caller.resultKind = 0;
      s.state = kFmDone;
      break;
    }
    case kKeyShiftF7:
      // The file screen rereads the shared filter when it is left. Without this put, edits made so
      // far would be lost there.
      SelFilterPut(s.f);
      s.state = kFmFiles;
      break;
    case kKeyExit:
      Store(s);
      caller.resultKind = 2;
      caller.key = kKeyExit;
      s.state = kFmDone;
      break;
    default:
      // A key that is no function key is passed on for the caller to handle, unless option 0
      // forbids it. Unused function keys just show the menu again.
      if (!IsFnKey(key) && !caller.option[0]) {
        Store(s);
        caller.resultKind = 2;
        caller.key = key;
        s.state = kFmDone;
      }
      break;
  }
}

void StepSets(TFilterMenuState& s, TSelectArgRec& caller) {
  const int16_t key = s.key.key;
  // The eight keys must have consecutive codes, since the set number is the code minus 340. Any
  // other key returns to the main screen without touching the scan.
  if (key >= kKeyShiftF1 && key <= kKeyShiftF8) {
    ScanInit(*caller.scan);
    ScanSetSelection(*caller.scan, int16_t(key - 340));
    caller.resultKind = 0;
    SelSetClear(8);
    Store(s);
    s.state = kFmDone;
    return;
  }
  s.state = kFmSelect;
}

void StepColours(TFilterMenuState& s) {
  const int16_t key = s.key.key;
  const int16_t n = FnKeyIndex(key);
  if (n >= 1 && n <= 15) {
    // Bit n stands for colour n and bit 0 is unused: colour 3 flips 0x0008.
    s.f.colourMask ^= uint16_t(1u << n);
    const bool on = (s.f.colourMask & (1u << n)) != 0;
    Str255 name;
    ColorNameText(n, true, name, 255);
    EditInfoText(name.str() + EditMsg(1566) + OnOff(on));
    return;
  }
  switch (key) {
    case kKeyShiftF6:
      if (!s.f.minOn) {
        s.f.minOn = true;
        s.state = kFmColourMin;
      } else {
        s.f.minOn = false;
        // Switching the limit off also resets its value. 16 is the first colour without a key of
        // its own, so the range goes back to its full lower end.
        s.f.colourMin = 16;
        if (s.f.maxOn) ShowColourRange(s.f);
        else EditInfo(2827);
      }
      break;
    case kKeyShiftF7:
      if (!s.f.maxOn) {
        s.f.maxOn = true;
        s.state = kFmColourMax;
      } else {
        s.f.maxOn = false;
        s.f.colourMax = 255;
        if (s.f.minOn) ShowColourRange(s.f);
        else EditInfo(2827);
      }
      break;
    // All bits from 1 to 15, leaving the unused bit 0 clear.
    case kKeyShiftF8: s.f.colourMask = 0xFFFE; break;
    case kKeyShiftF9: s.f.colourMask = 0; break;
    case kKeyExit:
      // With no colour chosen and no limit set, the condition would have nothing to test, so it is
      // switched off on leaving.
      s.f.colourOn = (s.f.colourMask & 0xFFFE) != 0 || s.f.minOn || s.f.maxOn;
      if (s.f.colourMax < s.f.colourMin) s.f.colourMax = s.f.colourMin;
      s.state = kFmSelect;
      Summary(s);
      break;
    default: break;
  }
}

void StepKinds(TFilterMenuState& s) {
  const int n = FnKeyIndex(s.key.key);
  if (n >= 1 && n <= 15) {
    const int pos = s.kindPage ? n : n + 15;
    // The second page has only eleven kinds: key 11 is position 26, and key 12 would run past the
    // table.
    if (pos > 26 || (!s.kindPage && n > 11)) return;
    const int16_t kind = SelFilterKindAt(pos);
    uint8_t& flag = s.f.kind[kind - 1];
    flag = flag ? 0 : 255;
    EditInfoText(KindLabel(kind) + " " + OnOff(flag != 0));
    return;
  }
  switch (n) {
    case 16: s.kindPage = 1; break;
    case 17: s.kindPage = 0; break;
    case 18: std::memset(s.f.kind, 255, sizeof s.f.kind); break;
    case 19: std::memset(s.f.kind, 0, sizeof s.f.kind); break;
    case 20: {
      bool any = false;
      // Only kinds in the menu count. The two memset keys also change switches of kinds the menu
      // doesn't show, and those must not keep the condition on.
      for (int p = 1; p <= 26; ++p) any |= s.f.kind[SelFilterKindAt(p) - 1] != 0;
      s.f.kindsOn = any;
      s.state = kFmSelect;
      break;
    }
    default: break;
  }
}

void StepText(TFilterMenuState& s) {
  TTextSearch t;
  TextSearchGet(t);
  switch (s.key.key) {
    case kKeyF1:
      if (t.flags & kSearchContent) {
        t.flags = int16_t(t.flags & ~kSearchContent);
      } else {
        t.flags = int16_t(t.flags | kSearchContent);
        s.state = kFmSearchText;
      }
      break;
    case kKeyF2:
      if (t.flags & kSearchContent) {
        // The search text keeps its typed form and only the filter's pattern is folded to upper
        // case. That is why switching case back on can restore the original spelling.
        if (t.flags & kSearchCase) {
          t.flags = int16_t(t.flags & ~kSearchCase);
          Str255 u(t.text.view());
          for (int i = 1; i <= u.len(); ++i) u[i] = UpChar(u[i]);
          s.f.textPattern = u.view();
        } else {
          t.flags = int16_t(t.flags | kSearchCase);
          s.f.textPattern = t.text.view();
        }
      }
      break;
    case kKeyShiftF5:  // the text search criteria form
      if (!TextSearchDialogOpen()) EditInfo(6997);
      break;
    case kKeyExit:
      // The condition stays on if at least one criterion is set, including font, height and style,
      // which have no key on this screen.
      s.f.textOn = (t.flags & (kSearchContent | kSearchFont | kSearchHeight | kSearchBold | kSearchItalic)) != 0;
      s.state = kFmSelect;
      Summary(s);
      break;
    default: break;
  }
  TextSearchPut(t);
}

// Display empties the name before opening the file dialog, so an empty one afterwards means
// nothing was chosen.
bool FileChosen(TFilterMenuState& s) { return s.fullName.len() > 0; }

void StepFiles(TFilterMenuState& s) {
  switch (s.state) {
    case kFmFiles:
      // The key code counts only when the prompt ended with something other than a point; a point
      // maps to 0 and shows the menu again.
      switch (s.pt.resultKind == 0 ? 0 : s.pt.keyCode) {
        case kKeyF1: s.state = kFmLoad; break;
        case kKeyF2: s.state = kFmSave; break;
        case kKeyF3: s.state = kFmDelete; break;
        case kKeyF4: s.state = kFmShow; break;
        case kKeyExit:
          // Takes over whatever the shared filter holds now, which may have come from a loaded
          // file.
          SelFilterGet(s.f);
          s.state = kFmSelect;
          break;
        default: break;
      }
      return;
    case kFmLoad:
      if (FileChosen(s)) {
        std::string d;
        if (FilterFileLoad(s.fullName.str()) && FilterFileDescription(s.fullName.str(), d)) {
          EditInfoText(d.substr(0, 80));
          SelFilterGet(s.f);
        } else {
          EditInfo(5944);
        }
      }
      s.state = kFmFiles;
      return;
    case kFmSave: s.state = FileChosen(s) ? kFmSaveText : kFmFiles; return;
    case kFmSaveText:
      if (!s.edit.endedByKey) {
        // FilterFileSave is given only a path and a description, so the working copy is put into
        // the shared filter first. If the description prompt was ended by a key, nothing is
        // written.
        SelFilterPut(s.f);
        if (!FilterFileSave(s.fullName.str(), s.input.str())) EditInfo(5943);
      }
      s.state = kFmFiles;
      return;
    case kFmDelete: s.state = FileChosen(s) ? kFmDeleteAsk : kFmFiles; return;
    case kFmDeleteAsk:
      // A filter file is deleted only after the user said yes.
      if (s.yn.answer == 1 && !plat::DeleteFile(s.fullName.str())) EditInfo(5941);
      s.state = kFmFiles;
      return;
    case kFmShow:
      if (FileChosen(s)) {
        std::string d;
        if (FilterFileDescription(s.fullName.str(), d)) EditInfoText(d.substr(0, 80));
        else EditInfo(5942);
      }
      s.state = kFmFiles;
      return;
    default: return;
  }
}

// ---- Displays ----------------------------------------------------------------------------

int16_t Display(TFilterMenuState& s, TSelectArgRec& caller) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kFmSelect: {
      ClearFunctionKeys();
      SetFunctionKeyMsg(5, 3222, true);
      SetToggleKeyMsg(7, 3213, s.f.kindsOn, true);
      SetToggleKeyMsg(8, 3214, s.f.colourOn, true);
      SetToggleKeyMsg(9, 3215, s.f.lineTypeOn, true);
      SetToggleKeyMsg(10, 3216, s.f.widthOn, true);
      SetToggleKeyMsg(11, 3217, s.f.atrOn, true);
      SetToggleKeyMsg(12, 3218, s.f.spacingOn, true);
      SetToggleKeyMsg(13, 3219, s.f.textOn, true);
      SetFunctionKeyMsg(15, 3223, true);
      SetFunctionKeyMsg(17, 5938, true);
      SetExitKey();
      SetMenuTitleMsg(3172);
      // Copies the length byte and exactly that many characters.
      std::memcpy(s.rec.prompt.b, caller.prompt.b, size_t(caller.prompt.b[0]) + 1);
      s.rec.scan = caller.scan;
      s.rec.fence = caller.fence;
      std::memcpy(s.rec.option, caller.option, 4);
      CallCmd1136(s.rec, result);
      return result;
    }
    case kFmSets: {
      ClearFunctionKeys();
      char names[8][8];
      EditSetNamesGet(names);
      const TEditSettings es = EditSettingsGet();
      for (int i = 0; i < 8; ++i) {
        char label[8];
        // A leading blank leaves room for seven characters of the set's name. Key 11 + i shows set
        // i, lit when bit i of the active sets is on.
        label[0] = ' ';
        std::memcpy(label + 1, names[i], 7);
        SetToggleKeyLabel(int16_t(11 + i), label, (es.activeSet & (1u << i)) != 0);
      }
      SetExitKey();
      CallMenuKey(s.key, result);
      return result;
    }
    case kFmColours:
      EditPrompt(670);
      ClearFunctionKeys();
      for (int16_t c = 1; c <= 15; ++c) {
        char label[8];
        ColorName8(c, label);
        SetToggleKeyLabel(c, label, (s.f.colourMask & (1u << c)) != 0);
      }
      SetToggleKeyMsg(16, 3245, s.f.minOn, true);
      SetToggleKeyMsg(17, 3246, s.f.maxOn, true);
      SetFunctionKeyMsg(18, 3237, true);
      SetFunctionKeyMsg(19, 3238, true);
      SetExitKey();
      CallMenuKey(s.key, result);
      return result;
    case kFmColourMin:
      // The number is typed into a copy so that FilterStep can clamp it before it enters the
      // filter.
      s.colourValue = s.f.colourMin;
      CallGetIntegerKeys(2808, &s.colourValue, 3, 1, s.num, result);
      return result;
    case kFmColourMax:
      if (s.f.colourMax <= s.f.colourMin) s.f.colourMax = s.f.colourMin;
      s.colourValue = s.f.colourMax;
      CallGetIntegerKeys(2809, &s.colourValue, 3, 1, s.num, result);
      return result;
    case kFmLineType:
      ClearFunctionKeys();
      SetFunctionKeyMsg(20, 3231, true);
      // A copy again: the filter's line type changes only if the pick ends with a choice.
      s.ltValue = s.f.lineType;
      CallPickFromKeys(&s.ltValue, &s.ltPick, 224, 16, s.pick, result);
      return result;
    case kFmWidth:
      // Here the prompt writes straight into the working filter, so FilterStep has nothing to copy
      // back.
      CallGetIntegerKeys(1058, &s.f.width, 3, 1, s.num, result);
      return result;
    case kFmKinds:
      EditMenuName(49);
      ClearFunctionKeys();
      // Must use the same page arithmetic as StepKinds, or a key would switch a different kind
      // from the one on its label.
      for (int n = 1; n <= (s.kindPage ? 15 : 11); ++n) {
        const int16_t kind = SelFilterKindAt(s.kindPage ? n : n + 15);
        char label[8];
        std::memset(label, ' ', 8);
        const std::string l = KindLabel(kind);
        std::memcpy(label, l.data(), std::min<size_t>(8, l.size()));
        SetToggleKeyLabel(int16_t(n), label, s.f.kind[kind - 1] != 0);
      }
      if (s.kindPage) SetFunctionKeyMsg(17, 3235, true);
      else SetFunctionKeyMsg(16, 3236, true);
      SetFunctionKeyMsg(18, 3237, true);
      SetFunctionKeyMsg(19, 3238, true);
      SetExitKey();
      CallMenuKey(s.key, result);
      return result;
    case kFmText: {
      TTextSearch t;
      TextSearchGet(t);
      EditMenuName(814);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 3239, (t.flags & kSearchContent) != 0, true);
      // The case key appears only with a content search; StepText ignores F2 otherwise.
      if (t.flags & kSearchContent) SetToggleKeyMsg(2, 3240, (t.flags & kSearchCase) != 0, true);
      SetFunctionKeyMsg(15, 6820, true);
      SetExitKey();
      EditPrompt(2111);
      CallMenuKey(s.key, result);
      return result;
    }
    case kFmSearchText: {
      TTextSearch t;
      TextSearchGet(t);
      ResetFunctionKeys();
      EditPrompt(2110);
      s.input = t.text.view();
      CallEditString(s.input, 80, s.edit, result);
      return result;
    }
    case kFmAtr:
      ResetFunctionKeys();
      EditPrompt(2381);
      s.input = s.f.atrPattern.view();
      CallEditString(s.input, 80, s.edit, result);
      return result;
    case kFmSpacing:
      EditMenuName(98);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3243, true);
      SetFunctionKeyMsg(2, 3244, true);
      SetExitKey();
      CallMenuKey(s.key, result);
      return result;
    case kFmSpacingMin:
      EditMenuName(98);
      s.lengthValue = s.f.spacingMin;
      CallGetLengthKeys(2806, &s.lengthValue, 0, s.len, result);
      return result;
    case kFmSpacingMax:
      EditMenuName(98);
      // Keeps the proposed maximum from starting below the minimum.
      if (s.f.spacingMax <= s.f.spacingMin) s.f.spacingMax = s.f.spacingMin;
      s.lengthValue = s.f.spacingMax;
      CallGetLengthKeys(2807, &s.lengthValue, 0, s.len, result);
      return result;
    case kFmFiles:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4692, true);
      SetFunctionKeyMsg(2, 4693, true);
      SetFunctionKeyMsg(3, 4694, true);
      SetFunctionKeyMsg(4, 4695, true);
      SetExitKey();
      SetMenuTitleMsg(5938);
      EditPrompt(5939);
      CallGetPoint(5, s.pt, result);
      return result;
    case kFmLoad:
    case kFmSave:
    case kFmDelete:
    case kFmShow:
      s.fileName = "";
      s.fullName = "";
      // The dialog kind is 2 for saving and 1 for loading, deleting and showing.
      if (KernelGlobals) KernelGlobals->FileDialogKind = s.state == kFmSave ? 2 : 1;
      CallSelectFile(s.fileName.b, 5936, 12, 5935, s.fullName.b, 1, 0, 0, s.file, result);
      return result;
    case kFmSaveText:
      ResetFunctionKeys();
      EditPrompt(5937);
      // Offers the filter's summary as the description to be saved.
      s.input = SelFilterSummary(s.f);
      CallEditString(s.input, 132, s.edit, result);
      return result;
    case kFmDeleteAsk:
      // The prompt line shows OEM text; the file name is a platform (ANSI) text.
      DbCmdPromptText(EditMsg(5940) + plat::CharToOem(s.fullName.str()));
      // Cleared first so that a leftover yes from an earlier question can't delete this file.
      s.yn.answer = 0;
      CallAskYesNoFlag(0, s.yn, result);
      return result;
    default: break;
  }
  // Reached with the done state. The filter is stored once more, and the caller's result set by
  // the step is left alone.
  Store(s);
  return kResultDone;
}

}  // namespace

// Returns 0 outside 1 to 26. Callers index with kind - 1, so they must keep the position in range
// themselves.
int16_t SelFilterKindAt(int n) { return n >= 1 && n <= 26 ? kKindMenu[n - 1] : 0; }

namespace {
int16_t FilterEnter(TFilterMenuState& s, TSelectArgRec* caller) {
  s.state = kFmSelect;
  SelFilterGet(s.f);
  s.kindPage = 1;
  // Results that end the menu without a point leave these zeros in place.
  caller->x = caller->y = caller->z = 0;
  return Display(s, *caller);
}

int16_t FilterStep(TFilterMenuState& s, TSelectArgRec* caller) {
  switch (s.state) {
    case kFmSelect: StepSelect(s, *caller); break;
    case kFmSets: StepSets(s, *caller); break;
    case kFmColours: StepColours(s); break;
    case kFmColourMin:
      // Typed limits are forced into 16 to 255, so 5 becomes 16 and 300 becomes 255.
      s.f.colourMin = int16_t(std::clamp<int>(s.colourValue, 16, 255));
      // The limit typed last wins and drags the other along: a minimum of 200 with a maximum of
      // 100 gives 200 for both. The maximum and the spacing limits follow the same rule.
      if (s.f.colourMax < s.f.colourMin) s.f.colourMax = s.f.colourMin;
      ShowColourRange(s.f);
      s.state = kFmColours;
      break;
    case kFmColourMax:
      s.f.colourMax = int16_t(std::clamp<int>(s.colourValue, 16, 255));
      if (s.f.colourMin > s.f.colourMax) s.f.colourMin = s.f.colourMax;
      ShowColourRange(s.f);
      s.state = kFmColours;
      break;
    case kFmLineType:
      // A page turn keeps the state, so Display opens the list again at the page start now in
      // ltPick.
      if (s.pick.resultKind == 1) break;
      if (s.pick.resultKind == 0) s.f.lineType = s.ltValue;
      else s.f.lineTypeOn = false;
      // The next visit starts on the first page again.
      s.ltPick = 0;
      s.state = kFmSelect;
      Summary(s);
      break;
    case kFmWidth: Summary(s); s.state = kFmSelect; break;
    case kFmKinds: StepKinds(s); break;
    case kFmText: StepText(s); break;
    case kFmSearchText:
      if (!s.edit.endedByKey) {
        TTextSearch t;
        TextSearchGet(t);
        // The shared search record gets the text as typed, up to 80 characters; the filter's
        // pattern is folded to upper case unless case matters.
        t.text = s.input.view().substr(0, 80);
        Str255 pattern(t.text.view());
        if (!(t.flags & kSearchCase))
          for (int i = 1; i <= pattern.len(); ++i) pattern[i] = UpChar(pattern[i]);
        s.f.textPattern = pattern.view();
        TextSearchPut(t);
      }
      s.state = kFmText;
      break;
    case kFmAtr:
      if (!s.edit.endedByKey) {
        Str255 pattern(s.input.view().substr(0, 80));
        // Attribute patterns have no case option and are always folded to upper case.
        for (int i = 1; i <= pattern.len(); ++i) pattern[i] = UpChar(pattern[i]);
        s.f.atrPattern = pattern.view();
      }
      s.state = kFmSelect;
      Summary(s);
      break;
    case kFmSpacing:
      switch (s.key.key) {
        case kKeyF1: s.state = kFmSpacingMin; break;
        case kKeyF2: s.state = kFmSpacingMax; break;
        case kKeyExit: s.state = kFmSelect; Summary(s); break;
        default: break;
      }
      break;
    case kFmSpacingMin:
      s.f.spacingMin = s.lengthValue;
      if (s.f.spacingMax < s.f.spacingMin) s.f.spacingMax = s.f.spacingMin;
      ShowSpacingRange(s.f);
      s.state = kFmSpacing;
      break;
    case kFmSpacingMax:
      s.f.spacingMax = s.lengthValue;
      if (s.f.spacingMin > s.f.spacingMax) s.f.spacingMin = s.f.spacingMax;
      ShowSpacingRange(s.f);
      s.state = kFmSpacing;
      break;
    // The file screens share one handler, which picks its branch from the same state.
    default: StepFiles(s); break;
  }
  return Display(s, *caller);
}
}  // namespace

int16_t CmdSelectFilterMenu(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TFilterMenuState, TSelectArgRec> kPrompts{
      FilterEnter, FilterStep, [](TFilterMenuState& s, TSelectArgRec*) { Store(s); },
      [](const TSelectArgRec* caller) { return caller && caller->scan; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}
