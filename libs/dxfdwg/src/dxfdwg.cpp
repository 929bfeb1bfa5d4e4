// The converter's entries. No DWG writer is part of this system: the
// conversion answers that it cannot be done, and the file stays DXF.
#include "libs/dxfdwg/include/dxfdwg.h"

// Answers a fixed value from each entry: the counts give 0 and the reads give -1, so a caller that
// loops over a count asks for no element. Entries with a name or text buffer pass it to
// layer_read, which sets it to an empty string. No state is kept between calls, so their order
// does not matter. C linkage and default visibility let callers find the entries by their plain
// names.
#define DXFDWG_EXPORT extern "C" __attribute__((visibility("default")))

DXFDWG_EXPORT int32_t MyBeep() { return 0; }
DXFDWG_EXPORT int32_t dxf_lesen(const char*) { return -1; }
DXFDWG_EXPORT int32_t dxf_close() { return 0; }
DXFDWG_EXPORT int32_t layer_anz_read() { return 0; }
// At most the first byte is written, and none for a null buffer or a cap of 0 or less. The index
// is ignored, so the entries that forward here can pass 0.
DXFDWG_EXPORT int32_t layer_read(int32_t, char* name, int32_t cap) {
  if (name && cap > 0) name[0] = 0;
  return -1;
}
DXFDWG_EXPORT int32_t ltype_anz_read() { return 0; }
DXFDWG_EXPORT int32_t ltype_read(int32_t, char* name, int32_t cap) { return layer_read(0, name, cap); }
DXFDWG_EXPORT int32_t block_anz_read() { return 0; }
DXFDWG_EXPORT int32_t block_head_read(int32_t, char* name, int32_t cap) { return layer_read(0, name, cap); }
DXFDWG_EXPORT int32_t block_ModelSpace_read() { return -1; }
DXFDWG_EXPORT int32_t entity_read(void*) { return -1; }
DXFDWG_EXPORT int32_t header_read(void*) { return -1; }
DXFDWG_EXPORT int32_t header_var_read(const char*, void*) { return -1; }
DXFDWG_EXPORT int32_t pol_punkt_read(int32_t, double*) { return -1; }
DXFDWG_EXPORT int32_t pol_3punkt_read(int32_t, double*) { return -1; }
DXFDWG_EXPORT int32_t pol_2punkt_read(int32_t, double*) { return -1; }
DXFDWG_EXPORT int32_t view_entity_read(void*) { return -1; }
DXFDWG_EXPORT int32_t minmax_lesen(double*) { return -1; }
DXFDWG_EXPORT int32_t textlesen(char* text, int32_t cap) { return layer_read(0, text, cap); }
DXFDWG_EXPORT int32_t linienlesen(void*) { return -1; }
DXFDWG_EXPORT int32_t kreislesen(void*) { return -1; }
DXFDWG_EXPORT int32_t hatch_anz_pol_read() { return 0; }
DXFDWG_EXPORT int32_t hatch_anz_seg_read(int32_t) { return 0; }
DXFDWG_EXPORT int32_t hatch_seg_read(int32_t, int32_t, void*) { return -1; }
DXFDWG_EXPORT int32_t hatch_end_seg() { return -1; }
DXFDWG_EXPORT int32_t end_blob_read() { return -1; }
// Neither path is opened, so no output file is created or changed.
DXFDWG_EXPORT int32_t dxf_dwg_konv(const char*, const char*) { return kDxfDwgCannotConvert; }
