#pragma once
// The string resources of the drawing files' commands and forms: the
// questions of the file menu, the start assistant's texts, the caption
// parts. RegisterDrawingFileTexts puts them into the resource table of
// GetResourceString; it may be called any number of times.

enum : int {
  kResCaptionDrawing = 1003,      // " - [%s]"
  kResFileMissing = 2010,         // the file "%s" does not exist
  kResInUseMarked = 2007,         // the file is marked as in use
  kResNoDiskSpace = 2024,         // not enough disk space to open
  kResFolderInvalid = 2027,       // folder "%s" is no longer valid
  kResFolderDefault = 2028,       // the standard folder "%s" is used
  kResAssistCaption = 3300,
  kResProjectActive = 3301,
  kResProjectInactive = 3302,
  kResPageNew = 3303,
  kResPageExisting = 3304,
  kResDwgNameLabel = 3305,
  kResFolderGroup = 3306,
  kResPrototypeBox = 3307,
  kResPreviewGroup = 3308,
  kResHistoryShown = 3309,
  kResFolderListShown = 3310,
  kResDwgDirGroup = 3311,
  kResCopyFailed = 3312,          // 'Výkres "%s" nemohl být uložen!'
  kResCreatedHint = 3313,
  kResWrittenHint = 3314,
  kResSizeHint = 3315,
  kResNewStem = 3316,             // "Novy_"
  kResFolderButtonHint = 2013,
  kResCopyTitle = 64849,          // "Vytvoření kopie"
  kResAssistFilter = 64874,
  kResFilesFound = 64875,
  kResDeleteFiles = 64876,
  kResOverwriteFile = 64877,
  kResReadOnlyMark = 64878,
  kResNoFontName = 64903,
  kResVelmarCaption = 64904,
  kResAskSaveBeforeLoad = 64949,
  kResAskSaveBeforeQuit = 64950,
  // Soubor > Zavřít's question, a number of its own: 64886 is the view
  // direction's length prompt.
  kResAskSaveBeforeClose = 64887,
  kResAskQuit = 64951,
  kResAskNewDrawing = 64952,
  kResDrawingExists = 64953,
  kResPrototypeMissing = 64954,
  kResNewName = 64955,            // "Nový"
  kResCreateFolder = 65043,       // folder "%s" does not exist: create it?
  kResFolderNotCreated = 65044,
  kResCompanionDelete = 64879,    // the chosen name's companion files are removed: go on?
  kResNameInUse = 64880,          // another station has the drawing "%s" open
  kResOldPassword = 64881,        // type the drawing's present password
};

void RegisterDrawingFileTexts();

#include <cstdint>
#include <string>

// Resource text id (these and the shell's, registered first).
std::string DrawingFileRes(int id);
// The text of message n of the message file.
std::string DrawingFileMsg(int16_t n);
