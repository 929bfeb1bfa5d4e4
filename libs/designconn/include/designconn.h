/* designconn: the design family's dialog connection (libdesignconn.so).
 *
 * designdlg registers its four flat entries (join a page, set a value, get
 * a value, close a dialog) and reports each dialog's life: loaded, a joined
 * page activated, ended, stored as default, help asked. An extension (a
 * component of the family that adds pages to the dialogs) attaches with
 * lmConSetExtension, hears of those events and makes its requests through
 * lmConJoinPage, lmConSetValue, lmConGetValue and lmConCloseDialog.
 *
 * Rules:
 *  - Without an extension every report is without effect.
 *  - A dialog is known from lmConLoadDialog to lmConDlgEnd. Requests are
 *    passed on to designdlg only for a dialog within that span (and only
 *    while designdlg's entries are registered); any other request is
 *    refused with 0 and reaches nobody. The extension hears of a dialog's
 *    end after it left the span.
 *  - Reports about a dialog that is not known are ignored.
 *  - Everything runs on the user-interface thread.
 *
 * Entries: lmConAddDialogCallbacks lmConRemoveDialogCallbacks lmConLoadDialog
 * lmConDlgActivateWnd lmConDlgEnd lmConDlgAsStandard lmConDlgHelp
 * lmConSetExtension lmConJoinPage lmConSetValue lmConGetValue
 * lmConCloseDialog lmConDialogKnown.
 */
#ifndef DESIGNCONN_H
#define DESIGNCONN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DCN_EXPORT __attribute__((visibility("default")))
#else
#define DCN_EXPORT
#endif

/* The value record of SetData and GetData: given is 1 when filled; type 1
 * an integer, 2 a float (its bits in value). */
typedef struct DlgTransferVariant {
  int32_t given;
  int32_t type;
  uint32_t value;
} DlgTransferVariant;
#ifdef __cplusplus
static_assert(sizeof(DlgTransferVariant) == 12, "three 32-bit words, as hosts pass it");
#endif

/* designdlg's four flat entries, in this order. */
typedef struct LmConDialogCallbacks {
  int32_t (*JoinDialog)(void* dialog, void* pageWindow, void* icon, int32_t select, int32_t exclusive);
  int32_t (*SetData)(void* dialog, uint32_t zero, uint32_t part, const DlgTransferVariant* value);
  int32_t (*GetData)(void* dialog, uint32_t zero, uint32_t part, DlgTransferVariant* value);
  int32_t (*ExternalDlgClosed)(void* dialog, int32_t ok);
} LmConDialogCallbacks;

/* designdlg's side. Results: 1 when taken, 0 when without effect. */
DCN_EXPORT int32_t lmConAddDialogCallbacks(int32_t a, int32_t b, const LmConDialogCallbacks* table);
/* Only the table registered (the same address) is removed. */
DCN_EXPORT int32_t lmConRemoveDialogCallbacks(const LmConDialogCallbacks* table);
DCN_EXPORT int32_t lmConLoadDialog(int32_t templateId, void* dialog, void* context);
DCN_EXPORT int32_t lmConDlgActivateWnd(void* dialog, void* window, int32_t zero, int32_t active);
DCN_EXPORT int32_t lmConDlgEnd(void* dialog, int32_t ok);
DCN_EXPORT int32_t lmConDlgAsStandard(void* dialog);
DCN_EXPORT int32_t lmConDlgHelp(void* dialog, void* window);

/* The extension's side. Every function pointer may be null. */
typedef struct LmConExtension {
  void* user;
  void (*loaded)(void* user, int32_t templateId, void* dialog, void* context);
  void (*activated)(void* user, void* dialog, void* window, int32_t active);
  void (*ended)(void* user, void* dialog, int32_t ok);
  void (*asStandard)(void* user, void* dialog);
  void (*help)(void* user, void* dialog, void* window);
} LmConExtension;
/* Attaches an extension (copied) or, with null, detaches it. */
DCN_EXPORT int32_t lmConSetExtension(const LmConExtension* extension);
/* Requests, passed to designdlg's entries for a dialog within its span;
 * their result, or 0 when refused. */
DCN_EXPORT int32_t lmConJoinPage(void* dialog, void* pageWindow, void* icon, int32_t select, int32_t exclusive);
DCN_EXPORT int32_t lmConSetValue(void* dialog, uint32_t part, const DlgTransferVariant* value);
DCN_EXPORT int32_t lmConGetValue(void* dialog, uint32_t part, DlgTransferVariant* value);
DCN_EXPORT int32_t lmConCloseDialog(void* dialog, int32_t ok);
/* 1 while the dialog is within its span. */
DCN_EXPORT int32_t lmConDialogKnown(void* dialog);

#ifdef __cplusplus
}
#endif

#define DESIGNCONN_ENTRY_NAMES                                                                  \
  "lmConAddDialogCallbacks", "lmConRemoveDialogCallbacks", "lmConLoadDialog",                    \
      "lmConDlgActivateWnd", "lmConDlgEnd", "lmConDlgAsStandard", "lmConDlgHelp",               \
      "lmConSetExtension", "lmConJoinPage", "lmConSetValue", "lmConGetValue", "lmConCloseDialog", \
      "lmConDialogKnown"

#endif /* DESIGNCONN_H */
