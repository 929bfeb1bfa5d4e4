#pragma once
// The main menu's "Export IFC…" and "Export glTF…" items (Soubor): a save
// dialog with the drawing's name and ".ifc" or ".glb", then the building
// model written as IFC 4 or as a glTF 2.0 binary (gltfexport.h). The
// info line tells what was written; what the file could not hold comes in
// a box of its own, so that nothing is left out unseen. IfcMenuInstall adds
// the items' handler to the main menu's export handlers.

#include <string>

// The save dialog; a test may replace it. It takes and gives back
// file-system paths (UTF-8); "" when cancelled.
using TIfcChooser = std::string (*)(const std::string& initial);
void SetIfcChooser(TIfcChooser chooser);

bool IfcMenuHandler(int n, bool run);
void IfcMenuInstall();
