#pragma once
// An input gate whose break key is down from the `at`-th poll on; no keys.
#include "kernel/base/keys.h"

class BreakGate : public TKernelInputGate {
 public:
  explicit BreakGate(int at) : at_(at) {}
  bool KeyPressed() override { return false; }
  int16_t ReadKey() override { return 0; }
  int PollBreak() override { return ++polls_ >= at_ ? 1 : 0; }
  void KeyDown(uint16_t, uint8_t) override {}
  void KeyUp(uint16_t, uint8_t) override {}

 private:
  int at_, polls_ = 0;
};
