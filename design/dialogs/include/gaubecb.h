/* The dormer dialogs' host controller (libdesigndlg.so).
 *
 * A host takes part in the dormer dialogs either by deriving from CGaubeCB
 * and overriding what it needs (entry ShowGaubenDialog), or, speaking plain
 * C, by filling a tGaubenDialogCallBacks table (entry GaubenPromptDialog).
 * Every operation returns a long, -1 in the base class (CanClose: 1).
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
  long (*InitDialog)(HWND preview, RECT* client, long count, HWND* combos);
  long (*ExitDialog)(int ok);
  long (*SetHandle)(GAUBE* dormer);
  long (*SelChange)(long combo, long item);
  long (*QueryTexture)(long combo);
  long (*SetData)(void* dialog, unsigned long a, unsigned long item, const DlgTransferVariant* value);
  long (*GetData)(void* dialog, unsigned long a, unsigned long item, DlgTransferVariant* value);
  long (*GetTextures)(char*** names, long* count);
  long (*CanClose)(void);
} tGaubenDialogCallBacks;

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

  virtual long InitDialogNew(CPreView* preview, long count, HWND* combos);
  virtual long InitDialog(HWND preview, RECT* client, long count, HWND* combos);
  virtual long ExitDialog(int ok);
  virtual long SetHandle(GAUBE* dormer);
  virtual long SelChange(long combo, long item);
  virtual long QueryTexture(long combo);
  virtual long SetData(void* dialog, unsigned long a, unsigned long item, const DlgTransferVariant* value);
  virtual long GetData(void* dialog, unsigned long a, unsigned long item, DlgTransferVariant* value);
  virtual long GetTextures(char*** names, long* count);
  virtual long CanClose();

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
