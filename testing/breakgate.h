#pragma once
// A kernel input gate whose break key is down from a given poll on, for
// tests of long runs that stop at the break key. Tests only.

#include "kernel/base/keys.h"

struct BreakGate : TKernelInputGate {
  int polls = 0, breakAt = 0;
  bool KeyPressed() override { return false; }
  int16_t ReadKey() override { return 0; }
  int PollBreak() override { return ++polls >= breakAt ? 1 : 0; }
  void KeyDown(uint16_t, uint8_t) override {}
  void KeyUp(uint16_t, uint8_t) override {}
};
