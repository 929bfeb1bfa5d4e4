/*
 * Declares three families of C-linkage functions, each with an init that takes a file and a
 * folder, a finish, and one function per drawing record type, plus one C++ helper for DXF layer
 * names. The extern "C" block keeps the exported names unmangled, so they can be bound by plain
 * name. The sets aren't identical: one adds a limits call, another a layer name function and a
 * DSCHL record.
 */
#pragma once
// The writers behind the output dispatch, one set per format.
#include <string>

#include "design/exchange/foilxchg/include/foilxchg.h"

extern "C" {
FX_EXPORT int32_t ruxo2dxf_init(const char* file, const char* folder);
FX_EXPORT int32_t ruxo2dxf_finish(void);
FX_EXPORT int32_t ruxo2dxf_point(const PointRec* r);
FX_EXPORT int32_t ruxo2dxf_line(const LineRec* r);
FX_EXPORT int32_t ruxo2dxf_circle(const CircleRec* r);
FX_EXPORT int32_t ruxo2dxf_arc(const ArcRec* r);
FX_EXPORT int32_t ruxo2dxf_poly(const PolyRec* r);
FX_EXPORT int32_t ruxo2dxf_text(const TextRec* r);
FX_EXPORT int32_t ruxo2dxf_dimen(const DimenRec* r);
FX_EXPORT int32_t ruxo2dxf_pcel(const PcelRec* r);

FX_EXPORT int32_t ruxo2hpgl_init(const char* file, const char* folder);
FX_EXPORT int32_t ruxo2hpgl_finish(void);
// The extents come in as four plain doubles, not as a record.
FX_EXPORT int32_t ruxo2hpgl_limits(double xmin, double ymin, double xmax, double ymax);
FX_EXPORT int32_t ruxo2hpgl_point(const PointRec* r);
FX_EXPORT int32_t ruxo2hpgl_line(const LineRec* r);
FX_EXPORT int32_t ruxo2hpgl_circle(const CircleRec* r);
FX_EXPORT int32_t ruxo2hpgl_poly(const PolyRec* r);
FX_EXPORT int32_t ruxo2hpgl_text(const TextRec* r);
FX_EXPORT int32_t ruxo2hpgl_dimen(const DimenRec* r);
FX_EXPORT int32_t ruxo2hpgl_pcel(const PcelRec* r);
FX_EXPORT int32_t ruxo2hpgl_arc(const ArcRec* r);

FX_EXPORT int32_t ruxo2pcf_init(const char* file, const char* folder);
FX_EXPORT int32_t ruxo2pcf_finish(void);
FX_EXPORT const char* ruxo2pcf_layername(const char* name, int32_t set);
FX_EXPORT int32_t ruxo2pcf_line(const LineRec* r);
FX_EXPORT int32_t ruxo2pcf_circle(const CircleRec* r);
FX_EXPORT int32_t ruxo2pcf_arc(const ArcRec* r);
FX_EXPORT int32_t ruxo2pcf_poly(const PolyRec* r);
FX_EXPORT int32_t ruxo2pcf_text(const TextRec* r);
FX_EXPORT int32_t ruxo2pcf_dimen(const DimenRec* r);
FX_EXPORT int32_t ruxo2pcf_dschl(const DschlRec* r);
FX_EXPORT int32_t ruxo2pcf_pcel(const PcelRec* r);
FX_EXPORT int32_t ruxo2pcf_point(const PointRec* r);
}

namespace foil {
// Stands outside the extern "C" block because it returns a std::string, a class type that C
// callers can't receive.
std::string DxfLayerName(const char* name);
}
