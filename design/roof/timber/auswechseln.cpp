#include "holz.h"
extern "C" void SparrenAuswechslungen(int32_t, const DACH_Oeffnung*, DACH_Struktur*, int32_t*) {}
