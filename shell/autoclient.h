#pragma once
// What the commands and the main window tell a connected automation
// client; the automation server installs the port. Without it, or while no
// client listens, nothing is told and nothing is computed for it.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

struct TAutomationClient {
  bool (*listening)() = nullptr;
  // The continue option of the client's selection menu.
  bool (*selectContinue)() = nullptr;
  // The identify menu's pick; nil: the user left the menu.
  void (*entityClicked)(const TEntRec* e) = nullptr;
  // The selection menu's end: the set number and the box in centimetres;
  // -1 and zeros when the user left it.
  void (*selectionFinished)(int16_t set, const TVec3& minCm, const TVec3& maxCm) = nullptr;
  // The open drawing is left for another (newName empty at quit).
  void (*drawingClosed)(bool saved, const std::string& oldName, const std::string& newName) = nullptr;
  // A zoom or pan: the view kind stays, the client hears it as both.
  void (*viewMoved)() = nullptr;
};
void SetAutomationClient(const TAutomationClient& client);
const TAutomationClient& AutomationClient();
bool AutomationListening();

// The current drawing's file as clients name it: the kernel's path and
// name with ".VX6" (only ".VX6" before the first drawing).
std::string ClientDrawingName();
// Tells the client that the open drawing is left for `newName`.
void TellDrawingClosed(bool saved, const std::string& newName);
// The file menu closed the drawing (saved or not); when the next drawing
// is chosen (the start assistant, a recent drawing) the client is told
// that the drawing was left for it.
void NoteDrawingLeft(bool saved);
void TellDrawingChosen(const std::string& file);
// The drawing left was already told with the name it goes on under (Save
// As, which then opens the new file in its place): nothing more is told.
void ForgetDrawingLeft();
// Tells the client that the view was zoomed or panned.
void TellViewMoved();
