#pragma once
// A file dialog (504) that answers from a queue: each answer is the name
// without folder and extension and the path without extension; none left:
// cancelled with Shift+F10. Counts the dialogs it answered. Tests only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "kernel/base/keys.h"
#include "kernel/base/shortstr.h"

inline std::vector<std::pair<std::string, std::string>>& FileAnswers() {
  static std::vector<std::pair<std::string, std::string>> answers;
  return answers;
}
inline int& FileDialogsAnswered() {
  static int n = 0;
  return n;
}

inline int16_t FakeSelectFile(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileArgRec*>(arg);
  auto& q = FileAnswers();
  ++FileDialogsAnswered();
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
