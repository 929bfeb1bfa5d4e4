#pragma once
// The keys the command bridge types, recorded as names ("Esc", "F9",
// "Shift+F10", letters) for the tests to compare.

#include <string>
#include <vector>

#include "sketchsrv/bridge.h"

namespace sketch {

struct TRecordedKeys final : IEditorKeys {
  std::vector<std::string> keys;
  void InjectKey(uint16_t vk, uint8_t modifiers) override { keys.push_back(KeyName(vk, modifiers)); }
  void PutChar(uint8_t c) override { keys.push_back(c == kCharEsc ? "Esc" : std::string(1, char(c))); }
  // The keys since the last call, separated by spaces.
  std::string Take() {
    std::string s;
    for (const std::string& k : keys) s += (s.empty() ? "" : " ") + k;
    keys.clear();
    return s;
  }
};

}  // namespace sketch
