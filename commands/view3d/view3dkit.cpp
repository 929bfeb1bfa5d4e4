// Pieces the 3D view and construction commands share (view3dkit.h).
#include "commands/view3d/view3dkit.h"

#include <string_view>

#include "shell/fnkeys.h"
#include "commands/view3d/planeview.h"
#include "kernel/base/angletext.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"

// Builds an info line from a message and a value, and runs the view-naming step as a pair:
// AskViewName fills the name and the edit record, and SaveViewNamed takes both once the input has
// returned.
void ShowValueInfo(int16_t n, float value, bool angle) {
  Str255 t;
  MsgSet(t, 255, n);
  MsgAddStr(t, 255, " ");
  if (angle) {
    Str255 a;
    FormatAngle(a, 255, true, true, value);
    MsgAddStr(t, 255, a.view());
  } else {
    MsgAddDis(t, 255, value);
  }
  ShowInfoText(t);
}

int16_t AskViewName(unsigned char* name, TEditStringArgs& edit) {
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(5436);
  name[0] = 0;
  edit = TEditStringArgs{};
  int16_t result = 0;
  CallEditString(name, 8, edit, result);
  return result;
}

void SaveViewNamed(const unsigned char* name, const TEditStringArgs& edit) {
  // Byte 0 holds the length and the text starts at byte 1, without a terminator.
  if (!edit.endedByKey) SaveNamedView(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
}
