#pragma once
// The kernel's own sub-commands in the dispatcher (the length inputs 12, 13
// and 599), the host they work through, and the function-key bar's state
// that commands set and the main window shows.

#include <cstdint>
#include <string>

#include "kernel/base/lengthinput.h"

// The function-key bar: ten keys and their shifted twins (slots 1..20).
struct TFnKeySlot {
  std::string label;   // up to 8 characters
  int16_t msg = 0;     // message shown as the label, 0 none
  bool toggle = false; // a toggle key
  bool on = false;     // the toggle's state
  bool show = false;
};
struct TFnKeyBar {
  TFnKeySlot slot[21];  // [1..20]
  bool exitKey = false; // the exit key is offered
  std::string prompt;   // the input panel's text
  std::string menuName; // the menu-name label, up to 8 characters
  void Clear() { *this = TFnKeyBar{}; }
  // Every key cleared, the prompt kept.
  void ClearKeys() {
    std::string p = prompt;
    Clear();
    prompt = p;
  }
};
TFnKeyBar& FnKeyBar();

// The length inputs' host over the command loop: the call stubs hand the
// records on, texts go to the loop's info line, keys to the function-key bar.
class TShellLengthHost : public TLengthInputHost {
 public:
  int16_t CallEditString(TEditStringArgs& args) override;
  int16_t CallEditStringOrPoint(TEditStringArgs& args) override;
  int16_t CallGetLength(TGetLengthArgs& args) override;
  void ShowInfoText(PCStr text) override;
  void ShowPromptText(PCStr text) override;
  void ClearFunctionKeys() override;
  void SetFunctionKeyLabel(int slot, const char* label8) override;
  void SetToggleKeyMsg(int slot, int16_t msg, bool on) override;
  void SetFunctionKeyMsg(int slot, int16_t msg, bool show) override;
  void SetExitKey() override;
};

// Registers the kernel's sub-commands (with the view and clipboard commands
// of viewcmds.h) and installs the length inputs' host.
void RegisterKernelCommands();
