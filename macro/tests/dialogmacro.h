#pragma once
// The macro of the dialog journey, laid out by the test assembler: a form
// with an edit field, a check box, a list box and a combo box of towns and
// an OK button; it waits for the form's events until the form closes, then
// writes the edit field's text, the check box's state and the combo box's
// text as lines "pole=", "volba=" and "seznam=" of a text file. Tests and
// the journey's program writer.

#include <string>

#include "macro/tests/vmasm.h"
#include "platform/text/codepage.h"

namespace dialogmacro {

enum : uint8_t { kCreate = 161, kFree = 162, kAdd = 169, kGetText = 170, kSetText = 171, kShow = 172, kEvents = 173 };

// A string variable's words (its capacity, then 0) and address.
inline void PushStr(VmAsm& a, const std::string& label, int cap = 255) { a.PushInt(cap).PushInt(0).PushAddr(label); }

// B169 with the result stored at `into`.
inline void Add(VmAsm& a, int kind, const char* parent, const std::string& s1, int left, int top, int width, int height,
         const std::string& s3, const std::string& into) {
  a.PushInt(kind);
  if (parent) a.Load(2, parent);
  else a.PushInt(0);
  PushStr(a, s1);
  PushStr(a, "empty");
  a.PushInt(left).PushInt(top).PushInt(width).PushInt(height);
  PushStr(a, s3);
  PushStr(a, "empty");
  a.B(kAdd);
  if (into.empty()) a.Op(74).I16(-2);  // the number dropped
  else a.Store(2, into);
}

inline void SetText(VmAsm& a, const std::string& object, const std::string& text) {
  a.Load(2, object);
  PushStr(a, text);
  a.B(kSetText).Op(74).I16(-1);  // the boolean result dropped
}

// Writes the string variable (or a literal text) to the result file.
inline void Write(VmAsm& a, const std::string& label) {
  a.PushAddr("file");
  PushStr(a, label);
  a.Op(160).Op(74).I16(-2);
}

}  // namespace dialogmacro


// Object numbers of the controls, in the order they are added.
enum : int { kForm = 2, kLabel, kEdit, kCheck, kList, kCombo, kOk };

inline VmAsm DialogMacro(const std::string& resultFile) {
  using namespace dialogmacro;
  auto oem = [](const char* utf8) { return plat::Utf8ToOem(utf8); };
  VmAsm a;
  a.Jump("main");
  const char* ints[] = {"form", "edit", "check", "list", "combo", "ok", "obj", "val", "code"};
  for (const char* n : ints) a.Label(n).Zeros(2);
  a.Label("flag").Zeros(2);
  a.Label("empty").Str("");
  a.Label("title").Str(oem("Údaje makra"));
  a.Label("lname").Str(oem("Jméno:"));
  a.Label("ldone").Str(oem("Hotovo"));
  a.Label("lok").Str("OK");
  a.Label("mrok").Str("modalresult=mrok");
  a.Label("brno").Str("Brno");
  a.Label("praha").Str("Praha");
  a.Label("plzen").Str(oem("Plzeň"));
  a.Label("tedit").Str("pole=");
  a.Label("tcheck").Str("volba=");
  a.Label("tcombo").Str("seznam=");
  a.Label("sedit").Zeros(256);
  a.Label("scheck").Zeros(256);
  a.Label("scombo").Zeros(256);
  a.Label("fname").Str(resultFile);
  a.Label("file").Zeros(144);

  a.Label("main");
  a.B(kCreate);
  Add(a, 100, nullptr, "title", -1, -1, 360, 250, "empty", "form");
  Add(a, 200, "form", "lname", 20, 20, 100, 24, "empty", "");
  Add(a, 300, "form", "empty", 120, 20, 220, 26, "empty", "edit");
  Add(a, 410, "form", "ldone", 20, 60, 200, 0, "empty", "check");
  Add(a, 701, "form", "empty", 20, 100, 150, 90, "empty", "list");
  Add(a, 702, "form", "empty", 190, 100, 150, 0, "empty", "combo");
  Add(a, 400, "form", "lok", 140, 205, 80, 30, "mrok", "ok");
  for (const char* town : {"brno", "praha", "plzen"}) {
    SetText(a, "list", town);
    SetText(a, "combo", town);
  }
  a.B(kShow).Op(74).I16(-1);
  // Events until the form closes.
  a.Label("wait");
  a.PushAddr("obj").PushAddr("val").PushAddr("code").PushAddr("flag").B(kEvents);
  a.Load(2, "code").PushInt(10100).Op(46).I16(2).Op(49).Ref("wait");
  for (auto [object, into] : {std::pair{"edit", "sedit"}, {"check", "scheck"}, {"combo", "scombo"}}) {
    a.Load(2, object);
    PushStr(a, into);
    a.B(kGetText).Op(74).I16(-1);
  }
  // The result file: one line per control.
  a.PushAddr("file");
  PushStr(a, "fname");
  a.PushByte(1).Op(151).Op(74).I16(-2);
  for (auto [label, value] : {std::pair{"tedit", "sedit"}, {"tcheck", "scheck"}, {"tcombo", "scombo"}}) {
    Write(a, label);
    Write(a, value);
    a.PushAddr("file").Op(162).Op(74).I16(-2);
  }
  a.PushAddr("file").Op(152).Op(74).I16(-2);
  a.B(kFree).Halt();
  return a;
}
