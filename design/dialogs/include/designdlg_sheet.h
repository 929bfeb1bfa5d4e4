/* designdlg: the sheet entries of the dialog library (libdesigndlg.so): the
 * title block of a drawing sheet, the cost estimate by cost groups, the
 * import dialog with its layer preview, the layer dialog and the material
 * range dialog. Texts are zero-terminated CP1250. Device contexts are the
 * toolkit painter of the host (a QPainter*, active on its device); parent
 * windows are QWidget* (may be null). Results: 1 done, 0 not.
 *
 * Entries: ErzeugeSchriftfeld VernichteSchriftfeld EinlesenSchriftfeld
 * SpeichereSchriftfeld GroesseSchriftfeld SetzeAngabenSchriftfeld
 * DialogSchriftfeld ZeichneSchriftfeld ExportiereSchriftfeld
 * ErzeugeKostenschaetzung VernichteKostenschaetzung
 * SpeichergroesseKostenschaetzung SpeichereKostenschaetzung
 * EinlesenKostenschaetzung DialogKostenschaetzung LiefereErgebnisdaten
 * VernichteErgebnisdaten ImportOpenDialog ExportLayerOpenDialog
 * SlapShowDialog.
 */
#ifndef DESIGNDLG_SHEET_H
#define DESIGNDLG_SHEET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DDLG_SHEET_EXPORT __attribute__((visibility("default")))
#else
#define DDLG_SHEET_EXPORT
#endif

/* ---- Title block. ------------------------------------------------------- */
/* A person as the host fills it: the title block shows t0, t2, t5 and t8. */
typedef struct SchriftfeldPerson {
  const char *t0, *t1, *t2, *t3, *t4, *t5, *t6, *t7, *t8;
} SchriftfeldPerson;
/* The project: p0..p9 (shown: p0, p3, p6, p9), two numbers, the host's own
 * bytes and the number at the record's end. Null texts show empty. */
typedef struct SchriftfeldProjekt {
  const char *p0, *p1, *p2, *p3, *p4, *p5, *p6, *p7, *p8, *p9;
  int32_t number1, number2;
  uint8_t host[580];
  int32_t last;
} SchriftfeldProjekt;
/* Fills client, architect and project; non-zero when they were filled. */
typedef int32_t (*EditProjectDataFn)(SchriftfeldPerson* client, SchriftfeldPerson* architect,
                                     SchriftfeldProjekt* project);

typedef struct SchriftfeldPunkt { int32_t x, y; } SchriftfeldPunkt;
typedef struct SchriftfeldText {
  int32_t x, y, height, width, reserved;
  const char* face;
  int32_t align; /* 0 left, 1 centre, 2 right */
  const char* text;
  int32_t style; /* 0, or 8 for the lower captions of types 3 and 4 */
} SchriftfeldText;
/* The host's drawing primitives; each is called with the host's context
 * first. slot1 is never called. */
typedef struct SchriftfeldCallbacks {
  void (*lineStyle)(void* context, int32_t style);
  void (*slot1)(void* context);
  void (*slot2)(void* context, int32_t value);
  void (*slot3)(void* context, int32_t value);
  void (*fillColour)(void* context, uint32_t colour);
  void (*line)(void* context, const SchriftfeldPunkt* from, const SchriftfeldPunkt* to);
  void (*box)(void* context, const SchriftfeldPunkt* topLeft, const SchriftfeldPunkt* bottomRight,
              int32_t filled);
  void (*text)(void* context, const SchriftfeldText* text);
  /* A logo file (bitmap null) or, with a null path, a bitmap (a QImage*). */
  void (*bitmap)(void* context, const char* path, const void* bitmap, const SchriftfeldPunkt* topLeft,
                 const SchriftfeldPunkt* bottomRight);
} SchriftfeldCallbacks;

DDLG_SHEET_EXPORT int32_t ErzeugeSchriftfeld(void** handle);
DDLG_SHEET_EXPORT int32_t VernichteSchriftfeld(void** handle);
/* Reads a stored block: 1 when it was taken; 0 when it was refused (the
 * title block unchanged) or the object could not be made. */
DDLG_SHEET_EXPORT int32_t EinlesenSchriftfeld(void** handle, const void* block, int32_t size);
/* 1 when the block was written; 0 (nothing written) when size is not the
 * block size. */
DDLG_SHEET_EXPORT int32_t SpeichereSchriftfeld(void* handle, void* buffer, int32_t size);
DDLG_SHEET_EXPORT int32_t GroesseSchriftfeld(void* handle, int32_t* height, int32_t* width, int32_t* blockSize);
DDLG_SHEET_EXPORT int32_t SetzeAngabenSchriftfeld(void* handle, const SchriftfeldPerson* client,
                                                  const SchriftfeldPerson* architect,
                                                  const SchriftfeldProjekt* project, const char* fileName,
                                                  const char* floorName, const char* scale);
DDLG_SHEET_EXPORT int32_t DialogSchriftfeld(void* handle, int32_t* shown, EditProjectDataFn edit, void* connection);
DDLG_SHEET_EXPORT int32_t ZeichneSchriftfeld(void* handle, void* painter, int32_t highlighted, int32_t greyed);
DDLG_SHEET_EXPORT int32_t ExportiereSchriftfeld(void* handle, void* context, const SchriftfeldCallbacks* table);

/* ---- Cost estimate by the cost groups 100 to 700. ------------------------ */
typedef struct KostenProjektdaten {
  const char* name; /* may be null */
  float bgfa, bria, hnfa;
  float plan[7]; /* below 0.000001: not given */
} KostenProjektdaten;
typedef struct KostenGruppe {
  float mass;
  char* massUnit;
  float priceMin, priceMean, priceMax;
  char* priceUnit;
  float totalMin, totalMean, totalMax;
  char* costUnit;
} KostenGruppe;
typedef struct KostenErgebnis {
  KostenGruppe group[7];
  char* tableText;
  char* costUnit;
  float sumMin, sumMean, sumMax;
} KostenErgebnis;

DDLG_SHEET_EXPORT int32_t ErzeugeKostenschaetzung(void** handle);
DDLG_SHEET_EXPORT int32_t VernichteKostenschaetzung(void** handle);
DDLG_SHEET_EXPORT int32_t SpeichergroesseKostenschaetzung(void* handle, int32_t* size);
DDLG_SHEET_EXPORT int32_t SpeichereKostenschaetzung(void* handle, void* buffer, int32_t size);
DDLG_SHEET_EXPORT int32_t EinlesenKostenschaetzung(void** handle, const void* block, int32_t size);
DDLG_SHEET_EXPORT int32_t DialogKostenschaetzung(void* handle, const KostenProjektdaten* project,
                                                 KostenErgebnis** result, int32_t connection);
DDLG_SHEET_EXPORT int32_t LiefereErgebnisdaten(void* handle, const KostenProjektdaten* project,
                                               KostenErgebnis** result);
DDLG_SHEET_EXPORT void VernichteErgebnisdaten(int32_t unused, KostenErgebnis** result);

/* ---- Import dialog, layer dialog, material range. ------------------------ */
typedef struct tImportLayer { char name[128]; int32_t id, selected; } tImportLayer;
/* The caller's file reading, in this order (see foilxchg's ImportDialogOps). */
typedef struct tImportDialogCallBacks {
  int32_t (*read)(const char* path);
  int32_t (*forget)(void);
  int32_t (*layers)(int32_t* count, tImportLayer** records);
  void (*select)(const char* name, int32_t selected);
  void (*segments)(int32_t* points, float** coords, int32_t* indices, int32_t** index, float* extents4);
  void (*polylines)(int32_t* count, float** coords, int32_t* indices, int32_t** index, void** records);
  void (*arcs)(int32_t* count, float** coords, int32_t* indices, int32_t** index, void** records);
} tImportDialogCallBacks;
/* filter: pairs of zero-terminated texts ended by an empty text. 1 when a
 * file was chosen and its path (with its zero) fits the buffer. */
DDLG_SHEET_EXPORT int32_t ImportOpenDialog(const char* folder, const char* filter, char* buffer, int32_t size,
                                           const tImportDialogCallBacks* callbacks);
DDLG_SHEET_EXPORT int32_t ExportLayerOpenDialog(int32_t unused);
/* The slab polygon: 24 bytes the dialog keeps, points in metres (family
 * heap), thickness in metres, slope in degrees. */
typedef struct SlapPolygon {
  uint8_t host[24];
  int32_t count;
  double* points; /* x, y pairs */
  double thickness, slope;
} SlapPolygon;
DDLG_SHEET_EXPORT int32_t SlapShowDialog(void* parent, SlapPolygon* record);

#ifdef __cplusplus
}
#endif

#define DESIGNDLG_SHEET_ENTRY_NAMES                                                                    \
  "ErzeugeSchriftfeld", "VernichteSchriftfeld", "EinlesenSchriftfeld", "SpeichereSchriftfeld",        \
      "GroesseSchriftfeld", "SetzeAngabenSchriftfeld", "DialogSchriftfeld", "ZeichneSchriftfeld",     \
      "ExportiereSchriftfeld", "ErzeugeKostenschaetzung", "VernichteKostenschaetzung",                \
      "SpeichergroesseKostenschaetzung", "SpeichereKostenschaetzung", "EinlesenKostenschaetzung",     \
      "DialogKostenschaetzung", "LiefereErgebnisdaten", "VernichteErgebnisdaten", "ImportOpenDialog", \
      "ExportLayerOpenDialog", "SlapShowDialog"

#endif /* DESIGNDLG_SHEET_H */
