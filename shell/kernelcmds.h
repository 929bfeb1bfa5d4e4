#pragma once
// The kernel's own sub-commands in the dispatcher (the length inputs 12, 13
// and 599), the host they work through, and the function-key bar's state
// that commands set and the main window shows.

#include <cstdint>
#include <string>

#include "kernel/base/lengthinput.h"

// The function-key bar: ten keys and their shifted twins (slots 1..20), as
// the commands fill them (fnkeys.h holds the procedures) and the main
// window's key bar shows them.
struct TFnKeySlot {
  std::string label;   // the caption, up to 8 characters
  std::string hint;    // the tool tip, 60 characters
  int16_t msg = 0;     // message shown as the label, 0 none
  bool toggle = false; // the toggle style
  bool on = false;     // shown pressed (a toggle that is on)
  int16_t prefixColour = 0;  // 0 normal, 1 green (on), 2 red (off)
  bool picture = false; // moving the mouse over it shows a picture pop-up
  bool show = false;   // the slot has a visible button (in use)
  bool disabled = false; // shown greyed: the command it starts is not in this build
  bool changed = false; // the button must be rebuilt at the next redraw
};
struct TFnKeyBar {
  TFnKeySlot slot[21];  // [1..20]
  bool exitKey = false; // the exit key is offered
  std::string prompt;   // the input panel's text
  bool editMode = false; // the input panel edits a text (prompt mode otherwise)
  std::string inputText; // the edited text in edit mode
  int16_t caret = 0;     // the caret position in the edited text, 0-based
  std::string menuName; // the menu-name label, up to 8 characters
  int16_t menuNumber = 0; // the menu whose name is shown (0 none yet)
  bool marked = false;  // the bar must be rebuilt at the next screen update
  int16_t pictureMode = 0, pictureCount = 15, pictureKind = 274;
  std::string pictureFolder;
  int rebuilds = 0;     // times the bar was rebuilt (the window repaints then)
  void Clear() { *this = TFnKeyBar{}; }
  // Every key cleared, the prompt kept.
  void ClearKeys() {
    for (int n = 1; n <= 20; ++n) {
      slot[n].label.clear();
      slot[n].hint.clear();
      slot[n].msg = 0;
      slot[n].show = false;
      slot[n].disabled = false;
      slot[n].changed = true;
    }
    exitKey = false;
    marked = true;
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
