#pragma once
// The forwarder that wraps a plain host table for the roof-edit entry.
#include "design/dialogs/include/dachcb.h"

class CDachCBForwarder : public CDachCB {
 public:
  using CDachCB::CDachCB;
  int32_t InitDialogNew(CPreView* preview, int32_t count, HWND* combos) override;
  int32_t InitDialog(HWND preview, RECT* client, int32_t count, HWND* combos) override;
  int32_t ExitDialog(int ok) override;
  int32_t SetHandle(DACH_Struktur* roof) override;
  int32_t SelChange(int32_t combo, int32_t item) override;
  int32_t QueryTexture(int32_t combo) override;
  int32_t SetData(void* dialog, uint32_t a, uint32_t item, const DlgTransferVariant* value) override;
  int32_t GetData(void* dialog, uint32_t a, uint32_t item, DlgTransferVariant* value) override;
  int32_t RotiereAnimiert(float angle, int direction) override;
  int32_t CanClose() override;
};

// The classic-dialog flag of the roof-edit entries: read from the family
// ini's "Dachdialogart" at first use (0 when missing; LoadClassicRoofDialog
// reads it again), set by the roof settings after OK and written back to
// the ini then (StoreClassicRoofDialog, false when the ini cannot be
// written; the flag is set anyway).
int32_t ClassicRoofDialog();
void SetClassicRoofDialog(int32_t classic);
void LoadClassicRoofDialog();
bool StoreClassicRoofDialog(int32_t classic);
