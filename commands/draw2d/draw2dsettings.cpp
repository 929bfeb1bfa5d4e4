// The text and double-line commands' settings of the running program.
#include "commands/draw2d/draw2dsettings.h"

#include "kernel/base/messages.h"

namespace {
// Holds the settings of the text and double-line commands for as long as the program runs and
// hands them out by reference.
TTextCmdSettings gText;
TDoubleLineSettings gDouble;
}  // namespace

TTextCmdSettings& TextCmdSettings() { return gText; }
TDoubleLineSettings& DoubleLineSettings() { return gDouble; }

void Draw2dSettingsDefaults() {
  gText = TTextCmdSettings{};
  gDouble = TDoubleLineSettings{};
}

ShortStr<3> TextImportExtension() {
  if (gText.importExtSet) return gText.importExt;
  Str255 m;
  MsgSet(m, 255, 627);
  // Leading dots, stars and blanks are stripped, so a text such as *.TXT yields TXT.
  std::string t = m.str();
  while (!t.empty() && (t[0] == '.' || t[0] == '*' || t[0] == ' ')) t.erase(0, 1);
  return ShortStr<3>(std::string_view(t).substr(0, 3));
}
