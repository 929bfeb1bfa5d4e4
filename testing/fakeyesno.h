#pragma once
// A yes/no question (530) that answers from a queue: the answers in turn,
// yes when none is left. Tests only.

#include <cstdint>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"

inline std::vector<uint8_t>& YesNoAnswers() {
  static std::vector<uint8_t> answers;
  return answers;
}

inline int16_t FakeYesNo(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  std::vector<uint8_t>& q = YesNoAnswers();
  uint8_t a = 1;
  if (!q.empty()) a = q.front(), q.erase(q.begin());
  static_cast<TYesNoFlagArgRec*>(arg)->answer = a;
  return kResultDone;
}
