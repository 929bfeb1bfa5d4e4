#pragma once
// What the parts of foilxchg share among themselves.
#include <cstdint>
#include <string>

#include "design/exchange/foilxchg/include/foilxchg.h"

double hpgl_in_winkel_impl(double x, double y);

namespace foil {

// The descriptions of the eleven default line types (reader and writer).
extern const char* const kLtDescriptions[11];

LayerList* Head();
// Installs a table without freeing the one before (the flat read keeps the
// host's table and puts it back afterwards).
ImportCallbackTable* SwapTable(ImportCallbackTable* t);
// A slot of the current import table, or null.
void* Slot(int i);

// The folder of the family's configuration (where dxf.cfg and dxf_exp.cfg
// are), with its final separator.
std::string ConfigFolder();

// Export callback sets behind ExportStart / ExportEnde.
int32_t DxfExportStart(const char* name, ExportCallbackTable** table);
int32_t DxfExportEnd();
int32_t HpglExportStart(const char* name, ExportCallbackTable** table);
int32_t HpglExportEnd();
int32_t PcfExportStart(const char* name, float xmin, float xmax, float ymin, float ymax,
                       ExportCallbackTable** table);
int32_t PcfExportEnd();

// Elements of the export sets: coordinates and sizes times f, on a layer.
int32_t AddLine3(double x1, double y1, double z1, double x2, double y2, double z2, int32_t color,
                 int32_t ltyp, double f, const char* layer);
// A polygon of n points (stride 2: x, y; 3: x, y, z) closed by its first point.
int32_t AddClosedPoly(int32_t n, const float* pts, int stride, int32_t color, int32_t ltyp, double f,
                      const char* layer);
// A text of height h with the export sets' font, style and reference point.
int32_t AddText(const char* text, double h, double x, double y, double angle, int32_t color,
                int32_t ltyp, double f, const char* layer);

// The seven lines of a dimension in host units, scaled by `factor` when stored.
int32_t AddDimensionLines(float x1, float y1, float x2, float y2, int32_t color, int32_t ltyp,
                          double factor, const char* layer);

// The key of a field of entry n of a PCF section: "El.7@Etyp".
std::string PcfKey(const char* prefix, int n, const char* field);
// Numbers as the PCF writer spells them ("%.6lf" without trailing zeros).
std::string PcfReal(double v);

}  // namespace foil
