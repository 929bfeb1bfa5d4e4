/* The dormer dialogs' host controller (libdesigndlg.so).
 *
 * A host takes part in the dormer dialogs either by deriving from CGaubeCB
 * and overriding what it needs (entry ShowGaubenDialog), or, speaking plain
 * C, by filling a tGaubenDialogCallBacks table (entry GaubenPromptDialog).
 * Every operation returns a 32-bit result (int32_t, as dachcb.h explains),
 * -1 in the base class (CanClose: 1).
 * Window handles are the dialog's QWidget pointers.
 */
#ifndef GAUBECB_H
#define GAUBECB_H

#include "dachcb.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GAUBE GAUBE;

/* The plain host table; each entry gets the operation's arguments. */
typedef struct tGaubenDialogCallBacks {
  int32_t (*InitDialog)(HWND preview, RECT* client, int32_t count, HWND* combos);
  int32_t (*ExitDialog)(int32_t ok);
  int32_t (*SetHandle)(GAUBE* dormer);
  int32_t (*SelChange)(int32_t combo, int32_t item);
  int32_t (*QueryTexture)(int32_t combo);
  int32_t (*SetData)(void* dialog, uint32_t a, uint32_t item, const DlgTransferVariant* value);
  int32_t (*GetData)(void* dialog, uint32_t a, uint32_t item, DlgTransferVariant* value);
  int32_t (*GetTextures)(char*** names, int32_t* count);
  int32_t (*CanClose)(void);
} tGaubenDialogCallBacks;
#ifdef __cplusplus
static_assert(sizeof(tGaubenDialogCallBacks) == 9 * sizeof(void*), "nine entries, nothing between");
#endif

/* The dormer dialog of the dormer's kind on a copy of *dormer: parent (a
 * QWidget* or null), the table, a value kept and not used, the no-windows
 * flag and the connection value for designconn. On OK the host's dormer is
 * freed and replaced by the edited copy and the result is 1; otherwise 0
 * and the host's dormer is untouched. */
DACHCB_EXPORT int32_t GaubenPromptDialog(void* parent, GAUBE** dormer, const tGaubenDialogCallBacks* table,
                                         int32_t unused, int32_t noWindows, void* connection);

#ifdef __cplusplus
}

class DACHCB_EXPORT CGaubeCB {
 public:
  CGaubeCB(const tGaubenDialogCallBacks* table = nullptr);
  CGaubeCB(const CGaubeCB& other);
  CGaubeCB& operator=(const CGaubeCB& other);
  virtual ~CGaubeCB();

  virtual int32_t InitDialogNew(CPreView* preview, int32_t count, HWND* combos);
  virtual int32_t InitDialog(HWND preview, RECT* client, int32_t count, HWND* combos);
  virtual int32_t ExitDialog(int ok);
  virtual int32_t SetHandle(GAUBE* dormer);
  virtual int32_t SelChange(int32_t combo, int32_t item);
  virtual int32_t QueryTexture(int32_t combo);
  virtual int32_t SetData(void* dialog, uint32_t a, uint32_t item, const DlgTransferVariant* value);
  virtual int32_t GetData(void* dialog, uint32_t a, uint32_t item, DlgTransferVariant* value);
  virtual int32_t GetTextures(char*** names, int32_t* count);
  virtual int32_t CanClose();

  /* 1 when the host gave a table (an old-interface host). */
  int IsOldVersion() const { return given; }

  const tGaubenDialogCallBacks* table;
  int32_t given;
};

/* The entry for a host with its own controller object (connection value 0). */
extern "C" DACHCB_EXPORT int32_t ShowGaubenDialog(void* parent, GAUBE** dormer, CGaubeCB* controller,
                                                 int32_t unused, int32_t noWindows);
#endif

#endif /* GAUBECB_H */
