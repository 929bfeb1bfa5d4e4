// The choice sub-commands 508, 509, 530 and 531.
#include "commands/edit2d/select/choicecmds.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/save.h"

// Runs four small questions on the function keys, each as a restartable command that shows keys,
// returns while a sub-command waits for input, and acts on the result when called again. The
// yes/no pair shares one state record: it prepares labels, letters and key slots once, then
// repeats display and key test until an answer fits. The colour choice switches between a menu of
// fifteen colours and a typed number. The line type choice handles its own modes, because a page
// turn ends the command with a new page start and leaves it to the caller to ask again.
unsigned char LabelLetter(const char label[8]) {
  for (int i = 0; i < 8; ++i)
    if (label[i] != ' ' && label[i] != 0) return UpChar(uint8_t(label[i]));
  return 0;
}

// A number outside 1 to 20 is refused like a text that is no number, because there are only twenty
// key slots. A message text of "8" gives slot 8, while "25" gives the fallback.
void AnswerSlots(int16_t& yes, int16_t& no) {
  auto slot = [](int16_t msg, int16_t fallback) {
    Str255 t;
    MsgSet(t, 255, msg);
    int16_t v = 0;
    return StrToShort(t, v) == 0 && v >= 1 && v <= 20 ? v : fallback;
  };
  yes = slot(1776, 5);
  no = slot(1777, 6);
}

// ---- 530 and 531 ---------------------------------------------------------------------

namespace {
// Lives in the caller's state buffer between calls, so the key read by one call can be tested
// against the same slots and letters in the next.
struct TYesNoState {
  int16_t step;
  int16_t yesSlot, noSlot;
  char yesLabel[8], noLabel[8];
  unsigned char yesLetter, noLetter;
  TKeyArgRec key;
};

void YesNoEnter(TYesNoState& s, int16_t yesMenu, int16_t noMenu) {
  s.step = 1;
  // Without a menu number both labels stay blank. LabelLetter then gives 0, so the question can be
  // answered by its two key slots but by no letter.
  if (yesMenu > 0) {
    GetMenuLabel(s.yesLabel, yesMenu);
    GetMenuLabel(s.noLabel, noMenu);
  } else {
    std::memset(s.yesLabel, ' ', 8);
    std::memset(s.noLabel, ' ', 8);
  }
  s.yesLetter = LabelLetter(s.yesLabel);
  s.noLetter = LabelLetter(s.noLabel);
  AnswerSlots(s.yesSlot, s.noSlot);
}

// Called again after every key that is no answer, so it rebuilds the whole key row. F1 is set
// first; a yes or no slot of 1 would overwrite its label.
int16_t YesNoDisplay(TYesNoState& s, bool third) {
  ClearFunctionKeys();
  if (third) SetFunctionKeyMsg(1, 3806, true);
  SetFunctionKeyLabel(s.yesSlot, s.yesLabel);
  SetFunctionKeyLabel(s.noSlot, s.noLabel);
  RedrawFunctionKeys();
  int16_t result = kResultDone;
  CallGetKey(s.key, result);
  return result;
}

// The zero test keeps a blank label from matching, and the range test keeps key codes outside one
// byte from being cut down to a letter by the cast.
bool LetterIs(int16_t key, unsigned char letter) {
  return letter != 0 && key > 0 && key < 256 && UpChar(uint8_t(key)) == letter;
}

// The answer to the key: 1 yes, 0 no, 2 the third answer, -1 none (read the next key).
int YesNoAnswer(const TYesNoState& s, int16_t key, bool third) {
  // While a save is running, whatever key was pressed counts as no, after a message with the
  // drawing's name, which is empty when no drawing is open.
  if (SaveThreadRunning()) {
    const Str255 name(Dwg() ? Dwg()->dwgFile.str() : std::string());
    ReportSaveError(name, 1159);
    return 0;
  }
  const int16_t n = FnKeyIndex(key);
  // No is tested before yes, so if both labels begin with the same letter, that letter answers no.
  if (n == s.noSlot || LetterIs(key, s.noLetter)) return 0;
  if (n == s.yesSlot || LetterIs(key, s.yesLetter)) return 1;
  if (third && n == 1) return 2;
  return -1;
}
}  // namespace

int16_t CmdAskYesNoFlag(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TYesNoState, TYesNoFlagArgRec> kPrompts{
      [](TYesNoState& s, TYesNoFlagArgRec* rec) -> int16_t {
        // Menu numbers for the yes and no labels, picked by the prompt field. Prompt 1 takes 461
        // and 462; a value outside 0 to 2 gives blank labels.
        static constexpr int16_t kPairs[3][2] = {{459, 460}, {461, 462}, {620, 621}};
        const int16_t pair = rec->prompt;
        if (pair >= 0 && pair <= 2) YesNoEnter(s, kPairs[pair][0], kPairs[pair][1]);
        else YesNoEnter(s, 0, 0);
        return YesNoDisplay(s, false);
      },
      [](TYesNoState& s, TYesNoFlagArgRec* rec) -> int16_t {
        const int a = YesNoAnswer(s, s.key.key, false);
        if (a < 0) return YesNoDisplay(s, false);
        rec->answer = uint8_t(a);
        return kResultDone;
      },
      nullptr, [](const TYesNoFlagArgRec* rec) { return rec != nullptr; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

int16_t CmdAskYesNo(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TYesNoState, TYesNoArgRec> kPrompts{
      [](TYesNoState& s, TYesNoArgRec*) -> int16_t {
        // This question has fixed labels, so the argument record is used only for the answer,
        // which can also be 2 for F1.
        YesNoEnter(s, 459, 460);
        return YesNoDisplay(s, true);
      },
      [](TYesNoState& s, TYesNoArgRec* rec) -> int16_t {
        const int a = YesNoAnswer(s, s.key.key, true);
        if (a < 0) return YesNoDisplay(s, true);
        rec->answer = int16_t(a);
        return kResultDone;
      },
      nullptr, [](const TYesNoArgRec* rec) { return rec != nullptr; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 508 ---------------------------------------------------------------------------------

namespace {
// Step 1 is the colour menu, step 2 the typed number. The prompt is kept as text because the menu
// may have to be shown again after the number prompt has replaced it.
struct TColourState {
  int32_t step;
  Str255 prompt;
  int16_t typed;
  TMenuKeyArgRec key;
  TIntegerKeysArgRec num;
};

int16_t ShowColour(TColourState& s, TColorArgRec* rec) {
  int16_t result = kResultDone;
  if (s.step == 2) {
    // Typing works on a copy, so a number out of range never reaches the caller's colour.
    s.typed = *rec->colour;
    CallGetIntegerKeys(1833, &s.typed, 3, 1, s.num, result);
    return result;
  }
  EditMenuName(131);
  DbCmdPromptText(s.prompt.view());
  // A negative prompt number suppresses the line that names the current colour.
  if (rec->prompt >= 0) {
    Str255 name;
    ColorNameText(*rec->colour, true, name, 255);
    EditInfoText(EditMsg(618) + name.str() + ".");
  }
  ClearFunctionKeys();
  // The slot number is the colour number, which lets StepColour store the key index directly.
  // Slots 16, 17 and 19 stay empty.
  for (int16_t c = 1; c <= 15; ++c) {
    char label[8];
    ColorName8(c, label);
    SetFunctionKeyLabel(c, label);
  }
  SetFunctionKeyMsg(18, 3937, true);
  SetFunctionKeyMsg(20, 3301, true);
  RedrawFunctionKeys();
  CallMenuKey(s.key, result);
  return result;
}

int16_t StepColour(TColourState& s, TColorArgRec* rec) {
  if (s.step == 1) {
    const int16_t n = FnKeyIndex(s.key.key);
    if (n >= 1 && n <= 15) {
      *rec->colour = n;
      return kResultDone;
    }
    if (n == 18) {
      EditInfo(866);
      s.step = 2;
    } else if (n == 20) {
      // Slot 20 leaves the colour as it was, unless the prompt was negative; then the value 20
      // itself is returned as the choice.
      if (rec->prompt < 0) *rec->colour = 20;
      return kResultDone;
    }
  } else if (s.step == 2) {
    // A number outside 1 to 255 leaves the step at 2, so the prompt opens again with the old
    // colour. A valid one is stored and brings back the menu instead of ending the command.
    if (s.typed < 1 || s.typed > 255) {
      EditInfo(1834);
    } else {
      *rec->colour = s.typed;
      s.step = 1;
    }
  }
  return ShowColour(s, rec);
}
}  // namespace

int16_t CmdPickColor(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TColourState, TColorArgRec> kPrompts{
      [](TColourState& s, TColorArgRec* rec) -> int16_t {
        s.step = 1;
        // The sign only carries the option tested in ShowColour: -1200 and 1200 both show message
        // 1200. Zero keeps the prompt that is on the key bar at entry.
        if (rec->prompt != 0) MsgSet(s.prompt, 255, rec->prompt < 0 ? int16_t(-rec->prompt) : rec->prompt);
        else s.prompt = FnKeyBar().prompt;
        return ShowColour(s, rec);
      },
      StepColour, nullptr, [](const TColorArgRec* rec) { return rec && rec->colour; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 509 ---------------------------------------------------------------------------------

namespace {
struct TLineTypeState {
  int32_t step;
  TMenuKeyArgRec key;
  int32_t entries, prevSlot, nextSlot;
};

// Four line types count even when the globals are absent or hold no further ones.
int LineTypeTotal() { return 4 + (KernelGlobals ? KernelGlobals->LineTypeCount : 0); }

void ShowLineTypeKeys(int16_t start, int16_t prompt, int16_t firstPage, TLineTypeState& s) {
  // Negative prompts address messages above 5000: -7 shows 5007.
  if (prompt > 0) EditPrompt(prompt);
  else if (prompt < 0) EditPrompt(int16_t(-prompt + 5000));
  // Only the first page has a size set by the caller. With 12 entries there, its paging keys are
  // 13 and 14; later pages have 16 entries and use 17 and 18.
  if (start != 0) {
    s.entries = 16;
    s.prevSlot = 17;
    s.nextSlot = 18;
  } else {
    s.entries = firstPage;
    s.prevSlot = firstPage + 1;
    s.nextSlot = firstPage + 2;
  }
  SetKeyPictureCount(int16_t(s.entries));
  const int left = LineTypeTotal() - start;
  // The last page is cut to what is left: with 34 line types and start 28, six keys are labelled.
  // A start beyond the end gives no entries instead of a negative count.
  if (s.entries > left) s.entries = left < 0 ? 0 : left;
  for (int i = 1; i <= s.entries; ++i) {
    Str255 name;
    AppendLineTypeName(name, 255, int16_t(start + i));
    char label[8];
    std::memset(label, ' ', 8);
    // The string keeps its length in byte 0, so the text starts at b + 1. The label has no
    // terminator and is padded with blanks.
    std::memcpy(label, name.b + 1, size_t(std::min(8, name.len())));
    SetFunctionKeyLabel(int16_t(i), label);
  }
  if (start > 0) SetFunctionKeyMsg(int16_t(s.prevSlot), 3300, true);
  if (start + s.entries < LineTypeTotal()) SetFunctionKeyMsg(int16_t(s.nextSlot), 3299, true);
  RedrawFunctionKeys();
}
}  // namespace

int16_t CmdPickLineType(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TLineTypeState));
  auto* rec = static_cast<TPickKeysArgRec*>(arg);
  if (mode == kModeLeave) {
    SetKeyPictureMode(0);
    return kResultDone;
  }
  if (!state || !rec || !rec->choice || !rec->pageStart) return kResultDone;
  auto& start = *static_cast<int16_t*>(rec->pageStart);
  auto& choice = *static_cast<int16_t*>(rec->choice);
  if (mode == kModeEnter) {
    // The buffer is raw memory of the size answered to the query, so the record is constructed in
    // place before use.
    TLineTypeState& s = *new (state) TLineTypeState{};
    s.step = 1;
    SetKeyPictureMode(2);
    Str255 folder;
    GetPath(23, folder);
    SetKeyPictureFolder(folder);
  } else {
    TLineTypeState& s = *static_cast<TLineTypeState*>(state);
    const int n = FnKeyIndex(s.key.key);
    // Uses the entry count left by the last display, so keys past a short page choose nothing.
    // Start 12 and key 3 give line type 15.
    if (n >= 1 && n <= s.entries) {
      rec->resultKind = 0;
      choice = int16_t(start + n);
      SetKeyPictureMode(0);
      return kResultDone;
    }
    if (n == s.nextSlot && n > 0) {
      start = int16_t(start + s.entries);
      // Result kind 1 tells the caller that only the page start changed. Picture mode stays on,
      // since the list is expected to open again.
      rec->resultKind = 1;
      return kResultDone;
    }
    if (n == s.prevSlot && n > 0) {
      start = int16_t(start - 16);
      // Going back lands on 0 whenever the step would fall inside the first page. With 12 entries
      // there, 28 goes to 12 and 12 goes to 0.
      if (start < rec->firstPageCount) start = 0;
      rec->resultKind = 1;
      return kResultDone;
    }
    // Keys above the paging pair belong to the caller and come back as their slot number with
    // result kind 2.
    if (n > s.nextSlot && n <= 20) {
      rec->resultKind = 2;
      choice = int16_t(n);
      SetKeyPictureMode(0);
      return kResultDone;
    }
  }
  TLineTypeState& s = *static_cast<TLineTypeState*>(state);
  ShowLineTypeKeys(start, rec->prompt, rec->firstPageCount, s);
  EditMenuName(31);
  int16_t result = kResultDone;
  CallMenuKey(s.key, result);
  return result;
}
