// The dormer controller's own bodies and the forwarder over a host's table.
#include "design/dialogs/dormers/gaubecb_forwarder.h"

// Answers the dormer dialog's calls in two layers. The base keeps the host's table and a flag
// telling whether one was passed, and its own bodies are plain defaults: 1 from CanClose and -1
// from the rest. The forwarder overrides them and looks its entry up in the table on each call,
// falling back to the same default when the flag, the table or the entry is missing. Copying and
// assigning carry the table and the flag together, so a copy answers as its source does.
CGaubeCB::CGaubeCB(const tGaubenDialogCallBacks* t) : table(t), given(t ? 1 : 0) {}
CGaubeCB::CGaubeCB(const CGaubeCB& o) : table(o.table), given(o.given) {}
CGaubeCB& CGaubeCB::operator=(const CGaubeCB& o) {
  table = o.table;
  given = o.given;
  return *this;
}
CGaubeCB::~CGaubeCB() = default;

int32_t CGaubeCB::InitDialogNew(CPreView*, int32_t, HWND*) { return -1; }
int32_t CGaubeCB::InitDialog(HWND, RECT*, int32_t, HWND*) { return -1; }
int32_t CGaubeCB::ExitDialog(int) { return -1; }
int32_t CGaubeCB::SetHandle(GAUBE*) { return -1; }
int32_t CGaubeCB::SelChange(int32_t, int32_t) { return -1; }
int32_t CGaubeCB::QueryTexture(int32_t) { return -1; }
int32_t CGaubeCB::SetData(void*, uint32_t, uint32_t, const DlgTransferVariant*) { return -1; }
int32_t CGaubeCB::GetData(void*, uint32_t, uint32_t, DlgTransferVariant*) { return -1; }
int32_t CGaubeCB::GetTextures(char***, int32_t*) { return -1; }
int32_t CGaubeCB::CanClose() { return 1; }

// Each operation goes to its table entry; a missing table or entry gives
// the base result.
#define FORWARD(entry, fallback, ...) \
  return given && table && table->entry ? table->entry(__VA_ARGS__) : fallback

// Answers 0 without asking the table, unlike the base's -1, so a caller can tell the two classes
// apart by this result.
int32_t CGaubeCBForwarder::InitDialogNew(CPreView*, int32_t, HWND*) { return 0; }
int32_t CGaubeCBForwarder::InitDialog(HWND p, RECT* r, int32_t n, HWND* c) { FORWARD(InitDialog, -1, p, r, n, c); }
int32_t CGaubeCBForwarder::ExitDialog(int ok) { FORWARD(ExitDialog, -1, ok); }
int32_t CGaubeCBForwarder::SetHandle(GAUBE* dormer) { FORWARD(SetHandle, -1, dormer); }
int32_t CGaubeCBForwarder::SelChange(int32_t c, int32_t i) { FORWARD(SelChange, -1, c, i); }
int32_t CGaubeCBForwarder::QueryTexture(int32_t c) { FORWARD(QueryTexture, -1, c); }
int32_t CGaubeCBForwarder::SetData(void* d, uint32_t a, uint32_t i, const DlgTransferVariant* v) {
  FORWARD(SetData, -1, d, a, i, v);
}
int32_t CGaubeCBForwarder::GetData(void* d, uint32_t a, uint32_t i, DlgTransferVariant* v) {
  FORWARD(GetData, -1, d, a, i, v);
}
int32_t CGaubeCBForwarder::GetTextures(char*** names, int32_t* count) { FORWARD(GetTextures, -1, names, count); }
// The fallback is 1 here, as in the base; the other forwards use -1.
int32_t CGaubeCBForwarder::CanClose() { FORWARD(CanClose, 1); }
#undef FORWARD
