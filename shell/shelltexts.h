#pragma once
// The shell's string resources (ids and texts). RegisterShellResourceTexts
// puts them into the resource table of GetResourceString (strings.h); it may
// be called any number of times.

#include <string>
#include <vector>

enum : int {
  kResShellCaption = 1000,        // "VELMAR"
  kResCopyright = 1002,           // banner of the program
  kResReadOnlyFile = 1009,        // "%s" is write-protected
  kResSaveUnderNewName = 1010,    // save it under a new name?
  kResLibraryMissing = 2014,      // library "%s" cannot be opened: error %d
  kResEntryMissing = 2015,        // entry "%s" missing in "%s"
  kResWarningCaption = 2000,      // "Upozornění"
  kResWallModeFixed = 2008,       // the wall mode cannot be changed now
  kResDevice1Wrong = 2023,        // DEVICE1 in "%s" is wrong
  kResFolderNotFound = 2029,      // the folder "%s" was not found
  kResIcrHelpFile = 64709,        // the handwriting recognition's help file, under the home folder
  kResElemEditCancelCaption = 64716,  // "Storno"
  kResElemEditCancel = 64717,     // cancel the element editor's changes?
  kResErrorCaption = 64700,       // "Chyba"
  kResFileNotOpened = 64701,      // file "%s" cannot be opened
  kResOfficeNotRunning = 64702,   // the office program is not running; start anyway?
  kResOfficeOutdated = 64703,     // no connection to the office program
  kResPrintDialogDevice = 64704,  // output through the print dialog
  kResStepUnavailable = 64705,    // a start-up step cannot run: "%s" is missing
  kResMenuCommandMissing = 64706, // the menu command "%s" is missing in this build
  kResNoDisplay = 64707,          // no display to show the main window on
  kResCommandLoopMissing = 64708, // the commands the loop starts with (drawing load, root) are missing
  kResStationFolderNotMade = 64730,  // the user's station folder "%s" cannot be made
};

void RegisterShellResourceTexts();
// Fills "%s" and "%d" of a text, in order, with the given values.
std::string FormatResText(const std::string& pattern, const std::vector<std::string>& values);
