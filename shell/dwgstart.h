#pragma once
// What the drawing-load command needs of the main window, toolkit-free: the
// pending start request and requested file, the list of recent drawings,
// the caption, and the start assistant (a form of app/ui, reached through a
// runner the main window installs). Also the two program-wide flags of the
// file commands and the checks of the start assistant and the save dialog
// that need no form.

#include <cstdint>
#include <string>
#include <vector>

// ---- The main window's start request ---------------------------------------------------
// 0 none, 1 File > New (the assistant opens on its new-drawing page), 2 a
// file from the recent list, 3 a file saved under a new name.
struct TMainFileState {
  int16_t startRequest = 0;
  std::string requestedFile;          // full name with extension (requests 2 and 3)
  std::string savedAs;                // the file a Save As wrote: its open says it was saved
  std::string byContentFolder;        // the folder of a drawing known by its content being opened
  std::string contentFile;            // the file the open drawing known by its content came from
  std::vector<std::string> recent;    // recent drawings, newest first, at most 6
  std::string caption;                // the caption as last composed
  uint8_t readOnly = 0;               // the current drawing is open read-only
  bool checked = false;               // the chosen drawing passed DwgOpenCheck
  uint8_t checkedReadOnly = 0;        // ... and may be opened read-only only
};
TMainFileState& MainFileState();
// The file the open drawing was opened from when it is known by its
// content (the user's file in its own folder; the drawing itself is its
// link in the work folder); empty for every other drawing.
std::string DrawingContentFile();
// The file a read-only drawing's boxes and questions name: the user's own
// file for a drawing known by its content, else `own`.
std::string ReadOnlyFileShown(const std::string& own);
// The name a save under a new name offers: the drawing's name with ".VX6",
// in the folder of its file for a drawing known by its content (so the
// save dialog starts there).
std::string DrawingSaveOffer();

// The main window's side: the caption is shown, the recent-file menu is
// rebuilt. Without a port only the state changes.
struct IMainFilePort {
  virtual ~IMainFilePort() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void RecentListChanged() = 0;
  // A drawing was opened (its full file name): the icon bars that belong to
  // a drawing follow it.
  virtual void DrawingOpened(const std::string& file) { (void)file; }
};
void MainFileSetPort(IMainFilePort* port);

// ---- The start assistant -------------------------------------------------------------
// Shows the assistant (on its new-drawing page when newPage is set); true
// with the chosen file (full name with extension) when closed with OK.
using TStartDialogRunner = bool (*)(bool newPage, std::string& chosenFile);
void SetStartDialogRunner(TStartDialogRunner runner);
bool StartDialogInstalled();
// Closes the assistant while it is shown, as Storno would (its runner then
// answers false): a drawing an automation client opened meanwhile is the
// one to work on. Nothing when no assistant is shown.
using TStartDialogCloser = void (*)();
void SetStartDialogCloser(TStartDialogCloser closer);
void CloseStartDialog();
// The drawing to work on: a requested file (requests 2 and 3, judged by
// DwgOpenCheck) or the assistant's choice. Path entry 0 := its folder; the
// name without folder and extension is returned.
bool ChooseDrawingStart(std::string& name);
// Before a new drawing is created under `file`: false when the drawing is
// in use elsewhere or the user keeps its files; otherwise every listed
// file is removed (all of them or, when one cannot be, none is lost: the
// ones already removed were only working copies) and true.
bool CheckExistingDrawingFiles(const std::string& file);
// The first free "Novy_N.VX6" name of a folder (neither .VX6 nor .VX$ exists).
std::string DefaultNewDrawingName(const std::string& folder);

// ---- Caption and recent drawings ---------------------------------------------------------
// "VELMAR cad <version> - [name]", the office project, the read-only marker.
std::string MainCaptionText(const std::string& name);
void UpdateMainCaption(const std::string& name);
// A long run's progress shown as the window title, and the drawing's
// caption back when it ends (the caption itself is not changed).
void ShowProgressTitle(const std::string& text);
void RestoreMainCaption();
const std::string& ShownWindowTitle();
// The list keeps each file as DrawingFileShown gives it.
void RecentDrawingsAdd(const std::string& file);
// A drawing's file as the user reads it: "/" between folders (a setting may
// hold "\\"), and spelt as the file is on disk (".vx6" stays ".vx6", found
// without regard to case); a file not on disk as it stands.
std::string DrawingFileShown(const std::string& file);
// Its name alone (without the folder), as the caption shows it.
std::string DrawingNameShown(const std::string& file);
// Tells the main window that the drawing (full file name) is open now.
void MainFileDrawingOpened(const std::string& file);
// Removes the entries whose file no longer exists, from the first up to,
// not including, the last one (which stays, missing or not).
void MainFileListPrune();

// ---- The save dialog's checks ------------------------------------------------------------
// The chosen name made a drawing name: upper case, ".VX6" appended when it
// holds neither ".VX$" nor ".VX6", its extension then ".VX6".
std::string SaveNameNormalize(const std::string& chosen);
// After the dialog: false (with a box) when another station holds a drawing
// of that name; when the name is not the current drawing's, its companion
// files (but the .BAK backup) are listed and removed only after the user
// agreed (false when not).
bool SaveNameAccept(const std::string& file);
// The dialog itself (app/ui installs it): the chosen file, mode 2 a copy.
using TSaveDialogRunner = bool (*)(std::string& name, int mode);
void SetSaveDialogRunner(TSaveDialogRunner runner);
// The save dialog and its checks; true with the chosen name.
bool AskSaveDrawingName(std::string& name, int mode);

// ---- Program-wide flags ----------------------------------------------------------------
bool IsNewDrawing();
void SetNewDrawing(bool on);
bool GetSaveFirstFlag();
void SetSaveFirstFlag(bool on);
