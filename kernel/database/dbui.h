#pragma once
// What the drawing database asks of the user interface beyond its error and
// drawing ports: function-key menus, prompt texts, error boxes and keys put
// into the input gate. The main window (subsystem 7) implements it; tests use
// a recording double. Without a port nothing is shown, and the database's
// results are the same.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/hatchrec.h"

struct IDbUiPort {
  virtual ~IDbUiPort() = default;
  // An info-line message (the text of message n, with an appended text).
  virtual void InfoMsg(int16_t n, PCStr extra) = 0;
  // A hatch record in the function-key menu (found false: message 2086).
  virtual void HatchMenu(const THatch& h, bool found) = 0;
  // Scale and angle of a hatch record in the prompt line (messages 2084, 2085).
  virtual void HatchPrompt(const THatch& h) = 0;
  // The error box of reference drawings that were not found (resource texts
  // 64893 and 64894), with their file names, one a line.
  virtual void XrefMissingBox(PCStr names) = 0;
  // Puts a key code (escape code) into the input gate.
  virtual void PostKey(int16_t code) = 0;
  // Redraws the drawing.
  virtual void Redraw() = 0;
  // Refreshes the state bar after the current layer changed.
  virtual void StatusChanged() = 0;
  // Rebuilds the whole display: the view set-up, every window and bar, the
  // status and prompt texts. A port without its own rebuild redraws the
  // drawing and refreshes the state bar.
  virtual void RebuildDisplay() {
    Redraw();
    StatusChanged();
  }
  // A yes/no question: the text of message question, the text of message
  // detail under it; true for yes. A port that cannot ask answers no.
  virtual bool AskYesNo(int16_t question, int16_t detail) {
    (void)question, (void)detail;
    return false;
  }
  // Selects draw area kind (1 the whole drawing window, 2 the drawing beside
  // the symbol page strip, 3 the strip) for the drawing that follows; while
  // area 3 is selected, drawn coordinates are page coordinates (pixels of
  // the strip, lower left 0, 0).
  virtual void SelectDrawArea(int16_t kind) { (void)kind; }
  // Clears the selected draw area to the background.
  virtual void ClearDrawArea() {}
  // The window coordinates of a drawing point in the working view (pixels
  // from the drawing window's lower left). Without a view: the point itself.
  virtual void WorldToScreen(float x, float y, float& sx, float& sy) { sx = x, sy = y; }
  // True when the user asked to break off a long drawing.
  virtual bool UserBreak() { return false; }
  // The display of the current database link: its text in the info panel
  // and the state toolbar's text with the attribute button (on: new
  // entities get the link).
  virtual void DbLinkStatus(PCStr info, PCStr toolbar, bool autoOn) {
    (void)info, (void)toolbar, (void)autoOn;
  }
  // Function-key menu of count labelled keys (key i is labels[i]); the keys
  // come back through the input gate as function-key codes.
  virtual void FnKeyMenu(const ShortStr<80>* labels, int16_t count) {
    (void)labels, (void)count;
  }
};

// The port (nil: none).
IDbUiPort* DbUi();
void DbUiSet(IDbUiPort* port);
