#pragma once
// The start of the kernel's work before the first drawing, its reset between
// drawings, and its end.
//
//   KernelStart     the main window's start: point-input default, WorkStart,
//                   the kernel defaults (step 6117), the station's default
//                   vector font (step 6118); then the command loop is set up.
//   WorkStart       the work steps 6106..6120: work tables, plot device, page
//                   cache, the run's swap file (its number is the instance
//                   number) and the undo journals; then the kernel's reset.
//   ResetNoDrawing  after the last drawing was closed.
//   KernelStop      after the command loop returned: the loop's stack, the
//                   journals, the font table and the page cache are freed.

#include <cstdint>

#include "kernel/base/shortstr.h"

// True when the kernel failed to start (the loop does not run then).
bool KernelStart();
void KernelStop();
// The kernel's end when the program is ended from outside (SIGTERM, SIGHUP,
// SIGINT) and can ask nothing: the open drawing's work state kept for the
// recovery, the drawing file under its own name again, marker, journals,
// swap file and font store gone (DwgLeaveForRecovery). Callable between
// any two events: the program ends right after it.
void KernelEndForRecovery();
void ResetNoDrawing();
bool KernelDefaultsStep();

bool WorkStart();
void WorkEnd();
// Loads the default vector font (FONTNAME of the station; "ROMAN" when it is
// empty, with a note to the user); false when it cannot be loaded.
bool DefaultFontSetup();
// Checks the swap folder and creates the run's swap file. A folder that
// does not exist ends the program (exit code 12); one where no swap file
// can be written is reported (message 1838 and the folder) and gives false.
bool SwapFileStep();
// Deletes the scratch files that atomic writers killed before they were done
// left (an ini file, a table, a registry store, a settings file half
// written), in every folder of the station's path table, beside the main ini
// file and in the registry's folder: a file that is not written again would
// keep its scratch file otherwise. Run with the swap file's step, which
// removes what killed runs left of their own. The count deleted.
int SweepKilledWritersScratch();
// 0 usable (a backslash is added when needed), 15 a drive that is not
// ready, -1 a folder that does not exist.
int16_t CheckFolderPath(PStr path, int cap);
// The registry value "D3-TEST" reads as a number.
bool D3TestSwitch();
// The 3D test switch of the view (set at the work start and after each load).
uint8_t& D3TestByte();
bool PageCacheReady();
// The length of message 2275 (metres) in internal units, as the start read it.
float KernelStartLength();
