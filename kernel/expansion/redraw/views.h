#pragma once
// Saved views of a drawing and the switching of the working view: view
// records in the drawing file (ten chunks each), the named-view list, each
// view's layer list (blocks of six layer addresses), the four working-view
// slots (kinds 0..3; the elevations 5..8 share slot 1) and the change of
// view kind, building the elevations from the parallel view.
//
// The list heads, the slots and their flags, the current view kind and the
// kind to go back to are fields of the open drawing (TOpenDrawing), stored
// with its settings. A slot's view is made when it is first needed.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

enum : int16_t {
  kMsgViewNameLong = 111,
  kMsgViewNameEmpty = 112,
  kMsgViewNameChar = 114,
  kMsgViewMissing = 5023,
  kMsgViewSetBefore = 5691,
  kMsgViewSetAfter = 5692,
};

// ---- Records and lists -----------------------------------------------------------------

bool ViewGet(TViewRec& v, const TLglAddr& at);
// ViewGet; on failure database error 61 (site 820).
bool ViewGetChecked(TViewRec& v, const TLglAddr& at);
// Writes the record (nothing for the elevations 5..8); pads its name to 8
// with blanks in place.
bool ViewUpdate(TViewRec& v);
// False, with the message's text, when the name is not allowed (too long,
// empty after trimming trailing blanks, or a refused character).
bool ViewNameCheck(PCStr name, PStr message, int cap);
// Appends a named view (its layer list captured); false with a shown
// message when the name is refused or storage runs out.
bool ViewAdd(TViewRec& v, TLglAddr& first, TLglAddr& last);
bool ViewDelete(TViewRec& v, TLglAddr& first, TLglAddr& last, bool releaseLayers);
// Links a new view in front of the view at `at`.
bool ViewInsertBefore(TViewRec& v, const TLglAddr& at, TLglAddr& first);
// A new unlinked view holding the working view.
bool ViewCreateFromWorking(TViewRec& v);
// Searches the named-view list; the name is compared as 8 characters.
bool ViewFindByName(PCStr name, TViewRec& v);
// The n-th (1-based) named view.
bool ViewGetNth(int16_t n, TViewRec& v);

// ---- Layer lists -------------------------------------------------------------------------

// The listed layer addresses, in list order.
int ViewLyrListGet(const TViewRec& v, TLglAddr* out, int cap);
bool ViewLyrListAdd(TViewRec& v, const TLglAddr& layer);
bool ViewLyrListRemove(TViewRec& v, const TLglAddr& layer);
void ViewLyrListRelease(TViewRec& v);
// The layers that are on, and the drawing's current layer.
bool ViewLyrListCapture(TViewRec& v);
// Only the listed layers that still exist are on; listed layers that are
// gone leave the list; the stored current layer becomes current.
void ViewApplyLayers(TViewRec& v);

// ---- Working view and slots ----------------------------------------------------------------

int16_t CurrentViewKind();
bool ViewActivate(const TLglAddr& at);
bool ViewStoreWorkingTo(const TLglAddr& at);
void ViewSaveWorking();
// The view an opened drawing is shown at: the record of its view kind (plan
// or a 3D kind), the view it was seen in when it was saved. Nothing when
// the drawing holds no record for that kind.
void ViewShowSaved();
void ViewSwap(const TLglAddr& store, const TLglAddr& activate, bool redraw);
// The slot view of a kind (made when the slot is empty); nil without a drawing.
TLglAddr ViewSlotView(int16_t kind);
bool ViewGetSlot(TViewRec& v, int16_t kind);
void ViewTakeZoom(TViewRec& v);
// The working view's kind, matrices, pan, zoom, clip box and points into
// the record (its name, links and layer list stay).
void ViewGetWorking(TViewRec& v);
void ViewPutOrApply(TViewRec& v, int16_t kind, bool redraw);
void ViewApply(TViewRec& v, bool redraw);
void ViewApplyFull(TViewRec& v, bool applyLayers, bool redraw);
void ViewSwitchKind(int16_t kind, bool redraw);
void ViewMakeElevation(int16_t kind);
// N 0..3 or 5..8 switches to that kind; 4 goes back from an oblique or
// perspective view to the kind remembered last.
void SetViewKind(int16_t n);
// Told of every change of the working view's kind by SetViewKind (old, new):
// the automation server's display-mode event. Nil: nobody listens.
using TViewKindHook = void (*)(int16_t oldKind, int16_t newKind);
void ViewKindHookSet(TViewKindHook hook);
void ViewActivateNth(int16_t n);
