#pragma once
// Paradox tables with their PIF index behind the console's record browser:
// the browser's index order is the index's first order, kept up to date on
// every change.

// Registers the opener: a table name (without extension) is found as
// name + ".DB" as given, else in the "PATHPARADOX" folder.
void InstallPdxBrowseTables();
