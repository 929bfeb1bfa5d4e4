/* designdlg: the design family's dialog library (libdesigndlg.so).
 *
 * Frame, texts and paths, display units, the cancel window of long
 * computations, the connection entries through which designconn reaches a
 * running dialog, and the video-file entries. The texts, ini and help entries
 * are designcore's, answered here as well for callers that bind them from
 * this library. Texts are zero-terminated CP1250; every entry is a plain C
 * function called on the user-interface thread; no entry lets an exception
 * out (a failure is a 0 result and, where the user must know, a message).
 *
 * Entries: ShowStartup LoadStringID LoadStrID_n GetIniPath GetHelpPath
 * GetParvoTyp FilterDllMsg ProcessDllIdle DialogSetzeMassEinheit
 * ZeigeAbbruchDialog BeendeAbbruchDialog AbbruchDialogWurdeAbgebrochen
 * JoinDialog SetData GetData ExternalDlgClosed kqAVIFileInit kqAVIFileExit
 * kqAVIFileOpen kqAVIFileInfo kqAVIFileCreateStream kqAVIStreamSetFormat
 * kqAVIMakeCompressedStream kqAVIStreamWrite kqAVIStreamRelease
 * kqAVIFileRelease kqICCompressorChoose kqICCompressorFree
 * ddlg_open_preview.
 */
#ifndef DESIGNDLG_H
#define DESIGNDLG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DDLG_EXPORT __attribute__((visibility("default")))
#else
#define DDLG_EXPORT
#endif

/* Start-up window and the family's paths: null paths keep the earlier
 * ones; the product number is always stored. Shows the start-up window when
 * show is non-zero (once), closes it when show is 0. picture: the host's
 * picture as a QImage*, or null for the family's panel. Result not defined. */
DDLG_EXPORT int32_t ShowStartup(int32_t show, int32_t product, const char* text, const char* iniPath,
                                const char* helpPath, void* picture);
DDLG_EXPORT const char* LoadStringID(int32_t id);
DDLG_EXPORT const char* LoadStrID_n(int32_t id, int32_t n);
DDLG_EXPORT const char* GetIniPath(void);
DDLG_EXPORT const char* GetHelpPath(void);
DDLG_EXPORT int32_t GetParvoTyp(void);
/* The host's message hooks: events of the library's own windows are the
 * toolkit's, so nothing is consumed (0) and idle has nothing to do. */
DDLG_EXPORT int32_t FilterDllMsg(void* message);
DDLG_EXPORT void ProcessDllIdle(void);

/* The display unit of the dialogs opened from now on: 0 mm, 1 cm, 2 m,
 * 3 inch, 4 yd, 5 ft (others count as cm). Returns 1. */
DDLG_EXPORT int32_t DialogSetzeMassEinheit(int32_t unit);

/* The cancel window: announce (0 when one is announced already), query
 * (1 once the user pressed Storno; the window appears when a computation
 * has lasted 2 seconds), end (0 when nothing is announced). */
DDLG_EXPORT int32_t ZeigeAbbruchDialog(const char* text);
DDLG_EXPORT int32_t BeendeAbbruchDialog(void);
DDLG_EXPORT int32_t AbbruchDialogWurdeAbgebrochen(void);

/* designconn's entries into a running dialog (the dialog as designconn
 * knows it): join a page (a QWidget*), set or get a value, close. */
DDLG_EXPORT int32_t JoinDialog(void* dialog, void* pageWindow, void* icon, int32_t select, int32_t exclusive);
DDLG_EXPORT int32_t SetData(void* dialog, uint32_t zero, uint32_t part, const void* value);
DDLG_EXPORT int32_t GetData(void* dialog, uint32_t zero, uint32_t part, void* value);
DDLG_EXPORT int32_t ExternalDlgClosed(void* dialog, int32_t ok);

/* Video files: there is no video system behind these entries; each gives
 * the status DDLG_AVIERR_UNSUPPORTED (the releases 0, the compressor choice
 * 0) and touches nothing. */
#define DDLG_AVIERR_UNSUPPORTED ((int32_t)0x80044065)
DDLG_EXPORT void kqAVIFileInit(void);
DDLG_EXPORT void kqAVIFileExit(void);
DDLG_EXPORT int32_t kqAVIFileOpen(void** file, const char* name, uint32_t mode, void* handler);
DDLG_EXPORT int32_t kqAVIFileInfo(void* file, void* info, int32_t size);
DDLG_EXPORT int32_t kqAVIFileCreateStream(void* file, void** stream, void* info);
DDLG_EXPORT int32_t kqAVIStreamSetFormat(void* stream, int32_t position, void* format, int32_t size);
DDLG_EXPORT int32_t kqAVIMakeCompressedStream(void** compressed, void* source, void* options, void* handler);
DDLG_EXPORT int32_t kqAVIStreamWrite(void* stream, int32_t start, int32_t samples, void* data, int32_t size,
                                     uint32_t flags, int32_t* samplesWritten, int32_t* bytesWritten);
DDLG_EXPORT uint32_t kqAVIStreamRelease(void* stream);
DDLG_EXPORT uint32_t kqAVIFileRelease(void* file);
DDLG_EXPORT int32_t kqICCompressorChoose(void* owner, uint32_t flags, void* input, void* data, void* vars,
                                         const char* title);
DDLG_EXPORT void kqICCompressorFree(void* vars);

/* The 3D preview window on an object file, modal, under parent (a
 * QWidget*, may be null): the host program's way to show it. 1 when it was
 * shown, 0 when the file cannot be loaded. */
DDLG_EXPORT int32_t ddlg_open_preview(void* parent, const char* objectPath, const char* texturePath);

/* ---- Windows and doors ----------------------------------------------------
 * Elements are fitout's records (design/fitout/include/fitout.h), passed as
 * the address of the caller's handle variable. The dialogs work on a copy;
 * only a confirmed dialog (result 1) deletes the caller's element and
 * stores the copy in the variable. The host's table is
 * tFensterDialogCallBacks of design/dialogs/windows/fensterdlg.h; parent is
 * a QWidget* or null; context is kept for the dialog connection. */
DDLG_EXPORT int32_t FensterPromptDialog(void* parent, void* handleVariable, void* callbacks, int32_t context);
/* The same with the library's own preview: callbacks must not be null. */
DDLG_EXPORT int32_t FensterVelmarPromptDialog(void* parent, void* handleVariable, void* callbacks, int32_t context);
/* controller: a CFensterCB*. */
DDLG_EXPORT int32_t ShowFensterDialog(void* parent, void* handleVariable, void* controller);
DDLG_EXPORT int32_t ShowTuerenDialog(void* parent, void* handleVariable, void* controller);
/* Picture tables of the type lists (QImage* entries, owned by the library;
 * the last table of each kind lives until the next call): 1, 0 when memory
 * runs out; rows receives count / 8 + 1. */
DDLG_EXPORT int32_t FensterGetBitmapIDs(void*** table, int32_t count, int32_t* rows);
DDLG_EXPORT int32_t DachFensterGetBitmapIDs(void*** table, int32_t count, int32_t* rows);
DDLG_EXPORT int32_t TuerenGetBitmapIDs(void*** table, int32_t count, int32_t* rows);

/* The element sheets' settings block, laid out field after field. Lengths
 * show as format(cm x 0.01 x 1000 / unitFactor); without the callbacks
 * numbers are shown and read with a point (up to 4 decimals). */
#pragma pack(push, 1)
typedef struct ElementSettings {
  char programFolder[256]; /* holds ZIZODE.INI; ends with a separator */
  char elementFolder[256]; /* holds SYM_3D.PAR; ends with a separator */
  char helpFile[256];
  char extra[256];         /* the dialogs only clear its first character */
  double unitFactor;       /* millimetres per display unit */
  int16_t unitKind;
  char unitName[12];
  int16_t zero;
  void (*format)(double value, char** text);
  void (*parse)(char** text, double* value);
  /* The element view's object: handle, first list entry, three extents. */
  void (*object)(void** object, void** firstEntry, double* width, double* height, double* depth);
  void* fourth;
} ElementSettings;
typedef struct PaletteEntry {
  char name[28];
  int16_t red, green, blue;
} PaletteEntry;
#pragma pack(pop)

/* The construction sheets on the caller's window (handleVariable: the
 * address of a FENSTER*), palette: 256 entries. 0 cancelled or failed, 1
 * accepted, 2 accepted with "2D >>", 3 accepted with "Import symbolu". */
DDLG_EXPORT int32_t QX_FensterDialog(void* parent, void* handleVariable, void* callbacks,
                                     ElementSettings* settings, const PaletteEntry* palette);
DDLG_EXPORT int32_t QX_TuerDialog(void* parent, void* handleVariable, void* callbacks, ElementSettings* settings,
                                  const PaletteEntry* palette);
/* The element view: as above, 4 for "Vytvoření symbolu". */
DDLG_EXPORT int32_t QX_ViewerDialog(void* parent, void* callbacks, ElementSettings* settings);

#ifdef __cplusplus
}
#endif

#define DESIGNDLG_ENTRY_NAMES                                                                          \
  "ShowStartup", "LoadStringID", "LoadStrID_n", "GetIniPath", "GetHelpPath", "GetParvoTyp",            \
      "FilterDllMsg", "ProcessDllIdle", "DialogSetzeMassEinheit", "ZeigeAbbruchDialog",               \
      "BeendeAbbruchDialog", "AbbruchDialogWurdeAbgebrochen", "JoinDialog", "SetData", "GetData",     \
      "ExternalDlgClosed", "kqAVIFileInit", "kqAVIFileExit", "kqAVIFileOpen", "kqAVIFileInfo",        \
      "kqAVIFileCreateStream", "kqAVIStreamSetFormat", "kqAVIMakeCompressedStream",                   \
      "kqAVIStreamWrite", "kqAVIStreamRelease", "kqAVIFileRelease", "kqICCompressorChoose",           \
      "kqICCompressorFree", "ddlg_open_preview", "FensterPromptDialog", "FensterVelmarPromptDialog",    \
      "ShowFensterDialog", "ShowTuerenDialog", "FensterGetBitmapIDs", "DachFensterGetBitmapIDs",        \
      "TuerenGetBitmapIDs", "QX_FensterDialog", "QX_TuerDialog", "QX_ViewerDialog"

/* The sheet entries (title block, cost estimate, import and material
 * range dialogs). */
#include "design/dialogs/include/designdlg_sheet.h"
/* The stair entries. */
#include "design/dialogs/include/designdlg_stairs.h"

#endif /* DESIGNDLG_H */
