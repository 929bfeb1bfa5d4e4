#pragma once
// What the macro machine asks of the program's window side, set by the
// program when it assembles its parts (the machine includes no
// user-interface header). Each hook may be nil: its built-in then does
// nothing visible.

#include <cstdint>
#include <string>

struct TChangeData;

struct TVmHooks {
  void (*showLineTypeName)() = nullptr;  // the current line type's name in the state bar
  // The kernel palette and the display colour table as text files.
  bool (*savePaletteFile)(const std::string& fileName) = nullptr;
  bool (*saveDisplayColours)(const std::string& fileName) = nullptr;
  void (*loadDisplayColours)(const std::string& fileName) = nullptr;
  // The icon bar built from a menu file: the base name it was built from
  // (false: there is no icon bar), a rebuild from another menu file, and
  // its buttons by tag from 0 (down: -1 without an icon bar).
  bool (*iconBarName)(std::string& name) = nullptr;
  void (*iconBarLoad)(const std::string& name) = nullptr;
  int (*iconButtonDown)(int tag) = nullptr;
  void (*iconButtonToggle)(int tag) = nullptr;
  // The text style form on a change record: the controls whose bits are set
  // in disabled stay disabled; the modal result (1 OK: the record holds the
  // form's values, 2 cancel: unchanged).
  int16_t (*textStyleDialog)(uint32_t disabled, TChangeData& data) = nullptr;
};
TVmHooks& VmHooks();
