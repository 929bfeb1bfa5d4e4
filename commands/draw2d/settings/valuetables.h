#pragma once
// The value tables editor (104): the scales (the named zoom steps of the
// working window), the preset angle table and the preset length table.

#include <cstdint>

constexpr int16_t kValueTableMax = 18;

// Sorts table kind (0 scales by their second factor, that is by descending
// scale value; 1 angles and 2 lengths ascending); equal entries keep their
// order.
void ValueTableSort(int16_t kind);
// Deletes entry n (1..count) of table kind; the later entries move down.
void ValueTableDelete(int16_t kind, int16_t n);
// The scale whose zoom is nearest to zoom becomes the current zoom step;
// the window's centre stays. With no scale left the zoom stays free.
void SelectNearestScale(float zoom);

void RegisterValueTablesCommand();
