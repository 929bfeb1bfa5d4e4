#pragma once
// The roof editor dialog of the design family's dialog library, hosted by
// the drawing program: its host table (preview, textures, rotation, close
// check) and the run the roof design command calls.

// Installs the run as the roof design command's editor.
void InstallRoofEditorHost();
