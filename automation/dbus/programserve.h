#pragma once
// The drawing program as an automation server: its switches and the main
// window's side of the application object.
//
//   --automation   serve the classes on the session bus once the main window
//                  is shown; the last released object ends the program
//   /regserver     write the session activation file and end
//   /unregserver   remove it and end

#include <functional>
#include <string>

class QAction;
class QWidget;

// The main window's menu item of a name (nullptr when it has none). The
// window is the user interface's: the program entry hands it over with this
// lookup, so that the automation does not build on the forms that build on it.
using TMenuItemLookup = std::function<QAction*(const std::string& name)>;

// Takes the switches out of argv. -1: go on (serve tells whether to serve);
// otherwise the exit code of a /regserver or /unregserver run.
int AutomationSwitches(int& argc, char** argv, bool& serve);
// The main window's shown hook of a served program.
void AutomationServeMainWindow(QWidget* form, TMenuItemLookup menuItem);
