#pragma once
// The main window's panels as the kernel reaches them (TInfoPromptPort):
// the info line through the command loop's host, prompt and menu name in
// the function-key bar, and the status display's texts, gauge colour,
// cursor and stop icon kept here for the window to show.

#include <cstdint>
#include <string>

#include "kernel/base/infoprompt.h"
#include "kernel/database/dberror.h"

// What the status display shows.
struct TShellStatus {
  std::string layer;     // place 0: the layer field
  std::string measure;   // place 1: the measure (scale) field
  std::string line;      // place 3: the line field
  std::string info;      // the info line's last text
  bool stopIcon = false; // the info panel shows the stop icon (place 4)
  bool gaugeBusy = false;  // the usage gauge has its busy colour
  int16_t cursor = 0;    // the screen cursor (-11 the hourglass)
  int coordRefreshes = 0;  // times the coordinate bar was asked to show its mode anew
  std::string set;        // the active selection set ("" none)
  int32_t layerColour = 0xFFFFFF;  // the current layer's colour, 0xRRGGBB
  uint8_t gauge = 0;      // the usage gauge, 0..100
  int16_t navEdge = 0;    // the arrow towards the drawing beyond the window: 1 right, 2 left, 3 down, 4 up
};
TShellStatus& ShellStatus();

class TShellPanelPort : public TInfoPromptPort {
 public:
  void ShowInfoText(PCStr text) override;
  void ShowPromptText(PCStr text) override;
  void SetGaugeUsedColour(bool on) override;
  void WriteLog(PCStr text) override;
  void WaitInputEvent() override;
  void ShowMenuNameText(PCStr text) override;
  void ShowStatusText(int16_t place, PCStr text) override;
  int16_t ScreenCursor() override;
  void SetScreenCursor(int16_t cursor) override;
  void RefreshCoordBar() override;
  void ShowInputEdit(PCStr text, int16_t caret) override;
  bool InfoShows(PCStr text) override;
};

// Makes the shell's panels the kernel's info and prompt port.
void PanelPortInstall();

// The window program's port of internal drawing-database errors: the text
// (the kernel's code page) goes to the info line, the debug log and an
// error box with OK under the program's caption.
class TShellDbErrorPort : public IDbErrorPort {
 public:
  void ShowInfo(PCStr text) override;
  void WriteLog(PCStr text) override;
  void ErrorBox(PCStr text) override;
};
// Makes it the kernel's database error port (KernelGlobals must exist);
// DbErrorPortRemove puts back the port that was there before.
void DbErrorPortInstall();
void DbErrorPortRemove();
