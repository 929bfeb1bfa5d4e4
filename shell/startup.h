#pragma once
// Program entry and the kernel's start-up steps.
//
// The start runs in two phases of numbered steps. Each step is run through
// the debug log's step runner (label padded to 30, "= ", "->good" or
// "->failed"); the first step that fails sets the failed flag and every later
// step of the same phase is skipped. A step reports only through its own
// message or box; the runner shows nothing.
//
// Phase 1 (before the main form): 6086 kernel records, 6089 key table, 6094
// message file, 6087 drawing and view settings, the cursor state (no label),
// 6090 path tables, 6093 station configuration, 6095 plot devices, 6096
// command line and office link. Phase 2 (from the main form): 6097 text
// console, 6100 pixel-zoom record, device slots 6099 and 6569, 6101 graphics
// driver, device slots 6570..6573, 6102 display colours, 6103 shading, 6104
// display list; then the finish step.
//
// Steps that belong to parts of the program this build lacks (drawing
// settings, cursor state, console, pixel zoom, graphics driver, colours,
// display list) fail with their own step number and a box naming what is
// missing, until the part that owns the step registers its procedure
// (SetStartupStepProc). None is reported as done.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/debuglog.h"

// ---- Program entry ------------------------------------------------------------
// The program: single-instance guard, program folder, home directory, phase
// 1 with every step reported on standard output, then the main form when one
// is registered (SetMainFormRunner); without one the start ends after phase
// 1 with a report that the main window is missing. The process exit code.
int ArchdeskMain(int argc, char** argv);

// The same start for work without a window: no instance guard, no step
// reports; `work` runs after phase 1 in place of the main form and gives the
// exit code (1 when phase 1 failed).
using TMainFormRunner = int (*)();
int ArchdeskHeadless(int argc, char** argv, TMainFormRunner work);

// The main form's part of the program entry: creates the main form, runs
// phase 2 from it and the application's message loop; its exit code. The
// user interface registers it.
using TMainFormRunner = int (*)();
void SetMainFormRunner(TMainFormRunner runner);
// The box that tells a failure before the main form exists (the user's own
// station cannot be made): the user interface shows it on the display, so
// that a start from the desktop's menu is not silent. Without one the
// platform's message box writes to the error output.
using TStartupErrorBox = int (*)(const std::string& text, const std::string& caption, unsigned flags);
void SetStartupErrorBox(TStartupErrorBox box);

// ---- Step runner ------------------------------------------------------------------
struct TStartupState {
  bool failed = false;
  int16_t phase = 0;        // 1 phase 1, 2 phase 2, 3 after the finish step
  bool msgLoaded = false;   // step 6094 succeeded: labels come from the message file
  bool kernelStarted = false;
  bool shadingStarted = false;
  int16_t deviceSlot = 0;
  int16_t dplState = 0;     // display-list state: 0 none, 1 or 2 open
};
TStartupState& StartupState();

// The label of step id: message id once the message file is loaded, else the
// number followed by "Alloc" (6086), "Token" (6089) or "Msg" (6094).
std::string StartupStepLabel(int id);
// Outcome reports: 1 good, 0 failed, -1 skipped (the program entry prints them).
using TStartupReporter = void (*)(int id, const std::string& label, int outcome);
void SetStartupReporter(TStartupReporter reporter);
void StartupStep(TDbgStepFn step, bool& failed, int id);

// The procedure of a step (id 0 is the cursor-state set-up); nullptr restores
// the built-in one.
void SetStartupStepProc(int id, TDbgStepFn step);

void KernelStartSteps(bool& failed, int16_t& phase);
void KernelStopSteps(int16_t phase);
void KernelStartPhase1(bool& failed);
void KernelStartPhase2(bool& failed);
void KernelStartFinish();
void KernelShutdown();
void KernelCleanup();

// Step procedures this unit owns.
bool MsgFileStep();
bool OfficeLinkStep();
bool DeviceSlotStep(int slot);

// ---- Command line and the first drawing -----------------------------------------------
void SetCommandLine(const std::vector<std::string>& args);  // without the program name
struct TStartDrawing {
  std::string pathName;  // drawing path without extension
  std::string fileName;  // the path name without its folder
  std::string folder;    // folder, ending in a separator
  std::string ext;       // extension with its dot
  std::string caption;   // main window caption set by the start ("" none)
  bool readOnly = false;     // a drawing known by its content: opened read-only
  std::string sourceFolder;  // ... from this folder (its saves offered there)
};
TStartDrawing& StartDrawing();
// The drawing the office link names in "RWB.ini" of path entry 22, else path
// entry 0 + the default drawing name.
std::string OfficeLinkDrawingName();

// ---- Constants and versions ------------------------------------------------------------
struct TKernConsts {
  float c0, c1, c2, c3, c4, c10, c32, cHalf, c075, c100;
  float unitsPerFoot, mmPerUnit, unitsPerMetre, ln10;
  float zeroVec[3];
  float identity[4][4];
  int16_t nilAddr[2];
  float eps, epsSq, c17, c06, c08, cAtanSqrt2, pi, twoPi, halfPi, threeHalfPi, sqrt2, sqrt3;
  double d0, d1e12, dEpsSq;
  float large;
};
const TKernConsts& KernConsts();
void KernConstInit();

void GetCopyrightText(std::string& out);
double ProgramVersion();
std::string ProgramVersionIntText();
std::string ProgramTitleText();
std::string DrawingFormatVersionText(bool alternate);
int FormatVersionNumber(bool alternate);
std::string SymbolFormatVersionText();  // "06.00" (symbol and layer files)

// ---- Fatal exits (end the process at once) ---------------------------------------------------
[[noreturn]] void AbortRun9();
[[noreturn]] void AbortRun11();
[[noreturn]] void AbortRun12();
// The process end the fatal exits use (std::exit unless a test replaces it).
using TProcessExit = void (*)(int code);
void SetProcessExit(TProcessExit exitFn);
