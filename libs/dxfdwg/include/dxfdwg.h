#pragma once
// dxfdwg: the DXF-to-DWG converter library (libdxfdwg.so), loaded by name
// after the 3D model export wrote a file under a ".DWG" name. The table of
// its 27 entries, in the order the binding looks them up.
//
// This build has no DWG writer: dxf_dwg_konv answers -2 (conversion not
// possible) and leaves the file as it is; the reading entries answer
// failure (-1, or 0 for counts). dxf_close answers 0.

#include <cstdint>

extern "C" {
using DxfDwgProc = int32_t (*)();
int32_t MyBeep();
int32_t dxf_lesen(const char* fileName);
int32_t dxf_close();
int32_t layer_anz_read();
int32_t layer_read(int32_t index, char* name, int32_t cap);
int32_t ltype_anz_read();
int32_t ltype_read(int32_t index, char* name, int32_t cap);
int32_t block_anz_read();
int32_t block_head_read(int32_t index, char* name, int32_t cap);
int32_t block_ModelSpace_read();
int32_t entity_read(void* record);
int32_t header_read(void* record);
int32_t header_var_read(const char* name, void* value);
int32_t pol_punkt_read(int32_t index, double* xyz);
int32_t pol_3punkt_read(int32_t index, double* xyz);
int32_t pol_2punkt_read(int32_t index, double* xy);
int32_t view_entity_read(void* record);
int32_t minmax_lesen(double* minmax);
int32_t textlesen(char* text, int32_t cap);
int32_t linienlesen(void* record);
int32_t kreislesen(void* record);
int32_t hatch_anz_pol_read();
int32_t hatch_anz_seg_read(int32_t loop);
int32_t hatch_seg_read(int32_t loop, int32_t segment, void* record);
int32_t hatch_end_seg();
int32_t end_blob_read();
int32_t dxf_dwg_konv(const char* fileName, const char* installFolder);
}

// The answer of dxf_dwg_konv when the file cannot be turned into DWG.
constexpr int32_t kDxfDwgCannotConvert = -2;

// Entry names in binding order.
inline constexpr const char* kDxfDwgEntryNames[27] = {
    "MyBeep",          "dxf_lesen",          "dxf_close",       "layer_anz_read",  "layer_read",
    "ltype_anz_read",  "ltype_read",         "block_anz_read",  "block_head_read", "block_ModelSpace_read",
    "entity_read",     "header_read",        "header_var_read", "pol_punkt_read",  "pol_3punkt_read",
    "pol_2punkt_read", "view_entity_read",   "minmax_lesen",    "textlesen",       "linienlesen",
    "kreislesen",      "hatch_anz_pol_read", "hatch_anz_seg_read", "hatch_seg_read", "hatch_end_seg",
    "end_blob_read",   "dxf_dwg_konv"};
