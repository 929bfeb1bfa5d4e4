/*
 * Declares the overrides through which calls made on a CGaubeCB reach the function pointers of a
 * host's table. The constructors are inherited and the table lives in the base, so this class adds
 * no state of its own.
 */
#pragma once
// The forwarder that wraps a plain host table for the dormer entry.
#include "design/dialogs/include/gaubecb.h"

class CGaubeCBForwarder : public CGaubeCB {
 public:
  using CGaubeCB::CGaubeCB;
  int32_t InitDialogNew(CPreView* preview, int32_t count, HWND* combos) override;
  int32_t InitDialog(HWND preview, RECT* client, int32_t count, HWND* combos) override;
  int32_t ExitDialog(int ok) override;
  int32_t SetHandle(GAUBE* dormer) override;
  int32_t SelChange(int32_t combo, int32_t item) override;
  int32_t QueryTexture(int32_t combo) override;
  int32_t SetData(void* dialog, uint32_t a, uint32_t item, const DlgTransferVariant* value) override;
  int32_t GetData(void* dialog, uint32_t a, uint32_t item, DlgTransferVariant* value) override;
  int32_t GetTextures(char*** names, int32_t* count) override;
  int32_t CanClose() override;
};
