#pragma once
// The file commands on the open drawing: the file menu (568) and closing
// the drawing (575), and the small file helpers they share.

#include <cstdint>

#include <string>

#include "kernel/base/shortstr.h"

int16_t CmdFileMenu(uint8_t mode, void* state, void* arg);  // 568
int16_t CmdDwgClose(uint8_t mode, void* state, void* arg);  // 575
// Copies, deletes and renames files of one file type in its folder (590).
int16_t CmdFileManage(uint8_t mode, void* state, void* arg);

// The DXF/DWG import and export of the file menu (their forms belong to the
// exchange part, which installs them): the import runs at once; the export
// fills the record of command 3020 and answers true when it is to run.
// Without them the keys say "not available" (message 6997).
struct TExportArgRec;
using TDxfImportFromMenu = void (*)();
using TDxfExportFromMenu = bool (*)(TExportArgRec& rec);
void SetDxfMenuEntries(TDxfImportFromMenu import, TDxfExportFromMenu exportFn);
// One of the two, leaving the other as it is.
void SetDxfImportEntry(TDxfImportFromMenu import);
void SetDxfExportEntry(TDxfExportFromMenu exportFn);

// Copies with a free-space check: 0 done, 1 not done.
int16_t FileCopyChecked(PCStr source, PCStr target);
// The drawing extension (message 274) only: another station holds the
// drawing of that name (its locked name exists).
bool IsLockedDrawing(PCStr name, int16_t extensionMsg);

// The main window's close with a read-only drawing: asks whether it is to
// be saved under another name (resource texts 1009, 1010) and saves it so;
// true when it was saved, false when the user declined or the save failed
// (reported).
bool SaveReadOnlyUnderNewName();
// A background save that has ended is collected and its result said: the
// info line names the saved file, a failure is reported as every failed
// save is. Called from the window's loop (a short timer), so that every save
// the user starts ends with its result on the info line. True when one ended.
bool SaveEndedReport();
// "Výkres NAME je uložen." on the info line, the file named without its
// folder (a platform text).
void ShowDrawingSaved(const std::string& file);
// Before the drawing closes (the window, Soubor > Zavřít, Nový, Otevřít, a
// recent drawing): a save still running in the background is waited for,
// the info line saying so ("Čeká se, až se dokončí ukládání výkresu NAME.VX6...",
// painted while the save goes on), and its result said.
void WaitForRunningSave();
// The main window's close while the kernel runs, before it leads the
// commands to their end: a background save still running is waited for
// (the info line says so) and its result said; refused (false) on Cancel, or when the save the user asked for failed; Yes
// saves the drawing (a read-only one only under another name), No gives it
// up. True without an open drawing.
bool MainCloseQuery();

// The main window's file items (component names MnuDateiNeu, MnuDateiOeffnen,
// MnuDateiSpeichern, MnuDateiSpeichernunter, MnuDateiKopie, MnuDateiZavrit):
// the questions, then the menu key sequences that lead the running commands
// to closing the drawing (7 saved first, 8 not), or the save itself. False
// for another item.
class TEventGate;
bool MainFileMenuItem(TEventGate& gate, const std::string& item);
// A recent drawing picked from the file menu: with the file there, the
// question whether to save the current drawing first, then the close
// sequence and the request that opens it; a missing file is said so.
void RecentFileOpen(TEventGate& gate, const std::string& file);
// The open drawing is the drawing `file` names (through links, its name
// without regard to case, its folder as the file system has it).
bool IsOpenDrawing(const std::string& file);
