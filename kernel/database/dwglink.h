#pragma once
// What the scans, picks and the undo journal take from the open drawing:
// its file, current layer, layer-search switch, pick aperture, the usable
// test of layers and the selection-set heads.

#include <cstdint>

#include "kernel/database/records.h"

// The current drawing's file; nil when none is open.
TPageFile* ScanCurrentFile();
// The current layer of the drawing settings.
TLglAddr ScanCurrentLayer();
// The drawing's layer-search switch: picks and default scans walk every
// layer that is on.
bool ScanLayerSearchOn();
// Sets the layer-search switch (the layer-search key of the commands).
void ScanSetLayerSearch(bool on);
// The first layer of a file: the open drawing's list head for its work
// file, page 0 for other files.
TLglAddr ScanLayerListHead(TPageFile* file);
// The pick aperture of the drawing settings (pixels, 0 no limit).
int16_t ScanPickAperture();
// The layer may be worked on (lock level, owner station).
bool LyrUsableForScan(const TLyrRec& l);
// Shows message n on the info line (a failed pick).
void ShowPickMessage(int16_t n);
