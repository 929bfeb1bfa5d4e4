// The dormer controller's own bodies and the forwarder over a host's table.
#include "design/dialogs/dormers/gaubecb_forwarder.h"

CGaubeCB::CGaubeCB(const tGaubenDialogCallBacks* t) : table(t), given(t ? 1 : 0) {}
CGaubeCB::CGaubeCB(const CGaubeCB& o) : table(o.table), given(o.given) {}
CGaubeCB& CGaubeCB::operator=(const CGaubeCB& o) {
  table = o.table;
  given = o.given;
  return *this;
}
CGaubeCB::~CGaubeCB() = default;

long CGaubeCB::InitDialogNew(CPreView*, long, HWND*) { return -1; }
long CGaubeCB::InitDialog(HWND, RECT*, long, HWND*) { return -1; }
long CGaubeCB::ExitDialog(int) { return -1; }
long CGaubeCB::SetHandle(GAUBE*) { return -1; }
long CGaubeCB::SelChange(long, long) { return -1; }
long CGaubeCB::QueryTexture(long) { return -1; }
long CGaubeCB::SetData(void*, unsigned long, unsigned long, const DlgTransferVariant*) { return -1; }
long CGaubeCB::GetData(void*, unsigned long, unsigned long, DlgTransferVariant*) { return -1; }
long CGaubeCB::GetTextures(char***, long*) { return -1; }
long CGaubeCB::CanClose() { return 1; }

// Each operation goes to its table entry; a missing table or entry gives
// the base result.
#define FORWARD(entry, fallback, ...) \
  return given && table && table->entry ? table->entry(__VA_ARGS__) : fallback

long CGaubeCBForwarder::InitDialogNew(CPreView*, long, HWND*) { return 0; }
long CGaubeCBForwarder::InitDialog(HWND p, RECT* r, long n, HWND* c) { FORWARD(InitDialog, -1, p, r, n, c); }
long CGaubeCBForwarder::ExitDialog(int ok) { FORWARD(ExitDialog, -1, ok); }
long CGaubeCBForwarder::SetHandle(GAUBE* dormer) { FORWARD(SetHandle, -1, dormer); }
long CGaubeCBForwarder::SelChange(long c, long i) { FORWARD(SelChange, -1, c, i); }
long CGaubeCBForwarder::QueryTexture(long c) { FORWARD(QueryTexture, -1, c); }
long CGaubeCBForwarder::SetData(void* d, unsigned long a, unsigned long i, const DlgTransferVariant* v) {
  FORWARD(SetData, -1, d, a, i, v);
}
long CGaubeCBForwarder::GetData(void* d, unsigned long a, unsigned long i, DlgTransferVariant* v) {
  FORWARD(GetData, -1, d, a, i, v);
}
long CGaubeCBForwarder::GetTextures(char*** names, long* count) { FORWARD(GetTextures, -1, names, count); }
long CGaubeCBForwarder::CanClose() { FORWARD(CanClose, 1); }
#undef FORWARD
