#pragma once
// The zoom choice the kernel asks for (zoom by choice, the wall opening's
// return to the view): the working window's named zoom steps in a list.

#include <string>
#include <vector>

// The list's entries: "step  name" of every named zoom step; steps[i] is the
// step of entry i. Names are the drawing's own (OEM) texts shown in UTF-8.
void ZoomChoiceEntries(std::vector<std::string>& entries, std::vector<int>& steps);

// Makes the list the kernel's zoom choice (ZoomChoiceSetPort).
void ZoomChoiceInstall();
