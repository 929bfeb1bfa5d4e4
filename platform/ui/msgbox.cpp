// Message boxes through the installed handler, or to standard error when
// none is installed.
#include "platform/ui/msgbox.h"

#include <cstdio>

#include "platform/text/codepage.h"

namespace plat {

namespace {
MessageBoxHandler g_handler = nullptr;

// Without a user interface the box is written to standard error and answered
// with its default button.
int ToStderr(const std::string& text, const std::string& caption, unsigned flags) {
  std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(caption).c_str(), AnsiToUtf8(text).c_str());
  unsigned buttons = flags & 0x0F;
  if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
  return IDOK;
}
}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler old = g_handler;
  g_handler = handler;
  return old;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return (g_handler ? g_handler : ToStderr)(text, caption, flags);
}

}  // namespace plat
