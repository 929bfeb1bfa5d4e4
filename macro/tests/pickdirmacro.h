#pragma once
// The macro of the folder choice journey, laid out by the test assembler:
// the folder choice on the function keys (sub-command 2052) from a start
// folder, then the chosen folder written as the one line of a text file.
// The journey's program writer.

#include <string>

#include "macro/tests/dialogmacro.h"

inline VmAsm PickDirMacro(const std::string& startFolder, const std::string& resultFile) {
  using namespace dialogmacro;
  VmAsm a;
  a.Jump("main");
  a.Label("folder").Str(startFolder);
  a.Label("fname").Str(resultFile);
  a.Label("file").Zeros(144);
  a.Label("main").PushStrRef("folder", 255).B(64);  // B64: the folder choice
  a.PushAddr("file");
  PushStr(a, "fname");
  a.PushByte(1).Op(151).Op(74).I16(-2);
  Write(a, "folder");
  a.PushAddr("file").Op(152).Op(74).I16(-2);
  a.Halt();
  return a;
}
