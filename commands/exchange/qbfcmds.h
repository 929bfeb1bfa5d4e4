#pragma once
// Commands 3011 (import) and 3012 (export) of the file menu: the building
// model to and from QBF exchange files (exchange/qbfexchange.h).

// Registers both commands and hands the import the hole cut of slabs
// (commands/draw2d/hatch/holecmds.h).
void RegisterQbfCommands();
