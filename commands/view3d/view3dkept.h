#pragma once
// The compass placement, the oblique view's and the skew box's settings are
// view and drawing settings: they are stored with the drawing in system
// block "ID@75" (version 1, 31 bytes) and read back when it is opened; the
// camera, its lens and heights and the plane command's modes likewise in
// "ID@76" (version 1, 44 bytes). A value out of its range reads as its
// default.

// Registers the block's store and read with the drawing's kept settings.
void View3DSettingsKeep();
