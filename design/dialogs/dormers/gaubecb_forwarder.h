#pragma once
// The forwarder that wraps a plain host table for the dormer entry.
#include "design/dialogs/include/gaubecb.h"

class CGaubeCBForwarder : public CGaubeCB {
 public:
  using CGaubeCB::CGaubeCB;
  long InitDialogNew(CPreView* preview, long count, HWND* combos) override;
  long InitDialog(HWND preview, RECT* client, long count, HWND* combos) override;
  long ExitDialog(int ok) override;
  long SetHandle(GAUBE* dormer) override;
  long SelChange(long combo, long item) override;
  long QueryTexture(long combo) override;
  long SetData(void* dialog, unsigned long a, unsigned long item, const DlgTransferVariant* value) override;
  long GetData(void* dialog, unsigned long a, unsigned long item, DlgTransferVariant* value) override;
  long GetTextures(char*** names, long* count) override;
  long CanClose() override;
};
