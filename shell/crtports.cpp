// The kernel's console ports over the console routines.

#include "shell/crtports.h"

#include "shell/crtio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/shellopen.h"
#include "kernel/base/textgrid.h"

namespace {

// Connects the kernel's two console interfaces to the free console routines. CrtPortsInstall
// registers the two static objects, which hold no state of their own, and CrtPortsRemove sets both
// ports back to null.
class TGridConsole : public TTextConsole {
 public:
  void CrtWriteMarked(int16_t col, int16_t row, PCStr text, bool marked) override {
    if (marked) CrtHighlightOn();
    ::CrtWriteMarked(col, row, text);
    if (marked) CrtHighlightOff();
  }
};

class TBracketConsole : public TShellConsole {
 public:
  // The leading :: selects the free routine; without it the method would call itself endlessly.
  void CrtShow(bool clear) override { ::CrtShow(clear); }
  void CrtSaveScreen() override { ::CrtSaveScreen(); }
  // The console stays as it is while the program runs.
  void CrtSuspend() override {}
  void CrtResume() override {}
  void CrtRestoreScreen() override { ::CrtRestoreScreen(); }
  void CrtHide() override { ::CrtHide(); }
  void InfoMsg(int16_t n) override { ::InfoMsg(n); }
  void WaitForKeyWithMsg() override { ::WaitForKeyWithMsg(1); }
};

TGridConsole gGrid;
TBracketConsole gBracket;

}  // namespace

void CrtPortsInstall() {
  // The objects are static, so the registered pointers stay valid after this returns.
  SetTextConsole(&gGrid);
  SetShellConsole(&gBracket);
}

void CrtPortsRemove() {
  SetTextConsole(nullptr);
  SetShellConsole(nullptr);
}
