#pragma once
// A file dialog (504) that answers from a queue: each answer a name (without
// folder and extension) and the path without extension; cancelled with the
// exit key when none is left. Tests only.

#include <string>
#include <utility>
#include <vector>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "kernel/base/keys.h"
#include "kernel/base/shortstr.h"

inline std::vector<std::pair<std::string, std::string>>& SelectFileAnswers() {
  static std::vector<std::pair<std::string, std::string>> answers;
  return answers;
}
inline int& SelectFileDialogs() {
  static int dialogs = 0;
  return dialogs;
}

inline int16_t FakeSelectFile(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileArgRec*>(arg);
  ++SelectFileDialogs();
  auto& q = SelectFileAnswers();
  if (q.empty()) {
    rec->status = 2;
    rec->endKey = kKeyShiftF10;
    return kResultDone;
  }
  rec->status = 0;
  StrFromView(static_cast<unsigned char*>(rec->name), 255, q.front().first);
  StrFromView(static_cast<unsigned char*>(rec->fullName), 255, q.front().second);
  q.erase(q.begin());
  return kResultDone;
}
