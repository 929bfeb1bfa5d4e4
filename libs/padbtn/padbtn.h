#pragma once
// padbtn: the tablet's button assignment dialog, loaded by name at run time.
// buttonDlg shows a modal dialog in which each tablet button gets an action
// (none, a mouse button, or a command text) and writes the assignment into
// a section of an ini file: keys "T1".."T25" with "Left", "Shift+Left",
// "Strg+Left", "Middle", "Right", "None" or the command text (at most 80
// characters). 1 after OK, 2 after Storno or closing.

#include <cstdint>

extern "C" int32_t buttonDlg(const char* iniFile, const char* section);
