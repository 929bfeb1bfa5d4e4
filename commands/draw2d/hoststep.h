#pragma once
// Whether a command that the 2D editor's host started is running (its step
// above 0). Commands that the host keeps on the stack stay at their menu
// or prompt at the exit key instead of ending. No query (the drawing
// program): false.
using THostStepQuery = bool (*)();
void HostStepQuerySet(THostStepQuery query);
bool HostStepActive();
