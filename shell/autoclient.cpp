// The automation client port of the commands and the main window.
#include "shell/autoclient.h"

#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"

namespace {
// Forwards drawing and view events to the callbacks in gClient, and only when a client listens and
// the callback is set. A drawing left through NoteDrawingLeft is told in two steps: its name and
// saved state wait here until TellDrawingChosen supplies the new file, or ForgetDrawingLeft drops
// them.
TAutomationClient gClient;
// The drawing the file menu closed, until the next one is chosen.
std::string gLeftName;
bool gLeftSaved = false;
}

void SetAutomationClient(const TAutomationClient& client) { gClient = client; }
const TAutomationClient& AutomationClient() { return gClient; }
bool AutomationListening() { return gClient.listening && gClient.listening(); }

std::string ClientDrawingName() {
  const TOpenDrawing* d = Dwg();
  return (d ? plat::AnsiToUtf8(d->fullName.view()) : std::string()) + ".VX6";
}

void TellDrawingClosed(bool saved, const std::string& newName) {
  if (!AutomationListening() || !gClient.drawingClosed) return;
  const TOpenDrawing* d = Dwg();
  if (d && d->open) gClient.drawingClosed(saved, ClientDrawingName(), newName);
}

void TellViewMoved() {
  if (AutomationListening() && gClient.viewMoved) gClient.viewMoved();
}

void NoteDrawingLeft(bool saved) {
  const TOpenDrawing* d = Dwg();
  gLeftName = d && !d->name.empty() ? ClientDrawingName() : std::string();
  gLeftSaved = saved;
}

void ForgetDrawingLeft() {
  gLeftName.clear();
  gLeftSaved = false;
}

void TellDrawingChosen(const std::string& file) {
  if (gLeftName.empty()) return;
  // The name is copied and cleared before the callback, so one departure is told at most once;
  // with no client listening it is dropped.
  const std::string old = gLeftName;
  gLeftName.clear();
  if (AutomationListening() && gClient.drawingClosed) gClient.drawingClosed(gLeftSaved, old, file);
}
