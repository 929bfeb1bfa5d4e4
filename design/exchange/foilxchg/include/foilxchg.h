/* foilxchg: DXF, HPGL and PCF exchange for the design libraries
 * (libfoilxchg.so).
 *
 * Readers hand every element they find to the callbacks of the current
 * import callback table; the flat import turns a DXF or HPGL file into
 * tables of polylines, texts and layers. For export a host fills the
 * element list (directly or through an export callback table) and the
 * output dispatch writes it as DXF, HPGL or PCF.
 *
 * Texts inside are CP1250, one byte a character. Results: 0 success, -1 not
 * possible, other values errors; the flat interface answers 1 / 0.
 */
#ifndef FOILXCHG_H
#define FOILXCHG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define FX_EXPORT __attribute__((visibility("default")))
#else
#define FX_EXPORT
#endif

typedef struct Point3d { double x, y, z; } Point3d;

/* The attribute triple: line type, colour (pen), layer number. */
typedef struct PointRec { Point3d p; int32_t ltyp, color, layer; const char* layername; } PointRec;
typedef struct LineRec { Point3d p1, p2; int32_t ltyp, color, layer; const char* layername; } LineRec;
typedef struct CircleRec { Point3d m; double r; int32_t ltyp, color, layer; const char* layername; } CircleRec;
typedef struct ArcRec { Point3d m; double r, a1, a2; int32_t ltyp, color, layer; const char* layername; } ArcRec;
typedef struct PolyVertex { Point3d p; struct PolyVertex* next; } PolyVertex;
typedef struct PolyRec { PolyVertex* first; int32_t ltyp, color, layer; const char* layername; } PolyRec;
typedef struct TextRec {
  Point3d p;
  char* text;
  char* font;
  char* style;
  double angle, height, width;
  int32_t origin;  /* reference-point code */
  int32_t spacing; /* 0: character sizes, 1: cell sizes */
  int32_t ltyp, color, layer;
  const char* layername;
} TextRec;
typedef struct DimenRec {
  int32_t number, linepen, textpen, linenumber;
  Point3d p1, p2, pt;
  double textheight, textwidth, factor, openingheight;
  int32_t openingnumber, reserved;
  const char* layername;
} DimenRec;
typedef struct DschlRec {
  int32_t number;
  Point3d p1, p2;
  double distance;
  int32_t type, reserved;
  const char* layername;
} DschlRec;
typedef struct PcelRec {
  int32_t number, type; /* 1 Wand, 2 Ausp, 3 Linie, 4 Bogen, 5 Kreis */
  double X[4], Y[4], Z[4];
  int32_t pen[8], lt[8];
  int32_t wall, ds, id, reserved;
  char* m2d;
  char* m3d;
  const char* layername;
} PcelRec;
typedef struct WallRec { Point3d p1, p2; double v[3]; int32_t n[4]; const char* layername; } WallRec;
typedef struct OpeningRec {
  int32_t n0;
  void* block1; /* heap blocks of the host, taken over by the list */
  void* block2;
  double v[3];
  int32_t n[2];
  const char* layername;
} OpeningRec;
typedef struct CeilingRec { int32_t count; double* outline; double v[3]; int32_t n; const char* layername; } CeilingRec;
typedef struct PropRec { Point3d p; double v[4]; int32_t n[3]; const char* layername; } PropRec;
typedef struct BeamRec { Point3d p1, p2; double v[2]; int32_t n[3]; const char* layername; } BeamRec;
typedef struct ExtentsRec { double xmin, xmax, ymin, ymax; int32_t reserved; const char* layername; } ExtentsRec;

typedef struct ElementNode { struct ElementNode* next; void* record; } ElementNode;
typedef struct LayerList {
  char* name;
  char* note;
  struct LayerList* next;
  ElementNode *points, *lines, *circles, *arcs, *polys, *texts, *dimens, *dschls, *pcels, *walls,
      *openings, *ceilings, *props, *beams;
  double xmin, xmax, ymin, ymax;
  int32_t active;
} LayerList;

typedef struct ImportLayerNode {
  char* name;
  int32_t number;
  int32_t flag;
  struct ImportLayerNode* next;
} ImportLayerNode;

/* ---- Element list. ---- */
FX_EXPORT LayerList* ruxo2_set_ruxolist(LayerList* head, int32_t set);
FX_EXPORT LayerList* ruxo2_get_list(const char* name);
FX_EXPORT LayerList* ruxo2_add_list(void* unused, const char* name);
FX_EXPORT int32_t ruxo2_add_point(const PointRec* r);
FX_EXPORT int32_t ruxo2_add_line(const LineRec* r);
FX_EXPORT int32_t ruxo2_add_circle(const CircleRec* r);
FX_EXPORT int32_t ruxo2_add_arc(const ArcRec* r);
FX_EXPORT int32_t ruxo2_add_poly(const PolyRec* r);
/* Splits a private copy of the text at its line feeds; the caller's text is
 * left as it was. */
FX_EXPORT int32_t ruxo2_add_text(TextRec* r);
FX_EXPORT int32_t ruxo2_add_dimen(const DimenRec* r);
FX_EXPORT int32_t ruxo2_add_dschl(const DschlRec* r);
FX_EXPORT int32_t ruxo2_add_pcel(const PcelRec* r);
FX_EXPORT int32_t ruxo2_add_wall(const WallRec* r);
FX_EXPORT int32_t ruxo2_add_opening(const OpeningRec* r);
FX_EXPORT int32_t ruxo2_add_ceiling(const CeilingRec* r);
FX_EXPORT int32_t ruxo2_add_prop(const PropRec* r);
FX_EXPORT int32_t ruxo2_add_beam(const BeamRec* r);
FX_EXPORT void ruxo2_checkminmax(LayerList* layer, Point3d p);
FX_EXPORT int32_t ruxo2_minmax(const ExtentsRec* e);
/* Frees from that layer on (null or the head: all). -1 when the list is
 * empty or the layer is none of the list's. */
FX_EXPORT int32_t ruxo2_free_list(LayerList* from);
FX_EXPORT int32_t ruxo2_layer_aktiv(const char* name, int32_t flag);
FX_EXPORT int32_t ruxo2_count_layer(void);
/* The arrays hold `size` slots; at most that many are filled or freed. */
FX_EXPORT int32_t ruxo2_list_layer(char** names, int32_t size);
FX_EXPORT int32_t ruxo2_free_layerlist(char** names, int32_t size);
FX_EXPORT int32_t ruxo2_list_aktiv(int32_t* flags, int32_t direction);
FX_EXPORT int32_t ruxo2_listlayer(ImportLayerNode* list);

FX_EXPORT PointRec* import_init_point(PointRec* r);
FX_EXPORT LineRec* import_init_line(LineRec* r);
FX_EXPORT ArcRec* import_init_arc(ArcRec* r);
FX_EXPORT CircleRec* import_init_circle(CircleRec* r);
FX_EXPORT PolyRec* import_init_poly(PolyRec* r);
FX_EXPORT TextRec* import_init_text(TextRec* r);
FX_EXPORT PcelRec* import_init_pcel(PcelRec* r);
FX_EXPORT DimenRec* import_init_dimen(DimenRec* r);
FX_EXPORT DschlRec* import_init_dschl(DschlRec* r);
FX_EXPORT WallRec* import_init_wand(WallRec* r);
FX_EXPORT OpeningRec* import_init_aussparung(OpeningRec* r);
FX_EXPORT CeilingRec* import_init_decke(CeilingRec* r);
FX_EXPORT PropRec* import_init_stuetze(PropRec* r);
FX_EXPORT BeamRec* import_init_unterzug(BeamRec* r);
FX_EXPORT int32_t import_change_text(TextRec* r, int32_t target, int32_t cellSizes);
FX_EXPORT void import_free_obj(void* record);

/* ---- Import callback table: 19 slots (see foilxchg_slots below). ---- */
typedef int32_t (*ImportCallback)(void* record);
typedef struct ImportCallbackTable { void* slot[19]; } ImportCallbackTable;
enum {
  IFL_SELECTION = 0, IFL_NOTICE = 1, IFL_POINT = 2, IFL_LINE = 3, IFL_CIRCLE = 4, IFL_ARC = 5,
  IFL_POLY = 6, IFL_TEXT = 7, IFL_PCEL = 8, IFL_DIMEN = 9, IFL_LIMITS = 16, IFL_LAYERLIST = 17,
  IFL_INTERPRETER = 18
};
typedef int32_t (*ImportNotice)(const char* file, const char* folder, const char* format);
typedef int32_t (*ImportInterpreter)(const char* file, const char* folder);
typedef int32_t (*ImportLayerListCallback)(ImportLayerNode* first);
FX_EXPORT ImportCallbackTable* import_init_ifl(ImportCallbackTable* t);
/* Mode 1 installs t; the table current before is freed unless it is t. */
FX_EXPORT ImportCallbackTable* import_get_ifl(ImportCallbackTable* t, int32_t mode);
FX_EXPORT void import_free_ifl(void);
FX_EXPORT int32_t import_selection(char* file, char* folder, char* format);
FX_EXPORT ImportLayerNode* import_handle_layerlist(ImportLayerNode* node, int32_t mode);
FX_EXPORT int32_t import_add_layerlist(const char* name, int32_t number);
FX_EXPORT int32_t import_get_layernr(const char* name);

/* ---- Readers. ---- */
FX_EXPORT int32_t import_steuer(const char* file, const char* folder, const char* format);
FX_EXPORT int32_t dxf_interpreter(const char* file, const char* folder);
FX_EXPORT int32_t hpgl_interpreter(const char* file, const char* folder);
FX_EXPORT int32_t pcf_interpreter(const char* file, const char* folder);
FX_EXPORT int32_t step_interpreter(const char* file, const char* folder);
/* Direction of a vector in degrees, 0 to 360. */
FX_EXPORT double hpgl_in_winkel(double x, double y);
/* The DXF reader's control-code conversion (%%d, %%p, %%nnn ...), in place. */
FX_EXPORT void con_sp_chr(char* text);

/* ---- Output dispatch and writers. ---- */
/* 1 when written and the list freed; 0 for an unknown format, a file that
 * cannot be opened or a write that failed (the list then stays). */
FX_EXPORT int32_t ruxo2out(const char* file, const char* folder, const char* format);
FX_EXPORT const char* ruxo2dxf_layername(const char* name, int32_t set);

/* ---- Export callback tables: 20 slots. ---- */
typedef struct ExportCallbackTable { void* slot[20]; } ExportCallbackTable;
typedef int32_t (*ExportLayer)(const char* name);
typedef int32_t (*ExportNoLayer)(void);
typedef int32_t (*ExportWall)(const float* pts8, const float* heights4, const int32_t* flags4);
typedef int32_t (*ExportOpening)(const float* pts8, const float* heights4);
typedef int32_t (*ExportPoly3)(int32_t n, const float* xyz, int32_t color, int32_t ltyp);
typedef int32_t (*ExportPoly)(int32_t n, const float* xy, int32_t color, int32_t ltyp);
typedef int32_t (*ExportLine3)(float x1, float y1, float z1, float x2, float y2, float z2,
                               int32_t color, int32_t ltyp);
typedef int32_t (*ExportLine)(float x1, float y1, float x2, float y2, int32_t color, int32_t ltyp);
typedef int32_t (*ExportText)(const char* text, float height, float x, float y, float angle,
                              int32_t color, int32_t ltyp);

typedef struct ExportFormatInfo { const char* name; const char* filter; const char* ext; int32_t flag; } ExportFormatInfo;

/* ---- Flat import and export interface. ---- */
typedef struct ImportPolyRow { int32_t first, last, ltyp, color, layer; } ImportPolyRow;
typedef struct ImportCircleRow { int32_t centre, ltyp, color; float r; int32_t layer; } ImportCircleRow;
typedef struct ImportArcRow { int32_t centre, ltyp, color; float r, a1, a2; int32_t layer; } ImportArcRow;
typedef struct ImportLabelRow {
  char text[512];
  float x, y, height, width, angle;
  int32_t ltyp, color, layer;
} ImportLabelRow;
typedef struct ImportLayerRow { char name[128]; int32_t number, active; } ImportLayerRow;
typedef struct ImportInfo {
  int32_t floats, points, polys, texts;
  float xmin, xmax, ymin, ymax;
} ImportInfo;

/* The operations the import dialog is given, in this order. */
typedef struct ImportDialogOps {
  int32_t (*read)(const char* path);
  int32_t (*reset)(void);
  int32_t (*layers)(int32_t* count, ImportLayerRow** table);
  void (*set_active)(const char* name, int32_t flag);
  void (*preview_lines)(int32_t* floats, float** coords, int32_t* entries, int32_t** segments,
                        float* extents4);
  void (*preview_circles)(int32_t* count, float** coords, int32_t* entries, int32_t** index,
                          ImportCircleRow** rows);
  void (*preview_arcs)(int32_t* count, float** coords, int32_t* entries, int32_t** index,
                       ImportArcRow** rows);
} ImportDialogOps;
/* designdlg's file-open dialog, bound through dc_bind. */
typedef int32_t (*ImportOpenDialogFn)(const char* folder, const char* filter, char* result,
                                      int32_t size, const ImportDialogOps* ops);

FX_EXPORT int32_t ImportReReadAFile(const char* path, const char* filter);
FX_EXPORT int32_t ImportInitFile(char* path, int32_t length);
FX_EXPORT int32_t ImportReset(void);
FX_EXPORT int32_t ImportGetInfo(ImportInfo* info);
FX_EXPORT int32_t ImportGetLineInfo(int32_t* floats, int32_t* points, int32_t* polys);
FX_EXPORT int32_t ImportGetCircleInfo(int32_t* count);
FX_EXPORT int32_t ImportGetArcInfo(int32_t* count);
FX_EXPORT int32_t ImportGetTextInfo(int32_t* count);
/* Sizes in elements (floats, points, rows); 0 when a buffer is null or too
 * small, and then nothing is copied. */
FX_EXPORT int32_t ImportGetLines(float* coords, int32_t ncoords, int32_t* points, int32_t npoints,
                                 ImportPolyRow* polys, int32_t npolys);
FX_EXPORT int32_t ImportGetCircles(float* coords, int32_t* index, ImportCircleRow* rows);
FX_EXPORT int32_t ImportGetArcs(float* coords, int32_t* index, ImportArcRow* rows);
FX_EXPORT int32_t ImportGetLabels(ImportLabelRow** out);
FX_EXPORT int32_t ImportGetLayerStringLength(void);
FX_EXPORT int32_t ImportGetLayerStrings(int32_t size, char* buffer);

FX_EXPORT int32_t ExportGetInfos(int32_t* count, const ExportFormatInfo** table);
FX_EXPORT int32_t ExportStart(int32_t format, const char* name, float xmin, float xmax, float ymin,
                              float ymax, ExportCallbackTable** table);
FX_EXPORT int32_t ExportEnde(void);

#ifdef __cplusplus
}
#endif

#endif /* FOILXCHG_H */
