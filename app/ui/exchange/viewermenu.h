#pragma once
// The main menu's export items that run outside the commands: "Export VFM"
// (a save dialog, then the facility-management file) and "Export VRML" (the
// drawing's name with ".wrl", then the viewer). ViewerMenuInstall makes
// them the main menu's export handler.

#include <string>

// The save dialog of the facility export; a test may replace it. It takes
// and gives back file-system paths (UTF-8); "" when cancelled.
using TFacilityChooser = std::string (*)(const std::string& initial);
void SetFacilityChooser(TFacilityChooser chooser);

bool ViewerMenuHandler(int n, bool run);
void ViewerMenuInstall();
