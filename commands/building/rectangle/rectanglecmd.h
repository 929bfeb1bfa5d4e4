#pragma once
// The rectangle command (574): four lines, nested double lines or four
// joined walls from two corners.

// Registers command 574 with the dispatcher.
void RegisterRectangleCommand();
