#pragma once
// The dialog windows that macros build at run time, as the machine sees
// them: one instance at a time, made by the window side (the machine
// includes no user-interface header), objects added by kind and addressed
// by number, texts read and written, the form shown without waiting, and
// the user's events written into four variables of the macro that asked
// for them.
//
// Object kinds: 100 form, 101 page control, 102 tab sheet, 200 label,
// 300 edit field, 400 button, 410 check box, 500 picture, 600 file open
// dialog, 601 file save dialog, 701 list box, 702 combo box. Objects 0 and
// 1 exist from the start; the first one added is number 2.
//
// Events: 10100 the form closed (object 0, the close result: 1 OK, 2
// cancel, 0 otherwise), 10300 a changed edit field was left (its number,
// 300), 10400 a click on a button without options, a check box or a combo
// box (its number, 400, 410 or 702). The flag is 0 for every event.

#include <cstdint>
#include <memory>
#include <string>

enum : int32_t {
  kMdForm = 100,
  kMdPages = 101,
  kMdTab = 102,
  kMdLabel = 200,
  kMdEdit = 300,
  kMdButton = 400,
  kMdCheck = 410,
  kMdPicture = 500,
  kMdOpenFile = 600,
  kMdSaveFile = 601,
  kMdList = 701,
  kMdCombo = 702,
};
enum : int32_t { kMdEvClose = 10100, kMdEvEditLeft = 10300, kMdEvClick = 10400 };

using TMacroDialogEvent = void (*)(int32_t object, int32_t value, int32_t code, uint8_t flag);

// Texts are in the OEM code page, as the macro holds them, at most 255
// characters (longer ones are cut).
class IMacroDialog {
 public:
  virtual ~IMacroDialog() = default;
  // The new object's number, or -1 (nothing is left behind).
  virtual int32_t AddDialogObject(int32_t kind, int32_t parent, std::string& s1, std::string& s2, int32_t left,
                                  int32_t top, int32_t width, int32_t height, const std::string& s3,
                                  const std::string& s4) = 0;
  // 0: the last chosen file name; -1: the second text (empty); an edit or
  // combo box its text, a check box "1" or "0"; anything else "".
  virtual std::string GetDialogText(int32_t object) = 0;
  virtual bool SetDialogText(int32_t object, const std::string& text) = 0;
  // False without a callback or a form; else shows the current form.
  virtual bool ShowDialogForm(TMacroDialogEvent callback) = 0;
};

// Set by the window side: a new instance owned by the main form (nil
// without a window).
struct TMacroDialogHooks {
  std::unique_ptr<IMacroDialog> (*create)() = nullptr;
};
TMacroDialogHooks& MacroDialogHooks();

// The machine's instance (nil outside B161..B162).
IMacroDialog* MacroDialog();
// Creates the instance (freeing one left over); false when none could be made.
bool MacroDialogCreate();
// Frees it (its forms and controls go with it) and forgets the event variables.
void MacroDialogFree();

// The event variables: machine addresses of the object number, the value,
// the code (integers) and the flag (byte), registered for the program
// open now. Events are written only while that same program is open.
void MacroDialogEventsSet(int32_t object, int32_t value, int32_t code, int32_t flag);
void MacroDialogEventsForget();
// The callback the instance is shown with.
void MacroDialogEvent(int32_t object, int32_t value, int32_t code, uint8_t flag);
