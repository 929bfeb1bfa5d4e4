#pragma once
// The main window's exports outside the commands and the viewer program:
//   ExportFacilityFile  the drawing as a facility-management file (".vfm",
//                       DXF R14 with room blocks and their attributes)
//   ExportViewerDwg     the drawing's name with ".dwg", DXF R14 text (there
//                       is no DWG writer), then the viewer with it
//   ExportViewerVrml    the drawing's name with ".wrl" (the VRML writer),
//                       then the viewer with it
// The viewer is the program named by key "VIEWER" of the station
// configuration (voxt.cfg, section ROOT), started with the file as its one
// argument in the file's folder. None ships with the system: without the
// key the info line says so and names the file that was written.

#include <string>

#include "libs/dwgdxfw/include/dwgdxfw.h"

// The configured viewer program, "" when none is configured.
std::string ViewerProgram();
bool ViewerInstalled();
// False (the info line says why) when no viewer is configured or it does
// not start.
bool StartViewer(const std::string& fileName);

bool ExportFacilityFile(const std::string& fileName);
bool ExportViewerDwg();
bool ExportViewerVrml();

// Layer names the writer cannot take are edited: every other character
// becomes "_", and a name that then repeats another gets "_2", "_3", ...
// The count of edited names.
int FixExportLayerNames(TExportLayerEntry* list);
