#pragma once
// The component database's dBase tables as tables of the console's record
// browser (shell/tablebrowse.h): opened by name (".dbf" added), indexed
// in memory on the key field, every change written back whole through the
// table's atomic write.

// Registers the dBase opener with the record browser.
void InstallDbfBrowseTables();
