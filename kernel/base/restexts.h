#pragma once
// The kernel's own string resources (ids and texts as the program quotes
// them). RegisterKernelResourceTexts puts them into the resource table of
// GetResourceString (strings.h); it may be called any number of times.

enum : int {
  kResCaption = 1000,          // caption of the kernel's error boxes
  kResInvalidInput = 2022,     // "Neplatné zadání"
  kResAlreadyRunning = 65292,  // "VELMAR je již otevřen"
  kResPaletteRead = 65293,     // invalid colour number on reading
  kResPaletteWrite = 65294,    // invalid colour number on writing, "%s" = the number
  kResXrefMissing = 64893,     // reference drawings not found (their names follow)
  kResXrefMissingHint = 64894, // under the names
};

void RegisterKernelResourceTexts();
