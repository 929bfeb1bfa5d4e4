/* The stair entries of libdesigndlg.so: the stair dialogs on a caller's
 * stair, the stair type list's pictures and the newel-post catalogue.
 * Stairs are fitout's TREPPE records (design/fitout/include/treppe.h). */
#ifndef DESIGNDLG_STAIRS_H
#define DESIGNDLG_STAIRS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef DDLG_EXPORT
#define DDLG_EXPORT __attribute__((visibility("default")))
#endif

/* The dialog of the stair's kind on a copy of it; on OK the edited values
 * (and the 2D display and walkability flags) go into the caller's stair:
 * 1. 0 on cancel, failure, or a kind without a dialog or not matching the
 * stair's type (the caller's stair unchanged). callbacks: the host's
 * tTreppenDialogCallBacks (design/dialogs/stairs/treppendlg.h) or null;
 * parent a QWidget* or null; text not null locks the geometry. */
DDLG_EXPORT int32_t TreppenPromptDialog(void* parent, void* stair, void* callbacks, const char* text,
                                        int32_t context);
/* controller: a CTreppeCB*. */
DDLG_EXPORT int32_t ShowTreppenDialog(void* parent, void* stair, void* controller, const char* text);
/* Entry i (below count and 17): the picture (QImage*) of stair kind i. */
DDLG_EXPORT int32_t TreppenGetBitmapIDs(void** table, int32_t count);

/* The newel-post catalogue (read once; texts CP1250, owned by the
 * library). The sizes in centimetres; that entry does not read the
 * catalogue itself. */
DDLG_EXPORT int32_t GetTreppenAnzahlPfostenObjekte(void);
DDLG_EXPORT const char* GetTreppenPfostenBezeichnung(int32_t index);
DDLG_EXPORT const char* GetTreppenPfostenObjektNamen(int32_t index);
DDLG_EXPORT int32_t GetTreppenPfostenObjektAbmessungen(int32_t index, double* width, double* thickness);

#ifdef __cplusplus
}
#endif

#define DESIGNDLG_STAIR_ENTRY_NAMES                                                             \
  "TreppenPromptDialog", "ShowTreppenDialog", "TreppenGetBitmapIDs", "GetTreppenAnzahlPfostenObjekte", \
      "GetTreppenPfostenBezeichnung", "GetTreppenPfostenObjektNamen", "GetTreppenPfostenObjektAbmessungen"

#endif
