#pragma once
// Message boxes. The user-interface layer installs the handler that shows
// them; until then (and in programs without a window) they go to standard
// error. Tests install a recording handler.

#include <string>

namespace plat {

enum MsgBoxFlags : unsigned {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_ICONERROR = 0x0010,
  MB_ICONQUESTION = 0x0020,
  MB_ICONWARNING = 0x0030,
  MB_ICONINFORMATION = 0x0040,
};

enum MsgBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// text and caption in the ANSI code page; the answer is one of MsgBoxResult.
using MessageBoxHandler = int (*)(const std::string& text, const std::string& caption, unsigned flags);

// Installs a handler and returns the one it replaces (nullptr: standard error).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

}  // namespace plat
