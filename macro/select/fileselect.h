#pragma once
// The kernel's file selection: sub-commands 504 (start folder from the path
// table, filter from a message) and 505 (start folder and filter given by
// the caller), reached through CallSelectFile and CallSelectFileEx
// (shell/callstubs.h). Both run one selection worker, which picks the
// dialog by the filter: a plain open or save dialog, the picture open
// dialog, the open dialog that previews vector fonts, or the macro module
// tree (".VXX" in open mode). While the kernel's key ring holds keys, no
// dialog opens: the name is read from the keys instead.
//
// The dialogs are the main window's (DialogHooks, shell/dialoghooks.h);
// without them nothing is chosen (status 2, end key 349).
//
// Texts: file names and folders are platform texts (ANSI); messages, the
// input line and keys are in the drawing's code page (OEM) and are turned
// into ANSI on the way in.

#include <cstdint>
#include <string>

#include "shell/dialoghooks.h"

// One run of the selection worker.
struct TFileSelectJob {
  std::string filter;          // the filter text (ANSI): ".ext" or "caption|patterns|..."
  int16_t titleMsg = 0;        // title message; 0 takes the input line's text
  std::string folder;          // in: the start folder; out: the chosen file's folder
  unsigned char* name = nullptr;    // short string, capacity 255: in the proposed name, out the chosen name
  unsigned char* result = nullptr;  // short string, capacity 255: the full file name (may be nil)
  bool keepExtension = false;  // the result keeps the file's extension
  uint8_t status = 2;          // out: 0 chosen, 2 cancelled
  int16_t endKey = 349;        // out: 349 when cancelled
  int16_t filterIndex = 1;     // in and out: 1-based filter entry
  // What the worker settled on before the dialog (for callers and tests).
  TFileDialogRequest request;
};

// The selection worker: runs the key-ring reading or the dialog, fills the
// job's outputs and resets the kernel's dialog-kind word to 0.
void FileSelectRun(TFileSelectJob& job);

// The kernel's single-plot-format switch: plot file selections offer only
// "(*.plt)|*.plt|".
void FileSelectSetSinglePlotFormat(bool on);
bool FileSelectSinglePlotFormat();

// The default extension the worker takes from a filter (lower case, without
// the dot), and the filter as the dialog gets it (".pen" -> "*.pen|*.pen").
void FileSelectFilterParts(const std::string& filter, std::string& dialogFilter, std::string& extension);

// Commands 504 and 505 (the command protocol of shell/cmdstate.h).
int16_t CmdSelectFile(uint8_t mode, void* state, void* arg);
int16_t CmdSelectFileEx(uint8_t mode, void* state, void* arg);
// Registers 504 and 505 with the dispatcher.
void RegisterFileSelectCommands();
