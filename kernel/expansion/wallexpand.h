#pragma once
// The drawing of walls (kind 32): the expansion routine that hands every
// line of a wall's plan drawing (walllines.h) to the expansion dispatcher.

// Sets the wall routine in the expansion's kind table.
void WallExpandInstall();
