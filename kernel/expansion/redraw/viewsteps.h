#pragma once
// View steps of the plan view: the pan keys (Home centres the window on the
// cursor, the arrows move it by the drawing's pan fraction of its size),
// the walk through the zoom-step table keeping the window centre, and the
// history of the last five views that zoom steps leave behind (kept in the
// drawing's window record, so it travels with the drawing).
//
// Called by the global keys, the navigation bar and the view commands;
// commands with a rubber-band preview ask IsViewChangeCode whether a key
// changed the view.

#include <cstdint>

constexpr int16_t kMsgZoomBeyondLast = 107, kMsgZoomBeforeFirst = 106;
constexpr int kViewHistorySize = 5;

// One pan key (327 Home, 328 up, 336 down, 331 left, 333 right); any other
// code changes nothing. Nothing while the cursor is over the symbol page.
void PanByKey(int16_t key, bool redraw);
void PanByKeyDefault(int16_t key);
// True when the view after the pan would not lie inside the picture the
// display list holds (also for codes that do not pan).
bool PanLeavesPicture(int16_t key);

// Step n of the zoom table becomes current, keeping the window centre;
// steps outside the table are clamped with message 107 / 106 (zoom set, no
// pan, no redraw).
void GoToZoomStep(int16_t n);
// Changes the step by delta keeping the centre and remembers the old view.
void ZoomByStep(int16_t delta, bool redraw);
void ZoomByStepDefault(int16_t delta);
// True when step current + delta exists and the view after it would not
// lie inside the display list's picture; false when the step does not exist.
bool ZoomLeavesPicture(int16_t delta);
// True when the window with lower-left corner (x, y) at zoom z would not
// lie inside the picture the display list holds.
bool WindowLeavesPicture(float x, float y, float z);
// The step to start from when no step is set.
int16_t NearestZoomStep();

void PushViewHistory(int16_t step, float x, float y);
// The newest view; false when the history is empty.
bool PopViewHistory(int16_t& step, float& x, float& y);

// True when the key or command code changes the view.
bool IsViewChangeCode(int16_t code);
