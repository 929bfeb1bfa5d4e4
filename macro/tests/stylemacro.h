#pragma once
// The macro of the text style journey, laid out by the test assembler: a
// text-style record (style STANDARD, height 100, nothing bold or italic)
// edited in the text style form (A82, no extra controls disabled); the
// macro then writes the form's result, the style name and the italic switch
// as lines "vysledek=", "styl=" and "kurziva=" of a text file. Tests and
// the journey's program writer.

#include <string>

#include "macro/tests/vmasm.h"

inline VmAsm StyleMacro(const std::string& resultFile) {
  VmAsm a;
  a.Jump("main");
  // The 598-byte record: height, weight, slant, aspect, font-kind flag.
  a.Label("rec").Real(100).I16(1).Real(0).Real(1).Byte(0).Byte(0);
  a.Label("rname").Str("STANDARD", 256);
  a.Label("rface").Str("", 256);
  a.Label("rbold").Byte(0);
  a.Label("ritalic").Byte(0).Byte(0).Byte(0);
  a.I16(3).Zeros(2).Zeros(60);
  a.Label("res").Zeros(2);
  a.Label("tres").Str("vysledek=");
  a.Label("tname").Str("styl=");
  a.Label("titalic").Str("kurziva=");
  a.Label("fname").Str(resultFile);
  a.Label("file").Zeros(144);

  a.Label("main");
  a.PushInt(0).PushAddr("rec").A(82).Store(2, "res");
  // The result file.
  a.PushAddr("file");
  a.PushInt(255).PushInt(0).PushAddr("fname");
  a.PushByte(1).Op(151).Op(74).I16(-2);
  auto writeStr = [&](const char* label) {
    a.PushAddr("file").PushInt(255).PushInt(0).PushAddr(label).Op(160).Op(74).I16(-2);
  };
  // The switch byte and the one after it (kept 0) read as one integer.
  auto writeInt = [&](const char* label) { a.PushAddr("file").Load(2, label).Op(158).Op(74).I16(-2); };
  auto line = [&]() { a.PushAddr("file").Op(162).Op(74).I16(-2); };
  writeStr("tres");
  writeInt("res");
  line();
  writeStr("tname");
  writeStr("rname");
  line();
  writeStr("titalic");
  writeInt("ritalic");
  line();
  a.PushAddr("file").Op(152).Op(74).I16(-2);
  a.Halt();
  return a;
}
