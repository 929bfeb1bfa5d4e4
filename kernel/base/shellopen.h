#pragma once
// Opening documents and starting programs "through the shell": a program is
// started directly with an argument vector (never through a command line),
// any other file is opened with the user's program for it. Texts are
// platform texts of at most 79 characters each; longer texts are refused,
// not cut, so a shortened name never opens another file.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

constexpr int kShellTextMax = 79;

// The shell's result: above 32 on success, else the shell's error code
// (0 for a refused over-long text, with the last error
// ERROR_FILENAME_EXCED_RANGE).
int32_t ShellOpenFile(const std::string& file, const std::string& params,
                      const std::string& folder, int32_t showCmd);
// 1 when the shell reports success, else 0; lastError is the system's last
// error after the call.
int32_t ShellRunFile(PCStr folder, PCStr file, PCStr params, int16_t& lastError);
int32_t ShellRun(PCStr folder, PCStr file, PCStr params, int16_t& lastError);
// ShellRun with the text console shown and its screen kept meanwhile.
int32_t ShellRunPaused(PCStr folder, PCStr file, PCStr params, int16_t& lastError);
// The console bracket around ShellRun with empty texts; on failure info
// message 2430 and a key press before the console is restored.
int16_t ShellRunEmpty();

// True when a path taken from data (a record, a database field, a macro)
// lies inside one of the configured folders of the path table, so such a
// path can never name a file elsewhere ("..", absolute paths).
bool ShellPathConfined(const std::string& path);

// The text console and the info line, as the shell bracket needs them.
class TShellConsole {
 public:
  virtual ~TShellConsole() = default;
  virtual void CrtShow(bool clear) = 0;
  virtual void CrtSaveScreen() = 0;
  virtual void CrtSuspend() = 0;
  virtual void CrtResume() = 0;
  virtual void CrtRestoreScreen() = 0;
  virtual void CrtHide() = 0;
  virtual void InfoMsg(int16_t n) = 0;
  virtual void WaitForKeyWithMsg() = 0;
};
// The console the bracket uses (nullptr: none; the programs are still run).
void SetShellConsole(TShellConsole* console);
