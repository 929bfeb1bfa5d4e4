// The work window's display list: the binding of the display-list library
// (TDplDLL) and the no-op list TDPLDum used when none can be bound.
#include "shell/dplbind.h"

namespace {
// Handed to the library in TDplDLL::Open, so a check set after that takes effect at the next Open.
TDplBreakCheck g_breakCheck = nullptr;
}

void SetDplBreakCheck(TDplBreakCheck check) { g_breakCheck = check; }

// Null is what the wrappers test before they call, so each pointer must be listed here. A new
// entry needs a line here and one in BindEntries, and a place in allRequiredFound when it is
// required.
void TDPLDLLCase::ClearEntries() {
  QDRVCAP = nullptr, OPEN = nullptr, SETLEV1 = nullptr, CLOSE = nullptr, CREATE_DL = nullptr;
  CREATE_WINVWP = nullptr, SELECT = nullptr, CLEAR = nullptr, SET_WINVWP = nullptr;
  WINVWP_ACTIVE = nullptr, WINVWP_FROZEN = nullptr, WINVWP_CLEAR = nullptr, START = nullptr;
  STOP = nullptr, STATUS = nullptr, SET_PICKID = nullptr, DEL_PICKID = nullptr, SET_PICKBOX = nullptr;
  PICK = nullptr, WINVWP_REPLAY = nullptr, POLYLINE = nullptr, POLYGON = nullptr, SET_INTR = nullptr;
  SET_COLOR = nullptr, SET_MARKER = nullptr, DRAW_MARKER = nullptr, BURST = nullptr, TEXTW = nullptr;
  START_LAYER = nullptr, STOP_LAYER = nullptr, HIDE_LAYER = nullptr, SHOW_LAYER = nullptr;
  ABS_PUT = nullptr, ABS_GET = nullptr, ABS_RUN = nullptr;
  allRequiredFound = false;
}

void TDPLDLLCase::BindEntries() {
  // Cleared first, so an entry the new library lacks cannot keep the address found in an earlier
  // one.
  ClearEntries();
  Bind(QDRVCAP, "QDRVCAP");
  Bind(OPEN, "OPEN");
  Bind(SETLEV1, "SETLEV1");
  Bind(CLOSE, "CLOSE");
  Bind(CREATE_DL, "CREATE_DL");
  Bind(CREATE_WINVWP, "CREATE_WINVWP");
  Bind(SELECT, "SELECT");
  Bind(CLEAR, "CLEAR");
  Bind(SET_WINVWP, "SET_WINVWP");
  Bind(WINVWP_ACTIVE, "WINVWP_ACTIVE");
  Bind(WINVWP_FROZEN, "WINVWP_FROZEN");
  Bind(WINVWP_CLEAR, "WINVWP_CLEAR");
  Bind(START, "START");
  Bind(STOP, "STOP");
  Bind(STATUS, "STATUS");
  Bind(SET_PICKID, "SET_PICKID");
  Bind(DEL_PICKID, "DEL_PICKID");
  Bind(SET_PICKBOX, "SET_PICKBOX");
  Bind(PICK, "PICK");
  Bind(WINVWP_REPLAY, "WINVWP_REPLAY");
  Bind(POLYLINE, "POLYLINE");
  // The false marks an entry the library may lack; TEXTW and the three ABS entries are bound the
  // same way.
  Bind(POLYGON, "POLYGON", false);
  Bind(SET_INTR, "SET_INTR");
  Bind(SET_COLOR, "SET_COLOR");
  Bind(SET_MARKER, "SET_MARKER");
  Bind(DRAW_MARKER, "DRAW_MARKER");
  Bind(BURST, "BURST");
  Bind(TEXTW, "TEXTW", false);
  Bind(START_LAYER, "START_LAYER");
  Bind(STOP_LAYER, "STOP_LAYER");
  Bind(HIDE_LAYER, "HIDE_LAYER");
  Bind(SHOW_LAYER, "SHOW_LAYER");
  Bind(ABS_PUT, "ABS_PUT", false);
  Bind(ABS_GET, "ABS_GET", false);
  Bind(ABS_RUN, "ABS_RUN", false);
  // The five optional entries are left out on purpose: a library without POLYGON still counts as
  // complete, one without PICK does not.
  allRequiredFound = QDRVCAP && OPEN && SETLEV1 && CLOSE && CREATE_DL && CREATE_WINVWP && SELECT && CLEAR &&
                     SET_WINVWP && WINVWP_ACTIVE && WINVWP_FROZEN && WINVWP_CLEAR && START && STOP && STATUS &&
                     SET_PICKID && DEL_PICKID && SET_PICKBOX && PICK && WINVWP_REPLAY && POLYLINE && SET_INTR &&
                     SET_COLOR && SET_MARKER && DRAW_MARKER && BURST && START_LAYER && STOP_LAYER && HIDE_LAYER &&
                     SHOW_LAYER;
}

// The pointers lead into the library's code, so they are emptied with the unload; a later call
// through TDplDLL then does nothing instead of jumping to an address that is gone.
void TDPLDLLCase::UnloadDll() {
  TDllCase::UnloadDll();
  ClearEntries();
}

// ---- TDplDLL ----------------------------------------------------------------------

bool TDplDLL::LoadDriver(const std::string& libraryName) {
  binding_.SetFileName(libraryName);
  // Loading alone is not enough: a library that loads but lacks a required entry answers false as
  // well.
  return binding_.LoadDll() && binding_.allRequiredFound;
}

// No interface is handed out for any id; out is set to null so that the caller is not left with a
// stale pointer, and the reference count does not change.
int32_t TDplDLL::QueryInterface(const void*, void** out) {
  if (out) *out = nullptr;
  return kNoInterface;
}

uint32_t TDplDLL::Release() {
  // The count starts at 0, so an object nobody has referenced is also deleted by one Release.
  // Testing for 0 first keeps the unsigned count from wrapping to 4294967295. No member may be
  // touched after the delete.
  if (refCount_ == 0 || --refCount_ == 0) {
    delete this;
    return 0;
  }
  return refCount_;
}

// Entries missing from a library that failed to bind stay empty: the
// operation does nothing and answers 0.
#define DPL_CALL(entry, ...) \
  do {                       \
    if (binding_.entry) binding_.entry(__VA_ARGS__); \
  } while (0)

void TDplDLL::QueryDriverCaps() { DPL_CALL(QDRVCAP); }

void TDplDLL::Open(const char*, int32_t driverSlot, const char* driverName, int32_t, int32_t) {
  // Both entries are checked before either is called, so OPEN never runs without the SETLEV1 that
  // must follow it.
  if (!binding_.OPEN || !binding_.SETLEV1) return;
  binding_.OPEN();
  // The list adds ".dll" to the name it is given.
  std::string name = driverName ? driverName : "";
  size_t dot = name.rfind('.');
  size_t slash = name.find_last_of("/\\");
  // Only a dot after the last slash starts an extension: "drv\abc.dll" becomes "drv\abc", while
  // "drv.1\abc" stays whole because its dot belongs to the folder. A null driver name has become
  // an empty string and passes through unchanged.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  binding_.SETLEV1(name.c_str(), g_breakCheck, driverSlot);
}

void TDplDLL::Close() { DPL_CALL(CLOSE); }
void TDplDLL::CreateList(int32_t& n) { DPL_CALL(CREATE_DL, &n); }
void TDplDLL::CreateWinVwp(int32_t& n) { DPL_CALL(CREATE_WINVWP, &n); }

// The 0 is fixed and says nothing about success: DPL_CALL drops what the entry returns. SetPickId,
// DrawMarker and StopLayer answer the same way.
int32_t TDplDLL::Select(const int32_t& selection) {
  DPL_CALL(SELECT, &selection);
  return 0;
}

void TDplDLL::Clear(int32_t n) { DPL_CALL(CLEAR, n); }

void TDplDLL::SetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1, int32_t vy1,
                        int32_t vx2, int32_t vy2, int32_t extra) {
  DPL_CALL(SET_WINVWP, n, wx1, wy1, wx2, wy2, vx1, vy1, vx2, vy2, extra);
}

// The window number is not passed on, as the library's entry takes no argument; WinVwpReplay and
// SetIntr drop theirs too.
void TDplDLL::WinVwpActive(int32_t) { DPL_CALL(WINVWP_ACTIVE); }
void TDplDLL::WinVwpFrozen() { DPL_CALL(WINVWP_FROZEN); }
void TDplDLL::WinVwpClear() { DPL_CALL(WINVWP_CLEAR); }
void TDplDLL::Start() { DPL_CALL(START); }
void TDplDLL::Stop() { DPL_CALL(STOP); }

void TDplDLL::Status(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g) {
  DPL_CALL(STATUS, &a, &b, c, d, e, f, g);
}

int32_t TDplDLL::SetPickId(uint32_t id) {
  DPL_CALL(SET_PICKID, id);
  return 0;
}

// Unlike SetPickId this passes on the library's own answer, which is why it does not use DPL_CALL.
int32_t TDplDLL::DelPickId(uint32_t id) { return binding_.DEL_PICKID ? binding_.DEL_PICKID(id) : 0; }

void TDplDLL::SetPickBox(int32_t p1, int32_t p2) {
  // Each argument packs two signed 16-bit values, the low half first. With p1 = 0x00140064 the
  // entry gets 100 and 20. The shift is done unsigned and the cast to int16_t brings the sign
  // back, so a high half of 0xFFFF arrives as -1.
  DPL_CALL(SET_PICKBOX, int16_t(p1 & 0xFFFF), int16_t(uint32_t(p1) >> 16), int16_t(p2 & 0xFFFF),
           int16_t(uint32_t(p2) >> 16));
}

void TDplDLL::Pick(int32_t& id) {
  // Set beforehand, so -1 is the answer when the entry is missing or leaves the id untouched.
  id = -1;
  DPL_CALL(PICK, &id);
}

void TDplDLL::WinVwpReplay(int32_t) { DPL_CALL(WINVWP_REPLAY); }

int32_t TDplDLL::Polyline(int32_t count, const int16_t* points) {
  return binding_.POLYLINE ? binding_.POLYLINE(count, points) : 0;
}

int32_t TDplDLL::Polygon(int32_t contours, const int32_t* counts, const int32_t* points) {
  // POLYGON is optional, so 0 can also mean that the library has no such entry; HasPolygon answers
  // that question beforehand.
  return binding_.POLYGON ? binding_.POLYGON(contours, counts, points) : 0;
}

void TDplDLL::SetIntr(int32_t) { DPL_CALL(SET_INTR); }
void TDplDLL::SetColor(int32_t colour) { DPL_CALL(SET_COLOR, colour); }
void TDplDLL::SetMarker() { DPL_CALL(SET_MARKER); }

int32_t TDplDLL::DrawMarker(int32_t, int32_t) {
  DPL_CALL(DRAW_MARKER);
  return 0;
}

void TDplDLL::Burst() { DPL_CALL(BURST); }
void TDplDLL::TextW() { DPL_CALL(TEXTW); }
void TDplDLL::StartLayer(int32_t layer) { DPL_CALL(START_LAYER, layer); }

int32_t TDplDLL::StopLayer() {
  DPL_CALL(STOP_LAYER);
  return 0;
}

bool TDplDLL::HideLayer(int32_t layer) {
  // Starts at 0 so that a missing entry reads as a layer not found; ShowLayer does the same.
  int32_t found = 0;
  DPL_CALL(HIDE_LAYER, layer, &found);
  return found != 0;
}

bool TDplDLL::ShowLayer(int32_t layer) {
  int32_t found = 0;
  DPL_CALL(SHOW_LAYER, layer, &found);
  return found != 0;
}

void TDplDLL::AbsPut() { DPL_CALL(ABS_PUT); }
void TDplDLL::AbsGet() { DPL_CALL(ABS_GET); }
void TDplDLL::AbsRun() { DPL_CALL(ABS_RUN); }

#undef DPL_CALL

// ---- TDPLDum --------------------------------------------------------------------------

int32_t TDPLDum::QueryInterface(const void*, void** out) {
  if (out) *out = nullptr;
  return kNoInterface;
}

uint32_t TDPLDum::Release() {
  // Same counting as TDplDLL::Release, so the holder of an IDplList can let go of either list
  // without knowing which it has.
  if (refCount_ == 0 || --refCount_ == 0) {
    delete this;
    return 0;
  }
  return refCount_;
}
