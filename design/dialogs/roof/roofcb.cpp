// The roof controller's own bodies and the forwarder over a host's table.
#include "design/dialogs/roof/roofcb.h"

// Gives a roof dialog one controller interface, whether or not a host supplied callbacks. The base
// class answers without a host: -1 for the operations and 1 for CanClose. The forwarder passes a
// call to the matching entry of the host's table and falls back to the base answer when the table
// or that entry is null.
CDachCB::CDachCB(const tDachDialogCallBacks* t) : table(t), given(t ? 1 : 0) {}
// Only the pointer is copied, so both objects use the host's table, which must outlive them.
CDachCB::CDachCB(const CDachCB& o) : table(o.table), given(o.given) {}
CDachCB& CDachCB::operator=(const CDachCB& o) {
  table = o.table;
  given = o.given;
  return *this;
}
CDachCB::~CDachCB() = default;

int32_t CDachCB::InitDialogNew(CPreView*, int32_t, HWND*) { return -1; }
int32_t CDachCB::InitDialog(HWND, RECT*, int32_t, HWND*) { return -1; }
int32_t CDachCB::ExitDialog(int) { return -1; }
int32_t CDachCB::SetHandle(DACH_Struktur*) { return -1; }
int32_t CDachCB::SelChange(int32_t, int32_t) { return -1; }
int32_t CDachCB::QueryTexture(int32_t) { return -1; }
int32_t CDachCB::SetData(void*, uint32_t, uint32_t, const DlgTransferVariant*) { return -1; }
int32_t CDachCB::GetData(void*, uint32_t, uint32_t, DlgTransferVariant*) { return -1; }
int32_t CDachCB::RotiereAnimiert(float, int) { return -1; }
// 1 allows closing; the classic editor's reject stays open only on 0.
int32_t CDachCB::CanClose() { return 1; }

// Each operation goes to its table entry; a missing table or entry gives
// the base result.
#define FORWARD(entry, fallback, ...) \
  return given && table && table->entry ? table->entry(__VA_ARGS__) : fallback

// Has no table entry behind it and returns 0, not the base class's -1.
int32_t CDachCBForwarder::InitDialogNew(CPreView*, int32_t, HWND*) { return 0; }
int32_t CDachCBForwarder::InitDialog(HWND p, RECT* r, int32_t n, HWND* c) { FORWARD(InitDialog, -1, p, r, n, c); }
int32_t CDachCBForwarder::ExitDialog(int ok) { FORWARD(ExitDialog, -1, ok); }
int32_t CDachCBForwarder::SetHandle(DACH_Struktur* roof) { FORWARD(SetHandle, -1, roof); }
int32_t CDachCBForwarder::SelChange(int32_t c, int32_t i) { FORWARD(SelChange, -1, c, i); }
int32_t CDachCBForwarder::QueryTexture(int32_t c) { FORWARD(QueryTexture, -1, c); }
int32_t CDachCBForwarder::SetData(void* d, uint32_t a, uint32_t i, const DlgTransferVariant* v) {
  FORWARD(SetData, -1, d, a, i, v);
}
int32_t CDachCBForwarder::GetData(void* d, uint32_t a, uint32_t i, DlgTransferVariant* v) {
  FORWARD(GetData, -1, d, a, i, v);
}
int32_t CDachCBForwarder::RotiereAnimiert(float angle, int dir) { FORWARD(RotiereAnimiert, -1, angle, dir); }
// The fallback is 1 here, so a host without this entry does not block Storno.
int32_t CDachCBForwarder::CanClose() { FORWARD(CanClose, 1); }
#undef FORWARD
