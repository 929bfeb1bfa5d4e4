// Panel built-ins: a macro defines the one screen form (buttons, static
// texts and value fields of six kinds), fills and reads its fields, shows,
// redraws and closes it. C159, the editing of the form, is a request of
// command 1089.
//
// Strings come as their bare addresses. Button, text and field numbers are
// checked against the counts the last definition gave: a number outside
// them, or a definition larger than the form holds, is run error 80 and
// changes nothing.
#include <iterator>

#include "shell/formpanel.h"
#include "macro/builtins.h"
#include "macro/machine.h"

namespace {

Str255 PopAddrStr(int cap = 255) {
  Str255 s;
  VmPopStrAddr(s, cap);
  return s;
}

enum class Slot { Button, Text, Field };

// True when n names a defined slot; otherwise run error 80.
bool Defined(Slot kind, int16_t n) {
  const TFormBlock* b = FormBlock();
  int16_t count = 0;
  if (b) {
    switch (kind) {
      case Slot::Button: count = b->panel.buttonCount; break;
      case Slot::Text: count = b->panel.labelCount; break;
      case Slot::Field: count = b->panel.elementCount; break;
    }
  }
  if (n >= 1 && n <= count) return true;
  VmRunError(kVmErrIndex);
  return false;
}

// C150: x1, y1, x2, y2, buttons, texts, fields.
void C150(int16_t&) {
  const int16_t f = VmPopInt16(), t = VmPopInt16(), b = VmPopInt16();
  const int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (VmStopped()) return;
  if (!FormCreate(x1, y1, x2, y2, b, t, f)) VmRunError(kVmErrIndex);
}
// C151: index, x, y, text.
void C151(int16_t&) {
  const Str255 text = PopAddrStr(20);
  const int16_t y = VmPopInt16(), x = VmPopInt16(), n = VmPopInt16();
  if (!VmStopped() && Defined(Slot::Text, n)) FormLabelSet(n, x, y, text);
}
// C152: index, x, y, label (read with capacity 8), hint.
void C152(int16_t&) {
  const Str255 hint = PopAddrStr();
  const Str255 label = PopAddrStr(8);
  const int16_t y = VmPopInt16(), x = VmPopInt16(), n = VmPopInt16();
  if (!VmStopped() && Defined(Slot::Button, n)) FormButtonSet(n, x, y, hint, label);
}

// The head every field definition ends with: index, x, y, label width, label.
struct FieldHead {
  int16_t n, x, y, labelWidth;
  Str255 label;
};
FieldHead PopFieldHead() {
  FieldHead h;
  h.label = PopAddrStr(20);
  h.labelWidth = VmPopInt16();
  h.y = VmPopInt16();
  h.x = VmPopInt16();
  h.n = VmPopInt16();
  return h;
}
bool FieldOk(const FieldHead& h) { return !VmStopped() && Defined(Slot::Field, h.n); }

// C153: head, max length, w1, value text.
void C153(int16_t&) {
  const Str255 value = PopAddrStr();
  const int16_t w1 = VmPopInt16(), maxLen = VmPopInt16();
  const FieldHead h = PopFieldHead();
  if (FieldOk(h)) FormElementText(h.n, h.x, h.y, value, maxLen, w1, h.label, h.labelWidth);
}
// C154: head, max length, w1, real value.
void C154(int16_t&) {
  const float value = VmPopReal();
  const int16_t w1 = VmPopInt16(), maxLen = VmPopInt16();
  const FieldHead h = PopFieldHead();
  if (FieldOk(h)) FormElementReal(h.n, h.x, h.y, value, maxLen, w1, h.label, h.labelWidth);
}
// C155, C156: head, max length, real value (a distance, an angle).
template <bool (*Init)(int16_t, int16_t, int16_t, float, int16_t, PCStr, int16_t)>
void LengthOrAngle(int16_t&) {
  const float value = VmPopReal();
  const int16_t maxLen = VmPopInt16();
  const FieldHead h = PopFieldHead();
  if (FieldOk(h)) Init(h.n, h.x, h.y, value, maxLen, h.label, h.labelWidth);
}
// C157: head, max length, w1, integer value.
void C157(int16_t&) {
  const int16_t value = VmPopInt16();
  const int16_t w1 = VmPopInt16(), maxLen = VmPopInt16();
  const FieldHead h = PopFieldHead();
  if (FieldOk(h)) FormElementInteger(h.n, h.x, h.y, value, maxLen, w1, h.label, h.labelWidth);
}
// C166: head, max length, boolean value.
void C166(int16_t&) {
  const bool value = VmPopBool();
  const int16_t maxLen = VmPopInt16();
  const FieldHead h = PopFieldHead();
  if (FieldOk(h)) FormElementYesNo(h.n, h.x, h.y, value ? 1 : 0, maxLen, h.label, h.labelWidth);
}

void C158(int16_t&) { FormShow(); }
void C168(int16_t&) { FormDraw(); }
void C169(int16_t&) { FormDrawElements(); }
void C160(int16_t&) { FormClose(); }

// Field readers: index, then the variable's address.
int16_t PopField(int32_t& at) {
  at = VmPopLong();
  const int16_t n = VmPopInt16();
  return !VmStopped() && Defined(Slot::Field, n) ? n : 0;
}
void C161(int16_t&) {
  int32_t at;
  if (const int16_t n = PopField(at)) {
    ShortStr<255> s;
    FormGetText(n, s);
    VmPokeStr(at, s);
  }
}
// C162..C165, C167: a value read into a variable of its kind.
template <class T, bool (*Get)(int16_t, T&), void (*Poke)(int32_t, T)>
void FieldGet(int16_t&) {
  int32_t at;
  if (const int16_t n = PopField(at)) {
    T v{};
    Get(n, v);
    Poke(at, v);
  }
}

// Field setters: index, then the value.
void C170(int16_t&) {
  const Str255 text = PopAddrStr();
  const int16_t n = VmPopInt16();
  if (!VmStopped() && Defined(Slot::Field, n)) FormSetText(n, text);
}
template <class T, T (*Pop)(), bool (*Set)(int16_t, T)>
void FieldSet(int16_t&) {
  const T v = Pop();
  const int16_t n = VmPopInt16();
  if (!VmStopped() && Defined(Slot::Field, n)) Set(n, v);
}
uint8_t PopYesNo() { return VmPopBool() ? 1 : 0; }
// C176: the current field number.
void C176(int16_t&) {
  int16_t n = 0;
  if (FormBlock()) PanelGetCurrentElement(FormBlock()->panel, n);
  VmPushInt(n);
}

using enum VmTable;
const TVmBuiltin kPanelBuiltins[] = {
    {C, 150, C150, "PanelDefine"},
    {C, 151, C151, "PanelText"},
    {C, 152, C152, "PanelButton"},
    {C, 153, C153, "PanelFieldText"},
    {C, 154, C154, "PanelFieldReal"},
    {C, 155, LengthOrAngle<FormElementLength>, "PanelFieldDistance"},
    {C, 156, LengthOrAngle<FormElementAngle>, "PanelFieldAngle"},
    {C, 157, C157, "PanelFieldInteger"},
    {C, 158, C158, "PanelShow"},
    {C, 160, C160, "PanelClose"},
    {C, 161, C161, "PanelGetText"},
    {C, 162, FieldGet<float, FormGetReal, VmPokeReal>, "PanelGetReal"},
    {C, 163, FieldGet<float, FormGetReal, VmPokeReal>, "PanelGetDistance"},
    {C, 164, FieldGet<float, FormGetReal, VmPokeReal>, "PanelGetAngle"},
    {C, 165, FieldGet<int16_t, FormGetInteger, VmPokeInt>, "PanelGetInteger"},
    {C, 166, C166, "PanelFieldYesNo"},
    {C, 167, FieldGet<uint8_t, FormGetYesNo, VmPokeByte>, "PanelGetYesNo"},
    {C, 168, C168, "PanelRedraw"},
    {C, 169, C169, "PanelRedrawFields"},
    {C, 170, C170, "PanelSetText"},
    {C, 171, FieldSet<float, VmPopReal, FormSetReal>, "PanelSetReal"},
    {C, 172, FieldSet<float, VmPopReal, FormSetReal>, "PanelSetDistance"},
    {C, 173, FieldSet<float, VmPopReal, FormSetReal>, "PanelSetAngle"},
    {C, 174, FieldSet<int16_t, VmPopInt16, FormSetInteger>, "PanelSetInteger"},
    {C, 175, FieldSet<uint8_t, PopYesNo, FormSetYesNo>, "PanelSetYesNo"},
    {C, 176, C176, "PanelCurrentField"},
};

}  // namespace

void VmRegisterPanelBuiltins() { VmRegisterBuiltins(kPanelBuiltins, int(std::size(kPanelBuiltins))); }
