#pragma once
// Every save the user starts ends with its result on the info line: a save
// running in the background is looked at from the window's loop, and once
// it has ended its result is said (shell/dwgsave.h SaveEndedReport).

class TDlgVelmar32Main;

// Looks for ended saves while the main window lives.
void SaveResultsServe(TDlgVelmar32Main* form);
