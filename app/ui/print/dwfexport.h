#pragma once
// Soubor > Export DWF: the working view redrawn into a DWF file through the
// DWF writer library (QxDwf.dll, libqxdwf.so beside the program), with the
// display's lines sent to the library instead of the screen.

#include <string>

// The file the user chooses ("" cancelled); tests put their own in place.
using TDwfChooser = std::string (*)(const std::string& proposedUtf8);
void SetDwfChooser(TDwfChooser chooser);  // nullptr: the save dialog
// The export; false when nothing was written (cancelled, no library, a
// library lacking an entry, a file that could not be written).
bool ExportDwf();
// The file menu's handler of "Export DWF".
bool DwfMenuHandler(int n, bool run);
