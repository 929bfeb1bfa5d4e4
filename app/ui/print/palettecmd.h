#pragma once
// Command 1088: the screen palette (".RGB") and the display colour table
// (".PAL") saved and loaded through a function-key menu and the file
// selection.

void RegisterPaletteFileCommand();
