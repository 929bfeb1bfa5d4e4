#pragma once
// The hidden-line options (with the view's grid and the total run time) and
// the 3D edit commands' settings are view and drawing settings: they are
// stored with the drawing in system block "ID@78" (version 1) and read back
// when it is opened. A value out of its range reads as its default; a
// drawing without the block starts from the defaults. The 3D creation
// settings (heights, slabs, cylinders, tori and domes) are kept likewise in
// block "ID@77", and the 3D display switches, the layer-search switch, the
// Bezier surface and contour settings, the diagnostic values of the
// drawing, the explode mode, the 3D polygon command's point tolerance and
// the hidden-line menu's view flag in block "ID@79".

// Registers the block's store and read with the drawing's kept settings.
void Draw3DSettingsKeep();
