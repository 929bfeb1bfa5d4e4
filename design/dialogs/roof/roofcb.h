#pragma once
// The forwarder that wraps a plain host table for the roof-edit entry.
#include "design/dialogs/include/dachcb.h"

class CDachCBForwarder : public CDachCB {
 public:
  using CDachCB::CDachCB;
  long InitDialogNew(CPreView* preview, long count, HWND* combos) override;
  long InitDialog(HWND preview, RECT* client, long count, HWND* combos) override;
  long ExitDialog(int ok) override;
  long SetHandle(DACH_Struktur* roof) override;
  long SelChange(long combo, long item) override;
  long QueryTexture(long combo) override;
  long SetData(void* dialog, unsigned long a, unsigned long item, const DlgTransferVariant* value) override;
  long GetData(void* dialog, unsigned long a, unsigned long item, DlgTransferVariant* value) override;
  long RotiereAnimiert(float angle, int direction) override;
  long CanClose() override;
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
