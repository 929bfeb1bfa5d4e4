#pragma once
// The drawing program as an automation server: its switches and the main
// window's side of the application object.
//
//   --automation   serve the classes on the session bus once the main window
//                  is shown; the last released object ends the program
//   /regserver     write the session activation file and end
//   /unregserver   remove it and end

class TDlgVelmar32Main;

// Takes the switches out of argv. -1: go on (serve tells whether to serve);
// otherwise the exit code of a /regserver or /unregserver run.
int AutomationSwitches(int& argc, char** argv, bool& serve);
// The main window's shown hook of a served program.
void AutomationServeMainWindow(TDlgVelmar32Main* form);
