#pragma once
// The macro of the panel journey, laid out by the test assembler: a screen
// panel with a heading, a text field and an integer field; the panel input
// (request C159) lets the user fill them, then the macro reads both
// fields, closes the panel and writes the text, the number and the key
// that ended the input as lines "pole=", "cislo=" and "klic=" of a text
// file. Tests and the journey's program writer.

#include <string>

#include "macro/tests/vmasm.h"
#include "platform/text/codepage.h"

inline VmAsm PanelMacro(const std::string& resultFile) {
  auto oem = [](const char* utf8) { return plat::Utf8ToOem(utf8); };
  VmAsm a;
  a.Jump("main");
  a.Label("key").Zeros(2);
  a.Label("num").Zeros(2);
  a.Label("empty").Str("");
  a.Label("title").Str(oem("Údaje panelu"));
  a.Label("lname").Str(oem("Jméno"));
  a.Label("lcount").Str(oem("Počet"));
  a.Label("tedit").Str("pole=");
  a.Label("tnum").Str("cislo=");
  a.Label("tkey").Str("klic=");
  a.Label("stext").Zeros(256);
  a.Label("fname").Str(resultFile);
  a.Label("file").Zeros(144);

  a.Label("main");
  // C150: the panel (x1, y1, x2, y2; y counts up from the window's foot),
  // no buttons, one text, two fields.
  for (int v : {20, 200, 420, 330, 0, 1, 2}) a.PushInt(v);
  a.C(150);
  a.PushInt(1).PushInt(36).PushInt(306).PushAddr("title").C(151);
  // C153: field 1, a text of at most 40 characters shown in 30 cells.
  a.PushInt(1).PushInt(36).PushInt(266).PushInt(8).PushAddr("lname").PushInt(40).PushInt(30).PushAddr("empty");
  a.C(153);
  // C157: field 2, an integer of at most 5 digits shown in 6 cells, 7 at first.
  a.PushInt(2).PushInt(36).PushInt(226).PushInt(8).PushAddr("lcount").PushInt(5).PushInt(6).PushInt(7);
  a.C(157);
  a.C(158);
  // C159: the panel input; its command takes the key variable's address.
  a.PushAddr("key").C(159);
  a.PushInt(1).PushAddr("stext").C(161);
  a.PushInt(2).PushAddr("num").C(165);
  a.C(160);
  // The result file.
  a.PushAddr("file");
  a.PushInt(255).PushInt(0).PushAddr("fname");
  a.PushByte(1).Op(151).Op(74).I16(-2);
  auto writeStr = [&](const char* label) {
    a.PushAddr("file").PushInt(255).PushInt(0).PushAddr(label).Op(160).Op(74).I16(-2);
  };
  auto writeInt = [&](const char* label) { a.PushAddr("file").Load(2, label).Op(158).Op(74).I16(-2); };
  auto line = [&]() { a.PushAddr("file").Op(162).Op(74).I16(-2); };
  writeStr("tedit");
  writeStr("stext");
  line();
  writeStr("tnum");
  writeInt("num");
  line();
  writeStr("tkey");
  writeInt("key");
  line();
  a.PushAddr("file").Op(152).Op(74).I16(-2);
  a.Halt();
  return a;
}
