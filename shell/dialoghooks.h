#pragma once
// Dialogs of the main window that commands open: the window installs them
// when it is created; without a window (a command run alone) nothing opens.

#include <cstdint>
#include <string>

// One file dialog as the file selection asks for it. Texts are platform
// texts (ANSI code page); folders may use "\" or "/".
struct TFileDialogRequest {
  enum Kind : uint8_t {
    kOpen = 1,         // a plain open dialog
    kSave = 2,         // a save dialog
    kPictureOpen = 3,  // the picture open dialog (a preview of the picture)
    kPreviewOpen = 4,  // an open dialog that previews the ".bmp" beside each file
    kOpenOrNew = 5,    // an open dialog that also takes the name of a file not there yet
  };
  Kind kind = kOpen;
  std::string title;
  std::string filter;            // "caption|patterns|caption|patterns..."
  int filterIndex = 1;           // 1-based; the dialog gives back the one chosen
  std::string defaultExtension;  // lower case, without the dot
  std::string folder;            // initial folder
  std::string fileName;          // initial file name, without folder and extension
};

struct TElemDefRec;

struct TDialogHooks {
  // The drawing properties form, shown modally.
  void (*showDrawingProperties)() = nullptr;
  // A file dialog, shown modally: true with the chosen file's full name
  // (ANSI) in chosen and its filter entry in request.filterIndex.
  bool (*runFileDialog)(TFileDialogRequest& request, std::string& chosen) = nullptr;
  // The macro module selection form, shown modally with the module to
  // preselect (a name without extension, may be empty): the form's modal
  // result (1 chosen, with the module's full file name in chosen; 2 not).
  int (*showModuleSelection)(const std::string& initialName, std::string& chosen) = nullptr;
  // The print setup form, shown modally.
  void (*showPrintSetup)() = nullptr;
  // The print information form, shown modally: 1 print, 2 not, 10 the
  // print setup form first.
  int (*showPrintInfo)() = nullptr;
  // Asked before the main window closes: false keeps it open (plots still
  // being copied to a port).
  bool (*closeQueryPrinting)() = nullptr;
  // Paints what waits to be painted (the info line) without taking the
  // user's input: for a wait the user watches (a running save closing).
  void (*paintWhileWaiting)() = nullptr;
  // The element data dialog over a selection set: action 0 refreshes it
  // (false), 1 edits the elements' data and 2 the search data, modally
  // (true when confirmed). The record of action 1 or 2 it filled.
  bool (*elemDataAction)(int16_t set, int16_t action) = nullptr;
  TElemDefRec* (*elemDataRecord)(int16_t action) = nullptr;
};
TDialogHooks& DialogHooks();
