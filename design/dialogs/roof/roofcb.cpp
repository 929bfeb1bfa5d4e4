// The roof controller's own bodies and the forwarder over a host's table.
#include "design/dialogs/roof/roofcb.h"

CDachCB::CDachCB(const tDachDialogCallBacks* t) : table(t), given(t ? 1 : 0) {}
CDachCB::CDachCB(const CDachCB& o) : table(o.table), given(o.given) {}
CDachCB& CDachCB::operator=(const CDachCB& o) {
  table = o.table;
  given = o.given;
  return *this;
}
CDachCB::~CDachCB() = default;

long CDachCB::InitDialogNew(CPreView*, long, HWND*) { return -1; }
long CDachCB::InitDialog(HWND, RECT*, long, HWND*) { return -1; }
long CDachCB::ExitDialog(int) { return -1; }
long CDachCB::SetHandle(DACH_Struktur*) { return -1; }
long CDachCB::SelChange(long, long) { return -1; }
long CDachCB::QueryTexture(long) { return -1; }
long CDachCB::SetData(void*, unsigned long, unsigned long, const DlgTransferVariant*) { return -1; }
long CDachCB::GetData(void*, unsigned long, unsigned long, DlgTransferVariant*) { return -1; }
long CDachCB::RotiereAnimiert(float, int) { return -1; }
long CDachCB::CanClose() { return 1; }

// Each operation goes to its table entry; a missing table or entry gives
// the base result.
#define FORWARD(entry, fallback, ...) \
  return given && table && table->entry ? table->entry(__VA_ARGS__) : fallback

long CDachCBForwarder::InitDialogNew(CPreView*, long, HWND*) { return 0; }
long CDachCBForwarder::InitDialog(HWND p, RECT* r, long n, HWND* c) { FORWARD(InitDialog, -1, p, r, n, c); }
long CDachCBForwarder::ExitDialog(int ok) { FORWARD(ExitDialog, -1, ok); }
long CDachCBForwarder::SetHandle(DACH_Struktur* roof) { FORWARD(SetHandle, -1, roof); }
long CDachCBForwarder::SelChange(long c, long i) { FORWARD(SelChange, -1, c, i); }
long CDachCBForwarder::QueryTexture(long c) { FORWARD(QueryTexture, -1, c); }
long CDachCBForwarder::SetData(void* d, unsigned long a, unsigned long i, const DlgTransferVariant* v) {
  FORWARD(SetData, -1, d, a, i, v);
}
long CDachCBForwarder::GetData(void* d, unsigned long a, unsigned long i, DlgTransferVariant* v) {
  FORWARD(GetData, -1, d, a, i, v);
}
long CDachCBForwarder::RotiereAnimiert(float angle, int dir) { FORWARD(RotiereAnimiert, -1, angle, dir); }
long CDachCBForwarder::CanClose() { FORWARD(CanClose, 1); }
#undef FORWARD
