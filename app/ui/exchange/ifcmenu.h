#pragma once
// The main menu's "Export IFC…" item (Soubor): a save dialog with the
// drawing's name and ".ifc", then the building model written as IFC 4. The
// info line tells what was written; what the file could not hold comes in
// a box of its own, so that nothing is left out unseen. IfcMenuInstall adds
// the item's handler to the main menu's export handlers.

#include <string>

// The save dialog; a test may replace it. It takes and gives back
// file-system paths (UTF-8); "" when cancelled.
using TIfcChooser = std::string (*)(const std::string& initial);
void SetIfcChooser(TIfcChooser chooser);

bool IfcMenuHandler(int n, bool run);
void IfcMenuInstall();
