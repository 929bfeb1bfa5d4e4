#pragma once
// The link to the outside handwriting recognition program "DeZev", installed
// beside the drawing program: it is started with its command line, told
// which window takes input and what kind of text is being entered, hidden
// and shown with the main window, and ended. The program delivers what it
// recognises as ordinary keyboard input.
//
// Messages travel over the message channel the program gets as its file
// descriptor 3 (platform/sys/process.h), as records (message, wParam,
// lParam): notifications 1334 from the link; 1335 (ready with its version,
// or ended), 1336 (recognition switched on or off) and 1337 (a query the
// link answers with 1337, wParam 313) from the program.

#include <cstdint>
#include <string>
#include <vector>

enum : int32_t {
  kIcrNotifyMsg = 1334,
  kIcrReadyMsg = 1335,
  kIcrSwitchMsg = 1336,
  kIcrQueryMsg = 1337,
  kIcrVersion = 10,
};

// Notification codes (lParam of 1334).
enum : int32_t {
  kIcrInputWindow = 0,  // wParam: the window that now takes input (0 the main window again)
  kIcrStringInput = 1,  // 0 begin, 1 end
  kIcrMainWindow = 2,   // wParam: the main window
  kIcrEnd = 3,
  kIcrShowHide = 4,     // 0 show, 1 hide
  kIcrTextCommand = 5,  // 0 begin, 1 end
  kIcrActivate = 6,     // the application's active flag
};

// What the link needs of the main window while it waits.
struct IIcrHost {
  virtual ~IIcrHost() = default;
  // Dispatches the window system's waiting events for up to ms milliseconds.
  virtual void PumpEvents(int ms) = 0;
  virtual bool QuitRequested() = 0;
  // The wait dialog "Velmar - definice písma" with its "Storno" button.
  virtual void ShowWaitDialog() = 0;
  virtual bool WaitDialogShown() = 0;
  virtual bool WaitDialogCancelled() = 0;
  virtual void HideWaitDialog() = 0;
  // The program switched recognition on or off (the menu item's tick and
  // the switch bar's button follow).
  virtual void RecognitionSwitched(bool on) = 0;
  virtual int64_t TickMs() = 0;
  virtual void Sleep(int ms) = 0;
};
void IcrSetHost(IIcrHost* host);

// The recognition program beside the drawing program ("DeZev" or
// "DeZev.exe", any case); empty when there is none.
std::string IcrProgramPath(const std::string& folder);

// Starts the program with the main window's id and its arguments and waits
// for its answer. With window 0 nothing is started. False with the error
// text to show when the start failed (the drawing program goes on without
// recognition); a start the user cancelled fails without a text.
bool IcrStart(const std::string& program, uint32_t window, const std::vector<std::string>& args,
              std::string& error);
bool IcrFailed();
bool IcrReady();
// A notification, when the link is ready: up to 3 attempts a second apart.
void IcrNotify(int32_t wParam, int32_t code);
void IcrNotifyCode4(int16_t wParam);
void IcrNotifyActive(int16_t active);
// Takes the program's waiting messages (the main window's idle handling).
void IcrPoll();
// Ends the program: code 3, then waits for its end report (at most 10 s).
void IcrClose();
