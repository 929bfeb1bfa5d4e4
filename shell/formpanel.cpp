// The macro form (operations of the form built-ins) and its two commands:
// 1089 starts the editing and writes the ending key into the macro
// variable, 1090 edits one element after the other with the input
// sub-command of its type until a key other than Tab or Shift+Tab ends it.
#include "shell/cmdframe.h"
#include "shell/formpanel.h"

#include <new>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/heapframe.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"

namespace {

// Holds one form in a heap block and offers the operations that fill, show, read and edit it.
// Editing goes back and forth: EditElement copies an element's value into the loop state and
// starts a sub-command; once that has ended, TakeValue copies the value back and KeyStep chooses
// the following element. The ending key travels from the loop's argument record into the state of
// command 1089 and from there through the macro port. All of this works on gBlock, so
// FormBlockAlloc must have succeeded before a form can be created.
constexpr int16_t kCmdFormEdit = 1089, kCmdFormEditLoop = 1090;
// Own message: a form number outside its range.
constexpr int16_t kInfoFormNumber = 8405;
constexpr int16_t kKeyEnter = 13, kKeyTab = 9, kKeyShiftTab = 271;

// Null until FormBlockAlloc succeeds. FormClose leaves the block in place, so the values can still
// be read after the form has left the screen.
TFormBlock* gBlock = nullptr;
// Either pointer may be null, so each one is tested right before its call.
TFormMacroPort gPort;

// The limit is the capacity of the array, not the count given to FormCreate: in a form of 5
// elements number 12 still passes, while the loop and FormDrawElements stop at the panel's
// elementCount. A missing block is refused with the same message.
bool InRange(int16_t n, int limit) {
  if (gBlock && n >= 1 && n <= limit) return true;
  InfoMsg(kInfoFormNumber);
  return false;
}

// Null means that the number was refused and the message is already out, so callers only have to
// return false.
TPanelElement* Element(int16_t n) { return InRange(n, kFormElements) ? &gBlock->elements[n - 1] : nullptr; }

// ---- 1089 ---------------------------------------------------------------------------

struct TFormEditState {
  int16_t state;
  TKeyArgRec key;
  int32_t address;
};

constexpr TCmdFrame<TFormEditState> kFormEdit{
    kCmdFormEdit, "edits the form of the popped address",
    [](TFormEditState& s) {
      s = TFormEditState{};
      s.state = 1;
      // The address is popped once, before the editing, and waits in the state because the key to
      // store is known only when the loop has ended.
      s.address = gPort.popAddress ? gPort.popAddress() : 0;
    },
    [](TFormEditState& s) {
      // The cast keeps the 16 bits as they are: 271 is written as 271, a key of -1 would arrive as
      // 65535.
      if (gPort.pokeWord) gPort.pokeWord(s.address, uint16_t(s.key.key));
      return true;
    },
    [](TFormEditState& s, int16_t& result) { CallCmd1090(s.key, result); }};

// ---- 1090 ---------------------------------------------------------------------------

struct TFormLoopState {
  // state is 1 while an element is being edited, 2 when the loop is about to end and 0 when it is
  // over. The values are working copies: the sub-command gets their addresses, and the element
  // itself changes only in TakeValue.
  int16_t state;
  int16_t element;
  ShortStr<132> text;
  float real, length, angle;
  int16_t integer;
  uint8_t yes;
  // One record is in use at a time, picked by the element's type. EditElement and TakeValue both
  // switch on that type, so it must not change while a sub-command runs.
  union {
    TEditStringArgs text;
    TRealArgRec real;
    TGetLengthArgs length;
    TAngleArgRec angle;
    TIntegerArgRec integer;
    TYesNoTextArgRec yes;
  } arg;
};

// The sub-command that edits the element, its value copied into the state.
int16_t EditElement(TFormLoopState& s) {
  // Needs an element number within the panel's count. The start handler and KeyStep keep it there,
  // and EditNext does not come here for a form without elements.
  TPanelElement& e = gBlock->elements[s.element - 1];
  int16_t result = kResultDone;
  switch (e.type) {
    case kElemText:
      // The working copy holds 132 characters; longer text is cut here, before the editing.
      s.text = e.text.view().substr(0, 132);
      s.arg.text = TEditStringArgs{};
      CallEditString(s.text.b, e.maxInput, s.arg.text, result);
      break;
    case kElemReal:
      s.real = e.real;
      s.arg.real = TRealArgRec{};
      CallGetReal(&s.real, e.maxInput, s.arg.real, result);
      break;
    case kElemLength:
      // Length and angle elements keep their value in the same float as real ones.
      s.length = e.real;
      s.arg.length = TGetLengthArgs{};
      CallGetLength(&s.length, s.arg.length, result);
      break;
    case kElemAngle:
      s.angle = e.real;
      s.arg.angle = TAngleArgRec{};
      CallGetAngle(&s.angle, 1, s.arg.angle, result);
      break;
    case kElemInteger:
      s.integer = e.integer;
      s.arg.integer = TIntegerArgRec{};
      CallGetInteger(&s.integer, e.maxInput, s.arg.integer, result);
      break;
    case kElemYesNo:
      s.yes = e.yes;
      s.arg.yes = TYesNoTextArgRec{};
      CallAskYesNoText(&s.yes, s.arg.yes, result);
      break;
    // An element of another type starts no sub-command and reports kResultDone.
    default: break;
  }
  return result;
}

// Keys that move within the form hand the typed value over; any other key
// (Escape, a function key) abandons it.
bool MovingKey(int16_t key) {
  // Codes above kPanelKeyElement name an element directly: with 5 elements, kPanelKeyElement + 1
  // to + 5 count as moving, while + 6 abandons the value.
  const int16_t count = gBlock->panel.elementCount;
  return key == kKeyEnter || key == kKeyTab || key == kKeyShiftTab || key == kKeyUp || key == kKeyDown ||
         (key > kPanelKeyElement && key <= kPanelKeyElement + count);
}

// The key that ended the sub-command; the edited value goes into the
// element unless that key abandoned it.
int16_t TakeValue(TFormLoopState& s) {
  TPanelElement& e = gBlock->elements[s.element - 1];
  // The sub-commands report a key in two ways: text and length set endedByKey, the others give a
  // result of 2. Text and length count as ended by Enter when no key is reported.
  int16_t key = kKeyEnter;
  bool byKey = false;
  switch (e.type) {
    case kElemText: byKey = s.arg.text.endedByKey, key = byKey ? s.arg.text.key : kKeyEnter; break;
    case kElemReal: byKey = s.arg.real.result == 2, key = s.arg.real.key; break;
    case kElemLength: byKey = s.arg.length.endedByKey, key = byKey ? s.arg.length.endKey : kKeyEnter; break;
    case kElemAngle: byKey = s.arg.angle.result == 2, key = s.arg.angle.key; break;
    case kElemInteger: byKey = s.arg.integer.result == 2, key = s.arg.integer.key; break;
    case kElemYesNo: byKey = s.arg.yes.result == 2, key = s.arg.yes.key; break;
    default: return kKeyEnter;
  }
  // Returning before the second switch is what keeps the element's old value.
  if (byKey && !MovingKey(key)) return key;
  switch (e.type) {
    case kElemText: e.text = s.text.view(); break;
    case kElemReal: e.real = s.real; break;
    case kElemLength: e.real = s.length; break;
    case kElemAngle: e.real = s.angle; break;
    case kElemInteger: e.integer = s.integer; break;
    case kElemYesNo: e.yes = s.yes; break;
    default: break;
  }
  return key;
}

// Moves to the element the key asks for; the editing ends unless it was
// Tab or Shift+Tab.
void KeyStep(TFormLoopState& s, int16_t key, TKeyArgRec& out) {
  // Both directions wrap around: with 5 elements, the one after 5 is 1 and the one before 1 is 5.
  const int16_t count = gBlock->panel.elementCount;
  const int16_t next = int16_t(s.element >= count ? 1 : s.element + 1);
  const int16_t previous = int16_t(s.element <= 1 ? count : s.element - 1);
  s.state = 2;
  // Enter and the arrow keys move too although they end the loop, so the next start of command
  // 1090 begins at the element reached here.
  if (key == kKeyEnter || key == kKeyDown || key == kKeyTab) s.element = next;
  else if (key == kKeyUp || key == kKeyShiftTab) s.element = previous;
  else if (key > kPanelKeyElement && key <= kPanelKeyElement + count) s.element = int16_t(key - kPanelKeyElement);
  // Only an ending key is reported to the caller; Tab and Shift+Tab put the loop back into state 1
  // and leave the argument record alone.
  if (key == kKeyTab || key == kKeyShiftTab) s.state = 1;
  else out.key = key;
  PanelSetCurrentElement(gBlock->panel, s.element);
}

// The element edited next, or the loop ended.
int16_t EditNext(TFormLoopState& s) {
  // A form without elements goes straight to the ending state, because EditElement would have
  // nothing to index.
  if (gBlock->panel.elementCount < 1) s.state = s.state == 1 ? 2 : s.state;
  int16_t result = kResultDone;
  if (s.state == 1) return EditElement(s);
  // The idle result leaves state 2 standing for one more run, which sets state 0 and reports
  // kResultDone.
  if (s.state == 2) ResultIdle(result);
  return result;
}

// The handlers use gBlock without testing it; the last entry of the table is the condition that
// the block exists.
int16_t CmdFormEditLoop(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TFormLoopState> kLoop{
      [](TFormLoopState& s, void*) -> int16_t {
        s.state = 1;
        PanelGetCurrentElement(gBlock->panel, s.element);
        // The panel's current element may lie outside this form, for example 7 in a form of 5; the
        // editing then starts at 1.
        if (s.element < 1 || s.element > gBlock->panel.elementCount) s.element = 1;
        return EditNext(s);
      },
      [](TFormLoopState& s, void* arg) -> int16_t {
        if (s.state == 1) {
          PanelSetCurrentElement(gBlock->panel, s.element);
          // Value and redraw come before KeyStep, which changes s.element; afterwards they would
          // hit the wrong element.
          const int16_t key = TakeValue(s);
          PanelElementDraw(gBlock->elements[s.element - 1]);
          KeyStep(s, key, *static_cast<TKeyArgRec*>(arg));
        } else if (s.state == 2) {
          s.state = 0;
        } else {
          return kResultDone;
        }
        return EditNext(s);
      },
      [](TFormLoopState& s, void*) -> int16_t {
        // Ends the loop without TakeValue, so the value being typed is dropped.
        s.state = 0;
        return kResultDone;
      },
      [] { return gBlock != nullptr; }};
  return RunCmdModes(kLoop, mode, state, arg);
}

}  // namespace

// A second call keeps the existing block and its contents.
bool FormBlockAlloc() {
  if (!gBlock) gBlock = new (std::nothrow) TFormBlock();
  return gBlock != nullptr;
}

TFormBlock* FormBlock() { return gBlock; }

TFormMacroPort& FormMacroPort() { return gPort; }

bool FormCreate(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t buttons, int16_t labels, int16_t elements) {
  // Counts of 0 are allowed. All checks come before the first change, so a refused call leaves the
  // present form as it was.
  if (!gBlock || buttons < 0 || buttons > kFormButtons || labels < 0 || labels > kFormLabels || elements < 0 ||
      elements > kFormElements) {
    InfoMsg(kInfoFormNumber);
    return false;
  }
  TFormBlock& b = *gBlock;
  // Kept for FormClose, which makes this panel current again.
  b.previous = PanelCurrent();
  PanelInit(b.panel, x1, y1, x2, y2, buttons, b.buttons, labels, b.labels, elements, b.elements);
  const ShortStr<1> empty("");
  for (int16_t n = 1; n <= buttons; ++n) PanelButtonSet(b.buttons[n - 1], n, 0, 0, empty, empty);
  for (int16_t n = 1; n <= labels; ++n) PanelLabelSet(b.labels[n - 1], 0, 0, empty);
  // Each element starts as an empty text field, so one that the macro never fills still has a
  // defined type. The loops reset only the slots within the counts.
  for (int16_t n = 1; n <= elements; ++n) PanelElementInitText(b.elements[n - 1], 0, 0, empty, 0, 0, empty, 0);
  return true;
}

bool FormLabelSet(int16_t n, int16_t x, int16_t y, PCStr text) {
  if (!InRange(n, kFormLabels)) return false;
  PanelLabelSet(gBlock->labels[n - 1], x, y, text);
  return true;
}

bool FormButtonSet(int16_t n, int16_t x, int16_t y, PCStr hint, PCStr label) {
  if (!InRange(n, kFormButtons)) return false;
  PanelButtonSet(gBlock->buttons[n - 1], n, x, y, hint, label);
  return true;
}

bool FormElementText(int16_t n, int16_t x, int16_t y, PCStr text, int16_t maxLen, int16_t fieldWidth, PCStr label,
                     int16_t labelWidth) {
  TPanelElement* e = Element(n);
  if (e) PanelElementInitText(*e, x, y, text, maxLen, fieldWidth, label, labelWidth);
  return e;
}

bool FormElementReal(int16_t n, int16_t x, int16_t y, float value, int16_t maxLen, int16_t fieldWidth, PCStr label,
                     int16_t labelWidth) {
  TPanelElement* e = Element(n);
  if (e) PanelElementInitReal(*e, x, y, value, maxLen, fieldWidth, label, labelWidth);
  return e;
}

bool FormElementLength(int16_t n, int16_t x, int16_t y, float value, int16_t fieldWidth, PCStr label,
                       int16_t labelWidth) {
  TPanelElement* e = Element(n);
  if (e) PanelElementInitLength(*e, x, y, value, fieldWidth, label, labelWidth);
  return e;
}

bool FormElementAngle(int16_t n, int16_t x, int16_t y, float value, int16_t fieldWidth, PCStr label,
                      int16_t labelWidth) {
  TPanelElement* e = Element(n);
  if (e) PanelElementInitAngle(*e, x, y, value, fieldWidth, label, labelWidth);
  return e;
}

bool FormElementInteger(int16_t n, int16_t x, int16_t y, int16_t value, int16_t maxLen, int16_t fieldWidth,
                        PCStr label, int16_t labelWidth) {
  TPanelElement* e = Element(n);
  if (e) PanelElementInitInteger(*e, x, y, value, maxLen, fieldWidth, label, labelWidth);
  return e;
}

bool FormElementYesNo(int16_t n, int16_t x, int16_t y, uint8_t value, int16_t fieldWidth, PCStr label,
                      int16_t labelWidth) {
  TPanelElement* e = Element(n);
  // Any non-zero value becomes true.
  if (e) PanelElementInitYesNo(*e, x, y, value != 0, fieldWidth, label, labelWidth);
  return e;
}

void FormShow() {
  if (!gBlock) return;
  // The background is saved before the first drawing; the other way round the form itself would be
  // saved and FormClose would put it back. FormDraw repaints without saving again.
  PanelSaveUnder(gBlock->panel);
  PanelDraw(gBlock->panel);
}

void FormDraw() {
  if (gBlock) PanelDraw(gBlock->panel);
}

void FormDrawElements() {
  if (!gBlock) return;
  for (int16_t n = 1; n <= gBlock->panel.elementCount; ++n) PanelElementDraw(gBlock->elements[n - 1]);
}

void FormClose() {
  if (!gBlock) return;
  // Relies on the background saved by FormShow.
  PanelRestoreUnder(gBlock->panel);
  PanelSetCurrent(gBlock->previous);
}

bool FormGetText(int16_t n, ShortStr<255>& out) {
  const TPanelElement* e = Element(n);
  // When the number is refused, out keeps the caller's value; the other getters do the same.
  if (e) out = e->text.view();
  return e;
}

bool FormSetText(int16_t n, PCStr text) {
  TPanelElement* e = Element(n);
  if (e) e->text = StrView(text);
  return e;
}

bool FormGetReal(int16_t n, float& out) {
  const TPanelElement* e = Element(n);
  // The element's type is not checked: this reads the shared float whatever the element is.
  if (e) out = e->real;
  return e;
}

bool FormSetReal(int16_t n, float v) {
  TPanelElement* e = Element(n);
  if (e) e->real = v;
  return e;
}

bool FormGetInteger(int16_t n, int16_t& out) {
  const TPanelElement* e = Element(n);
  if (e) out = e->integer;
  return e;
}

bool FormSetInteger(int16_t n, int16_t v) {
  TPanelElement* e = Element(n);
  if (e) e->integer = v;
  return e;
}

bool FormGetYesNo(int16_t n, uint8_t& out) {
  const TPanelElement* e = Element(n);
  if (e) out = e->yes;
  return e;
}

bool FormSetYesNo(int16_t n, uint8_t v) {
  TPanelElement* e = Element(n);
  if (e) e->yes = v;
  return e;
}

void CallCmd2014(int16_t& result) { result = 2014; }

void RegisterFormCommands() {
  // The result is not needed here: without a block, InRange and FormCreate refuse every request
  // and command 1090 fails its condition.
  FormBlockAlloc();
  RegisterCommand(kCmdFormEdit, CmdFrameHandler<kFormEdit>);
  RegisterCommand(kCmdFormEditLoop, OnHeap<CmdFormEditLoop>);
}
