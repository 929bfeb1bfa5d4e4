/*
 * Puts the work window's display list behind one interface, IDplList, so that callers draw, pick
 * and replay in the same way with or without a library. TDPLDLLCase holds a function pointer for
 * each library entry; TDplDLL owns one such case and forwards operations to its pointers, skipping
 * those that are null. LoadDriver has to come before Open, since an unbound TDplDLL does nothing.
 * TDPLDum answers the same calls with fixed values. Both lists count their references and delete
 * themselves in Release, so they must be created with new. The break check lives outside both
 * classes and reaches the library through Open.
 */
#pragma once
// The display list of the work window: the binding of the library named by
// DEVICE2 (TDplDLL over TDPLDLLCase) and the no-op list TDPLDum that stands
// in when none is named or binding fails. Both are created with reference
// count 0; the call layer's SetCurrentDisplayList takes the reference.

#include <cstdint>
#include <string>

#include "kernel/base/dllcase.h"
#include "shell/gdtdevice.h"
#include "drivers/include/displist.h"

// The pointers carry the names of the library's entries and are null whenever no address is bound.
// BindEntries fills them and UnloadDll empties them, so they are usable only between the two.
class TDPLDLLCase : public TDllCase {
 public:
  void BindEntries() override;
  void UnloadDll() override;

  // True only after BindEntries has found every entry not marked optional; ClearEntries resets it.
  // A missing optional entry leaves it true, so that one still needs its own null test.
  bool allRequiredFound = false;

  // The type is taken from the declaration in displist.h, so a changed signature there shows up as
  // a compile error at the calls. The "::" is needed because the member has the same name as the
  // function.
  decltype(&::QDRVCAP) QDRVCAP = nullptr;
  decltype(&::OPEN) OPEN = nullptr;
  decltype(&::SETLEV1) SETLEV1 = nullptr;
  decltype(&::CLOSE) CLOSE = nullptr;
  decltype(&::CREATE_DL) CREATE_DL = nullptr;
  decltype(&::CREATE_WINVWP) CREATE_WINVWP = nullptr;
  decltype(&::SELECT) SELECT = nullptr;
  decltype(&::CLEAR) CLEAR = nullptr;
  decltype(&::SET_WINVWP) SET_WINVWP = nullptr;
  decltype(&::WINVWP_ACTIVE) WINVWP_ACTIVE = nullptr;
  decltype(&::WINVWP_FROZEN) WINVWP_FROZEN = nullptr;
  decltype(&::WINVWP_CLEAR) WINVWP_CLEAR = nullptr;
  decltype(&::START) START = nullptr;
  decltype(&::STOP) STOP = nullptr;
  decltype(&::STATUS) STATUS = nullptr;
  decltype(&::SET_PICKID) SET_PICKID = nullptr;
  decltype(&::DEL_PICKID) DEL_PICKID = nullptr;
  decltype(&::SET_PICKBOX) SET_PICKBOX = nullptr;
  decltype(&::PICK) PICK = nullptr;
  decltype(&::WINVWP_REPLAY) WINVWP_REPLAY = nullptr;
  decltype(&::POLYLINE) POLYLINE = nullptr;
  decltype(&::POLYGON) POLYGON = nullptr;  // optional
  decltype(&::SET_INTR) SET_INTR = nullptr;
  decltype(&::SET_COLOR) SET_COLOR = nullptr;
  decltype(&::SET_MARKER) SET_MARKER = nullptr;
  decltype(&::DRAW_MARKER) DRAW_MARKER = nullptr;
  decltype(&::BURST) BURST = nullptr;
  // The type is written out here and for the ABS entries instead of taken from a declaration, so
  // the compiler cannot check it against the library: these must really take no arguments and
  // return nothing.
  void (*TEXTW)() = nullptr;  // optional
  decltype(&::START_LAYER) START_LAYER = nullptr;
  decltype(&::STOP_LAYER) STOP_LAYER = nullptr;
  decltype(&::HIDE_LAYER) HIDE_LAYER = nullptr;
  decltype(&::SHOW_LAYER) SHOW_LAYER = nullptr;
  void (*ABS_PUT)() = nullptr;  // optional
  void (*ABS_GET)() = nullptr;  // optional
  void (*ABS_RUN)() = nullptr;  // optional

 private:
  void ClearEntries();
};

// The break check the display list polls during a replay (non-zero stops
// it); nullptr: replays are not interrupted.
void SetDplBreakCheck(TDplBreakCheck check);

// Owns the library binding and lives as long as its reference count says. Before a successful
// LoadDriver it may still be called: operations with no bound entry leave their output arguments
// alone or give a fixed answer.
class TDplDLL final : public IDplList {
 public:
  TDplDLL() = default;
  // A copy would carry over the reference count, though nobody holds references to the copy, and
  // would be a second owner of the same binding.
  TDplDLL(const TDplDLL&) = delete;
  TDplDLL& operator=(const TDplDLL&) = delete;
  // Binds the named library; true when it loaded with every required entry.
  bool LoadDriver(const std::string& libraryName);
  // The reference points into this object, so it ends with the last Release.
  TDPLDLLCase& Binding() { return binding_; }

  int32_t QueryInterface(const void* iid, void** out) override;
  // A plain increment without locking, so AddRef and Release of one object belong on one thread.
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override;

  void QueryDriverCaps() override;
  void Open(const char* folder, int32_t driverSlot, const char* driverName, int32_t hd, int32_t ems) override;
  void Close() override;
  void CreateList(int32_t& n) override;
  void CreateWinVwp(int32_t& n) override;
  int32_t Select(const int32_t& selection) override;
  void Clear(int32_t n) override;
  void SetWinVwp(int32_t n, int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t vx1, int32_t vy1,
                 int32_t vx2, int32_t vy2, int32_t extra) override;
  void WinVwpActive(int32_t n) override;
  void WinVwpFrozen() override;
  void WinVwpClear() override;
  void Start() override;
  void Stop() override;
  void Status(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g) override;
  int32_t SetPickId(uint32_t id) override;
  int32_t DelPickId(uint32_t id) override;
  void SetPickBox(int32_t p1, int32_t p2) override;
  void Pick(int32_t& id) override;
  void WinVwpReplay(int32_t n) override;
  int32_t Polyline(int32_t count, const int16_t* points) override;
  int32_t Polygon(int32_t contours, const int32_t* counts, const int32_t* points) override;
  void SetIntr(int32_t value) override;
  void SetColor(int32_t colour) override;
  void SetMarker() override;
  int32_t DrawMarker(int32_t point, int32_t kind) override;
  void Burst() override;
  void TextW() override;
  void StartLayer(int32_t layer) override;
  int32_t StopLayer() override;
  bool HideLayer(int32_t layer) override;
  bool ShowLayer(int32_t layer) override;
  // False before binding as well as for a library without the entry. Ask before Polygon, whose 0
  // does not tell a missing entry from a library's answer.
  bool HasPolygon() override { return binding_.POLYGON != nullptr; }
  void AbsPut() override;
  void AbsGet() override;
  void AbsRun() override;

 private:
  // Private, so that only Release can end the object; a local variable or a delete from outside
  // does not compile.
  ~TDplDLL() = default;
  TDPLDLLCase binding_;
  uint32_t refCount_ = 0;
};

// The do-nothing display list: every operation answers 0 and draws nothing.
class TDPLDum final : public IDplList {
 public:
  TDPLDum() = default;
  int32_t QueryInterface(const void* iid, void** out) override;
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override;

  void QueryDriverCaps() override {}
  void Open(const char*, int32_t, const char*, int32_t, int32_t) override {}
  void Close() override {}
  // n keeps the value the caller gave it, here and in CreateWinVwp, so a caller that reads it
  // afterwards has to set it first.
  void CreateList(int32_t&) override {}
  void CreateWinVwp(int32_t&) override {}
  int32_t Select(const int32_t&) override { return 0; }
  void Clear(int32_t) override {}
  void SetWinVwp(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                 int32_t) override {}
  void WinVwpActive(int32_t) override {}
  void WinVwpFrozen() override {}
  void WinVwpClear() override {}
  void Start() override {}
  void Stop() override {}
  void Status(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e, int32_t& f, int32_t& g) override {
    // All seven are written, unlike TDplDLL::Status, which leaves them untouched when STATUS is
    // not bound.
    a = b = c = d = e = f = g = 0;
  }
  int32_t SetPickId(uint32_t) override { return 0; }
  int32_t DelPickId(uint32_t) override { return 0; }
  void SetPickBox(int32_t, int32_t) override {}
  // The same value TDplDLL::Pick starts from, so callers need one test for "nothing picked" with
  // either list.
  void Pick(int32_t& id) override { id = -1; }
  void WinVwpReplay(int32_t) override {}
  int32_t Polyline(int32_t, const int16_t*) override { return 0; }
  int32_t Polygon(int32_t, const int32_t*, const int32_t*) override { return 0; }
  void SetIntr(int32_t) override {}
  void SetColor(int32_t) override {}
  void SetMarker() override {}
  int32_t DrawMarker(int32_t, int32_t) override { return 0; }
  void Burst() override {}
  void TextW() override {}
  void StartLayer(int32_t) override {}
  int32_t StopLayer() override { return 0; }
  // Reads as "layer not found", the answer TDplDLL gives when the library does not report the
  // layer.
  bool HideLayer(int32_t) override { return false; }
  bool ShowLayer(int32_t) override { return false; }
  bool HasPolygon() override { return false; }
  void AbsPut() override {}
  void AbsGet() override {}
  void AbsRun() override {}

 private:
  ~TDPLDum() = default;
  uint32_t refCount_ = 0;
};
